# Run by CPack on the files that it has installed for the Debian package,
# before it packs them. Under /usr the libraries are where the loader looks,
# so the programs and libraries lose the run paths that a plain install
# gives them to find their libraries beside them under any prefix.
file(GLOB_RECURSE files LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(file IN LISTS files)
  if(IS_SYMLINK "${file}")
    continue()
  endif()
  file(READ "${file}" magic LIMIT 4 HEX)
  if(magic STREQUAL "7f454c46") # an ELF file
    file(RPATH_REMOVE FILE "${file}")
  endif()
endforeach()
