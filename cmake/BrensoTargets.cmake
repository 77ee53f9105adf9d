# The libraries and test programs precompile the standard headers most of their files include, and
# the test programs GoogleTest as well: parsing them again for every file was about a fifth of a
# clean build. BRENSO_PCH=OFF builds without them, which also shows a file that forgot an include.
# GCC's optimised trees take them too; the few files where GCC 12 then reports false bounds
# findings say so (brenso_false_bounds).
option(BRENSO_PCH "Precompile the common headers of each library and test program" ON)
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

# brenso_precompile(target library|test): the shared precompiled headers of its kind, and its files
# in units of a unity build (BRENSO_UNITY, set by the project's CMakeLists.txt).
function(brenso_precompile target kind)
  if(BRENSO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
    # GCC spares only the file it compiles from -Wsubobject-linkage (a class whose member or base is
    # a type of the anonymous namespace, as a test's fixture is); in a unit every file is included.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
  if(BRENSO_PCH)
    brenso_pch_holder(brenso_${kind}_pch ${kind})
    target_precompile_headers(${target} REUSE_FROM brenso_${kind}_pch)
  endif()
endfunction()

# brenso_alone(file ...): files of the calling folder that are compiled each on its own, out of the
# unity build (BRENSO_UNITY), since they cannot share a unit with their neighbours.
function(brenso_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# brenso_false_bounds(file ...): files of the calling folder that GCC 12's optimised trees compile
# without its bounds warnings. Through the precompiled header (not when the same headers are parsed)
# it reports false findings inside <string> where these files append to a string made of a literal:
# as -Warray-bounds, and with that off as -Wstringop-overflow or -Wstringop-overread.
# They are compiled alone in every tree, so that each tree's units hold the same files.
function(brenso_false_bounds)
  brenso_alone(${ARGN})
  if(BRENSO_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
    set_source_files_properties(${ARGN} PROPERTIES
      COMPILE_OPTIONS "-Wno-array-bounds;-Wno-stringop-overflow;-Wno-stringop-overread")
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

# The cases of a test program run in a few processes, each a shard of its cases in a shuffled order
# (GoogleTest prints the number N it shuffled with: --gtest_random_seed=N with the shard's
# GTEST_SHARD_INDEX and GTEST_TOTAL_SHARDS repeats the order), so that a case that needs another's leftovers shows. A
# start of a test program costs about half a second under the sanitizers, more than most cases.
# BRENSO_TEST_EACH_CASE=ON makes every case its own CTest entry, run alone in its own process.
option(BRENSO_TEST_EACH_CASE "Run each test case in a process of its own" OFF)
set(BRENSO_TEST_SHARDS 2 CACHE STRING "Processes a test program's cases are split into")

# brenso_test(name [EXPORTS] [ALONE] [SHARDS n] SOURCES ... DEPENDS ...): a GoogleTest executable
# registered with CTest. ALONE: its cases share the process's state, so each runs in its own
# process. SHARDS: how many processes share its cases (BRENSO_TEST_SHARDS by default), more for a
# long program so that it keeps both cores of a small machine busy.
function(brenso_test name)
  cmake_parse_arguments(ARG "EXPORTS;ALONE" "SHARDS" "SOURCES;DEPENDS" ${ARGN})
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
  if(ARG_ALONE OR BRENSO_TEST_EACH_CASE)
    # Each case its own CTest entry: cases run side by side, and each alone in its own process.
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60)
    return()
  endif()
  set(shards ${BRENSO_TEST_SHARDS})
  if(ARG_SHARDS)
    set(shards ${ARG_SHARDS})
  endif()
  math(EXPR last "${shards} - 1")
  foreach(index RANGE ${last})
    set(test ${name}.shard_${index}_of_${shards})
    add_test(NAME ${test} COMMAND ${name} --gtest_shuffle)
    set_tests_properties(${test} PROPERTIES
      ENVIRONMENT "GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endfunction()

# brenso_folder_library(name DEPENDS ...): a static library of every .cpp in the calling folder.
function(brenso_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  brenso_library(${name} SOURCES ${sources} DEPENDS ${ARG_DEPENDS})
endfunction()

# brenso_folder_test(name [EXPORTS] [ALONE] [SHARDS n] DEPENDS ...): a test program of every .cpp in the
# calling folder.
function(brenso_folder_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  brenso_test(${name} SOURCES ${sources} ${ARGN})
endfunction()
