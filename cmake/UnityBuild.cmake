# Build time: with JUCE's headers precompiled, most of what is left in each of the project's
# files is the project's own headers and the JUCE and GoogleTest templates they instantiate,
# the same in every file of a folder. Unity builds compile the files of one folder as one
# translation unit. A batch per folder, not per count of files, means a file added to one
# folder changes that folder's batch only. -DVORLANS_UNITY_BUILD=OFF compiles file by file,
# which rebuilds one edited file quicker.

option(VORLANS_UNITY_BUILD "Compile the project's sources and tests as one unit per folder" ON)

# vorlans_unity_by_folder(TARGET ROOT SOURCE...): compiles TARGET's SOURCEs in batches, one per
# folder under ROOT. The target's other sources (JUCE's modules) compile one by one as before.
function(vorlans_unity_by_folder target root)
    if(NOT VORLANS_UNITY_BUILD)
        return()
    endif()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # gcc takes the files inside a batch for headers and would warn of every class in an
    # anonymous namespace that a test derives from.
    target_compile_options(${target} PRIVATE $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
    foreach(source IN LISTS ARGN)
        if(NOT source MATCHES "\\.cpp$")
            continue()
        endif()
        file(RELATIVE_PATH relative ${root} ${source})
        get_filename_component(folder ${relative} DIRECTORY)
        string(MAKE_C_IDENTIFIER "top/${folder}" group)
        set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
    endforeach()
endfunction()
