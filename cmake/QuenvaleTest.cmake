# qv_test(NAME SOURCES ... [LIBS ...]): one GoogleTest binary, registered
# with CTest case by case. Cases run on the memory desktop whatever DISPLAY
# says; those on a real X server choose it themselves.
function(qv_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} os2 os2_internal GTest::gtest_main GTest::gmock Threads::Threads)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       PROPERTIES TIMEOUT 120 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1"
                                  ENVIRONMENT_MODIFICATION "OS2_DESKTOP=set:memory")
endfunction()
