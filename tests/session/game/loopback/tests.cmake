# Real sockets on 127.0.0.1 (ephemeral ports, nothing outside the machine): the
# lobby's server, the host's own client and joining players in one process.
list(APPEND HALBERD_TEST_LABELS session-game loopback)
target_sources(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/session/net/NetTestSupport.cpp)
target_include_directories(${exe} PRIVATE ${CMAKE_SOURCE_DIR}/tests/session/net ${CMAKE_SOURCE_DIR}/tests/session/game)
