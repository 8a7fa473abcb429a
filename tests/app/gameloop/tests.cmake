# The game loop runs on its own thread: its tests belong with the documents' and
# also run under ThreadSanitizer (scripts/extra-tests).
list(APPEND HALBERD_TEST_LABELS app-documents tsan)
