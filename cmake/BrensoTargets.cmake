# Each library and test program precompiles the standard headers most of its files include, and
# the test programs GoogleTest as well: parsing them again for every file was about a fifth of a
# clean build. BRENSO_PCH=OFF builds without them, which also shows a file that forgot an include.
option(BRENSO_PCH "Precompile the common headers of each library and test program" ON)
# GCC 12 reports false -Warray-bounds findings inside <string> at -O2 when the standard headers
# come from a precompiled header (it does not when they are parsed), so its optimised trees
# build without one.
if(BRENSO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(BRENSO_PCH OFF)
endif()
set(BRENSO_PCH_HEADERS <algorithm> <cstdint> <cstring> <filesystem> <functional> <map> <memory> <string>
  <string_view> <vector>)

# brenso_precompile(target [HEADER ...]): the common headers and the given ones, precompiled.
function(brenso_precompile target)
  if(BRENSO_PCH)
    target_precompile_headers(${target} PRIVATE ${BRENSO_PCH_HEADERS} ${ARGN})
  endif()
endfunction()

# brenso_library(name SOURCES ... DEPENDS ...): one static library per folder.
function(brenso_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  brenso_precompile(${name})
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# brenso_test(name SOURCES ... DEPENDS ...): a GoogleTest executable registered with CTest.
function(brenso_test name)
  cmake_parse_arguments(ARG "EXPORTS" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  brenso_precompile(${name} <gtest/gtest.h>)
  target_compile_definitions(${name} PRIVATE
    BRENSO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    BRENSO_SHARED_DATA_DIR="${PROJECT_SOURCE_DIR}/../shared/data")
  if(ARG_EXPORTS)
    # The host stand-in's API is found by name in the running program.
    set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  endif()
  # Each case is its own CTest entry: cases run side by side, and each alone in its own process,
  # so state left behind by one case cannot hide a fault of the next.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
endfunction()

# brenso_folder_library(name DEPENDS ...): a static library of every .cpp in the calling folder.
function(brenso_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  brenso_library(${name} SOURCES ${sources} DEPENDS ${ARG_DEPENDS})
endfunction()

# brenso_folder_test(name [EXPORTS] DEPENDS ...): a test program of every .cpp in the calling folder.
function(brenso_folder_test name)
  cmake_parse_arguments(ARG "EXPORTS" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_EXPORTS)
    brenso_test(${name} EXPORTS SOURCES ${sources} DEPENDS ${ARG_DEPENDS})
  else()
    brenso_test(${name} SOURCES ${sources} DEPENDS ${ARG_DEPENDS})
  endif()
endfunction()
