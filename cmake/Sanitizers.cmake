# Sanitizer builds, for CI: -DVORLANS_SANITIZE=address,undefined instruments every target,
# JUCE's modules included, and makes every report fatal. -DVORLANS_BUILD_FUZZERS=ON (clang)
# adds libFuzzer's coverage to the same code and builds the fuzz targets, so one build folder
# serves both the instrumented suite and the fuzz run.

set(VORLANS_SANITIZE "" CACHE STRING "Sanitizers to build with, for example address,undefined")
option(VORLANS_BUILD_FUZZERS "Build the libFuzzer targets (needs clang)" OFF)

if(VORLANS_SANITIZE)
    add_compile_options(-fsanitize=${VORLANS_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer -gline-tables-only)
    add_link_options(-fsanitize=${VORLANS_SANITIZE})

    # Instrumented and optimised, JUCE's drawing, window, device and file-format modules take
    # two fifths of the build's time, and the instrumented tests and fuzz targets hardly run
    # them (they paint nothing): unoptimised they build in a third of the time, still
    # instrumented. The modules that the sound path and the readers run stay optimised.
    foreach(module IN ITEMS juce_graphics juce_gui_basics juce_gui_extra juce_audio_devices juce_audio_formats juce_audio_utils juce_audio_plugin_client)
        file(GLOB module_sources ${JUCE_MODULES_DIR}/${module}/*.cpp)
        set_source_files_properties(${module_sources} PROPERTIES COMPILE_OPTIONS -O0)
    endforeach()
endif()

if(VORLANS_BUILD_FUZZERS)
    if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
        message(FATAL_ERROR "The fuzz targets need clang's libFuzzer: configure with CXX=clang++")
    endif()
    add_compile_options(-fsanitize=fuzzer-no-link)
endif()
