# The libraries and test programs precompile the standard headers most of their files include, and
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

# Every library takes its precompiled headers from one holder target, and every test program from
# another (GoogleTest added): one precompiled header of each kind, instead of one per target, which
# was about 90 MB a target in the sanitizer tree and could fill a clean machine's disk. A holder is
# built like those that use it (a library as position-independent code, a test program as a
# position-independent executable), so GCC takes its header; under WERROR a header it refuses
# (-Winvalid-pch) stops the build. The holders are made on first use, after the flags are set.
function(brenso_pch_holder holder kind)
  if(TARGET ${holder})
    return()
  endif()
  if(kind STREQUAL "library")
    add_library(${holder} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_holder.cpp)
    target_precompile_headers(${holder} PRIVATE ${BRENSO_PCH_HEADERS})
  else()
    add_executable(${holder} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/pch_holder.cpp)
    target_link_libraries(${holder} PRIVATE GTest::gtest)
    target_precompile_headers(${holder} PRIVATE ${BRENSO_PCH_HEADERS} <gtest/gtest.h>)
  endif()
endfunction()

# brenso_precompile(target library|test): the shared precompiled headers of its kind.
function(brenso_precompile target kind)
  if(BRENSO_PCH)
    brenso_pch_holder(brenso_${kind}_pch ${kind})
    target_precompile_headers(${target} REUSE_FROM brenso_${kind}_pch)
  endif()
endfunction()

# brenso_library(name SOURCES ... DEPENDS ...): one static library per folder.
function(brenso_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  brenso_precompile(${name} library)
  if(ARG_DEPENDS)
    target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
  endif()
endfunction()

# brenso_fixed_address(target): links a program at a fixed address. Each test case starts its
# program anew, and a position-independent one first applies about two million relocations (the
# sanitizers' tables and the vtables of every library): half of a start of half a second. The code
# is compiled as before; only the link differs.
function(brenso_fixed_address target)
  target_link_options(${target} PRIVATE -no-pie)
endfunction()

# brenso_test(name SOURCES ... DEPENDS ...): a GoogleTest executable registered with CTest.
function(brenso_test name)
  cmake_parse_arguments(ARG "EXPORTS" "" "SOURCES;DEPENDS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} GTest::gtest GTest::gtest_main)
  brenso_precompile(${name} test)
  target_compile_definitions(${name} PRIVATE
    BRENSO_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data"
    BRENSO_SHARED_DATA_DIR="${PROJECT_SOURCE_DIR}/../shared/data")
  if(ARG_EXPORTS)
    # The host stand-in's API is found by name in the running program.
    set_target_properties(${name} PROPERTIES ENABLE_EXPORTS ON)
  endif()
  brenso_fixed_address(${name})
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
