// The page's own part: it takes the player's files, copies their bytes into the inspector's
// module, and lays out the report the module gives back. Everything it says about a save comes
// from that report (the same JSON that sigilward-cosave --json prints); viewOfReport is the one
// place that reads it.
"use strict";

(function () {
  const chunkBytes = 8 * 1024 * 1024;  // what the page holds of a file at once, on its way in
  const notGiven = "not given to the page";

  const status = document.getElementById("status");
  const saves = document.getElementById("saves");
  const dropZone = document.getElementById("drop-zone");
  const fileInput = document.getElementById("file-input");
  const folderInput = document.getElementById("folder-input");
  const dataInput = document.getElementById("data-input");
  const dataStatus = document.getElementById("data-status");
  const template = document.getElementById("save-template");
  const decoder = new TextDecoder("utf-8");

  let inspector = null;  // the module, once started; started again after it stopped on a file
  let dataFolder = null;  // the game's Data folder added: {name, files: Map of path to File}
  let dataFolderGiven = null;  // the Data folder the module holds, for the module it was given
  function startInspector() {
    inspector = createSigilwardModule();
    dataFolderGiven = null;
    return inspector;
  }

  // The module holds the Data folder's paths and sizes; the bytes it asks for as it goes.
  function giveDataFolder(module) {
    if (dataFolder === null || dataFolderGiven === dataFolder) return;
    module.ccall("sigilward_data_folder", null, ["string"], [dataFolder.name]);
    for (const [path, file] of dataFolder.files)
      module.ccall("sigilward_data_file", null, ["string", "number"], [path, file.size]);
    dataFolderGiven = dataFolder;
  }

  // The ranges of the Data folder the names of the save still need, fetched until none is; a
  // round's together, since each read costs the browser about half a millisecond however small,
  // and the first round asks for the head of every plug-in.
  async function giveDataRanges(module, index) {
    for (;;) {
      const wanted = linesOf(module, "sigilward_data_wanted", index).map((line) => {
        const [path, offset, length] = line.split("\t");
        return { path, start: Number(offset), end: Number(offset) + Number(length) };
      });
      if (wanted.length === 0) return;
      const fetched = await Promise.all(
        wanted.map(({ path, start, end }) => slice(dataFolder.files.get(path), start, end)));
      largestCopy = Math.max(largestCopy, fetched.reduce((sum, bytes) => sum + bytes.length, 0));
      wanted.forEach(({ path, start }, at) => {
        const bytes = fetched[at];
        fetched[at] = null;
        const room = module.ccall("sigilward_stage_range", "number", ["number"], [bytes.length]);
        module.HEAPU8.set(bytes, room);
        module.ccall("sigilward_give_range", null, ["string", "number"], [path, start]);
      });
    }
  }

  // --- The files given, in batches of unique names: two files of one name come from two
  // folders, and each batch is paired into saves by the module, as the program pairs the files
  // named to it.

  function batchesOf(named) {
    const batches = [];
    let names = null;
    for (const entry of named) {
      if (names === null || names.has(entry.name)) {
        names = new Set();
        batches.push([]);
      }
      names.add(entry.name);
      batches[batches.length - 1].push(entry);
    }
    return batches;
  }

  // --- Into the module: first each file's first bytes, then, for the files the module asks
  // for, the whole file, copied once, a chunk at a time, into the room the module gives it; no
  // copy of a whole file is kept on this side.

  let largestCopy = 0;  // the most of a file's bytes the page held at once

  async function slice(file, offset, end) {
    const bytes = new Uint8Array(await file.slice(offset, end).arrayBuffer());
    largestCopy = Math.max(largestCopy, bytes.length);
    if (bytes.length !== end - offset) throw new Error("the file changed while it was read");
    return bytes;
  }

  // The browser's reason, as one sentence's part: "the browser could not read it (NotFoundError:
  // A requested file or directory could not be found ...)".
  function reasonOf(error) {
    const text = (error && error.message ? error.message : String(error)).replace(/\.\s*$/, "");
    const name = error && error.name && error.name !== "Error" ? `${error.name}: ` : "";
    return `the browser could not read it (${name}${text})`;
  }

  async function giveHead(module, entry) {
    const { file, name } = entry;
    try {
      const headBytes = module.ccall("sigilward_head_bytes", "number", [], []);
      const head = await slice(file, 0, Math.min(file.size, headBytes));
      const at = module.ccall("sigilward_give_head", "number", ["string", "number", "number"],
                              [name, file.size, file.lastModified]);
      module.HEAPU8.set(head, at);
    } catch (error) {
      module.ccall("sigilward_give_unreadable", null, ["string", "string"],
                   [name, reasonOf(error)]);
    }
  }

  async function giveWhole(module, entry) {
    const { file, name } = entry;
    try {
      const at = module.ccall("sigilward_give_whole", "number", ["string"], [name]);
      for (let offset = 0; offset < file.size; offset += chunkBytes) {
        const end = Math.min(file.size, offset + chunkBytes);
        module.HEAPU8.set(await slice(file, offset, end), at + offset);
      }
    } catch (error) {
      module.ccall("sigilward_give_unreadable", null, ["string", "string"],
                   [name, reasonOf(error)]);
    }
  }

  function linesOf(module, functionName, ...args) {
    const text = module.ccall(functionName, "string", args.map(() => "number"), args);
    return text.split("\n").filter((line) => line !== "");
  }

  // Gives the save of that index the files the module asks for, and back what it made of it.
  async function inspectSave(module, index, byName) {
    for (const name of linesOf(module, "sigilward_files_wanted", index))
      await giveWhole(module, byName.get(name));
    const namesStart = performance.now();
    await giveDataRanges(module, index);
    const namesMilliseconds = performance.now() - namesStart;
    const exitStatus = module.ccall("sigilward_inspect", "number", ["number"], [index]);
    const jsonAt = module.ccall("sigilward_json_report", "number", [], []);
    const json = module.HEAPU8.slice(
      jsonAt, jsonAt + module.ccall("sigilward_json_report_size", "number", [], []));
    return {
      json, exitStatus,
      // The --details text, made when asked for: after the verdict is shown, and before the
      // next save is inspected.
      text: () => {
        const textAt = module.ccall("sigilward_text_report", "number", [], []);
        return decoder.decode(module.HEAPU8.subarray(
          textAt, textAt + module.ccall("sigilward_text_report_size", "number", [], [])));
      },
      report: JSON.parse(decoder.decode(json)),
      moduleMemory: module.HEAPU8.buffer.byteLength,
      namesMilliseconds,
    };
  }

  // --- What the report says, in the player's words: the report's own texts, laid out.

  function plural(count, one, many) {
    return `${count} ${count === 1 ? one : many}`;
  }

  function fileName(path) {
    return path.slice(Math.max(path.lastIndexOf("/"), path.lastIndexOf("\\")) + 1);
  }

  // The report (schema 1) says in its own words what the page shows: the verdict, each
  // enchantment's title, answer, effects and items, each file's state in plain words. The page
  // adds only what a page must say: to give the other file of a pair.
  function viewOfReport(report) {
    const files = { gameSave: report.gameSave || {}, cosave: report.cosave || {} };
    const asks = [];
    for (const [role, other] of [["gameSave", "cosave"], ["cosave", "gameSave"]])
      if (files[role].error === notGiven && files[other].found)
        asks.push(`A page cannot look beside a file: add ${fileName(files[role].file)}, the ` +
                  `${role === "gameSave" ? "game save" : "co-save"} of the same name, to see ` +
                  "whether Sigilward keeps each enchantment you made.");
    const verdict = report.verdict || {};
    const warnings = (verdict.warnings || [])
      .filter((w) => !(w.kind === "noCosave" && files.cosave.error === notGiven) &&
                     !(w.kind === "noGameSave" && files.gameSave.error === notGiven))
      .map((w) => w.text);
    const problems = [];
    for (const [role, what] of [["gameSave", "game save"], ["cosave", "co-save"]]) {
      const file = files[role];
      if (file.stateText) problems.push(file.stateText);
      else if (!file.found && file.error && file.error !== notGiven)
        problems.push(`The ${what} ${fileName(file.file || "")} was not read: ${file.error}.`);
    }
    for (const p of report.problems || [])
      problems.push(`In the ${p.file === "cosave" ? "co-save" : "game save"}, at byte ` +
                    `${p.offset}: ${p.text}.`);
    const itemsRead = files.gameSave.itemsRead === true;
    return {
      verdict: { text: verdict.text || "", ask: asks.join(" "), save: verdict.saveText || "",
                 data: verdict.dataFolderText || "" },
      files: [files.gameSave.file, files.cosave.file].filter((f) => f).join(" and "),
      warnings,
      cards: (report.enchantments || []).map((e) => ({
        title: `${e.title} (${e.kind === "weapon" ? "on a weapon" : "on a worn item"}` +
               (e.name ? `, ${e.formId})` : ")"),
        effects: e.effectsText,
        answer: { tone: e.sigilward.kept === true ? "kept" : e.sigilward.kept === false ?
                    "not-kept" : "unknown", text: e.sigilward.text },
        items: itemsRead && Array.isArray(e.items) ? e.items.map((item) => item.text) : null,
        itemsNote: itemsRead ? "" : "The items that carry it were not read.",
      })),
      problems,
      more: (verdict.notes || []).join(" "),
    };
  }

  // --- On the page.

  function element(tag, className, text) {
    const made = document.createElement(tag);
    if (className) made.className = className;
    if (text !== undefined) made.textContent = text;
    return made;
  }

  function listOf(texts, className) {
    const list = element("ul", className);
    for (const text of texts) list.append(element("li", "", text));
    return list;
  }

  function cardElement(card) {
    const box = element("article", "card " + card.answer.tone);
    box.append(element("h3", "", card.title));
    box.append(element("p", "label", "Effects"), element("p", "effects", card.effects));
    if (card.items !== null) {
      box.append(element("p", "label", "Items that carry it"));
      box.append(card.items.length ? listOf(card.items, "items")
                                   : element("p", "items", "No item carries it in this save."));
    } else if (card.itemsNote) {
      box.append(element("p", "label", card.itemsNote));
    }
    box.append(element("p", "answer", card.answer.text));
    return box;
  }

  function newSection(where) {
    const section = template.content.firstElementChild.cloneNode(true);
    section.dataset.state = "reading";
    section.querySelector(".verdict").textContent = "Reading…";
    section.querySelector(".problems").hidden = true;
    section.querySelector(".details").hidden = true;
    section.querySelector(".actions").hidden = true;
    where.append(section);
    return section;
  }

  function saveAs(bytes, name) {
    const link = element("a");
    link.href = URL.createObjectURL(new Blob([bytes], { type: "application/json" }));
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  function stemOf(path) {
    const name = fileName(path);
    const dot = name.lastIndexOf(".");
    return dot <= 0 ? name : name.slice(0, dot);
  }

  function showReport(section, result) {
    const view = viewOfReport(result.report);
    section.querySelector(".verdict").textContent = view.verdict.text;
    section.querySelector(".save-line").textContent = view.verdict.save;
    section.querySelector(".data-line").textContent = view.verdict.data;
    section.querySelector(".files").textContent = view.files;
    section.querySelector(".ask").textContent = view.verdict.ask;
    section.querySelector(".messages").replaceChildren(
      ...view.warnings.map((text) => element("li", "", text)));
    section.querySelector(".cards").replaceChildren(...view.cards.map(cardElement));
    const problems = section.querySelector(".problems");
    problems.querySelector("ul").replaceChildren(
      ...view.problems.map((text) => element("li", "", text)));
    problems.hidden = view.problems.length === 0;
    section.querySelector(".more").textContent = view.more;
    const actions = section.querySelector(".actions");
    actions.hidden = false;
    const name = stemOf(result.report.gameSave.file || result.report.cosave.file || "report");
    actions.querySelector(".save-json").onclick = () => saveAs(result.json, `${name}.json`);
    section.dataset.exitStatus = String(result.exitStatus);
    section.dataset.gameSaveState = result.report.gameSave.state;
    section.dataset.cosaveState = result.report.cosave.state;
  }

  // The maintainer's view, folded away under "Details"; the section is then read whole.
  function showDetails(section, result) {
    section.querySelector(".details pre").textContent = result.text();
    section.querySelector(".details").hidden = false;
    section.dataset.state = "done";
  }

  function showFailure(section, text) {
    section.querySelector(".verdict").textContent = "This save could not be read";
    section.querySelector(".messages").replaceChildren(element("li", "", text));
    section.dataset.state = "failed";
  }

  // A folder's saves open with one line each, newest first, as the program lists them; their
  // parts follow in that order.
  function showFolder(box, folder, sections, results, order) {
    const list = element("ul", "save-list");
    for (const index of order) {
      list.append(element("li", "", results[index] ? results[index].report.verdict.listText :
                                                     "This save could not be read"));
      box.append(sections[index]);
    }
    box.prepend(element("h2", "", `The saves in ${folder}, newest first`), list);
  }

  // The files of one batch: their first bytes to the module, which pairs them into saves; then
  // each save in turn, given the files the module asks for whole.
  async function takeBatch(entries, folder) {
    let module = await (inspector || startInspector());
    const box = element("div", folder === null ? "batch" : "folder");
    saves.append(box);
    giveDataFolder(module);
    for (const entry of entries) await giveHead(module, entry);
    const count = module.ccall("sigilward_pair_files", "number", ["number"],
                               [folder === null ? 0 : 1]);
    const byName = new Map(entries.map((entry) => [entry.name, entry]));
    const sections = [];
    for (let index = 0; index < count; ++index) sections.push(newSection(box));
    const results = [];
    for (let index = 0; index < count; ++index) {
      if (module === null) {
        showFailure(sections[index], "The inspector stopped on an earlier save of these files.");
        continue;
      }
      status.textContent = `Reading save ${index + 1} of ${count}…`;
      try {
        const result = await inspectSave(module, index, byName);
        showReport(sections[index], result);
        performance.mark("sigilward-verdict-shown", {
          detail: { moduleMemory: result.moduleMemory, largestCopy,
                    jsonBytes: result.json.length, namesMilliseconds: result.namesMilliseconds },
        });
        showDetails(sections[index], result);
        results[index] = result;
      } catch (error) {
        // The module stops for good when it runs out of memory; the next files get a new one.
        inspector = null;
        module = null;
        showFailure(sections[index], "The inspector stopped on these files, most likely for " +
                    `want of memory in the browser: ${error && error.message ? error.message :
                                                                               error}`);
      }
    }
    if (module !== null) {
      if (folder !== null)
        showFolder(box, folder, sections, results, linesOf(module, "sigilward_list_order")
          .map(Number));
      module.ccall("sigilward_forget", null, [], []);
    }
    return count;
  }

  // --- What the player gave: files, and folders whose own saves (not their subfolders') are
  // taken, each file by the name the program would be given it by.

  function isSaveName(name) {
    return /\.(ess|skse)$/i.test(name);
  }

  // As C++ orders strings: by their UTF-8 bytes.
  const encoder = new TextEncoder();
  function byteOrder(a, b) {
    const x = encoder.encode(a);
    const y = encoder.encode(b);
    for (let i = 0; i < Math.min(x.length, y.length); ++i)
      if (x[i] !== y[i]) return x[i] - y[i];
    return x.length - y.length;
  }

  // The files a folder input gives, by their path under the folder chosen; one folder's own.
  function folderOf(fileList) {
    const files = Array.from(fileList).filter((file) => {
      const parts = file.webkitRelativePath.split("/");
      return parts.length === 2 && isSaveName(parts[1]);
    });
    const folder = files.length ? files[0].webkitRelativePath.split("/")[0] : null;
    const entries = files.map((file) => ({ name: file.webkitRelativePath, file }));
    return { folder, entries: entries.sort((a, b) => byteOrder(a.name, b.name)) };
  }

  function entryFile(entry) {
    return new Promise((resolve, reject) => entry.file(resolve, reject));
  }

  async function folderEntries(directory) {
    const reader = directory.createReader();
    const found = [];
    for (;;) {
      const batch = await new Promise((resolve, reject) => reader.readEntries(resolve, reject));
      if (batch.length === 0) break;
      found.push(...batch);
    }
    const entries = [];
    for (const entry of found)
      if (entry.isFile && isSaveName(entry.name))
        entries.push({ name: `${directory.name}/${entry.name}`, file: await entryFile(entry) });
    return entries.sort((a, b) => byteOrder(a.name, b.name));
  }

  async function handleEntries(directory) {
    const entries = [];
    for await (const [name, handle] of directory.entries())
      if (handle.kind === "file" && isSaveName(name))
        entries.push({ name: `${directory.name}/${name}`, file: await handle.getFile() });
    // In the order the program takes a folder's files: by their names' bytes.
    return entries.sort((a, b) => byteOrder(a.name, b.name));
  }

  let queue = Promise.resolve();  // saves are read one after the other, in the order given

  // `taken` is a list of {folder, entries}: loose files have no folder.
  function take(makeTaken) {
    performance.mark("sigilward-files-taken");
    queue = queue.then(async () => {
      let taken;
      try {
        taken = await makeTaken();
      } catch (error) {
        status.textContent = `What was dropped could not be read: ${reasonOf(error)}.`;
        return;
      }
      let read = 0;
      for (const { folder, entries } of taken) {
        if (folder !== null && entries.length === 0) {
          status.textContent = `The folder ${folder} holds no save (no .ess or .skse file).`;
          continue;
        }
        for (const batch of folder === null ? batchesOf(entries) : [entries])
          read += await takeBatch(batch, folder);
      }
      status.textContent = `Read ${plural(read, "save", "saves")}. Drop more files or a ` +
                           "folder, or choose them, at any time.";
    });
    return queue;
  }

  function filesTaken(fileList) {
    const entries = Array.from(fileList).map((file) => ({ name: file.name, file }));
    return entries.length ? [{ folder: null, entries }] : [];
  }

  // The Data folder's own plug-ins and archives, and its string tables: what names are read
  // from, by their paths in it; its meshes and textures are left alone.
  function dataFolderOf(fileList) {
    const files = new Map();
    let name = null;
    for (const file of Array.from(fileList)) {
      const parts = file.webkitRelativePath.split("/");
      name = name || parts[0];
      if (parts.length === 2 && /\.(esm|esp|bsa)$/i.test(parts[1])) files.set(parts[1], file);
      if (parts.length === 3 && parts[1].toLowerCase() === "strings")
        files.set(`${parts[1]}/${parts[2]}`, file);
    }
    return name === null ? null : { name, files };
  }

  dataInput.addEventListener("change", () => {
    const chosen = dataFolderOf(dataInput.files);
    dataInput.value = "";
    if (chosen === null) return;
    dataFolder = chosen;
    const plugins = [...chosen.files.keys()].filter((path) => /\.(esm|esp)$/i.test(path));
    dataStatus.textContent = plugins.length === 0 ?
      `The folder ${chosen.name} holds no plug-in (.esm or .esp): it names nothing.` :
      `Names from the Data folder ${chosen.name} (${plural(plugins.length, "plug-in",
        "plug-ins")}) for the saves you give from now on.`;
  });

  fileInput.addEventListener("change", () => {
    const fileList = fileInput.files;
    take(async () => filesTaken(fileList)).then(() => { fileInput.value = ""; });
  });
  folderInput.addEventListener("change", () => {
    const { folder, entries } = folderOf(folderInput.files);
    take(async () => [{ folder: folder || "the folder chosen", entries }])
      .then(() => { folderInput.value = ""; });
  });
  // Files and folders dropped anywhere on the page are taken, not opened by the browser.
  window.addEventListener("dragover", (event) => {
    event.preventDefault();
    dropZone.classList.add("over");
  });
  window.addEventListener("dragleave", () => dropZone.classList.remove("over"));
  window.addEventListener("drop", (event) => {
    event.preventDefault();
    dropZone.classList.remove("over");
    if (!event.dataTransfer) return;
    // What was dropped must be taken now: the drop's data is gone once the event is over.
    // Chromium's file-system handles read a dropped folder in a page opened from the disk, where
    // its older entries fail; other browsers have the entries alone.
    const dropped = Array.from(event.dataTransfer.items || [])
      .filter((item) => item.kind === "file")
      .map((item) => ({
        handle: item.getAsFileSystemHandle ? item.getAsFileSystemHandle() : null,
        entry: item.webkitGetAsEntry ? item.webkitGetAsEntry() : null,
        file: item.getAsFile(),
      }));
    take(async () => {
      const taken = [];
      let loose = [];
      for (const { handle, entry, file } of dropped) {
        const directory = handle ? await handle : null;
        const folder = directory && directory.kind === "directory" ? directory.name :
                       !handle && entry && entry.isDirectory ? entry.name : null;
        if (folder === null) {
          if (file) loose.push({ name: file.name, file });
          continue;
        }
        if (loose.length) taken.push({ folder: null, entries: loose });
        loose = [];
        taken.push({ folder, entries: directory && directory.kind === "directory" ?
                                      await handleEntries(directory) : await folderEntries(entry) });
      }
      if (loose.length) taken.push({ folder: null, entries: loose });
      return taken;
    });
  });

  startInspector().then(
    () => { status.textContent = "Ready: drop a save's files or your Saves folder, or choose them."; },
    (error) => { status.textContent = `The inspector could not start: ${error}`; });
})();
