# The foundation's tests need no more than its own libraries, so that the sanitizer
# runs (scripts/extra-tests) build only those; the memory archives that write stored
# values to bytes are compiled in.
set(HALBERD_TEST_LINKS halberd_foundation)
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/src/session/game/GNMemoryNetArchive.cpp)
