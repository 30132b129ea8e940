# cmake -DIN=api.js -DOUT=api.mjs -P api_mjs.cmake: the ES module form of
# the package's functions, the same source with an export in place of
# module.exports.
file(READ ${IN} source)
string(REPLACE "'use strict';\n" "" source "${source}")
string(REPLACE "module.exports = makeApi;" "export default makeApi;" source "${source}")
if(NOT source MATCHES "export default makeApi;")
  message(FATAL_ERROR "api_mjs.cmake: ${IN} has no module.exports = makeApi;")
endif()
file(WRITE ${OUT} "${source}")
