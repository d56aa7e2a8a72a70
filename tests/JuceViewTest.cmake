# Preprocesses HEADER with the flags in LIBRARY_FLAGS and in PLUGIN_FLAGS (response files) and
# fails when the two texts differ: a library of ours (LIBRARY) is compiled once and linked into the
# plug-in, which is only sound while both see every JUCE class the same way.
#   cmake -DCOMPILER=... -DLIBRARY=... -DHEADER=... -DLIBRARY_FLAGS=... -DPLUGIN_FLAGS=... -P JuceViewTest.cmake
foreach(side LIBRARY PLUGIN)
    execute_process(
        COMMAND ${COMPILER} -std=c++17 -E -P -x c++ @${${side}_FLAGS} ${HEADER}
        OUTPUT_VARIABLE text_${side}
        ERROR_VARIABLE errors
        RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "preprocessing with ${${side}_FLAGS} failed:\n${errors}")
    endif()
endforeach()

string(LENGTH "${text_LIBRARY}" size)
if(size EQUAL 0)
    message(FATAL_ERROR "nothing was preprocessed")
endif()
if(NOT text_LIBRARY STREQUAL text_PLUGIN)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/juce_view_${LIBRARY}.i "${text_LIBRARY}")
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/juce_view_${LIBRARY}_plugin.i "${text_PLUGIN}")
    message(FATAL_ERROR "The ${LIBRARY} library and the plug-in see JUCE differently; compare "
        "juce_view_${LIBRARY}.i and juce_view_${LIBRARY}_plugin.i in ${CMAKE_CURRENT_BINARY_DIR}. A setting "
        "that changes JUCE's headers belongs in qt2914_juce_settings (cmake/JuceLibrary.cmake), "
        "which both use.")
endif()
message(STATUS "the ${LIBRARY} library and the plug-in see the same ${size} bytes of headers")
