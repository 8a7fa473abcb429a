# Third-party libraries behind the platform layer (included inside halberd_library).
foreach(pkg SDL2 CAIRO LIBXML2 LIBXSLT MINIZIP)
  if(TARGET PkgConfig::${pkg})
    target_link_libraries(halberd_platform PUBLIC PkgConfig::${pkg})
  else()
    message(FATAL_ERROR "missing ${pkg}: run scripts/install-deps")
  endif()
endforeach()
target_link_libraries(halberd_platform PUBLIC ZLIB::ZLIB)
