# Also run in the sanitizer tree (scripts/extra-tests), where an overflow or a
# read of freed memory while a hostile saved game plays fails the run.
list(APPEND HALBERD_TEST_LABELS asan)
