# Real sockets on 127.0.0.1 (ephemeral ports, nothing outside the machine), with
# the connections' threads: also run under ThreadSanitizer (scripts/extra-tests).
list(APPEND HALBERD_TEST_LABELS session-net loopback tsan)
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/session/net/NetTestSupport.cpp)
target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/session/net)
# The game's libraries and the shared fixtures are all the tests need, so that the
# ThreadSanitizer tree builds no editor for them.
set(HALBERD_TEST_LINKS halberd_test_support)
