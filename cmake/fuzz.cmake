# The fuzz build (TVK_FUZZ, configured with clang++-14 by scripts/fuzz in a build folder of its
# own; g++ has no libFuzzer): the rooms without the GTK stack (cmake/layers.cmake), built with
# the sanitizers and the fuzzer's coverage, and the fuzz targets of fuzz/ on them.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "TVK_FUZZ needs clang: CXX=clang++-14 CC=clang-14 cmake -DTVK_FUZZ=ON ...")
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(ICU REQUIRED COMPONENTS uc)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
# toml++ header-only, so that the fuzzer instruments it too.
add_library(PkgConfig::TOMLPP INTERFACE IMPORTED)
target_compile_definitions(PkgConfig::TOMLPP INTERFACE TOML_HEADER_ONLY=1)

add_compile_options(-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined
                    -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link)
add_link_options(-fsanitize=address,undefined)
# compat/ must come before the system headers (see compat/expected, compat/source_location).
include_directories(BEFORE ${CMAKE_SOURCE_DIR}/fuzz/compat)

set(TVK_SRC_DIR ${CMAKE_SOURCE_DIR}/src)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)
# Only what the targets link is built.
tvk_layer_add_rooms(plain EXCLUDE_FROM_ALL)
add_subdirectory(fuzz)
