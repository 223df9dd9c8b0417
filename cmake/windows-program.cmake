# The whole program for Windows (with cmake/mingw-w64-posix.cmake and
# -DTVK_WINDOWS_PREFIX=<the prefix of scripts/build-windows-stack>): every library of src/ and
# the program, against the cross-built GTK stack, with the same warnings as errors. The tests of
# the Windows side stay in the core build (cmake/windows-core.cmake); the program's start is
# checked under Wine by scripts/check-windows-program. ICU is not used on Windows: lang's
# generated table upper-cases and selection has a Windows sibling.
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
