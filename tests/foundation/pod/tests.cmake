# Also run under ThreadSanitizer (scripts/extra-tests): index handles are dropped on
# other threads.
list(APPEND HALBERD_TEST_LABELS tsan)
# Only the libraries whose stored classes the tests register, so that the sanitizer
# runs build no more; the memory archives that write stored values to bytes are
# compiled in.
set(HALBERD_TEST_LINKS halberd_foundation halberd_estab halberd_map)
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/src/session/game/GNMemoryNetArchive.cpp)
