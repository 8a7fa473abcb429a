# Buffers added from several threads, again under ThreadSanitizer.
list(APPEND HALBERD_TEST_LABELS frontend-datawindows tsan)
