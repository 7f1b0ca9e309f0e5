# tessarine_add_core_test(<name> SOURCES ...)
# One executable per test file, so a broken file only takes its own cases down.
function(tessarine_add_core_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tessarine_core tessarine_test_main GTest::gtest GTest::gmock ${ARG_LIBS})
  add_dependencies(${name} tessarine_assets)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TESSARINE_ASSETS_DIR=${TESSARINE_ASSETS_DIR}")
endfunction()

# tessarine_add_benchmark(<name> SOURCES ...)
function(tessarine_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE tessarine_core benchmark::benchmark ${ARG_LIBS})
  add_dependencies(${name} tessarine_assets)
  target_compile_definitions(${name} PRIVATE TESSARINE_BUILD_ASSETS_DIR="${TESSARINE_ASSETS_DIR}")
endfunction()
