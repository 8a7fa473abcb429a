# Also run under ThreadSanitizer (scripts/extra-tests).
list(APPEND HALBERD_TEST_LABELS tsan)
# The foundation's own libraries are all the tests need (the sanitizer runs build no more).
set(HALBERD_TEST_LINKS halberd_foundation)
