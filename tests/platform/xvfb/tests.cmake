# Smoke tests of real windows: they start their own Xvfb server, so they run
# only where the X virtual frame buffer is installed.
list(APPEND HALBERD_TEST_LABELS xvfb)
find_program(HALBERD_XVFB Xvfb)
find_program(HALBERD_XVFB_RUN xvfb-run)
pkg_check_modules(X11 IMPORTED_TARGET x11)
if(HALBERD_XVFB AND HALBERD_XVFB_RUN AND TARGET PkgConfig::X11)
  target_compile_definitions(${exe} PRIVATE HALBERD_XVFB="${HALBERD_XVFB}")
  target_link_libraries(${exe} PRIVATE PkgConfig::X11)
endif()
