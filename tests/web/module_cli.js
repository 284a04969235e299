// The page's module under node, given files as the page gives them (every file of the save, by
// name, with the time each was last changed), printing the report it makes: what sigilward-cosave
// prints for the same files with --json, or with --details for the text.
//   node --no-experimental-fetch module_cli.js MODULE.js PAKO_INFLATE.js --json|--text FILE...
// The first file is the one the report is asked for; the others are there to be found.
"use strict";
const fs = require("fs");
const [modulePath, pakoPath, format, ...files] = process.argv.slice(2);
globalThis.pako = require(pakoPath);

require(modulePath)().then((module) => {
  for (const name of files) {
    const bytes = fs.readFileSync(name);
    const at = module.ccall("sigilward_give_file", "number", ["string", "number", "number"],
                            [name, bytes.length, fs.statSync(name).mtimeMs]);
    module.HEAPU8.set(bytes, at);
  }
  const status = module.ccall("sigilward_inspect", "number", ["string"], [files[0]]);
  const which = format === "--json" ? "json" : "text";
  const at = module.ccall(`sigilward_${which}_report`, "number", [], []);
  const size = module.ccall(`sigilward_${which}_report_size`, "number", [], []);
  process.stdout.write(module.HEAPU8.subarray(at, at + size));
  process.exitCode = status;
});
