# The game program in a real X server: the test starts its own Xvfb server and
# the built program on it, so it runs only where the X virtual frame buffer is
# installed.
list(APPEND HALBERD_TEST_LABELS programs-halberd xvfb)
set(HALBERD_TEST_LINKS halberd_platform)
find_program(HALBERD_XVFB Xvfb)
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(HALBERD_XVFB AND TARGET PkgConfig::X11)
  target_compile_definitions(${exe} PRIVATE HALBERD_XVFB="${HALBERD_XVFB}")
  target_link_libraries(${exe} PRIVATE PkgConfig::X11)
endif()
