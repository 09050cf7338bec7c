# CORVANE_BUILD_FUZZERS builds the libFuzzer targets in fuzz/ and, with them, everything they
# link (JUCE included) with coverage feedback, AddressSanitizer and UndefinedBehaviorSanitizer.
# Included before any target exists, so the JUCE runtime gets the flags too.
if(NOT CORVANE_BUILD_FUZZERS)
    return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang" OR NOT CMAKE_C_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "CORVANE_BUILD_FUZZERS needs clang (libFuzzer); configure with "
                        "CC=clang CXX=clang++ (C: ${CMAKE_C_COMPILER_ID}, C++: ${CMAKE_CXX_COMPILER_ID})")
endif()
if(NOT CORVANE_SANITIZE STREQUAL "")
    message(FATAL_ERROR "CORVANE_BUILD_FUZZERS brings its own sanitizers; leave CORVANE_SANITIZE empty")
endif()

# Every library is instrumented but only the fuzz targets link libFuzzer's main; a sanitizer
# report must end the run, or the fuzzer would count it as an ordinary execution.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer -g)
add_link_options(-fsanitize=address,undefined)

# The tests and benchmarks bring their own mains and allocation hooks; a fuzzing build has no
# use for them. Normal variables win over option() (CMP0077).
set(CORVANE_BUILD_TESTS OFF)
set(CORVANE_BUILD_BENCHMARKS OFF)
