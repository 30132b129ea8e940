# The generator of codepage/Cp936Table.inc and the commands that run it on
# glibc's iconv; included from tools/CMakeLists.txt:
#   cmake --build build --target regen-codepage-table
#   ctest -R CodePage936Table.regenerates
# The library compiles the table in and never asks iconv, so only the build
# machine needs glibc's CP936 module: where it cannot be run (another C
# library, a cross build, no gconv modules) there is neither, and a message
# says why.
include(CheckCXXSourceRuns)
check_cxx_source_runs([[
#include <iconv.h>
#ifndef __GLIBC__
#error the table names glibc as its source
#endif
int main() { return iconv_open("UTF-32BE", "CP936") == (iconv_t)-1; }
]] QORVANE_GLIBC_HAS_CP936)
find_program(QORVANE_DPKG_QUERY dpkg-query)
find_program(QORVANE_DPKG dpkg)
if(NOT QORVANE_GLIBC_HAS_CP936 OR NOT QORVANE_DPKG_QUERY OR NOT QORVANE_DPKG)
  message(WARNING "No glibc iconv with CP936 that runs here, or no dpkg: no "
    "regen-codepage-table target and no CodePage936Table.regenerates test")
  return()
endif()
# The package version goes into the table's banner; the architecture is
# named so that a multiarch system gives one version.
execute_process(COMMAND ${QORVANE_DPKG} --print-architecture
  OUTPUT_VARIABLE dpkg_architecture OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET)
execute_process(
  COMMAND ${QORVANE_DPKG_QUERY} -W "-f=libc6 \${Version}"
    libc6:${dpkg_architecture}
  OUTPUT_VARIABLE libc_package RESULT_VARIABLE dpkg_result
  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
if(NOT dpkg_result EQUAL 0 OR libc_package STREQUAL "")
  message(WARNING "libc6 is not an installed package: no "
    "regen-codepage-table target and no CodePage936Table.regenerates test")
  return()
endif()
# glibc's own version only (2.36 of 2.36-9+deb12u14): Debian's updates of a
# release leave the module's mapping as it is, and the check should not
# fail at each of them.
string(REGEX REPLACE "^(libc6 [^-]+)-.*$" "\\1" libc_package "${libc_package}")

# Not through gen_support, which links the codepage library: that compiles
# in the table this writes, and a broken table must not keep its generator
# from being built.
add_executable(gen_codepage_table gen_codepage_table.cpp Diagnostics.cpp
  TableFile.cpp)
target_include_directories(gen_codepage_table PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/codepage)
target_link_libraries(gen_codepage_table PRIVATE qorvane_warnings)

add_custom_target(regen-codepage-table
  COMMAND gen_codepage_table --source-package ${libc_package}
    ${PROJECT_SOURCE_DIR}/codepage/Cp936Table.inc
  COMMENT "Writing codepage/Cp936Table.inc"
  VERBATIM)

if(QORVANE_BUILD_TESTS)
  add_test(NAME CodePage936Table.regenerates
    COMMAND ${CMAKE_COMMAND}
      -DGENERATOR=$<TARGET_FILE:gen_codepage_table>
      "-DARGUMENTS=--source-package;${libc_package};%WORK_DIR%/Cp936Table.inc"
      -DCOMMITTED=${PROJECT_SOURCE_DIR}/codepage -DTABLES=Cp936Table.inc
      -DREGEN=regen-codepage-table
      -DWORK_DIR=${CMAKE_CURRENT_BINARY_DIR}/codepage-table-check
      -P ${CMAKE_CURRENT_SOURCE_DIR}/check_tables.cmake)
endif()
