# session_peer: one player of a network game as a headless program, for the
# tests that play two of them against each other in separate processes.
add_executable(session_peer ${CMAKE_SOURCE_DIR}/tests/session/game/session_peer/session_peer.cpp)
set_target_properties(session_peer PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
halberd_test_optimisation(session_peer)
target_compile_definitions(session_peer PRIVATE HALBERD_PROGRAM_DIR="${HALBERD_PROGRAM_DIR}")
target_include_directories(session_peer PRIVATE ${CMAKE_SOURCE_DIR}/tests/session/game ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(session_peer PRIVATE halberd_test_support)
