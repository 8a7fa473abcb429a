# Again in the AddressSanitizer tree: the controls own and free windows,
# bitmaps and edit boxes, and the curves' sums must not overflow.
list(APPEND HALBERD_TEST_LABELS asan)
