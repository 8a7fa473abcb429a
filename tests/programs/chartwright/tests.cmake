# The built map editor without a display, on a copy of the program folder; the
# editor library is linked only to read back the maps a run saves.
set(HALBERD_TEST_LINKS halberd_editor_map)
