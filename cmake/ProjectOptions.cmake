# Compiler settings shared by every target, and the helper that declares a
# module's test executable.

add_library(px_options INTERFACE)
target_compile_options(px_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wcast-qual -Wformat=2 -Wundef
  -Wmissing-declarations -Wnon-virtual-dtor)
if(PX_WERROR)
  target_compile_options(px_options INTERFACE -Werror)
endif()
if(PX_SANITIZE)
  target_compile_options(px_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(px_options INTERFACE -fsanitize=address,undefined)
endif()
if(PX_BUILD_FUZZ)
  # Coverage feedback for libFuzzer in every library a fuzz target links.
  target_compile_options(px_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(PX_FUZZ_COVERAGE)
  # Source coverage (llvm-cov) of what the fuzz targets reach: scripts/fuzz-coverage.
  target_compile_options(px_options INTERFACE -fprofile-instr-generate -fcoverage-mapping)
  target_link_options(px_options INTERFACE -fprofile-instr-generate)
endif()

# px_add_tests(<name> [DIR <folders...>] LIBS <libs...>): one GoogleTest
# executable per module (or per stage folder of a module), built from
# <folder>/*_test.cpp of each folder (default tests/), each test registered
# with CTest.
function(px_add_tests name)
  cmake_parse_arguments(ARG "" "" "DIR;LIBS;SOURCES" ${ARGN})
  if(NOT ARG_DIR)
    set(ARG_DIR tests)
  endif()
  set(test_sources)
  foreach(dir ${ARG_DIR})
    file(GLOB dir_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*_test.cpp)
    list(APPEND test_sources ${dir_sources})
  endforeach()
  add_executable(${name} ${test_sources} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} px_test_support GTest::gtest GTest::gtest_main px_options)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# px_add_string_tables(<target> <files...>): places a module's string tables
# ("<Module>.<language>.strings", string_tables.h) beside the built
# libraries, where the module finds them by its shipped name; the target's
# property PX_STRING_TABLE_FILES lists them for the package.
function(px_add_string_tables target)
  set(outputs)
  foreach(file ${ARGN})
    get_filename_component(name ${file} NAME)
    set(out ${CMAKE_LIBRARY_OUTPUT_DIRECTORY}/${name})
    add_custom_command(OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_CURRENT_SOURCE_DIR}/${file} ${out}
      DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${file} VERBATIM)
    list(APPEND outputs ${out})
    set_property(TARGET ${target} APPEND PROPERTY PX_STRING_TABLE_FILES ${CMAKE_CURRENT_SOURCE_DIR}/${file})
  endforeach()
  add_custom_target(${target}_string_tables DEPENDS ${outputs})
  add_dependencies(${target} ${target}_string_tables)
endfunction()
