# Players' passwords are kept as salted slow hashes.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(halberd_model PUBLIC PkgConfig::SODIUM)
