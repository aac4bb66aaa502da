# Preview images of the factory presets. They are pictures of each preset's sound that the
# renderer below draws through the real processor; they live in presets/previews, are not
# compiled in, and are copied where the browser looks for them from the program file:
# beside the stand-alone program and inside the VST3 bundle, which can then be copied
# elsewhere whole. scripts/make_previews.sh rebuilds them after the presets or the
# engine change.

add_executable(VorlansPreviewRenderer ${CMAKE_CURRENT_SOURCE_DIR}/tools/PreviewRenderer.cpp)
vorlans_use_shared_code(VorlansPreviewRenderer)

set(VORLANS_PREVIEW_DIR ${CMAKE_CURRENT_SOURCE_DIR}/presets/previews)
if(NOT IS_DIRECTORY ${VORLANS_PREVIEW_DIR})
    message(FATAL_ERROR "The preset preview folder ${VORLANS_PREVIEW_DIR} is missing (scripts/make_previews.sh)")
endif()

# Copied afresh at each build, so a preview removed from the source goes from the outputs too.
set(VORLANS_STANDALONE_PREVIEWS $<TARGET_FILE_DIR:Vorlans_Standalone>/presets/previews)
set(VORLANS_VST3_PREVIEWS $<TARGET_FILE_DIR:Vorlans_VST3>/../presets/previews)
add_custom_target(VorlansPreviewImages ALL
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${VORLANS_STANDALONE_PREVIEWS} ${VORLANS_VST3_PREVIEWS}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VORLANS_PREVIEW_DIR} ${VORLANS_STANDALONE_PREVIEWS}
    COMMAND ${CMAKE_COMMAND} -E copy_directory ${VORLANS_PREVIEW_DIR} ${VORLANS_VST3_PREVIEWS}
    COMMENT "Placing the preset previews beside the stand-alone program and in the VST3 bundle"
    VERBATIM)
