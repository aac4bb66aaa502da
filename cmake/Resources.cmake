# Named resources compiled into both deliverables: factory presets, their manifest,
# the six interface faces and the icon. The faces come from Debian's font packages
# and are copied under the names the program looks them up by. Values and captions take
# faces whose zero is a plain oval: at small sizes a dotted or slashed zero reads as an
# eight.

set(VORLANS_FONT_DIR ${CMAKE_CURRENT_BINARY_DIR}/fonts)
set(VORLANS_FONTS
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf|Sohne-Buch.otf"
    "/usr/share/fonts/opentype/inter/Inter-Italic.otf|Sohne-BuchKursiv.otf"
    "/usr/share/fonts/opentype/inter/Inter-SemiBold.otf|Sohne-Halbfett.otf"
    "/usr/share/fonts/opentype/inter/Inter-Bold.otf|Sohne-Fett.otf"
    "/usr/share/fonts/truetype/noto/NotoMono-Regular.ttf|SohneBreit-Buch.otf"
    "/usr/share/fonts/opentype/inter/Inter-Medium.otf|SohneBreit-Fett.otf")

set(VORLANS_FONT_FILES)
foreach(entry IN LISTS VORLANS_FONTS)
    string(REPLACE "|" ";" pair "${entry}")
    list(GET pair 0 source)
    list(GET pair 1 name)
    if(NOT EXISTS "${source}")
        message(FATAL_ERROR "Font ${source} is missing: install fonts-inter, fonts-noto-mono and fonts-dejavu-core (scripts/setup.sh)")
    endif()
    configure_file("${source}" "${VORLANS_FONT_DIR}/${name}" COPYONLY)
    list(APPEND VORLANS_FONT_FILES "${VORLANS_FONT_DIR}/${name}")
endforeach()

# Factory presets in catalogue order; the list file fixes the order of the resource table.
# A missing file would leave the deliverables without presets, manifest or icon: stop here.
set(VORLANS_RESOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/resources)
set(VORLANS_PRESET_ORDER ${VORLANS_RESOURCE_DIR}/presets/order.txt)
if(NOT EXISTS ${VORLANS_PRESET_ORDER})
    message(FATAL_ERROR "The factory preset list ${VORLANS_PRESET_ORDER} is missing")
endif()
file(STRINGS ${VORLANS_PRESET_ORDER} preset_stems)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VORLANS_PRESET_ORDER})

set(VORLANS_PRESET_FILES)
foreach(stem IN LISTS preset_stems)
    list(APPEND VORLANS_PRESET_FILES ${VORLANS_RESOURCE_DIR}/presets/${stem}.xml)
endforeach()

set(VORLANS_OTHER_RESOURCES ${VORLANS_RESOURCE_DIR}/manifest.xml)
set(VORLANS_ICON_FILES ${VORLANS_RESOURCE_DIR}/icon_1024.png)

foreach(file IN LISTS VORLANS_PRESET_FILES VORLANS_OTHER_RESOURCES VORLANS_ICON_FILES)
    if(NOT EXISTS ${file})
        message(FATAL_ERROR "Resource ${file} is missing")
    endif()
endforeach()

juce_add_binary_data(VorlansResources
    NAMESPACE BinaryData
    HEADER_NAME BinaryData.h
    SOURCES
        ${VORLANS_PRESET_FILES}
        ${VORLANS_OTHER_RESOURCES}
        ${VORLANS_FONT_FILES}
        ${VORLANS_ICON_FILES})

# The VST3 module is a shared object: the generated data must be position-independent, and
# hidden so that it never binds to another module's resources in the same host process.
set_target_properties(VorlansResources PROPERTIES
    POSITION_INDEPENDENT_CODE TRUE
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN TRUE)

# One generated file per resource, most of them a few lines: compiled in batches, they cost a
# compiler start per batch rather than per file. The names in them are numbered, so they do
# not clash in a batch.
if(VORLANS_UNITY_BUILD)
    set_target_properties(VorlansResources PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
endif()
