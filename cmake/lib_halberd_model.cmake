# Players' passwords are kept as salted slow hashes.
pkg_check_modules(SODIUM REQUIRED IMPORTED_TARGET libsodium)
target_link_libraries(halberd_model PUBLIC PkgConfig::SODIUM)
# The animation's object builder calls the game's scenario document, which the
# model does not link: compiled on its own, it is linked only into programs that
# use it (they have the game's library), never into one that needs only the
# files that a batch would put beside it.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/display/animation/GameAnimObjectBuilder.cpp
                            PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
