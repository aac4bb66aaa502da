# A program of the project's own on the plug-in's shared code (the tests, the tools, the
# benchmarks, the fuzz targets): it compiles with the plug-in's include folders and
# definitions and links the shared code, so JUCE is compiled once.
function(vorlans_use_shared_code target)
    target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:Vorlans,INCLUDE_DIRECTORIES>)
    target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:Vorlans,COMPILE_DEFINITIONS>)
    target_link_libraries(${target} PRIVATE Vorlans VorlansResources)
endfunction()
