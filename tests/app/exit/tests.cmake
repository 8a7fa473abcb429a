# Also run in the AddressSanitizer tree (scripts/extra-tests): what these tests
# show is memory read after it is freed while the process ends.
list(APPEND HALBERD_TEST_LABELS asan)
