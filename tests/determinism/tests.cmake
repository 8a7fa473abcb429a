# The scaled demo is built from the bundled demo's source.
target_compile_definitions(${exe} PRIVATE HALBERD_DEMO_SOURCE="${CMAKE_SOURCE_DIR}/data/scenarios/Valmoro.xml")
# Whole games of the demo played twice and in a child process, and the scaled
# demo's recorded hours: long runs, so a label of their own
# (scripts/determinism-hunt plays the full set of seeds).
list(APPEND HALBERD_TEST_LABELS headless)
