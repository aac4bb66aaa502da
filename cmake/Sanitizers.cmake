# Sanitizer builds, for CI: -DVORLANS_SANITIZE=address,undefined instruments every target,
# JUCE's modules included, and makes every report fatal. -DVORLANS_BUILD_FUZZERS=ON (clang)
# adds libFuzzer's coverage to the same code and builds the fuzz targets, so one build folder
# serves both the instrumented suite and the fuzz run.

set(VORLANS_SANITIZE "" CACHE STRING "Sanitizers to build with, for example address,undefined")
option(VORLANS_BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)

if(VORLANS_SANITIZE)
    add_compile_options(-fsanitize=${VORLANS_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -gline-tables-only)
    add_link_options(-fsanitize=${VORLANS_SANITIZE})
endif()

if(VORLANS_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: configure with CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
