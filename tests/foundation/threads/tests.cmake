# Also run under ThreadSanitizer (scripts/extra-tests).
list(APPEND HALBERD_TEST_LABELS tsan)
