# JUCE's VST3 wrapper, compiled from a patched copy in the build folder.
#
# JUCE 7.0.5's wrapper trusts the size field of the "JUCEPrivateData" section that it appends
# to a component state: a state whose field says 1 GB, or a negative size, makes
# JuceVST3Component::setStateInformation read far outside the state before any of the
# plug-in's own checks run, so a host project file could crash the host. The copy adds one
# check: a section that does not fit inside the state refuses the whole state, which then
# changes nothing, as the plug-in does with any state it refuses. Nothing else changes.
#
# The copy is made from the installed JUCE when the build is configured. Its relative
# includes become module includes, so it compiles from the build folder. Configuring stops
# when the lines to patch are not found: another JUCE is noticed, not built unpatched.

get_target_property(VORLANS_JUCE_MODULES juce::juce_audio_plugin_client INTERFACE_JUCE_MODULE_PATH)
set(VORLANS_VST3_CLIENT ${VORLANS_JUCE_MODULES}/juce_audio_plugin_client/juce_audio_plugin_client_VST3.cpp)
set(VORLANS_VST3_PATCHED ${CMAKE_CURRENT_BINARY_DIR}/juce_vst3_wrapper/juce_audio_plugin_client_VST3.cpp)

include(${CMAKE_CURRENT_LIST_DIR}/JucePatch.cmake)
vorlans_read_module_file(wrapper juce_audio_plugin_client VST3/juce_VST3_Wrapper.cpp)

set(unchecked [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);
                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);
]=])
set(checked [=[
                privateDataSize = ByteOrder::swapIfBigEndian (privateDataSize);

                // Patched at build time (cmake/Vst3Wrapper.cmake): the section and the
                // zero word before it must lie inside the state.
                if (size < jucePrivDataIdentifierSize + 2 * sizeof (uint64)
                    || privateDataSize > size - jucePrivDataIdentifierSize - 2 * sizeof (uint64))
                    return;

                size -= privateDataSize + jucePrivDataIdentifierSize + sizeof (uint64);
]=])

vorlans_patch_text(wrapper ${wrapper_file} "${unchecked}" "${checked}")
string(REGEX REPLACE "#include \"\\.\\./utility/([^\"]+)\"" "#include <juce_audio_plugin_client/utility/\\1>" wrapper "${wrapper}")

vorlans_write_if_changed(${VORLANS_VST3_PATCHED} "${wrapper}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${wrapper_file})

vorlans_compile_patched(juce_audio_plugin_client_VST3 ${VORLANS_VST3_CLIENT} ${VORLANS_VST3_PATCHED})
