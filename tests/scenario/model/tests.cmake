# The whole executable as one process, in its own order and shuffled with a fixed
# seed: no test may depend on what an earlier one left behind.
add_test(NAME scenario-model-one-process COMMAND ${exe})
add_test(NAME scenario-model-shuffled COMMAND ${exe} --gtest_shuffle --gtest_random_seed=62)
set_tests_properties(scenario-model-one-process scenario-model-shuffled PROPERTIES
  LABELS "${label}" WORKING_DIRECTORY ${CMAKE_BINARY_DIR} TIMEOUT 600)
