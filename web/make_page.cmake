# cmake -DTEMPLATE=page.html -DMODULE=qorvane_web.js -DWORKER=worker.js
#       "-DPAGE=messages.js;files.js;page.js" -DOUTPUT=qorvane.html -P make_page.cmake
# The page in one file: the module's glue (with the .wasm inside), the
# worker and the page's scripts (one after another) put into the template.
file(READ ${TEMPLATE} html)
foreach(part MODULE WORKER PAGE)
  set(text "")
  foreach(name ${${part}})
    file(READ ${name} one)
    string(APPEND text "${one}")
  endforeach()
  string(FIND "${text}" "</script" closing)
  if(NOT closing EQUAL -1)
    message(FATAL_ERROR "${${part}} holds </script, which would end its element")
  endif()
  string(REPLACE "@QORVANE_WEB_${part}@" "${text}" html "${html}")
endforeach()
file(WRITE ${OUTPUT} "${html}")
