# The map tools' queries beside the game's own thread, again under ThreadSanitizer.
list(APPEND HALBERD_TEST_LABELS display-tools tsan)
set(HALBERD_TEST_LINKS halberd_test_support)
