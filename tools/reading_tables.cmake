# The regeneration target and check of the reading modes' tables; included
# from tools/CMakeLists.txt. Without the Debian packages that the tables come
# from there is neither, and a message says why.
set(QORVANE_RIME_DICT /usr/share/rime-data/luna_pinyin.dict.yaml)
set(QORVANE_PINYIN_SIMP_DICT /usr/share/rime-data/pinyin_simp.dict.yaml)
set(QORVANE_T2S /usr/share/opencc/t2s.json)
set(QORVANE_UNIHAN_ARCHIVE /usr/share/unicode/Unihan_Readings.txt.bz2)
set(QORVANE_UNICODE_DATA /usr/share/unicode/UnicodeData.txt)
find_program(QORVANE_BZIP2 bzip2)
find_program(QORVANE_DPKG_QUERY dpkg-query)
set(missing "")
foreach(path ${QORVANE_RIME_DICT} ${QORVANE_PINYIN_SIMP_DICT} ${QORVANE_T2S} ${QORVANE_UNIHAN_ARCHIVE}
    ${QORVANE_UNICODE_DATA})
  if(NOT EXISTS ${path})
    list(APPEND missing ${path})
  endif()
endforeach()
if(NOT TARGET gen_reading_tables)
  list(APPEND missing "libopencc (pkg-config opencc)")
endif()
if(NOT QORVANE_BZIP2 OR NOT QORVANE_DPKG_QUERY)
  list(APPEND missing "bzip2 or dpkg-query")
endif()
if(missing)
  message(WARNING "Missing ${missing} (Debian packages rime-data-luna-pinyin, rime-data-pinyin-simp, "
    "libopencc-data, libopencc-dev, unicode-data, bzip2): no regen-reading-tables "
    "target and no ReadingTables.regenerates test")
  return()
endif()

set(reading_packages "")
foreach(package rime-data-luna-pinyin libopencc-data unicode-data
    rime-data-pinyin-simp)
  execute_process(
    COMMAND ${QORVANE_DPKG_QUERY} -W "-f=${package} \${Version}" ${package}
    OUTPUT_VARIABLE version RESULT_VARIABLE dpkg_result
    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT dpkg_result EQUAL 0 OR version STREQUAL "")
    message(WARNING "${package} is not an installed package: no "
      "regen-reading-tables target and no ReadingTables.regenerates test")
    return()
  endif()
  list(APPEND reading_packages ${version})
endforeach()
list(GET reading_packages 0 rime_package)
list(GET reading_packages 1 opencc_package)
list(GET reading_packages 2 unihan_package)
list(GET reading_packages 3 pinyin_simp_package)

set(reading_unihan ${CMAKE_CURRENT_BINARY_DIR}/reading-tables/Unihan_Readings.txt)
set(reading_surnames ${CMAKE_CURRENT_SOURCE_DIR}/surnames.txt)
set(reading_place_names ${CMAKE_CURRENT_SOURCE_DIR}/place_names.txt)
set(reading_overrides ${CMAKE_CURRENT_SOURCE_DIR}/phrase_overrides.txt)
set(reading_characters ${CMAKE_CURRENT_SOURCE_DIR}/character_readings.txt)
# The domain lists and the grammatical polyphones that a neighbour decides,
# words that win as the phrase overrides do; the whole names that read
# specially, which the names mode also takes first in a name.
set(reading_context_words ${CMAKE_CURRENT_SOURCE_DIR}/context_words.txt)
set(reading_word_lists
  ${CMAKE_CURRENT_SOURCE_DIR}/goods_names.txt
  ${CMAKE_CURRENT_SOURCE_DIR}/brand_names.txt
  ${CMAKE_CURRENT_SOURCE_DIR}/landmarks.txt
  ${CMAKE_CURRENT_SOURCE_DIR}/historical_words.txt)
set(reading_names ${CMAKE_CURRENT_SOURCE_DIR}/historical_names.txt)
set(reading_word_list_arguments)
foreach(list IN LISTS reading_word_lists)
  list(APPEND reading_word_list_arguments --word-list ${list})
endforeach()
add_custom_command(OUTPUT ${reading_unihan}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/reading-tables
  COMMAND ${CMAKE_COMMAND} -DARCHIVE=${QORVANE_UNIHAN_ARCHIVE}
    -DOUTPUT=${reading_unihan} -DBZIP2=${QORVANE_BZIP2}
    -P ${CMAKE_CURRENT_SOURCE_DIR}/unpack_unihan.cmake
  DEPENDS ${QORVANE_UNIHAN_ARCHIVE}
  COMMENT "Decompressing Unihan_Readings.txt"
  VERBATIM)
set(reading_generator_arguments
  --rime-package ${rime_package} --opencc-package ${opencc_package}
  --unihan-package ${unihan_package} --t2s ${QORVANE_T2S}
  --pinyin-simp ${QORVANE_PINYIN_SIMP_DICT}
  --pinyin-simp-package ${pinyin_simp_package}
  --place-names ${reading_place_names} --phrase-overrides ${reading_overrides}
  --character-readings ${reading_characters}
  ${reading_word_list_arguments} --context-words ${reading_context_words}
  --names ${reading_names}
  --unicode-data ${QORVANE_UNICODE_DATA}
  ${QORVANE_RIME_DICT})
add_custom_target(regen-reading-tables
  COMMAND gen_reading_tables ${reading_generator_arguments}
    --undecided ${CMAKE_CURRENT_BINARY_DIR}/reading-tables/undecided_phrases.txt
    ${reading_unihan} ${reading_surnames} ${PROJECT_SOURCE_DIR}/readings
  DEPENDS ${reading_unihan} ${reading_surnames} ${reading_place_names}
    ${reading_overrides} ${reading_characters} ${reading_word_lists}
    ${reading_context_words}
    ${reading_names} ${QORVANE_UNICODE_DATA}
  COMMENT "Writing readings/*Table.inc"
  VERBATIM)

if(QORVANE_BUILD_TESTS)
  add_test(NAME ReadingTables.regenerates
    COMMAND ${CMAKE_COMMAND}
      -DGENERATOR=$<TARGET_FILE:gen_reading_tables>
      "-DARGUMENTS=${reading_generator_arguments};%UNIHAN%;${reading_surnames};%WORK_DIR%"
      -DARCHIVE=${QORVANE_UNIHAN_ARCHIVE} -DBZIP2=${QORVANE_BZIP2}
      -DCOMMITTED=${PROJECT_SOURCE_DIR}/readings
      "-DTABLES=PhraseTable.inc;GuardTable.inc;PhraseCharTable.inc;AllReadingsTable.inc;SurnameTable.inc"
      -DREGEN=regen-reading-tables
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/reading-tables-check
      -P ${CMAKE_CURRENT_SOURCE_DIR}/check_tables.cmake)
endif()
