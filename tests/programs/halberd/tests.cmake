# The built program on the demo: the program runs as a process of its own; the
# game library is linked only to read back the files a run writes.
set(HALBERD_TEST_LINKS halberd_game)
