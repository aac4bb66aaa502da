# libFuzzer targets over the host state reader, the preset-document path, block processing,
# and the files users give the editor (user presets, themes, the settings file), linked
# against the plug-in's shared code. Their seed corpora live in
# fuzz/corpus/<target>; scripts/fuzz.sh runs them.

foreach(target IN ITEMS StateReader PresetDocument ProcessBlock UserPreset ThemeReader SettingsReader)
    add_executable(Fuzz${target} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Fuzz${target}.cpp)
    target_include_directories(Fuzz${target} PRIVATE
        $<TARGET_PROPERTY:Vorlans,INCLUDE_DIRECTORIES>
        ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
    target_compile_definitions(Fuzz${target} PRIVATE $<TARGET_PROPERTY:Vorlans,COMPILE_DEFINITIONS>)
    target_link_libraries(Fuzz${target} PRIVATE Vorlans VorlansResources)
    target_link_options(Fuzz${target} PRIVATE -fsanitize=fuzzer)
endforeach()
