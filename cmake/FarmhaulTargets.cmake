# One static library per source folder: a folder's sources are picked up by glob,
# so adding a file needs no edit here. Dependencies are declared per library, which
# keeps the include rules (game folders see platform/ only) visible in one place.
# The optimised developer build keeps line tables only (backtraces and profiles
# still name file and line): full debug info costs a quarter more compile time,
# which on a two-core machine is minutes of every `make test`. Turn
# FARMHAUL_FULL_DEBUG_INFO on for a debugger session that needs the locals.
option(FARMHAUL_FULL_DEBUG_INFO "Full debug info in the RelWithDebInfo build" OFF)
function(farmhaul_library name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(sources)
    add_library(${name} STATIC ${sources})
  else()
    add_library(${name} INTERFACE)
  endif()
  get_target_property(kind ${name} TYPE)
  if(kind STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  else()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    if(NOT FARMHAUL_FULL_DEBUG_INFO)
      target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo>:-g1>)
    endif()
  endif()
endfunction()

# Test code itself is built lighter than the game in the optimised developer build:
# the code under test is the game's libraries, built as usual, while the test
# programs (GoogleTest's macros are heavy to optimise) only need line tables for a
# readable backtrace. This takes about two fifths off their compile time.
# Three warnings say nothing about test code: cases built with designated
# initializers leave defaulted fields out on purpose, GoogleTest's assertions are
# if-else macros (inside an unbraced if they read as a dangling else), and at -O1
# the standard containers' inlined copies raise maybe-uninitialized false alarms.
# GoogleTest's headers are the bulk of every test file's compile time: the test
# programs share one precompiled copy, built with the test support library.
function(farmhaul_test_code target)
  target_compile_options(${target} PRIVATE $<$<CONFIG:RelWithDebInfo>:-O1 -g1 -Wno-maybe-uninitialized>
                         -Wno-missing-field-initializers -Wno-dangling-else)
  if(TARGET farmhaul_testsupport AND NOT target STREQUAL "farmhaul_testsupport")
    target_precompile_headers(${target} REUSE_FROM farmhaul_testsupport)
  endif()
endfunction()

# One GoogleTest program per test folder.
function(farmhaul_tests name dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${dir}/*.cpp")
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  farmhaul_test_code(${name})
  target_link_libraries(${name} PRIVATE farmhaul_testsupport ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES ENVIRONMENT "FARMHAUL_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

function(farmhaul_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/${name}.cpp)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
