# cmake -DGENERATOR=... "-DARGUMENTS=..." [-DARCHIVE=... -DBZIP2=...]
#       -DCOMMITTED=DIR "-DTABLES=A.inc;B.inc" -DREGEN=TARGET -DWORK_DIR=...
#       -P check_tables.cmake
# Regenerates committed tables into WORK_DIR and fails if any differs from
# its committed copy in COMMITTED. ARGUMENTS are the generator's, where
# %WORK_DIR% stands for WORK_DIR and, for a generator that reads the Unihan
# readings, %UNIHAN% for them decompressed from ARCHIVE; REGEN names the
# target that rewrites the committed tables.
foreach(var GENERATOR ARGUMENTS COMMITTED TABLES REGEN WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "check_tables.cmake: ${var} not set")
  endif()
endforeach()
file(MAKE_DIRECTORY ${WORK_DIR})
set(unihan ${WORK_DIR}/Unihan_Readings.txt)
if(DEFINED ARCHIVE)
  if(NOT DEFINED BZIP2)
    message(FATAL_ERROR "check_tables.cmake: ARCHIVE without BZIP2")
  endif()
  if(NOT EXISTS ${unihan} OR ${ARCHIVE} IS_NEWER_THAN ${unihan})
    execute_process(COMMAND ${CMAKE_COMMAND} -DARCHIVE=${ARCHIVE}
        -DOUTPUT=${unihan} -DBZIP2=${BZIP2}
        -P ${CMAKE_CURRENT_LIST_DIR}/unpack_unihan.cmake
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "could not decompress ${ARCHIVE}")
    endif()
  endif()
endif()
foreach(table ${TABLES})
  file(REMOVE ${WORK_DIR}/${table})
endforeach()
string(REPLACE "%UNIHAN%" "${unihan}" arguments "${ARGUMENTS}")
string(REPLACE "%WORK_DIR%" "${WORK_DIR}" arguments "${arguments}")
execute_process(COMMAND ${GENERATOR} ${arguments} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${GENERATOR} failed")
endif()
find_program(DIFF diff)
foreach(table ${TABLES})
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files
      ${COMMITTED}/${table} ${WORK_DIR}/${table}
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    if(DIFF)
      execute_process(COMMAND ${DIFF} -u ${COMMITTED}/${table} ${WORK_DIR}/${table})
    endif()
    message(FATAL_ERROR "${COMMITTED}/${table} differs from what its sources "
      "give (${WORK_DIR}/${table}); run: cmake --build build --target ${REGEN}")
  endif()
endforeach()
