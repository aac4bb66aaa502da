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
set(VORLANS_VST3_WRAPPER ${VORLANS_JUCE_MODULES}/juce_audio_plugin_client/VST3/juce_VST3_Wrapper.cpp)
set(VORLANS_VST3_PATCHED ${CMAKE_CURRENT_BINARY_DIR}/juce_vst3_wrapper/juce_audio_plugin_client_VST3.cpp)

file(READ ${VORLANS_VST3_WRAPPER} wrapper)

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

string(FIND "${wrapper}" "${unchecked}" found)
if(found EQUAL -1)
    message(FATAL_ERROR "${VORLANS_VST3_WRAPPER} is not the JUCE 7.0.5 wrapper that cmake/Vst3Wrapper.cmake patches")
endif()

string(REPLACE "${unchecked}" "${checked}" wrapper "${wrapper}")
string(REGEX REPLACE "#include \"\\.\\./utility/([^\"]+)\"" "#include <juce_audio_plugin_client/utility/\\1>" wrapper "${wrapper}")

# Written only when it changes, so a new configure does not rebuild the module.
set(written "")
if(EXISTS ${VORLANS_VST3_PATCHED})
    file(READ ${VORLANS_VST3_PATCHED} written)
endif()
if(NOT written STREQUAL wrapper)
    file(WRITE ${VORLANS_VST3_PATCHED} "${wrapper}")
endif()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VORLANS_VST3_WRAPPER} ${CMAKE_CURRENT_LIST_FILE})

get_target_property(sources juce_audio_plugin_client_VST3 INTERFACE_SOURCES)
list(FIND sources ${VORLANS_VST3_CLIENT} position)
if(position EQUAL -1)
    message(FATAL_ERROR "JUCE's VST3 wrapper target does not compile ${VORLANS_VST3_CLIENT}")
endif()
list(REMOVE_AT sources ${position})
list(INSERT sources ${position} ${VORLANS_VST3_PATCHED})
set_target_properties(juce_audio_plugin_client_VST3 PROPERTIES INTERFACE_SOURCES "${sources}")
