# The JUCE settings every JUCE build of this project shares (the plug-in's and the one below), each
# with the reason it is set. The two builds differ only where they must: the plug-in adds its
# client settings and keeps modal loops off; the tests' build adds hosting and modal loops.
add_library(qt2914_juce_settings INTERFACE)
target_compile_definitions(qt2914_juce_settings INTERFACE
    # no web views: nothing shows web content, and it would need webkit2gtk
    JUCE_WEB_BROWSER=0
    # no network code: nothing downloads anything, and it would need libcurl
    JUCE_USE_CURL=0
    # GPL build: JUCE's splash screen and usage reporting are not required and not wanted
    JUCE_DISPLAY_SPLASH_SCREEN=0
    JUCE_REPORT_APP_USAGE=0
    # audio files are never read; skips the FLAC/Ogg libraries
    JUCE_USE_FLAC=0
    JUCE_USE_OGGVORBIS=0)

# JUCE's module headers with the shared settings and nothing else: what our own compiled libraries
# (state, processor, kit, editor) build against, so that the plug-in and the tests link the same
# objects. With these definitions the headers preprocess to exactly the text the plug-in's JUCE
# build sees; the tests' build below differs only by declarations our code never uses (modal-loop
# functions, the hosting classes), none of which changes a class our code touches.
add_library(qt2914_juce_headers INTERFACE)
target_include_directories(qt2914_juce_headers INTERFACE
    $<TARGET_PROPERTY:juce::juce_audio_processors,INTERFACE_INCLUDE_DIRECTORIES>
    $<TARGET_PROPERTY:juce::juce_gui_extra,INTERFACE_INCLUDE_DIRECTORIES>)
target_compile_definitions(qt2914_juce_headers INTERFACE
    $<TARGET_PROPERTY:juce::juce_audio_processors,INTERFACE_COMPILE_DEFINITIONS>
    $<TARGET_PROPERTY:juce::juce_gui_extra,INTERFACE_COMPILE_DEFINITIONS>)
target_link_libraries(qt2914_juce_headers INTERFACE
    qt2914_juce_settings
    juce::juce_recommended_config_flags
    juce::juce_recommended_warning_flags)

# One static library of the JUCE modules that the tests, tools and benchmarks share, so that a build
# tree compiles JUCE once for all of them. (The plug-in compiles its own copy with its client
# settings.) Consumers get the same include paths and definitions the modules were compiled with,
# so every translation unit that links it sees one configuration.
add_library(qt2914_juce STATIC)
target_link_libraries(qt2914_juce
    PRIVATE
        # everything our code, tests and tools include; audio devices and file formats are left
        # out on purpose (nothing here opens a sound card or reads audio files)
        juce::juce_audio_processors
        juce::juce_gui_extra
    PUBLIC
        qt2914_juce_settings
        # Debian's JUCE decodes PNG and JPEG with the system libraries
        juce::pkgconfig_JUCE_IMG_LINUX_DEPS
        juce::juce_recommended_config_flags
        juce::juce_recommended_warning_flags)
target_compile_definitions(qt2914_juce PUBLIC
    JUCE_STANDALONE_APPLICATION=1
    # tests and tools drive message loops by hand
    JUCE_MODAL_LOOPS_PERMITTED=1)
# Where the plug-in is built, the test host loads it through JUCE's own VST3 and VST2 hosting;
# the sanitizer and fuzzing trees have no plug-in and skip that code.
if(QT2914_BUILD_PLUGIN)
    target_compile_definitions(qt2914_juce PUBLIC JUCE_PLUGINHOST_VST3=1 JUCE_PLUGINHOST_VST=1)
    target_link_libraries(qt2914_juce PRIVATE juce_vst2_sdk PUBLIC ${CMAKE_DL_LIBS})
endif()
# (The peer benchmark's LV2 hosting is a small library of its own, bench/CMakeLists.txt: whether
# the benchmarks are built does not change what the tests run on.)

target_include_directories(qt2914_juce INTERFACE
    $<TARGET_PROPERTY:qt2914_juce,INCLUDE_DIRECTORIES>)
target_compile_definitions(qt2914_juce INTERFACE
    $<TARGET_PROPERTY:qt2914_juce,COMPILE_DEFINITIONS>)
