# The GUI library exports exactly its interface (src/ksui/ksui.map); the bitmap
# classes of the display's media folder are built into it, so that the library
# and the game program share one copy.
target_link_options(ksui PRIVATE -Wl,--version-script=${CMAKE_SOURCE_DIR}/src/ksui/ksui.map)
set_target_properties(ksui PROPERTIES LINK_DEPENDS ${CMAKE_SOURCE_DIR}/src/ksui/ksui.map)
