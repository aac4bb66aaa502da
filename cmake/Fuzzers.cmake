# libFuzzer targets over the host state reader, the VST3 wrapper's private state section, the
# preset-document path, block processing, the files users give the editor (user presets,
# themes, the settings file, preview pictures), and the round trip of what the program writes
# (names and values through the host state and user presets), linked against the plug-in's
# shared code. Their seed corpora live in
# fuzz/corpus/<target>; scripts/fuzz.sh runs them.

# The targets compile with the same flags, so JUCE's headers are precompiled once, in the
# first, and the others reuse that header.
foreach(target IN ITEMS StateReader PresetDocument ProcessBlock UserPreset ThemeReader SettingsReader
                        PrivateData PreviewImage WrittenReadsBack)
    add_executable(Fuzz${target} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/Fuzz${target}.cpp)
    vorlans_use_shared_code(Fuzz${target})
    target_include_directories(Fuzz${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/fuzz)
    target_link_options(Fuzz${target} PRIVATE -fsanitize=fuzzer)
    if(target STREQUAL StateReader)
        target_precompile_headers(FuzzStateReader PRIVATE ${VORLANS_PRECOMPILED_HEADERS})
    else()
        target_precompile_headers(Fuzz${target} REUSE_FROM FuzzStateReader)
    endif()
endforeach()
