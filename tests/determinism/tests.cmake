# The scaled demo is built from the bundled demo's source.
target_compile_definitions(${exe} PRIVATE HALBERD_DEMO_SOURCE="${CMAKE_SOURCE_DIR}/data/scenarios/Valmoro.xml")
