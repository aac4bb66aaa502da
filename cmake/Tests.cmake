# Unit and integration tests: one executable linked against the plug-in's shared code,
# a second program that loads the built VST3 module through JUCE's own hosting, and a
# whole-process run of the stand-alone program under a virtual X display.

find_package(GTest CONFIG REQUIRED)
include(GoogleTest)

# tests/ mirrors source/; the host and stand-alone tests build on their own below.
file(GLOB_RECURSE VORLANS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
list(FILTER VORLANS_TEST_SOURCES EXCLUDE REGEX "/tests/(host|standalone)/")

# -DVORLANS_TEST_FOLDERS=dsp;processor;... builds the unit tests of those folders and files
# under tests/ only, so a pass that runs part of the suite does not compile the rest.
set(VORLANS_TEST_FOLDERS "" CACHE STRING "Folders and files under tests/ that the unit test program is made of (all when empty)")
if(VORLANS_TEST_FOLDERS)
    set(chosen)
    foreach(part IN LISTS VORLANS_TEST_FOLDERS)
        set(matching ${VORLANS_TEST_SOURCES})
        list(FILTER matching INCLUDE REGEX "/tests/${part}(/|$)")
        if(NOT matching)
            message(FATAL_ERROR "VORLANS_TEST_FOLDERS names tests/${part}, which holds no test source")
        endif()
        list(APPEND chosen ${matching})
    endforeach()
    list(REMOVE_DUPLICATES chosen)
    set(VORLANS_TEST_SOURCES ${chosen})
endif()

add_executable(VorlansTests ${VORLANS_TEST_SOURCES})
vorlans_use_shared_code(VorlansTests)
target_include_directories(VorlansTests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_compile_definitions(VorlansTests PRIVATE
    VORLANS_TEST_ARTEFACT_DIR="${CMAKE_CURRENT_BINARY_DIR}/test-artefacts"
    VORLANS_STANDALONE_FILE="$<TARGET_FILE:Vorlans_Standalone>"
    VORLANS_VST3_MODULE="$<TARGET_FILE:Vorlans_VST3>")
target_link_libraries(VorlansTests PRIVATE GTest::gtest)
target_precompile_headers(VorlansTests PRIVATE ${VORLANS_PRECOMPILED_HEADERS} <gtest/gtest.h>)
vorlans_unity_by_folder(VorlansTests ${CMAKE_CURRENT_SOURCE_DIR}/tests ${VORLANS_TEST_SOURCES})
if(VORLANS_UNITY_BUILD)
    # In a batch, one test file's constants would shadow the next files' locals and parameters.
    # Linked last, the option comes after the -Wshadow that JUCE's warning flags bring.
    add_library(VorlansTestBatchWarnings INTERFACE)
    target_compile_options(VorlansTestBatchWarnings INTERFACE -Wno-shadow)
    target_link_libraries(VorlansTests PRIVATE VorlansTestBatchWarnings)
endif()
# The tests look for the preset previews where the build places them. Placing them needs the
# stand-alone program and the VST3 module, which the sanitizer pass does not build.
if(NOT VORLANS_SANITIZE)
    add_dependencies(VorlansTests VorlansPreviewImages)
endif()

# One CTest test per test. A process's start (and under the sanitizers its leak check at exit)
# costs more than most tests do: in CI (-DVORLANS_TESTS_PER_SUITE=ON) each test suite runs in a
# process of its own.
option(VORLANS_TESTS_PER_SUITE "Run the unit tests one process per test suite" OFF)
if(VORLANS_TESTS_PER_SUITE)
    set(suites_file ${CMAKE_CURRENT_BINARY_DIR}/VorlansTests_suites.cmake)
    add_custom_command(TARGET VorlansTests POST_BUILD
        COMMAND ${CMAKE_COMMAND}
            -D TEST_EXECUTABLE=$<TARGET_FILE:VorlansTests>
            -D CTEST_FILE=${suites_file}
            -D WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}
            -D TIMEOUT=600
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/TestSuites.cmake
        VERBATIM)
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${suites_file})
else()
    gtest_discover_tests(VorlansTests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endif()

# The sanitizer pass runs the suite above only: the VST3 module under clang's ASan needs a
# shared runtime the host program would have to load first, and the stand-alone program runs
# the same code as the suite.
if(VORLANS_SANITIZE)
    return()
endif()

# The VST3 module as a host meets it.
juce_add_console_app(VorlansHostTests PRODUCT_NAME "VorlansHostTests")
file(GLOB VORLANS_HOST_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/host/*.cpp)
target_sources(VorlansHostTests PRIVATE ${VORLANS_HOST_TEST_SOURCES})
target_include_directories(VorlansHostTests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_compile_definitions(VorlansHostTests PRIVATE
    JUCE_PLUGINHOST_VST3=1
    JUCE_WEB_BROWSER=0
    JUCE_USE_CURL=0
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0
    JUCE_DISPLAY_SPLASH_SCREEN=0
    VORLANS_VST3_BUNDLE="$<TARGET_FILE_DIR:Vorlans_VST3>/../..")
target_link_libraries(VorlansHostTests PRIVATE
    juce::juce_audio_processors
    GTest::gtest)
# This program compiles a JUCE of its own, which only hosts the module under test: the module
# is the Release build. Not optimised, that copy compiles in two thirds of the time.
target_compile_options(VorlansHostTests PRIVATE $<$<CONFIG:Release>:-O0>)
add_dependencies(VorlansHostTests Vorlans_VST3)
gtest_discover_tests(VorlansHostTests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# A whole-process test: a script that runs PROGRAM on an X server of its own and waits on its
# timers. They run one at a time, beside the unit tests rather than against each other, and
# being the longest they start first so they do not end the run alone.
function(vorlans_add_display_test name script program timeout)
    add_test(NAME ${name}
        COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/${script}
                ${program}
                ${CMAKE_CURRENT_BINARY_DIR}/test-artefacts)
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} RESOURCE_LOCK virtual_display COST 1000)
endfunction()

set(standalone $<TARGET_FILE:Vorlans_Standalone>)

# The stand-alone program started as a whole process under Xvfb.
vorlans_add_display_test(StandaloneStartsUnderXvfb run_standalone.sh ${standalone} 120)

# The stand-alone program driven as a user would: keys right after opening, focus after a
# click on empty space, and the settings file that the wrapper shares with the editor.
vorlans_add_display_test(StandaloneSharesTheSettingsFileAndTakesTheKeyboard shared_settings.sh ${standalone} 180)

# The stand-alone program started over settings files it refuses.
vorlans_add_display_test(StandaloneStartsOverARefusedSettingsFile refused_settings.sh ${standalone} 180)

# The matrix view driven with a real pointer in the stand-alone program.
vorlans_add_display_test(StandaloneMatrixUnderXvfb run_matrix_standalone.sh ${standalone} 120)

# The browser in a real window, driven with the pointer and keys under Xvfb.
add_executable(VorlansBrowserKeys ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/BrowserKeysApp.cpp)
vorlans_use_shared_code(VorlansBrowserKeys)
vorlans_add_display_test(BrowserKeysReachTheListAfterARowClick browser_keys.sh $<TARGET_FILE:VorlansBrowserKeys> 120)

# JUCE's X11 window as the build patches it: its frame timer sleeps while nothing is painted,
# wakes for a repaint and a vertical blank listener, and lets the back buffer go; a click read
# into Xlib's queue outside the event loop is still handled.
add_executable(VorlansWindowFrames ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/WindowFramesApp.cpp)
vorlans_use_shared_code(VorlansWindowFrames)
# A second connection to the display sends the window a click.
target_link_libraries(VorlansWindowFrames PRIVATE X11)
if(VORLANS_JUCE_WINDOW_PATCHED)
    vorlans_add_display_test(WindowFrameTimerSleepsWhileNothingIsPainted window_frames.sh $<TARGET_FILE:VorlansWindowFrames> 120)
endif()

# The synth page driven with a real pointer; the state the wrapper saves tells what moved.
vorlans_add_display_test(StandaloneSynthPagePointer synth_page_pointer.sh ${standalone} 120)

# A restart with a light theme and a scale larger than the screen stored.
vorlans_add_display_test(StandaloneFitsTheScreenInTheStoredTheme stored_scale_and_theme.sh ${standalone} 120)

# Closing the program mid-audition keeps the edited sound, its name and its changed mark.
vorlans_add_display_test(StandaloneSavesTheSoundFromBeforeAnAudition audition_state.sh ${standalone} 120)

# The knobs' Shift drag and arrow keys with a real pointer and keys.
vorlans_add_display_test(StandaloneKnobsDragFinelyAndStepInTheirTravel knob_gestures.sh ${standalone} 120)

# A tooltip shows where the pointer rests and goes when it leaves.
vorlans_add_display_test(StandaloneShowsATooltipWhereThePointerRests tooltips.sh ${standalone} 120)

# User presets saved through the real preset menu and alert windows.
vorlans_add_display_test(StandaloneSavesUserPresetsThroughItsDialogs user_preset_dialogs.sh ${standalone} 120)

# User presets it must refuse, loaded through the real preset menu and file dialog.
vorlans_add_display_test(StandaloneTellsOfUserPresetsItRefuses refused_user_presets.sh ${standalone} 120)

# Closing the program with its settings on a full disk.
vorlans_add_display_test(StandaloneKeepsTheSettingsFileOnAFullDisk full_disk_settings.sh ${standalone} 180)

# Growing the scale on a screen where the window, grown from its corner, would run off it.
vorlans_add_display_test(StandaloneScalesUpOnTheScreen scale_up_on_screen.sh ${standalone} 120)

# Typed values, right-clicks and the browser's Return with a real pointer and keys.
vorlans_add_display_test(StandaloneReadsTypedUnitsAndOnlyTheMainButtonClicks editor_acts.sh ${standalone} 120)

# Renders every factory preset: the phrase report (peak, RMS, worst click) runs with the tests;
# scripts/render_presets.sh renders into a folder and compares two such folders.
add_executable(VorlansRender ${CMAKE_CURRENT_SOURCE_DIR}/tools/RenderPresets.cpp)
vorlans_use_shared_code(VorlansRender)
target_include_directories(VorlansRender PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
# As long as the whole-process tests, it starts first too.
add_test(NAME PresetPhraseReport COMMAND VorlansRender --report)
set_tests_properties(PresetPhraseReport PROPERTIES TIMEOUT 300 COST 1000)

# The preset script's parameters are the program's ID table, in host order, and its presets keep
# their rules.
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_test(NAME PresetScriptMatchesTheParameterTable
         COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/scripts/make_presets.py --check)
