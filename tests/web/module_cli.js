// The page's module under node, given files as the page gives them (every file of the save, by
// name, with the time each was last changed: first its first bytes, then the whole of those the
// module asks for), printing the report it makes of the first save: what sigilward-cosave prints
// for the same files with --json, or with --details for the text.
//   node --no-experimental-fetch module_cli.js MODULE.js --json|--text FILE...
"use strict";
const fs = require("fs");
const [modulePath, format, ...files] = process.argv.slice(2);

require(modulePath)().then((module) => {
  const headBytes = module.ccall("sigilward_head_bytes", "number", [], []);
  for (const name of files) {
    const bytes = fs.readFileSync(name);
    const at = module.ccall("sigilward_give_head", "number", ["string", "number", "number"],
                            [name, bytes.length, fs.statSync(name).mtimeMs]);
    module.HEAPU8.set(bytes.subarray(0, headBytes), at);
  }
  module.ccall("sigilward_pair_files", "number", ["number"], [0]);
  const wanted = module.ccall("sigilward_files_wanted", "string", ["number"], [0]);
  for (const name of wanted.split("\n").filter((line) => line !== "")) {
    const at = module.ccall("sigilward_give_whole", "number", ["string"], [name]);
    module.HEAPU8.set(fs.readFileSync(name), at);
  }
  const status = module.ccall("sigilward_inspect", "number", ["number"], [0]);
  const which = format === "--json" ? "json" : "text";
  const at = module.ccall(`sigilward_${which}_report`, "number", [], []);
  const size = module.ccall(`sigilward_${which}_report_size`, "number", [], []);
  process.stdout.write(module.HEAPU8.subarray(at, at + size));
  process.exitCode = status;
});
