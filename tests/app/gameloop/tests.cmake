# The game loop runs on its own thread: its tests belong with the documents' and
# also run under ThreadSanitizer (scripts/extra-tests).
list(APPEND HALBERD_TEST_LABELS app-documents tsan)
# The game's libraries and the shared fixtures are all the tests need, so that the
# ThreadSanitizer tree builds no editor for them.
set(HALBERD_TEST_LINKS halberd_test_support)
