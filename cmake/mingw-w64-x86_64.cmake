# Cross build for 64-bit Windows with Debian's mingw-w64 (posix threads), used by
# tools/build-windows.sh and tools/build-mingw-libs.sh.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QT2914_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QT2914_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QT2914_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QT2914_MINGW_TRIPLE}-windres)

# Libraries and headers come from the mingw sysroot (zlib from libz-mingw-w64-dev) and from the
# prefix where tools/build-mingw-libs.sh installs libpng and libjpeg-turbo; build tools and JUCE's
# CMake package (with its Linux juceaide) come from the build machine.
set(QT2914_MINGW_LIBS "" CACHE PATH "Prefix of the mingw builds of libpng and libjpeg-turbo")
set(CMAKE_FIND_ROOT_PATH /usr/${QT2914_MINGW_TRIPLE} ${QT2914_MINGW_LIBS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)
# the build machine's multiarch folder, which a cross build does not search by itself
file(GLOB QT2914_HOST_JUCE_DIRS /usr/lib/*-linux-gnu/cmake/JUCE-*)
if(QT2914_HOST_JUCE_DIRS AND NOT JUCE_DIR)
    list(GET QT2914_HOST_JUCE_DIRS 0 JUCE_DIR)
endif()

# Static runtime: libgcc, libstdc++ and winpthread are linked in, so the DLLs and the test host
# need no mingw DLL beside them.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")

# ctest runs the Windows programs through wine.
find_program(QT2914_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QT2914_WINE64 NAMES wine64 wine)
if(QT2914_WINE64)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${QT2914_WINE64})
endif()
