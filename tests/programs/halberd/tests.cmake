# The built program on the demo: only the platform is linked, the program runs
# as a process of its own.
set(HALBERD_TEST_LINKS halberd_platform)
