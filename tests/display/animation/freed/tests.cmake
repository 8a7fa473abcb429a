# Also in the AddressSanitizer tree: units freed on the game thread while their
# notices wait for the interface thread.
list(APPEND HALBERD_TEST_LABELS asan tsan)
