# Build time: JUCE's headers are most of what each of the project's files compiles. The
# program's sources and the unit tests read them from a header precompiled once per target.
# JUCE's module sources, which compile inside the program's target, stay out of it: some set
# options before they include their module's header.

file(GLOB juce_module_sources ${JUCE_MODULES_DIR}/*/*.cpp)
set_source_files_properties(${juce_module_sources} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

# The processor module brings the GUI, graphics, events, data and core modules with it.
set(VORLANS_PRECOMPILED_HEADERS <juce_audio_processors/juce_audio_processors.h>)
