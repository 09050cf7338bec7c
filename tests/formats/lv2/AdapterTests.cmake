# The LV2 adapter's own pieces that read what a host sends, without a plug-in around them: a
# program that needs only lv2_adapter, so that the sanitizer builds, which build no LV2 bundle
# (CORVANE_BUILD_FORMATS off), run it too.
add_executable(formats_lv2_adapter_tests
    ${CMAKE_CURRENT_LIST_DIR}/EditorPortWritesTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransportAtomBoundsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TransportPlayHeadTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/UridMap.cpp)
target_include_directories(formats_lv2_adapter_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(formats_lv2_adapter_tests PRIVATE lv2_adapter GTest::gtest_main)
corvane_enable_warnings(formats_lv2_adapter_tests)
gtest_discover_tests(formats_lv2_adapter_tests DISCOVERY_TIMEOUT 60 TEST_PREFIX "formats." DISCOVERY_MODE PRE_TEST)
