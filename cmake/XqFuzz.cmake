# The fuzzing build (XQ_FUZZ): every library is built with libFuzzer's coverage hooks and with
# AddressSanitizer and UndefinedBehaviorSanitizer, so a fault in any of our code stops the run
# with its stack. The fuzz programs themselves (tests/fuzz) link libFuzzer's main.
if(NOT XQ_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "XQ_FUZZ needs clang: configure a build dir of its own with CC=clang CXX=clang++")
endif()
if(XQ_SANITIZE OR XQ_TSAN)
  message(FATAL_ERROR "XQ_FUZZ brings its own sanitizers: leave XQ_SANITIZE and XQ_TSAN off")
endif()
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                    -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)
# The position's full check after every make and undo, as in debug builds: a fuzzed command line
# that corrupts a position stops there, saying what broke.
add_compile_definitions(XQ_SANITIZE=1 XQ_FUZZ=1 XQ_POSITION_CHECKS=1)
