# The connections run real reader and writer threads: also run under ThreadSanitizer (scripts/extra-tests).
list(APPEND HALBERD_TEST_LABELS tsan)
