# The scenario editor in a real X server, driven through the XTest extension, as
# the game's own X test does; only where Xvfb and XTest are installed. It links
# every library, so that it reads what the editor saved back headless.
list(APPEND HALBERD_TEST_LABELS programs-plotwright xvfb)
find_program(HALBERD_XVFB Xvfb)
pkg_check_modules(X11 IMPORTED_TARGET x11)
pkg_check_modules(XTST IMPORTED_TARGET xtst)
if(HALBERD_XVFB AND TARGET PkgConfig::X11 AND TARGET PkgConfig::XTST)
  target_compile_definitions(${exe} PRIVATE HALBERD_XVFB="${HALBERD_XVFB}")
  target_link_libraries(${exe} PRIVATE PkgConfig::X11 PkgConfig::XTST)
endif()
