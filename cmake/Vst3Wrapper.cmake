# JUCE's VST3 wrapper, compiled from a patched copy in the build folder.
#
# JUCE 7.0.5's wrapper trusts the "JUCEPrivateData" section that it appends to a component
# state, before any of the plug-in's own checks run, so a host project file could crash or
# freeze the host. The copy changes two things:
# - The section's size field: a state whose field says 1 GB, or a negative size, made
#   JuceVST3Component::setStateInformation read far outside the state. A section that does not
#   fit inside the state now refuses the whole state, which then changes nothing, as the
#   plug-in does with any state it refuses.
# - The section's content, a juce::ValueTree in JUCE's binary form: ValueTree::readFromData
#   trusts its counts and recurses once per level, so a 135-byte section claiming 2^31 - 1
#   properties kept IComponent::setState busy for over 80 s, and 300,000 nested trees or arrays
#   overflowed the stack. The section is now read by vorlans::readBoundedValueTree
#   (source/shared/BoundedValueTree.h), which checks the bytes first and then reads them with
#   JUCE's reader; a section it refuses leaves the wrapper's bypass as it was, and the rest of
#   the state is restored as usual.
# Nothing else changes.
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

set(unbounded [=[
                auto privateData = ValueTree::readFromData (data, static_cast<size_t> (sizeInBytes));
                setBypassed (static_cast<bool> (privateData.getProperty ("Bypass", var (false))));
]=])
set(bounded [=[
                // Patched at build time (cmake/Vst3Wrapper.cmake): counts and nesting are
                // checked before JUCE's reader sees the section.
                auto privateData = vorlans::readBoundedValueTree (data, static_cast<size_t> (sizeInBytes));

                if (privateData.isValid())
                    setBypassed (static_cast<bool> (privateData.getProperty ("Bypass", var (false))));
]=])
vorlans_patch_text(wrapper ${wrapper_file} "${unbounded}" "${bounded}")

set(common_include [=[
#include <juce_audio_processors/format_types/juce_VST3Common.h>
]=])
vorlans_patch_text(wrapper ${wrapper_file} "${common_include}" "${common_include}#include \"shared/BoundedValueTree.h\"\n")
string(REGEX REPLACE "#include \"\\.\\./utility/([^\"]+)\"" "#include <juce_audio_plugin_client/utility/\\1>" wrapper "${wrapper}")

vorlans_write_if_changed(${VORLANS_VST3_PATCHED} "${wrapper}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${wrapper_file})

vorlans_compile_patched(juce_audio_plugin_client_VST3 ${VORLANS_VST3_CLIENT} ${VORLANS_VST3_PATCHED})
