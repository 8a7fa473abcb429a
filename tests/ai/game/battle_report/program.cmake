# battle_report: the demo played headless by the computer on both sides for a
# seed, with the battle tally's table, plan traces and verdict (scripts/battle-report).
add_executable(battle_report ${CMAKE_SOURCE_DIR}/tests/ai/game/battle_report/battle_report.cpp)
set_target_properties(battle_report PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
halberd_test_optimisation(battle_report)
target_compile_definitions(battle_report PRIVATE HALBERD_PROGRAM_DIR="${HALBERD_PROGRAM_DIR}")
target_link_libraries(battle_report PRIVATE halberd_test_support)
