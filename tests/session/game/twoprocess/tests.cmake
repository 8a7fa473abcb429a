# Two session_peer processes play each other over 127.0.0.1 (ephemeral ports,
# nothing outside the machine); the tests start, stop and kill them.
list(APPEND HALBERD_TEST_LABELS session-game loopback)
add_dependencies(${exe} session_peer)
target_compile_definitions(${exe} PRIVATE HALBERD_SESSION_PEER="$<TARGET_FILE:session_peer>")
