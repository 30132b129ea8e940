# cmake -DGENERATOR=... -DSOURCE_PACKAGE=... -DARCHIVE=... -DBZIP2=...
#       -DOVERRIDES=... -DCOMMITTED=... -DWORK_DIR=... -P check_cell_table.cmake
# Regenerates the cell table into WORK_DIR and fails if it differs from the
# committed one.
foreach(var GENERATOR SOURCE_PACKAGE ARCHIVE BZIP2 OVERRIDES COMMITTED WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_cell_table.cmake: ${var} not set")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})
set(unihan ${WORK_DIR}/Unihan_Readings.txt)
if(NOT EXISTS ${unihan} OR ${ARCHIVE} IS_NEWER_THAN ${unihan})
  execute_process(COMMAND ${CMAKE_COMMAND} -DARCHIVE=${ARCHIVE}
      -DOUTPUT=${unihan} -DBZIP2=${BZIP2}
      -P ${CMAKE_CURRENT_LIST_DIR}/unpack_unihan.cmake
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "could not decompress ${ARCHIVE}")
  endif()
endif()
set(generated ${WORK_DIR}/CellTable.inc)
file(REMOVE ${generated})
execute_process(COMMAND ${GENERATOR} --source-package ${SOURCE_PACKAGE}
    ${unihan} ${OVERRIDES} ${generated}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gen_cell_table failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${COMMITTED} ${generated}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  find_program(DIFF diff)
  if(DIFF)
    execute_process(COMMAND ${DIFF} -u ${COMMITTED} ${generated})
  endif()
  message(FATAL_ERROR "${COMMITTED} differs from what the Unihan data gives "
    "(${generated}); run: cmake --build build --target regen-tables")
endif()
