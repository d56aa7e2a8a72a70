# The Windows tree: a mingw-w64 cross build (cmake/mingw-w64-x86_64.cmake, tools/build-windows.sh)
# of the plug-ins and the test host, whose checks ctest runs under wine. The unit tests, sanitizers
# and benchmarks run in the Linux trees; they test the same sources.
set(QT2914_BUILD_TESTS OFF)
set(QT2914_BUILD_BENCH OFF)

# the version resources of the DLLs (plugin/CMakeLists.txt)
enable_language(RC)

# JUCE's GUI code has more sections per object file than the default COFF format holds.
add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-Wa,-mbig-obj>)
# A release ships without the debug sections that the static runtime libraries bring along.
add_link_options($<$<CONFIG:Release>:-s>)

# Debian's JUCE decodes PNG and JPEG with the system's libraries. For Windows they are static mingw
# builds: libpng and libjpeg-turbo from tools/build-mingw-libs.sh (QT2914_MINGW_LIBS), zlib from
# libz-mingw-w64-dev. Named as static archives: a plain "z" would pick zlib1.dll's import library.
find_path(QT2914_MINGW_IMAGE_INCLUDE png.h jpeglib.h REQUIRED)
find_library(QT2914_MINGW_PNG NAMES libpng16.a REQUIRED)
find_library(QT2914_MINGW_JPEG NAMES libjpeg.a REQUIRED)
find_library(QT2914_MINGW_ZLIB NAMES libz.a REQUIRED)
add_library(qt2914_mingw_image_libs INTERFACE)
target_include_directories(qt2914_mingw_image_libs INTERFACE ${QT2914_MINGW_IMAGE_INCLUDE})
target_link_libraries(qt2914_mingw_image_libs INTERFACE
    ${QT2914_MINGW_PNG} ${QT2914_MINGW_JPEG} ${QT2914_MINGW_ZLIB})
# Every target that compiles JUCE gets them: the plug-in's own targets (JUCE links its image target
# only on Linux) and the shared JUCE library, which links JUCE's image target by name.
link_libraries(qt2914_mingw_image_libs)
add_library(juce::pkgconfig_JUCE_IMG_LINUX_DEPS ALIAS qt2914_mingw_image_libs)

# FST's VST2 headers (fst-dev) are plain C for every platform; the cross compiler does not search
# the build machine's /usr/include, so the Windows tree gets a copy of that one folder.
find_path(QT2914_FST_INCLUDE pluginterfaces/fst/fst.h PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(COPY ${QT2914_FST_INCLUDE}/pluginterfaces/fst DESTINATION ${CMAKE_BINARY_DIR}/fst/pluginterfaces)
set_property(TARGET juce_vst2_sdk APPEND PROPERTY INTERFACE_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/fst)
set_property(TARGET juce_vst2_sdk APPEND PROPERTY INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${CMAKE_BINARY_DIR}/fst)
