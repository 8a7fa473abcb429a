# Run after a test program is linked (cmake -P): lists its tests and writes the
# CTest file that adds them. Each test is a CTest test of its own, but for the
# suites named in SHARED: those share one expensive fixture (SetUpTestSuite), so
# the whole suite runs as one test in one process and sets the fixture up once.
#   EXE, OUT, WORKDIR, LABELS and SHARED (both joined with ","), TIMEOUT (listing),
#   CASE_TIMEOUT (a test's time limit, which a suite run as one test has once a case)
string(REPLACE "," ";" labels "${LABELS}")
string(REPLACE "," ";" shared "${SHARED}")
execute_process(COMMAND "${EXE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKDIR}" TIMEOUT ${TIMEOUT}
  OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE "${OUT}")
  message(FATAL_ERROR "listing the tests of ${EXE} failed (${result}):\n${listing}")
endif()

get_filename_component(program "${EXE}" NAME)
set(script "")
set(names "")
set(suite "")
set(suites "")
set(one -1)
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  # the comments that typed and value-parameterised tests carry
  string(REGEX REPLACE " *#.*$" "" line "${line}")
  if(line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^ ")
    string(REGEX REPLACE "\\.$" "" suite "${line}")
    # the suite's fixture class, without the prefix of an instantiation
    string(REGEX REPLACE "^.*/" "" fixture "${suite}")
    list(FIND shared "${fixture}" one)
    if(NOT one EQUAL -1)
      list(APPEND names "${suite}")
      list(APPEND suites "${suite}")
      set(cases_${suite} 0)
    endif()
    continue()
  endif()
  if(NOT one EQUAL -1)
    math(EXPR cases_${suite} "${cases_${suite}} + 1")
    continue()
  endif()
  string(STRIP "${line}" test)
  set(name "${suite}.${test}")
  list(APPEND names "${name}")
  # a skipped test passes as skipped; a suite run as one test has no such rule,
  # so that one skipped case cannot hide the others' failures
  string(APPEND script
    "add_test([==[${name}]==] \"${EXE}\" [==[--gtest_filter=${name}]==] --gtest_also_run_disabled_tests)\n"
    "set_tests_properties([==[${name}]==] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" LABELS \"${labels}\" "
    "SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
endforeach()
# A suite run as one test has the time of all its cases.
foreach(suite IN LISTS suites)
  math(EXPR limit "${CASE_TIMEOUT} * ${cases_${suite}}")
  string(APPEND script
    "add_test([==[${suite}]==] \"${EXE}\" [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY \"${WORKDIR}\" LABELS \"${labels}\" "
    "TIMEOUT ${limit})\n")
endforeach()
string(APPEND script "set(${program}_TESTS \"${names}\")\n")
file(WRITE "${OUT}" "${script}")
