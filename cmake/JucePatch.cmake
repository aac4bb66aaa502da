# Helpers for compiling a JUCE source from a patched copy in the build folder.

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
