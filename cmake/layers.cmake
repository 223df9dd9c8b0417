# The rooms of src/: each folder with sources is a room on a floor, and a room may use only rooms
# on lower floors (two rooms on one floor know nothing of each other). This table builds the
# rooms (tvk_layer below), checks their includes (scripts/check-includes) and is the room map of
# src/README.md; the Windows core build and the fuzz build take the rooms that use no GTK.
#
# uses: plain    the standard library and the portable libraries (fmt, spdlog, nlohmann-json,
#                toml++, SQLite and ICU where the system has them), nothing of the GTK stack but
#                the GIO with which Linux opens a file in its default application
#       graphics cairo, FreeType, HarfBuzz and gdk-pixbuf, without GTK
#       gtk      GTK, gtkmm and libadwaita too
# A sub-room (export/pdf/layout) is a room of its own; platform/posix and platform/windows are
# built into platform's library, the one that the system needs.
set(TVK_LAYERS
  # room             floor  uses
  text               1      plain
  hash               1      plain
  log                2      plain
  json               3      plain
  platform           3      plain
  platform/posix     4      plain
  platform/windows   4      plain
  record             5      plain
  lang               6      plain
  models             6      plain
  ron                6      plain
  state              7      plain
  communication      8      plain
  component          8      gtk
  convert            9      plain
  crash              9      plain
  download           9      plain
  selection          9      plain
  glib               10     gtk
  report             10     plain
  gtk                11     gtk
  open_save          11     plain
  export/pdf/layout  12     graphics
  export/csv         13     plain
  export/pdf         13     graphics
  dialogs            14     gtk
  ui                 14     gtk
  menus              15     gtk
  headers            16     gtk
  app                17     gtk
)
# src/main.cpp is the one file above the rooms.

set(TVK_LAYER_ROOMS)
list(LENGTH TVK_LAYERS tvk_layer_count)
math(EXPR tvk_layer_last "${tvk_layer_count} - 1")
foreach(i RANGE 0 ${tvk_layer_last} 3)
  math(EXPR j "${i} + 1")
  math(EXPR k "${i} + 2")
  list(GET TVK_LAYERS ${i} room)
  list(GET TVK_LAYERS ${j} floor)
  list(GET TVK_LAYERS ${k} uses)
  list(APPEND TVK_LAYER_ROOMS ${room})
  string(REPLACE "/" "_" library "tvk_${room}")
  set(TVK_LAYER_FLOOR_${room} ${floor})
  set(TVK_LAYER_USES_${room} ${uses})
  set(TVK_LAYER_LIBRARY_${room} ${library})
  set(TVK_LAYER_ROOM_OF_${library} ${room})
endforeach()

# The packages of the GTK stack, by what a room must be allowed to use to link them.
set(TVK_LAYER_RANK_plain 0)
set(TVK_LAYER_RANK_graphics 1)
set(TVK_LAYER_RANK_gtk 2)
set(TVK_LAYER_PACKAGE_USES_PkgConfig::CAIRO graphics)
set(TVK_LAYER_PACKAGE_USES_PkgConfig::FREETYPE graphics)
set(TVK_LAYER_PACKAGE_USES_PkgConfig::HARFBUZZ graphics)
set(TVK_LAYER_PACKAGE_USES_PkgConfig::GDK_PIXBUF graphics)
set(TVK_LAYER_PACKAGE_USES_PkgConfig::GTKMM gtk)
set(TVK_LAYER_PACKAGE_USES_PkgConfig::ADWAITA gtk)

# The rooms whose uses are at most `uses` (plain, graphics or gtk), lowest floor first.
function(tvk_layer_rooms_using uses out)
  set(rooms)
  foreach(floor RANGE 1 99)
    foreach(room IN LISTS TVK_LAYER_ROOMS)
      set(room_uses ${TVK_LAYER_USES_${room}})
      if(TVK_LAYER_FLOOR_${room} EQUAL floor
         AND TVK_LAYER_RANK_${room_uses} LESS_EQUAL TVK_LAYER_RANK_${uses})
        list(APPEND rooms ${room})
      endif()
    endforeach()
  endforeach()
  set(${out} ${rooms} PARENT_SCOPE)
endfunction()

# The folders of the rooms whose uses are at most `uses`, added to the build (a sub-room without
# a CMakeLists.txt of its own is built by its room); further arguments go to add_subdirectory.
function(tvk_layer_add_rooms uses)
  tvk_layer_rooms_using(${uses} rooms)
  foreach(room IN LISTS rooms)
    if(EXISTS ${TVK_SRC_DIR}/${room}/CMakeLists.txt)
      add_subdirectory(${TVK_SRC_DIR}/${room} ${CMAKE_BINARY_DIR}/src/${room} ${ARGN})
    endif()
  endforeach()
endfunction()

# Stops the configuration when `room` links a room that is not on a lower floor, an unknown
# project library, or a package of the GTK stack that its uses do not allow.
function(tvk_layer_check_links room)
  if(NOT DEFINED TVK_LAYER_FLOOR_${room})
    message(FATAL_ERROR "${room}: not a room of cmake/layers.cmake")
  endif()
  set(floor ${TVK_LAYER_FLOOR_${room}})
  set(uses ${TVK_LAYER_USES_${room}})
  foreach(item IN LISTS ARGN)
    if(item MATCHES "^(PUBLIC|PRIVATE|INTERFACE)$")
      continue()
    endif()
    set(item_uses)
    if(DEFINED TVK_LAYER_ROOM_OF_${item})
      set(other ${TVK_LAYER_ROOM_OF_${item}})
      if(NOT TVK_LAYER_FLOOR_${other} LESS floor)
        message(FATAL_ERROR "${room} (floor ${floor}) links ${item} of ${other} "
                            "(floor ${TVK_LAYER_FLOOR_${other}}): only lower floors may be linked")
      endif()
      set(item_uses ${TVK_LAYER_USES_${other}})
    elseif(item MATCHES "^tvk_")
      message(FATAL_ERROR "${room} links ${item}, which is no room's library")
    elseif(DEFINED TVK_LAYER_PACKAGE_USES_${item})
      set(item_uses ${TVK_LAYER_PACKAGE_USES_${item}})
    endif()
    if(item_uses AND TVK_LAYER_RANK_${item_uses} GREATER TVK_LAYER_RANK_${uses})
      message(FATAL_ERROR "${room} uses ${uses} and so may not link ${item} (${item_uses})")
    endif()
  endforeach()
endfunction()

# tvk_layer(SOURCES ... [PUBLIC ...] [PRIVATE ...]): the library of the room whose CMakeLists.txt
# calls it, named tvk_<room> with "/" as "_" (export/pdf/layout: tvk_export_pdf_layout), its
# includes rooted at src/. Without sources it is header-only and everything it links is INTERFACE.
function(tvk_layer)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  file(RELATIVE_PATH room ${TVK_SRC_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  tvk_layer_check_links(${room} ${L_PUBLIC} ${L_PRIVATE})
  set(library ${TVK_LAYER_LIBRARY_${room}})
  if(L_SOURCES)
    add_library(${library} STATIC ${L_SOURCES})
    target_include_directories(${library} PUBLIC ${TVK_SRC_DIR})
    target_link_libraries(${library} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
  else()
    add_library(${library} INTERFACE)
    target_include_directories(${library} INTERFACE ${TVK_SRC_DIR})
    target_link_libraries(${library} INTERFACE ${L_PUBLIC} ${L_PRIVATE})
  endif()
endfunction()
