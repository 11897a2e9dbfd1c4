# plv_library(<target> [DEPS <libs...>] [TEST_DEPS <libs...>])
#
# One static library per folder: every .cpp in the folder is a source, every
# .cpp in its tests/ folder goes into one GoogleTest program registered with
# CTest (run from tests/, so test data lives in tests/data/).
function(plv_library target)
  cmake_parse_arguments(A "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} PUBLIC ${A_DEPS} Threads::Threads)
  else()
    # A folder whose code has not come yet (headers only, or nothing).
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${PROJECT_SOURCE_DIR}")
    target_link_libraries(${target} INTERFACE ${A_DEPS} Threads::Threads)
  endif()

  file(GLOB tests CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp"
                                    "${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/*.cpp")
  if(PLV_TESTS AND tests)
    add_executable(${target}_tests ${tests})
    target_link_libraries(${target}_tests PRIVATE ${target} ${A_TEST_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${target}_tests PRIVATE
      PLV_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/tests/data")
    add_test(NAME ${target} COMMAND ${target}_tests
             WORKING_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/tests")
  endif()
  if(PLV_FUZZ)
    plv_fuzz_targets(${target})
  endif()
endfunction()

# Fuzz builds: one libFuzzer program per tests/fuzz/*.cpp.
if(PLV_FUZZ)
  function(plv_fuzz_targets target)
    file(GLOB fuzzers CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/tests/fuzz/*.cpp")
    foreach(source ${fuzzers})
      get_filename_component(name ${source} NAME_WE)
      string(REGEX REPLACE "Fuzz$" "" name ${name})
      add_executable(fuzz-${name} ${source})
      target_compile_definitions(fuzz-${name} PRIVATE PLV_FUZZING)
      target_compile_options(fuzz-${name} PRIVATE -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined)
      target_link_options(fuzz-${name} PRIVATE -fsanitize=fuzzer,address,undefined)
      target_link_libraries(fuzz-${name} PRIVATE ${target})
      set_target_properties(fuzz-${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}")
    endforeach()
  endfunction()
endif()
