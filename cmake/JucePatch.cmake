# Functions for compiling a JUCE source from a patched copy in the build folder.

# vorlans_patch_text(VARIABLE FILE FROM TO): replaces the exact text FROM with TO in VARIABLE,
# which holds FILE; stops configuring when FROM is not there, so another JUCE is noticed, not
# built unpatched.
function(vorlans_patch_text variable file from to)
    string(FIND "${${variable}}" "${from}" found)
    if(found EQUAL -1)
        message(FATAL_ERROR "${file} is not the JUCE 7.0.5 file that ${CMAKE_CURRENT_LIST_FILE} patches")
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
# MODULE folder, and VARIABLE_file its full path.
function(vorlans_read_module_file variable module path)
    get_target_property(modules juce::${module} INTERFACE_JUCE_MODULE_PATH)
    file(READ ${modules}/${module}/${path} text)
    set(${variable} "${text}" PARENT_SCOPE)
    set(${variable}_file ${modules}/${module}/${path} PARENT_SCOPE)
endfunction()

# vorlans_compile_patched_module(MODULE PATH VARIABLE [PATH VARIABLE]...): JUCE's MODULE
# compiles from a copy of its module source in the build folder, which includes each file at
# PATH from a copy beside it holding the patched text in VARIABLE, and the rest of the module
# from the installed JUCE.
function(vorlans_compile_patched_module module)
    get_target_property(modules juce::${module} INTERFACE_JUCE_MODULE_PATH)
    set(module_file ${modules}/${module}/${module}.cpp)
    set(patched ${CMAKE_CURRENT_BINARY_DIR}/${module}_patched)
    set(depends ${module_file})
    file(READ ${module_file} text)

    set(pairs ${ARGN})
    while(pairs)
        list(POP_FRONT pairs path variable)
        get_filename_component(name ${path} NAME)
        vorlans_patch_text(text ${module_file} "#include \"${path}\"" "#include \"${name}\"")
        vorlans_write_if_changed(${patched}/${name} "${${variable}}")
        list(APPEND depends ${modules}/${module}/${path})
    endwhile()

    string(REGEX REPLACE "#include \"([a-z][^\"]*/[^\"]+|${module}\\.h)\"" "#include <${module}/\\1>" text "${text}")
    vorlans_write_if_changed(${patched}/${module}.cpp "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${depends})

    vorlans_compile_patched(${module} ${module_file} ${patched}/${module}.cpp)
    set_source_files_properties(${patched}/${module}.cpp PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()
