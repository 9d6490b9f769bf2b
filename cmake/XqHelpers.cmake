# xq_add_test(NAME test_<folder> SOURCES a.cpp b.cpp LIBS lib1 lib2 [WHOLE_RUN])
# One GoogleTest binary, named test_<its folder>[_<part>]; every test case becomes its own ctest
# entry, run in a process of its own. WHOLE_RUN adds the entry <name>.WholeShuffled: the binary
# run whole, all cases in one process and shuffled (a fixed seed, so a failure repeats), which
# shows a case that leans on what an earlier one left behind.
if(NOT XQ_WEB)  # the web build has no test programs
  find_package(GTest REQUIRED)
  include(GoogleTest)
  # Every test program starts with SDL's dummy video and audio drivers (cmake/test_environment.cpp).
  add_library(xq_test_environment OBJECT ${CMAKE_CURRENT_LIST_DIR}/test_environment.cpp)
endif()

function(xq_add_test)
  cmake_parse_arguments(T "WHOLE_RUN" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES} $<TARGET_OBJECTS:xq_test_environment>)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${T_NAME} PRIVATE XQ_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
                                               XQ_ASSET_DIR="${XQ_ASSET_DIR}")
  gtest_discover_tests(${T_NAME} DISCOVERY_TIMEOUT 60)
  if(T_WHOLE_RUN)
    add_test(NAME ${T_NAME}.WholeShuffled COMMAND ${T_NAME} --gtest_shuffle --gtest_random_seed=11)
  endif()
endfunction()

# xq_add_script_test(NAME name SCRIPT file [PASS regex] [ARGS extra program arguments])
# The game program under the scripted driver, from an empty data folder of its own (a setup
# test clears it first). A failed line prints "<script>:<line>: ..." and fails the test; PASS,
# when given, is what the output must show (a `dump` or `log` line past the step that matters,
# since a script that ends the program early ends as a success).
function(xq_add_script_test)
  cmake_parse_arguments(S "" "NAME;SCRIPT;PASS" "ARGS" ${ARGN})
  # A build of some folders only (the ThreadSanitizer build) may have no program to run.
  if(NOT TARGET xiangqi)
    return()
  endif()
  set(data ${CMAKE_CURRENT_BINARY_DIR}/data-${S_NAME})
  add_test(NAME ${S_NAME}.fresh_data COMMAND ${CMAKE_COMMAND} -E rm -rf ${data})
  set_tests_properties(${S_NAME}.fresh_data PROPERTIES FIXTURES_SETUP script_${S_NAME})
  # --verbose: the scripts' pass and fail patterns read the log lines on the terminal.
  add_test(NAME ${S_NAME} COMMAND xiangqi --headless --verbose --script ${S_SCRIPT} --data-dir
                                  ${data} ${S_ARGS})
  set_tests_properties(${S_NAME} PROPERTIES
                       FIXTURES_REQUIRED script_${S_NAME}
                       ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy"
                       FAIL_REGULAR_EXPRESSION "\\.script:[0-9]+: ")
  if(S_PASS)
    set_tests_properties(${S_NAME} PROPERTIES PASS_REGULAR_EXPRESSION "${S_PASS}")
  endif()
endfunction()

# xq_wanted(folder out): whether XQ_ONLY lets `folder` in. A folder is in when XQ_ONLY is empty,
# names it, or names something below it (tests is in for "tests/engine").
function(xq_wanted folder out)
  if(XQ_ONLY STREQUAL "")
    set(${out} TRUE PARENT_SCOPE)
    return()
  endif()
  foreach(item ${XQ_ONLY})
    if(item STREQUAL folder OR item MATCHES "^${folder}/" OR folder MATCHES "^${item}/")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()
