# Writes the time stamp of the report fonts to OUT, and touches OUT only when it changes, so the
# faces are built again only then. The stamp is SOURCE_DATE_EPOCH when the caller sets it, else
# the date of the last commit that changed the font build, else the font script's own date: the
# same sources always give the same faces, whenever they are built.
# cmake -DSOURCE_DIR=<checkout> -DSCRIPT=<build_fonts.py> -DOUT=<file> -P font_epoch.cmake
set(epoch "$ENV{SOURCE_DATE_EPOCH}")
if(NOT epoch MATCHES "^[0-9]+$")
  set(epoch "")
  find_program(GIT git)
  if(GIT)
    execute_process(COMMAND ${GIT} log -1 --format=%ct -- resources/fonts
                    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE epoch
                    OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed ERROR_QUIET)
    if(failed OR NOT epoch MATCHES "^[0-9]+$")
      set(epoch "")
    endif()
  endif()
endif()
if(epoch STREQUAL "")
  file(TIMESTAMP ${SCRIPT} epoch "%s" UTC)
endif()
set(old "")
if(EXISTS ${OUT})
  file(READ ${OUT} old)
endif()
if(NOT old STREQUAL "${epoch}\n")
  file(WRITE ${OUT} "${epoch}\n")
endif()
