# Also run under ThreadSanitizer (scripts/extra-tests): index handles are dropped on
# other threads.
list(APPEND HALBERD_TEST_LABELS tsan)
