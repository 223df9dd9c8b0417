# Fails unless the build graph of TARGET leads to every one of FILES, so that building that
# target alone makes them. Run as: cmake -DNINJA=... -DBUILD_DIR=... -DTARGET=... -DFILES=...
#   -P program_target_inputs.cmake
# ninja's graph names a file of the build folder by its path relative to that folder.
if(NOT FILES)
  message(FATAL_ERROR "no run-time files were named: resources/ declares them (TVK_RUN_TIME_FILES)")
endif()
# The kinds the program cannot run without, so that a list that lost one does not pass.
foreach(kind "\\.db$" "\\.ttf$" "/LICENSE[^/]*$")
  set(of_kind ${FILES})
  list(FILTER of_kind INCLUDE REGEX "${kind}")
  if(NOT of_kind)
    message(FATAL_ERROR "no run-time file matches ${kind}: ${FILES}")
  endif()
endforeach()

execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t graph ${TARGET}
                OUTPUT_VARIABLE graph ERROR_VARIABLE error RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${NINJA} -t graph ${TARGET} failed: ${error}")
endif()
set(missing)
foreach(file IN LISTS FILES)
  file(RELATIVE_PATH name ${BUILD_DIR} ${file})
  string(FIND "${graph}" "[label=\"${name}\"]" at)
  if(at EQUAL -1)
    list(APPEND missing ${name})
  endif()
endforeach()
if(missing)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "building ${TARGET} alone does not make what it reads at run time:\n  ${missing}")
endif()
list(LENGTH FILES count)
message(STATUS "${TARGET} brings all ${count} run-time files")
