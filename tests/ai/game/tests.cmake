# The computer's game of the bundled demo, played headless for two days: long
# runs, so they carry a label of their own.
list(APPEND HALBERD_TEST_LABELS headless)
