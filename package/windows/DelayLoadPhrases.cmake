# qorvane.dll imports qorvane_phrases.dll through a delay-load import
# library, so that the hook of PhrasesBeside.cpp loads it from qorvane.dll's
# own folder on the first call into it. The linker writes the phrase DLL's
# exports as a .def, and dlltool makes the delay-load library from that.
set(phrases_def ${CMAKE_CURRENT_BINARY_DIR}/qorvane_phrases.def)
set(phrases_delaylib ${CMAKE_CURRENT_BINARY_DIR}/libqorvane_phrases.delay.a)
target_link_options(qorvane_phrases PRIVATE "LINKER:--output-def,${phrases_def}")
add_custom_command(OUTPUT ${phrases_delaylib}
  COMMAND ${CMAKE_DLLTOOL} --input-def ${phrases_def} --dllname qorvane_phrases.dll
    --output-delaylib ${phrases_delaylib}
  DEPENDS qorvane_phrases
  COMMENT "Writing the delay-load import library of qorvane_phrases.dll"
  VERBATIM)
add_custom_target(qorvane_phrases_delaylib DEPENDS ${phrases_delaylib})
target_sources(qorvane PRIVATE ${CMAKE_CURRENT_LIST_DIR}/PhrasesBeside.cpp)
add_dependencies(qorvane qorvane_phrases_delaylib)
target_link_libraries(qorvane PRIVATE ${phrases_delaylib})
set_property(TARGET qorvane APPEND PROPERTY LINK_DEPENDS ${phrases_delaylib})
