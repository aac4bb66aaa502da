# Functions for compiling a JUCE source from a patched copy in the build folder.
#
# A patch replaces exact text of the JUCE these copies are made for, 7.0.5 as Debian 12
# ships it (juce-modules-source). Another JUCE is noticed when the build is configured: a
# patch that a promise of the program rests on stops the configure and names the JUCE it
# needs; a patch that only saves work is given MISSING, leaves JUCE as it ships, and its
# file warns.

set(VORLANS_PATCHED_JUCE_VERSION 7.0.5)

# vorlans_patch_text(VARIABLE FILE FROM TO [MISSING LIST]): replaces the exact text FROM with
# TO in VARIABLE, which holds FILE. When FROM is not there: with MISSING, leaves VARIABLE as
# it is and appends FILE to the caller's LIST; without, stops configuring.
function(vorlans_patch_text variable file from to)
    cmake_parse_arguments(PARSE_ARGV 4 arg "" "MISSING" "")
    string(FIND "${${variable}}" "${from}" found)
    if(found EQUAL -1)
        if(arg_MISSING)
            list(APPEND ${arg_MISSING} ${file})
            list(REMOVE_DUPLICATES ${arg_MISSING})
            set(${arg_MISSING} "${${arg_MISSING}}" PARENT_SCOPE)
            return()
        endif()
        message(FATAL_ERROR
            "${CMAKE_CURRENT_LIST_FILE} needs JUCE ${VORLANS_PATCHED_JUCE_VERSION} (Debian 12's "
            "juce-modules-source): the text it patches is not in ${file}, which comes from JUCE "
            "${JUCE_VERSION}. Build against JUCE ${VORLANS_PATCHED_JUCE_VERSION}, or redo the patch "
            "for this JUCE.")
    endif()
    string(REPLACE "${from}" "${to}" patched "${${variable}}")
    set(${variable} "${patched}" PARENT_SCOPE)
endfunction()

# vorlans_write_if_changed(FILE TEXT): written only when it changes, so a new configure does
# not rebuild the module.
function(vorlans_write_if_changed file text)
    set(written "")
    if(EXISTS ${file})
        file(READ ${file} written)
    endif()
    if(NOT written STREQUAL text)
        file(WRITE ${file} "${text}")
    endif()
endfunction()

# vorlans_compile_patched(TARGET ORIGINAL PATCHED): JUCE's module TARGET compiles PATCHED in
# place of ORIGINAL.
function(vorlans_compile_patched target original patched)
    get_target_property(sources ${target} INTERFACE_SOURCES)
    list(FIND sources ${original} position)
    if(position EQUAL -1)
        message(FATAL_ERROR "JUCE's ${target} target does not compile ${original}")
    endif()
    list(REMOVE_AT sources ${position})
    list(INSERT sources ${position} ${patched})
    set_target_properties(${target} PROPERTIES INTERFACE_SOURCES "${sources}")
endfunction()

# vorlans_read_module_file(VARIABLE MODULE PATH): VARIABLE holds the file at PATH inside JUCE's
# MODULE folder (empty when there is none), and VARIABLE_file its full path.
function(vorlans_read_module_file variable module path)
    get_target_property(modules juce::${module} INTERFACE_JUCE_MODULE_PATH)
    set(text "")
    if(EXISTS ${modules}/${module}/${path})
        file(READ ${modules}/${module}/${path} text)
    endif()
    set(${variable} "${text}" PARENT_SCOPE)
    set(${variable}_file ${modules}/${module}/${path} PARENT_SCOPE)
endfunction()

# vorlans_compile_patched_module(MODULE PATH VARIABLE [PATH VARIABLE]... [MISSING LIST]):
# JUCE's MODULE compiles from a copy of its module source in the build folder, which includes
# each file at PATH from a copy beside it holding the patched text in VARIABLE, and the rest of
# the module from the installed JUCE. With MISSING, the module compiles as JUCE ships it when
# LIST already names a file or the module source does not include a PATH, which LIST then
# names; without, that stops configuring.
function(vorlans_compile_patched_module module)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "MISSING" "")
    set(missing_args)
    if(arg_MISSING)
        set(missing_args MISSING ${arg_MISSING})
    endif()

    get_target_property(modules juce::${module} INTERFACE_JUCE_MODULE_PATH)
    set(module_file ${modules}/${module}/${module}.cpp)
    set(patched ${CMAKE_CURRENT_BINARY_DIR}/${module}_patched)
    set(depends ${module_file})
    file(READ ${module_file} text)

    set(pairs ${arg_UNPARSED_ARGUMENTS})
    set(copies)
    while(pairs)
        list(POP_FRONT pairs path variable)
        get_filename_component(name ${path} NAME)
        vorlans_patch_text(text ${module_file} "#include \"${path}\"" "#include \"${name}\"" ${missing_args})
        list(APPEND copies ${name} ${variable})
        if(EXISTS ${modules}/${module}/${path})
            list(APPEND depends ${modules}/${module}/${path})
        endif()
    endwhile()

    # Another configure notices when the installed JUCE changes, patched or not.
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${depends})

    if(arg_MISSING AND ${arg_MISSING})
        set(${arg_MISSING} "${${arg_MISSING}}" PARENT_SCOPE)
        return()
    endif()

    while(copies)
        list(POP_FRONT copies name variable)
        vorlans_write_if_changed(${patched}/${name} "${${variable}}")
    endwhile()

    string(REGEX REPLACE "#include \"([a-z][^\"]*/[^\"]+|${module}\\.h)\"" "#include <${module}/\\1>" text "${text}")
    vorlans_write_if_changed(${patched}/${module}.cpp "${text}")

    vorlans_compile_patched(${module} ${module_file} ${patched}/${module}.cpp)
    get_source_file_property(options ${module_file} COMPILE_OPTIONS)
    if(NOT options)
        set(options "")
    endif()
    set_source_files_properties(${patched}/${module}.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON COMPILE_OPTIONS "${options}")
endfunction()
