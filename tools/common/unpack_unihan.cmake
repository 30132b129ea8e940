# cmake -DARCHIVE=... -DOUTPUT=... -DBZIP2=... -P unpack_unihan.cmake
# Decompresses the bzip2 archive of Unihan_Readings.txt into OUTPUT, through a
# temporary file so that a failed run leaves no partial OUTPUT behind.
foreach(var ARCHIVE OUTPUT BZIP2)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "unpack_unihan.cmake: ${var} not set")
  endif()
endforeach()
execute_process(COMMAND ${BZIP2} -dc ${ARCHIVE}
  OUTPUT_FILE ${OUTPUT}.part RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.part)
  message(FATAL_ERROR "${BZIP2} -dc ${ARCHIVE} failed: ${result}")
endif()
file(RENAME ${OUTPUT}.part ${OUTPUT})
