# The whole program for Windows (with cmake/mingw-w64-posix.cmake and
# -DTVK_WINDOWS_PREFIX=<the prefix of scripts/build-windows-stack>): every library of src/ and
# the program, against the cross-built GTK stack, with the same warnings as errors. The tests of
# the Windows side stay in the core build (cmake/windows-core.cmake); the program's start is
# checked under Wine by scripts/check-windows-program. ICU is not used on Windows: lang
# upper-cases and classes letters from its generated tables (unicode_by_table.cpp).
if(NOT WIN32 OR NOT TVK_WINDOWS_PREFIX)
  message(FATAL_ERROR "The Windows program needs the MinGW toolchain and the stack's prefix: "
                      "-DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-posix.cmake "
                      "-DTVK_WINDOWS_PREFIX=$(scripts/build-windows-stack --prefix)")
endif()

find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/windows-headers.cmake)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(GTKMM REQUIRED IMPORTED_TARGET gtkmm-4.0)
pkg_check_modules(ADWAITA REQUIRED IMPORTED_TARGET libadwaita-1)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo cairo-pdf cairo-ft)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(HARFBUZZ REQUIRED IMPORTED_TARGET harfbuzz)

set(TVK_SRC_DIR ${CMAKE_SOURCE_DIR}/src)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
# The program's objects name its sources relative to the checkout, not by the build machine's
# paths (assertions, __FILE__).
add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_SOURCE_DIR}/=>"
                    "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${CMAKE_BINARY_DIR}/=build/>")
# Tests are not built here; a folder's tvk_test calls are skipped.
function(tvk_test)
endfunction()

file(GLOB TVK_SUBDIRS LIST_DIRECTORIES true CONFIGURE_DEPENDS
     ${CMAKE_SOURCE_DIR}/src/*/CMakeLists.txt ${CMAKE_SOURCE_DIR}/resources/*/CMakeLists.txt)
list(SORT TVK_SUBDIRS)
foreach(cml IN LISTS TVK_SUBDIRS)
  get_filename_component(dir ${cml} DIRECTORY)
  add_subdirectory(${dir})
endforeach()
# A GUI program: no console window of its own.
target_link_options(tvk310_exporter PRIVATE -mwindows)

# The .exe's resources (resources/windows): the icon, drawn at build time from the shapes of
# resources/icons/program-icon.png; the version block, with the version of src/lang/lookup.hpp
# and the title of resources/lang/internal.sql; the application manifest.
enable_language(RC)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
file(STRINGS ${CMAKE_SOURCE_DIR}/src/lang/lookup.hpp TVK_VERSION
     REGEX "APP_VERSION = \"[0-9.]+\";")
string(REGEX REPLACE ".*\"([0-9.]+)\".*" "\\1" TVK_VERSION "${TVK_VERSION}")
file(STRINGS ${CMAKE_SOURCE_DIR}/resources/lang/internal.sql TVK_TITLE REGEX "-- APPLICATION_TITLE$")
string(REGEX REPLACE "^INSERT INTO Lang VALUES \\([0-9]+, '([^']+)'.*" "\\1" TVK_TITLE "${TVK_TITLE}")
if(NOT TVK_VERSION MATCHES "^[0-9]+\\.[0-9]+\\.[0-9]+$" OR TVK_TITLE STREQUAL "" OR TVK_TITLE MATCHES "INSERT")
  message(FATAL_ERROR "The version (${TVK_VERSION}) or title (${TVK_TITLE}) of the program not found")
endif()
string(REPLACE "." "," TVK_VERSION_COMMAS "${TVK_VERSION},0")
set(TVK_VERSION_QUAD "${TVK_VERSION}.0")
set(TVK_WINDOWS_RES ${CMAKE_SOURCE_DIR}/resources/windows)
set(TVK_ICO ${CMAKE_BINARY_DIR}/tvk310_exporter.ico)
set(TVK_MANIFEST ${CMAKE_BINARY_DIR}/tvk310_exporter.manifest)
set(TVK_RC ${CMAKE_BINARY_DIR}/tvk310_exporter.rc)
configure_file(${TVK_WINDOWS_RES}/tvk310_exporter.manifest.in ${TVK_MANIFEST} @ONLY)
configure_file(${TVK_WINDOWS_RES}/tvk310_exporter.rc.in ${TVK_RC} @ONLY)
add_custom_command(
  OUTPUT ${TVK_ICO}
  COMMAND Python3::Interpreter ${TVK_WINDOWS_RES}/program_ico.py ${TVK_ICO}
  DEPENDS ${TVK_WINDOWS_RES}/program_ico.py ${CMAKE_SOURCE_DIR}/resources/icons/draw_icons.py
  COMMENT "Drawing the program's .ico")
add_custom_target(tvk_windows_icon DEPENDS ${TVK_ICO})
add_dependencies(tvk310_exporter tvk_windows_icon)
set_source_files_properties(${TVK_RC} PROPERTIES OBJECT_DEPENDS "${TVK_ICO};${TVK_MANIFEST}")
target_sources(tvk310_exporter PRIVATE ${TVK_RC})
