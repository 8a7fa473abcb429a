# The battle sounds start on the game thread and on the user-interface thread
# under their own lock: also run under ThreadSanitizer (scripts/extra-tests).
list(APPEND HALBERD_TEST_LABELS display-media tsan)
