# JUCE code mended where Debian's JUCE 7.0.5 falls short of what a plug-in must do (on the audio
# thread, with a host's threads, on a Linux desktop). Debian's modules stay as they are: at
# configure time each module a patch touches is copied into the build tree and the patches in
# juce-patches/ (one mend each, its reason in the first line) are applied to the copy. Every target
# then compiles the copy's sources in place of Debian's (the plug-in, and the JUCE library the tests
# and tools share), so the mends hold wherever our code runs. qt2914_use_patched_juce also puts the
# copies first on a target's include path, for code that reaches a mended header by <module/...>
# paths (the format wrappers). Used by every tree, Linux and Windows alike.

find_program(QT2914_PATCH patch REQUIRED)

get_target_property(qt2914_juce_modules juce::juce_core INTERFACE_JUCE_MODULE_PATH)
set(qt2914_patched_juce ${CMAKE_BINARY_DIR}/juce-patched)
file(GLOB qt2914_juce_patches ${CMAKE_CURRENT_LIST_DIR}/juce-patches/*.patch)
list(SORT qt2914_juce_patches)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qt2914_juce_patches})

# the modules the patches touch: the first folder of each "+++ b/" path
set(qt2914_patched_modules "")
foreach(p IN LISTS qt2914_juce_patches)
    file(STRINGS ${p} targets REGEX "^\\+\\+\\+ b/")
    foreach(target IN LISTS targets)
        string(REGEX REPLACE "^\\+\\+\\+ b/([^/]*)/.*$" "\\1" module "${target}")
        list(APPEND qt2914_patched_modules ${module})
    endforeach()
endforeach()
list(REMOVE_DUPLICATES qt2914_patched_modules)

# the copies are made afresh whenever Debian's modules or a patch change
set(qt2914_patch_stamp "${qt2914_juce_modules}")
foreach(p IN LISTS qt2914_juce_patches)
    file(SHA256 ${p} hash)
    string(APPEND qt2914_patch_stamp ";${hash}")
endforeach()
foreach(module IN LISTS qt2914_patched_modules)
    file(READ ${qt2914_juce_modules}/${module}/${module}.h module_header)
    string(SHA256 module_hash "${module_header}")
    string(APPEND qt2914_patch_stamp ";${module}:${module_hash}")
endforeach()

set(stamp_file ${qt2914_patched_juce}/applied.txt)
set(applied "")
if(EXISTS ${stamp_file})
    file(READ ${stamp_file} applied)
endif()
if(NOT applied STREQUAL qt2914_patch_stamp)
    file(REMOVE_RECURSE ${qt2914_patched_juce})
    foreach(module IN LISTS qt2914_patched_modules)
        file(COPY ${qt2914_juce_modules}/${module} DESTINATION ${qt2914_patched_juce})
    endforeach()
    foreach(p IN LISTS qt2914_juce_patches)
        # JUCE's sources end their lines with CR LF, the patches with LF: the files a patch touches
        # get LF first
        file(STRINGS ${p} targets REGEX "^\\+\\+\\+ b/")
        foreach(target IN LISTS targets)
            string(REGEX REPLACE "^\\+\\+\\+ b/([^\t]*).*$" "\\1" target "${target}")
            file(READ ${qt2914_patched_juce}/${target} text)
            string(REPLACE "\r\n" "\n" text "${text}")
            file(WRITE ${qt2914_patched_juce}/${target} "${text}")
        endforeach()
        execute_process(COMMAND ${QT2914_PATCH} -p1 --forward --batch --silent -i ${p}
                        WORKING_DIRECTORY ${qt2914_patched_juce}
                        RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "${p} does not apply to ${qt2914_juce_modules}:\n${output}")
        endif()
    endforeach()
    file(WRITE ${stamp_file} "${qt2914_patch_stamp}")
endif()

# Each patched module's own sources (the module's .cpp files, which include the rest of the module
# by relative paths) come from the copy, in every target that uses the module.
foreach(module IN LISTS qt2914_patched_modules)
    if(TARGET ${module})
        get_target_property(sources ${module} INTERFACE_SOURCES)
        list(TRANSFORM sources REPLACE "${qt2914_juce_modules}/${module}/" "${qt2914_patched_juce}/${module}/")
        set_target_properties(${module} PROPERTIES INTERFACE_SOURCES "${sources}")
    endif()
endforeach()
# The plug-in client module has a target per format; a format wrapper's source file includes its
# code by a relative path, so the wrappers too are compiled from the copy.
if(juce_audio_plugin_client IN_LIST qt2914_patched_modules)
    foreach(format VST3 VST)
        get_target_property(sources juce_audio_plugin_client_${format} INTERFACE_SOURCES)
        list(TRANSFORM sources REPLACE "^${qt2914_juce_modules}/" "${qt2914_patched_juce}/")
        set_target_properties(juce_audio_plugin_client_${format} PROPERTIES INTERFACE_SOURCES "${sources}")
    endforeach()
endif()

function(qt2914_use_patched_juce target)
    target_include_directories(${target} BEFORE PRIVATE ${qt2914_patched_juce})
endfunction()
