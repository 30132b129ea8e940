# cmake -DGLUE=qorvane_wasm.inline.cjs -DAPI=api.js -DOUT=qorvane.js -P script_js.cmake:
# the package for a script tag, which defines the global qorvane: the glue
# with the module inside and the package's functions, in one function's
# scope, so that nothing else becomes global.
file(READ ${GLUE} glue)
file(READ ${API} api)
string(REPLACE "'use strict';\n" "" api "${api}")
string(REPLACE "module.exports = makeApi;" "" api "${api}")
file(WRITE ${OUT} "// qorvane for a script tag: <script src=\"qorvane.js\"></script> defines
// qorvane; await qorvane.init(); qorvane.initials('中国') gives 'ZG'.
// The WebAssembly module is inside (base64): no other file is fetched.
var qorvane = (function () {
'use strict';
var module = undefined, exports = undefined, define = undefined;
${glue}
${api}
return makeApi(createQorvaneModule, null);
})();
")
