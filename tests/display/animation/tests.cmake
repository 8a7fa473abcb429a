# The game thread adds effects while the interface walks: also run under
# ThreadSanitizer (scripts/extra-tests).
list(APPEND HALBERD_TEST_LABELS tsan)
