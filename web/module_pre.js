// Runs inside the module's factory, before it starts. Its WebAssembly lies in the module's script
// as a data: URL, which this emscripten would fetch like any address before decoding it itself;
// the page allows no request at all, so the module is compiled from the decoded bytes instead.
Module["instantiateWasm"] = function (imports, receiveInstance) {
  WebAssembly.instantiate(getBinary(wasmBinaryFile), imports).then(
    function (output) { receiveInstance(output["instance"]); },
    function (reason) { abort("the inspector's WebAssembly did not compile: " + reason); });
  return {};
};
