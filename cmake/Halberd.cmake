# Build helpers: sources are found by folder, so adding a file needs no list edit.

set(HALBERD_LIBRARIES "" CACHE INTERNAL "")

# halberd_links(out l...): the libraries to link for l..., a library not made
# standing for what it would have linked.
function(halberd_links out)
  set(links "")
  foreach(l ${ARGN})
    if(l MATCHES "::" OR TARGET ${l})
      list(APPEND links ${l})
    else()
      get_property(up GLOBAL PROPERTY HALBERD_LINKS_${l})
      list(APPEND links ${up})
    endif()
  endforeach()
  set(${out} ${links} PARENT_SCOPE)
endfunction()

# halberd_library(name STATIC|SHARED DIRS d... [EXCLUDE e...] LINKS l...)
# Each folder is taken with all its subfolders but those under EXCLUDE (folders
# below src/, as DIRS), which another library builds and lists in its own DIRS.
# A library whose folders have no sources yet is not made; what links it gets
# what it would have linked instead.
function(halberd_library name kind)
  cmake_parse_arguments(A "" "" "DIRS;EXCLUDE;LINKS" ${ARGN})
  halberd_links(links ${A_LINKS})
  set(srcs "")
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp ${CMAKE_SOURCE_DIR}/src/${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  set(kept "")
  foreach(f ${srcs})
    set(out FALSE)
    foreach(e ${A_EXCLUDE})
      set(top ${CMAKE_SOURCE_DIR}/src/${e})
      cmake_path(IS_PREFIX top ${f} NORMALIZE under)
      if(under)
        set(out TRUE)
      endif()
    endforeach()
    if(NOT out)
      list(APPEND kept ${f})
    endif()
  endforeach()
  set(srcs ${kept})
  if(NOT srcs)
    set_property(GLOBAL PROPERTY HALBERD_LINKS_${name} "${links}")
    return()
  endif()
  add_library(${name} ${kind} ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${links})
  set_property(GLOBAL PROPERTY HALBERD_LINKS_${name} ${name})
  set(HALBERD_LIBRARIES ${HALBERD_LIBRARIES} ${name} CACHE INTERNAL "")
  # extra per-library settings (third-party packages) live in cmake/lib_<name>.cmake
  if(EXISTS ${CMAKE_SOURCE_DIR}/cmake/lib_${name}.cmake)
    include(${CMAKE_SOURCE_DIR}/cmake/lib_${name}.cmake)
  endif()
endfunction()

# The support files that need no more than the foundation, in a library of their
# own, so that trees built for the foundation tests alone (the sanitizer runs) need
# not build the model for them.
set(HALBERD_BASE_SUPPORT PodCrashSweep.cpp)

# Test programs are built at -O1 in optimised trees: the code under test keeps its own
# level in the libraries, and the tests build in half the time. (The shared fixture
# builders keep it too: the benchmarks use them.)
function(halberd_test_optimisation target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
endfunction()

function(halberd_test_support)
  set(base "")
  foreach(f ${HALBERD_BASE_SUPPORT})
    list(APPEND base ${CMAKE_SOURCE_DIR}/tests/support/${f})
  endforeach()
  add_library(halberd_test_support_base STATIC ${base})
  target_include_directories(halberd_test_support_base PUBLIC ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  halberd_links(foundation halberd_foundation)
  target_link_libraries(halberd_test_support_base PUBLIC ${foundation} GTest::gtest GTest::gmock)
  halberd_test_optimisation(halberd_test_support_base)

  file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  list(REMOVE_ITEM s ${base})
  if(s)
    add_library(halberd_test_support STATIC ${s})
  else()
    add_library(halberd_test_support INTERFACE)
  endif()
  get_target_property(t halberd_test_support TYPE)
  if(t STREQUAL "INTERFACE_LIBRARY")
    set(vis INTERFACE)
  else()
    set(vis PUBLIC)
  endif()
  target_include_directories(halberd_test_support ${vis} ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  # the game's libraries, the model's among them, but no editor: a tree that
  # builds the thread tests alone builds no editor for them
  halberd_links(game halberd_game)
  target_link_libraries(halberd_test_support ${vis} halberd_test_support_base ${game}
                        GTest::gtest GTest::gmock)
endfunction()

# Every folder below tests/ (but support and fuzz) holding .cpp files becomes one
# GoogleTest executable, labelled after the folder with "/" turned into "-".
function(halberd_add_tests)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
  set(dirs "")
  foreach(f ${all})
    get_filename_component(d ${f} DIRECTORY)
    file(RELATIVE_PATH r ${CMAKE_SOURCE_DIR}/tests ${d})
    if(r MATCHES "^(support|fuzz)(/|$)")
      continue()
    endif()
    list(APPEND dirs ${r})
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  set(chosen "")
  foreach(r ${dirs})
    # a folder holding a helper program of the tests (program.cmake makes it)
    # is no test executable of its own
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/${r}/program.cmake)
      include(${CMAKE_SOURCE_DIR}/tests/${r}/program.cmake)
      continue()
    endif()
    file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${r}/*.cpp)
    string(REPLACE "/" "-" label ${r})
    set(exe test-${label})
    add_executable(${exe} ${srcs})
    set_target_properties(${exe} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    halberd_test_optimisation(${exe})
    target_compile_definitions(${exe} PRIVATE
      HALBERD_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      HALBERD_PROGRAM_DIR="${HALBERD_PROGRAM_DIR}")
    # a folder's own CTest settings (extra labels, environment) live in tests.cmake
    # beside it; there HALBERD_TEST_LINKS may name the only libraries its tests need
    # (they get the foundation's support files; halberd_test_support is the rest),
    # otherwise they link every library
    set(HALBERD_TEST_LABELS ${label})
    set(HALBERD_TEST_LINKS "")
    set(HALBERD_SHARED_SUITES "")
    if(EXISTS ${CMAKE_SOURCE_DIR}/tests/${r}/tests.cmake)
      include(${CMAKE_SOURCE_DIR}/tests/${r}/tests.cmake)
    endif()
    if(HALBERD_TEST_LINKS)
      halberd_links(links ${HALBERD_TEST_LINKS})
      target_link_libraries(${exe} PRIVATE halberd_test_support_base ${links} GTest::gtest_main GTest::gmock)
    else()
      target_link_libraries(${exe} PRIVATE halberd_test_support ${HALBERD_LIBRARIES} GTest::gtest_main GTest::gmock)
    endif()
    if(HALBERD_TESTS_LABEL AND NOT "${HALBERD_TEST_LABELS}" MATCHES "${HALBERD_TESTS_LABEL}")
      set_target_properties(${exe} PROPERTIES EXCLUDE_FROM_ALL TRUE)
      continue()
    endif()
    list(APPEND chosen ${exe})
    halberd_discover_tests(${exe} "${HALBERD_TEST_LABELS}" "${srcs}")
  endforeach()
  # the test programs of this tree alone: sanitizer trees build just these
  add_custom_target(labelled-tests DEPENDS ${chosen})
endfunction()

# The fixture classes of a program's sources that set up once for their suite
# (SetUpTestSuite): their suites run as one test each, so that the expensive
# fixture is built once and not once a test. A tests.cmake may name more in
# HALBERD_SHARED_SUITES.
function(halberd_shared_suites out)
  set(suites ${HALBERD_SHARED_SUITES})
  foreach(f ${ARGN})
    file(STRINGS ${f} lines REGEX "^(class|struct) [A-Za-z0-9_]+|SetUpTestSuite\\(")
    set(last "")
    foreach(line IN LISTS lines)
      if(line MATCHES "^(class|struct) ([A-Za-z0-9_]+)")
        set(last ${CMAKE_MATCH_2})
      elseif(last)
        list(APPEND suites ${last})
      endif()
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES suites)
  set(${out} "${suites}" PARENT_SCOPE)
endfunction()

# A test's time limit (the Makefile gives CTest the same): a suite run as one
# test has it once for each of its cases.
set(HALBERD_TEST_TIMEOUT 600)

# Registers a test program's tests with CTest when it is built (its tests are
# listed then, as with GoogleTest's own discovery), with the program's labels,
# the labels tests/labels.txt adds to single tests, and the recorded costs of
# tests/costs.txt, so that the longest start first.
function(halberd_discover_tests exe labels srcs)
  halberd_shared_suites(shared ${srcs})
  string(REPLACE ";" "," labels_arg "${labels}")
  string(REPLACE ";" "," shared_arg "${shared}")
  set(tests_file ${CMAKE_BINARY_DIR}/${exe}_tests.cmake)
  add_custom_command(TARGET ${exe} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${exe}> -D OUT=${tests_file}
            -D WORKDIR=${CMAKE_BINARY_DIR} -D LABELS=${labels_arg} -D SHARED=${shared_arg} -D TIMEOUT=60
            -D CASE_TIMEOUT=${HALBERD_TEST_TIMEOUT}
            -P ${CMAKE_SOURCE_DIR}/cmake/HalberdDiscoverTests.cmake
    BYPRODUCTS ${tests_file}
    VERBATIM)
  set(include_file ${CMAKE_BINARY_DIR}/${exe}_include.cmake)
  file(WRITE ${include_file} "if(EXISTS \"${tests_file}\")
  include(\"${tests_file}\")
  file(STRINGS \"${CMAKE_SOURCE_DIR}/tests/costs.txt\" _costs REGEX \"^[^#]\")
  foreach(_cost IN LISTS _costs)
    if(_cost MATCHES \"^([^ ]+) +([0-9.]+)$\")
      list(FIND ${exe}_TESTS \"\${CMAKE_MATCH_1}\" _found)
      if(NOT _found EQUAL -1)
        set_tests_properties(\"\${CMAKE_MATCH_1}\" PROPERTIES COST \${CMAKE_MATCH_2})
      endif()
    endif()
  endforeach()
  file(STRINGS \"${CMAKE_SOURCE_DIR}/tests/labels.txt\" _labels REGEX \"^[^#]\")
  foreach(_label IN LISTS _labels)
    if(_label MATCHES \"^([^ ]+) +([^ ]+)$\")
      list(FIND ${exe}_TESTS \"\${CMAKE_MATCH_1}\" _found)
      if(NOT _found EQUAL -1)
        set_tests_properties(\"\${CMAKE_MATCH_1}\" PROPERTIES LABELS \"${labels};\${CMAKE_MATCH_2}\")
      endif()
    endif()
  endforeach()
else()
  add_test(${exe}_NOT_BUILT ${exe}_NOT_BUILT)
endif()
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# The recorded costs of the tests that a tests.cmake adds itself (the
# discovered ones take theirs when CTest reads them).
function(halberd_test_costs)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/costs.txt)
  get_property(tests DIRECTORY PROPERTY TESTS)
  file(STRINGS ${CMAKE_SOURCE_DIR}/tests/costs.txt costs REGEX "^[^#]")
  foreach(cost IN LISTS costs)
    if(cost MATCHES "^([^ ]+) +([0-9.]+)$" AND CMAKE_MATCH_1 IN_LIST tests)
      set_tests_properties(${CMAKE_MATCH_1} PROPERTIES COST ${CMAKE_MATCH_2})
    endif()
  endforeach()
endfunction()
