# A sprite sequence is loaded from two threads at once: also run under
# ThreadSanitizer (scripts/extra-tests).
list(APPEND HALBERD_TEST_LABELS tsan)
