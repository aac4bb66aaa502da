# Unit and integration tests: one executable linked against the plug-in's shared code,
# a second program that loads the built VST3 module through JUCE's own hosting, and a
# whole-process run of the stand-alone program under a virtual X display.

find_package(GTest CONFIG REQUIRED)
include(GoogleTest)

# tests/ mirrors source/; the host and stand-alone tests build on their own below.
file(GLOB_RECURSE VORLANS_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
list(FILTER VORLANS_TEST_SOURCES EXCLUDE REGEX "/tests/(host|standalone)/")

add_executable(VorlansTests ${VORLANS_TEST_SOURCES})
target_include_directories(VorlansTests PRIVATE
    $<TARGET_PROPERTY:Vorlans,INCLUDE_DIRECTORIES>
    ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_compile_definitions(VorlansTests PRIVATE
    $<TARGET_PROPERTY:Vorlans,COMPILE_DEFINITIONS>
    VORLANS_TEST_ARTEFACT_DIR="${CMAKE_CURRENT_BINARY_DIR}/test-artefacts"
    VORLANS_STANDALONE_FILE="$<TARGET_FILE:Vorlans_Standalone>"
    VORLANS_VST3_MODULE="$<TARGET_FILE:Vorlans_VST3>")
target_link_libraries(VorlansTests PRIVATE Vorlans VorlansResources GTest::gtest)
# The tests look for the preset previews where the build places them. Placing them needs the
# stand-alone program and the VST3 module, which the sanitizer pass does not build.
if(NOT VORLANS_SANITIZE)
    add_dependencies(VorlansTests VorlansPreviewImages)
endif()
gtest_discover_tests(VorlansTests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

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
    juce::juce_recommended_config_flags
    GTest::gtest)
add_dependencies(VorlansHostTests Vorlans_VST3)
gtest_discover_tests(VorlansHostTests DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)

# The stand-alone program started as a whole process under Xvfb.
add_test(NAME StandaloneStartsUnderXvfb
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/run_standalone.sh
            $<TARGET_FILE:Vorlans_Standalone>
            ${CMAKE_CURRENT_BINARY_DIR}/test-artefacts)
set_tests_properties(StandaloneStartsUnderXvfb PROPERTIES TIMEOUT 120)

# The stand-alone program driven as a user would: keys right after opening, focus after a
# click on empty space, and the settings file that the wrapper shares with the editor.
add_test(NAME StandaloneSharesTheSettingsFileAndTakesTheKeyboard
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/shared_settings.sh
            $<TARGET_FILE:Vorlans_Standalone>
            ${CMAKE_CURRENT_BINARY_DIR}/test-artefacts)
set_tests_properties(StandaloneSharesTheSettingsFileAndTakesTheKeyboard PROPERTIES TIMEOUT 180)

# The matrix view driven with a real pointer in the stand-alone program.
add_test(NAME StandaloneMatrixUnderXvfb
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/run_matrix_standalone.sh
            $<TARGET_FILE:Vorlans_Standalone>
            ${CMAKE_CURRENT_BINARY_DIR}/test-artefacts)
set_tests_properties(StandaloneMatrixUnderXvfb PROPERTIES TIMEOUT 120)

# The browser in a real window, driven with the pointer and keys under Xvfb.
add_executable(VorlansBrowserKeys ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/BrowserKeysApp.cpp)
target_include_directories(VorlansBrowserKeys PRIVATE $<TARGET_PROPERTY:Vorlans,INCLUDE_DIRECTORIES>)
target_compile_definitions(VorlansBrowserKeys PRIVATE $<TARGET_PROPERTY:Vorlans,COMPILE_DEFINITIONS>)
target_link_libraries(VorlansBrowserKeys PRIVATE Vorlans VorlansResources)
add_test(NAME BrowserKeysReachTheListAfterARowClick
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/browser_keys.sh
            $<TARGET_FILE:VorlansBrowserKeys>
            ${CMAKE_CURRENT_BINARY_DIR}/test-artefacts)
set_tests_properties(BrowserKeysReachTheListAfterARowClick PROPERTIES TIMEOUT 120)

# The synth page driven with a real pointer; the state the wrapper saves tells what moved.
add_test(NAME StandaloneSynthPagePointer
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/synth_page_pointer.sh
            $<TARGET_FILE:Vorlans_Standalone>
            ${CMAKE_CURRENT_BINARY_DIR}/test-artefacts)
set_tests_properties(StandaloneSynthPagePointer PROPERTIES TIMEOUT 120)

# Closing the program mid-audition keeps the edited sound, its name and its changed mark.
add_test(NAME StandaloneSavesTheSoundFromBeforeAnAudition
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/audition_state.sh
            $<TARGET_FILE:Vorlans_Standalone>
            ${CMAKE_CURRENT_BINARY_DIR}/test-artefacts)
set_tests_properties(StandaloneSavesTheSoundFromBeforeAnAudition PROPERTIES TIMEOUT 120)

# The knobs' Shift drag and arrow keys with a real pointer and keys.
add_test(NAME StandaloneKnobsDragFinelyAndStepInTheirTravel
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/knob_gestures.sh
            $<TARGET_FILE:Vorlans_Standalone>
            ${CMAKE_CURRENT_BINARY_DIR}/test-artefacts)
set_tests_properties(StandaloneKnobsDragFinelyAndStepInTheirTravel PROPERTIES TIMEOUT 120)

# User presets saved through the real preset menu and alert windows.
add_test(NAME StandaloneSavesUserPresetsThroughItsDialogs
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/standalone/user_preset_dialogs.sh
            $<TARGET_FILE:Vorlans_Standalone>
            ${CMAKE_CURRENT_BINARY_DIR}/test-artefacts)
set_tests_properties(StandaloneSavesUserPresetsThroughItsDialogs PROPERTIES TIMEOUT 120)

# Renders every factory preset: the phrase report (peak, RMS, worst click) runs with the tests;
# scripts/render_presets.sh renders into a folder and compares two such folders.
add_executable(VorlansRender ${CMAKE_CURRENT_SOURCE_DIR}/tools/RenderPresets.cpp)
target_include_directories(VorlansRender PRIVATE
    $<TARGET_PROPERTY:Vorlans,INCLUDE_DIRECTORIES>
    ${CMAKE_CURRENT_SOURCE_DIR}/tests)
target_compile_definitions(VorlansRender PRIVATE $<TARGET_PROPERTY:Vorlans,COMPILE_DEFINITIONS>)
target_link_libraries(VorlansRender PRIVATE Vorlans VorlansResources)
add_test(NAME PresetPhraseReport COMMAND VorlansRender --report)
set_tests_properties(PresetPhraseReport PROPERTIES TIMEOUT 300)
