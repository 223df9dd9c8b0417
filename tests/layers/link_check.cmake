# cmake -DROOM=<room> -DLINKS=<a,b,...> -P link_check.cmake: what tvk_layer() says of those links.
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/layers.cmake)
string(REPLACE "," ";" links "${LINKS}")
tvk_layer_check_links(${ROOM} ${links})
message("links allowed")
