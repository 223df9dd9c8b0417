# The Windows build (TVK_WINDOWS_CORE, with cmake/mingw-w64-posix.cmake): the rooms that use no
# part of the GTK stack (cmake/layers.cmake) and their Windows tests, which scripts/check-windows
# runs under Wine. Left out: GTK and everything on it, SQLite (no translation databases: texts come through the test hook) and ICU
# (upper-casing from a generated table), none of which Debian ships for MinGW.
if(NOT WIN32)
  message(FATAL_ERROR "TVK_WINDOWS_CORE needs the MinGW toolchain: "
                      "-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-posix.cmake")
endif()

find_package(Threads REQUIRED)

include(${CMAKE_CURRENT_LIST_DIR}/windows-headers.cmake)

# GoogleTest from Debian's sources, built with the cross compiler and without the project's
# warning flags.
get_directory_property(tvk_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${tvk_options}")
foreach(t gtest gmock gtest_main)
  if(NOT TARGET GTest::${t})
    add_library(GTest::${t} ALIAS ${t})
  endif()
endforeach()

set(TVK_SRC_DIR ${CMAKE_SOURCE_DIR}/src)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
set(TVK_FIXTURES_DIR ${CMAKE_SOURCE_DIR}/tests/fixtures)

# tvk_test for Windows: a GoogleTest program that scripts/check-windows runs under Wine.
function(tvk_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
endfunction()

tvk_layer_add_rooms(plain)

add_subdirectory(tools/tester_sim)
add_subdirectory(tests/windows)
