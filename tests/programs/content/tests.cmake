# The content tools are run from the test, each into folders of its own.
target_compile_definitions(${exe} PRIVATE HALBERD_TOOLS_DIR="${CMAKE_BINARY_DIR}/tools")
add_dependencies(${exe} build-content rosterwright estab-pictures battle-pictures map-pictures)
