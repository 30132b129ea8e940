# cmake -DGENERATOR=... -DARGUMENTS=... -DARCHIVE=... -DBZIP2=... -DSURNAMES=...
#       -DCOMMITTED=... -DWORK_DIR=... -P check_reading_tables.cmake
# Regenerates the reading modes' tables into WORK_DIR and fails if any
# differs from the committed one in COMMITTED.
foreach(var GENERATOR ARGUMENTS ARCHIVE BZIP2 SURNAMES COMMITTED WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_reading_tables.cmake: ${var} not set")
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
set(tables PhraseTable.inc PhraseCharTable.inc AllReadingsTable.inc SurnameTable.inc)
foreach(table ${tables})
  file(REMOVE ${WORK_DIR}/${table})
endforeach()
execute_process(COMMAND ${GENERATOR} ${ARGUMENTS} ${unihan} ${SURNAMES} ${WORK_DIR}
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "gen_reading_tables failed")
endif()
find_program(DIFF diff)
foreach(table ${tables})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
      ${COMMITTED}/${table} ${WORK_DIR}/${table}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    if(DIFF)
      execute_process(COMMAND ${DIFF} -u ${COMMITTED}/${table} ${WORK_DIR}/${table})
    endif()
    message(FATAL_ERROR "${COMMITTED}/${table} differs from what the sources "
      "give (${WORK_DIR}/${table}); run: cmake --build build --target "
      "regen-reading-tables")
  endif()
endforeach()
