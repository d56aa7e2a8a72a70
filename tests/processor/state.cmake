# Programs, A/B channels, the patch XML and host state: the format on its own and through the
# processor. Pure code; also run under the address/undefined-behaviour sanitizers.
if(QT2914_BUILD_TESTS AND NOT QT2914_SANITIZE STREQUAL "thread")
    add_executable(qt2914_state_tests
        ${CMAKE_CURRENT_LIST_DIR}/state_PatchXmlTests.cpp
        ${CMAKE_CURRENT_LIST_DIR}/state_ProgramsTests.cpp)
    target_link_libraries(qt2914_state_tests PRIVATE qt2914_processor_testlib qt2914_juce GTest::gtest_main)
    target_link_libraries(qt2914_state_tests PRIVATE qt2914_dsp)
    if(COMMAND qt2914_discover_labelled)
        qt2914_discover_labelled(qt2914_state_tests unit asan)
    else()
        gtest_discover_tests(qt2914_state_tests PROPERTIES LABELS unit DISCOVERY_TIMEOUT 60)
    endif()
endif()

# the same state calls while audio and automation run on other threads
if(QT2914_BUILD_TESTS AND (NOT QT2914_SANITIZE OR QT2914_SANITIZE STREQUAL "thread"))
    add_executable(qt2914_state_thread_tests ${CMAKE_CURRENT_LIST_DIR}/state_ThreadTests.cpp)
    target_link_libraries(qt2914_state_thread_tests PRIVATE qt2914_processor_testlib qt2914_dsp qt2914_juce GTest::gtest_main)
    if(COMMAND qt2914_discover_labelled)
        qt2914_discover_labelled(qt2914_state_thread_tests unit tsan)
    else()
        gtest_discover_tests(qt2914_state_thread_tests PROPERTIES LABELS unit DISCOVERY_TIMEOUT 60)
    endif()
endif()
