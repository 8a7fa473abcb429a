# Whole games of the demo played twice and in a child process: a long run, so
# a label of its own (scripts/determinism-hunt plays the full set of seeds).
list(APPEND HALBERD_TEST_LABELS headless)
