# Helper functions that keep each component's CMakeLists to a few lines.

function(lirva_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(LIRVA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# add_lirva_library(<name> [SHARED|STATIC] SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# The include root is src/ (and the project root for suite/ and host/), so
# headers are included as "platform/db/Query.h".
function(add_lirva_library name)
  cmake_parse_arguments(ARG "SHARED;STATIC" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  lirva_warnings(${name})
endfunction()

# add_lirva_executable(<name> SOURCES ... DEPS ...)
function(add_lirva_executable name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  lirva_warnings(${name})
endfunction()

# add_lirva_test(<name> SOURCES ... DEPS ... [LABELS ...])
# Every test binary shares the main in tests/TestMain.cpp, which creates a
# QApplication on the offscreen platform when there is no display.
function(add_lirva_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE lirva_testmain ${ARG_DEPS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
      LIRVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
      LIRVA_BINARY_DIR="${PROJECT_BINARY_DIR}")
  lirva_warnings(${name})
  gtest_discover_tests(${name}
      WORKING_DIRECTORY ${PROJECT_BINARY_DIR}
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" LABELS "${ARG_LABELS}"
      DISCOVERY_TIMEOUT 60)
endfunction()

# add_lirva_bench(<name> SOURCES ... DEPS ...)
function(add_lirva_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT LIRVA_BUILD_BENCH)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE LIRVA_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  lirva_warnings(${name})
endfunction()
