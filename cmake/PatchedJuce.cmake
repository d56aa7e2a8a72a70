# JUCE code that the plug-ins ship, mended where Debian's JUCE 7.0.5 falls short of what a plug-in
# must do on the audio thread. Debian's modules stay as they are: at configure time the module a
# patch touches is copied into the build tree and the patches in juce-patches/ (one mend each, its
# reason in the first line) are applied to the copy. qt2914_use_patched_juce puts the copy before
# Debian's modules on a target's include path; it is meant for the format wrapper targets, whose
# code reaches JUCE's headers by <module/...> paths only. Used by the Linux and the Windows trees.

find_program(QT2914_PATCH patch REQUIRED)

get_target_property(qt2914_juce_modules juce::juce_audio_processors INTERFACE_JUCE_MODULE_PATH)
set(qt2914_patched_juce ${CMAKE_BINARY_DIR}/juce-patched)
file(GLOB qt2914_juce_patches ${CMAKE_CURRENT_LIST_DIR}/juce-patches/*.patch)
list(SORT qt2914_juce_patches)
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${qt2914_juce_patches})

# the copy is made afresh whenever Debian's module or a patch changes
set(qt2914_patch_stamp "${qt2914_juce_modules}")
foreach(p IN LISTS qt2914_juce_patches)
    file(SHA256 ${p} hash)
    string(APPEND qt2914_patch_stamp ";${hash}")
endforeach()
file(READ ${qt2914_juce_modules}/juce_audio_processors/juce_audio_processors.h module_header)
string(SHA256 module_hash "${module_header}")
string(APPEND qt2914_patch_stamp ";${module_hash}")

set(stamp_file ${qt2914_patched_juce}/applied.txt)
set(applied "")
if(EXISTS ${stamp_file})
    file(READ ${stamp_file} applied)
endif()
if(NOT applied STREQUAL qt2914_patch_stamp)
    file(REMOVE_RECURSE ${qt2914_patched_juce})
    file(COPY ${qt2914_juce_modules}/juce_audio_processors DESTINATION ${qt2914_patched_juce})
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

function(qt2914_use_patched_juce target)
    target_include_directories(${target} BEFORE PRIVATE ${qt2914_patched_juce})
endfunction()
