# Version information (VERSIONINFO) in every program and DLL that the zip
# and the setup ship, from one resource template. Run at the end of the
# top directory (cmake_language(DEFER)), when the targets of every folder
# exist.
function(qorvane_add_version_info)
  # target|file name|FileDescription
  set(entries
    "qorvane-pinyin|qorvane-pinyin.exe|Qorvane拼音码 窗口 (the window)"
    "pinyincode|pinyincode.exe|pinyincode 拼音码命令 (the command)"
    "qorvane|qorvane.dll|Qorvane拼音码 库 (the library)"
    "qorvane_phrases|qorvane_phrases.dll|Qorvane拼音码 词语表 (phrase tables, LGPL-3, from Rime luna_pinyin)")
  file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE copyright REGEX "^Copyright" LIMIT_COUNT 1
    ENCODING UTF-8)
  foreach(entry IN LISTS entries)
    string(REPLACE "|" ";" fields "${entry}")
    list(GET fields 0 target)
    list(GET fields 1 QORVANE_VI_FILE)
    list(GET fields 2 QORVANE_VI_DESCRIPTION)
    if(NOT TARGET ${target})
      continue()
    endif()
    set(QORVANE_VI_NAME ${target})
    set(QORVANE_VI_COPYRIGHT "${copyright}")
    if(QORVANE_VI_FILE MATCHES "[.]dll$")
      set(QORVANE_VI_TYPE VFT_DLL)
    else()
      set(QORVANE_VI_TYPE VFT_APP)
    endif()
    set(rc ${PROJECT_BINARY_DIR}/versioninfo/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/package/windows/VersionInfo.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
  endforeach()
endfunction()
