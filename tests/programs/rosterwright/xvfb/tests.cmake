# The establishment tool in a real X server, driven through the XTest extension:
# the test starts its own Xvfb server and the built program on it, so it runs
# only where the X virtual frame buffer and the XTest library are installed.
list(APPEND HALBERD_TEST_LABELS programs-rosterwright xvfb)
set(HALBERD_TEST_LINKS halberd_editor_estab halberd_platform)
find_program(HALBERD_XVFB Xvfb)
pkg_check_modules(X11 IMPORTED_TARGET x11)
pkg_check_modules(XTST IMPORTED_TARGET xtst)
if(HALBERD_XVFB AND TARGET PkgConfig::X11 AND TARGET PkgConfig::XTST)
  target_compile_definitions(${exe} PRIVATE HALBERD_XVFB="${HALBERD_XVFB}")
  target_link_libraries(${exe} PRIVATE PkgConfig::X11 PkgConfig::XTST)
endif()
