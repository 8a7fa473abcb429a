# The connections run real reader and writer threads: also run under ThreadSanitizer (scripts/extra-tests).
list(APPEND HALBERD_TEST_LABELS tsan)
# The game's libraries and the shared fixtures are all the tests need, so that the
# ThreadSanitizer tree builds no editor for them.
set(HALBERD_TEST_LINKS halberd_test_support)
