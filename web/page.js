// The page's own part: it takes the player's files, copies their bytes into the inspector's
// module, and lays out the report the module gives back. Everything it says about a save comes
// from that report (the same JSON that sigilward-cosave --json prints); viewOfReport is the one
// place that reads it.
"use strict";

(function () {
  const largestSave = 512 * 1024 * 1024;  // far above any real save: a larger file is none
  const chunkBytes = 8 * 1024 * 1024;  // what the page holds of a file at once, on its way in
  const notGiven = "not given to the page";

  const status = document.getElementById("status");
  const saves = document.getElementById("saves");
  const dropZone = document.getElementById("drop-zone");
  const fileInput = document.getElementById("file-input");
  const template = document.getElementById("save-template");
  const decoder = new TextDecoder("utf-8");

  let inspector = null;  // the module, once started; started again after it stopped on a file
  function startInspector() {
    inspector = createSigilwardModule();
    return inspector;
  }

  // --- The files given: grouped into saves by name, as the program finds one file beside the
  // other (the extension in any case).

  function extensionOf(name) {
    const dot = name.lastIndexOf(".");
    return dot < 0 ? "" : name.slice(dot).toLowerCase();
  }
  function stemOf(name) {
    const dot = name.lastIndexOf(".");
    return dot < 0 ? name : name.slice(0, dot);
  }

  function groupIntoSaves(files) {
    const groups = [];
    const byStem = new Map();
    for (const file of files) {
      const extension = extensionOf(file.name);
      const role = extension === ".ess" ? "gameSave" : extension === ".skse" ? "cosave" : null;
      if (role === null) {
        groups.push({ stem: stemOf(file.name), other: file });
        continue;
      }
      const key = stemOf(file.name).toLowerCase();
      let group = byStem.get(key);
      if (!group || group[role]) {  // a second file of one name comes from another folder
        group = { stem: stemOf(file.name), gameSave: null, cosave: null };
        byStem.set(key, group);
        groups.push(group);
      }
      group[role] = file;
    }
    return groups;
  }

  function filesOf(group) {
    return group.other ? [group.other] : [group.gameSave, group.cosave].filter(Boolean);
  }

  // --- Into the module: each file's bytes copied once, a chunk at a time, into the room the
  // module gives it; no copy of the whole file is kept on this side.

  let largestCopy = 0;  // the largest array of a file's bytes the page held at once

  async function copyIn(module, file) {
    const at = module.ccall("sigilward_give_file", "number", ["string", "number", "number"],
                            [file.name, file.size, file.lastModified]);
    for (let offset = 0; offset < file.size; offset += chunkBytes) {
      const end = Math.min(file.size, offset + chunkBytes);
      const bytes = new Uint8Array(await file.slice(offset, end).arrayBuffer());
      largestCopy = Math.max(largestCopy, bytes.length);
      if (bytes.length !== end - offset) throw new Error("the file changed while it was read");
      module.HEAPU8.set(bytes, at + offset);
    }
  }

  function megabytes(size) {
    return (size / (1024 * 1024)).toFixed(0) + " MB";
  }

  // Hands the group's files to the module and gives back what it made of them, with the page's
  // own words on files it could not hand over.
  async function inspectGroup(group) {
    const module = await (inspector || startInspector());
    const messages = [];
    for (const file of filesOf(group)) {
      if (file.size > largestSave) {
        module.ccall("sigilward_give_unreadable", null, ["string", "string"],
                     [file.name, "too large to be a save"]);
        messages.push(`${file.name} is too large to be a save (${megabytes(file.size)}); ` +
                      "it was not read.");
        continue;
      }
      if (file.size === 0) messages.push(`${file.name} is empty: it holds nothing of a save.`);
      try {
        await copyIn(module, file);
      } catch (error) {
        module.ccall("sigilward_give_unreadable", null, ["string", "string"],
                     [file.name, "the browser could not read it"]);
        messages.push(`${file.name} could not be read: ${error.message}.`);
      }
    }
    const given = group.gameSave || group.cosave || group.other;
    const exitStatus = module.ccall("sigilward_inspect", "number", ["string"], [given.name]);
    const jsonAt = module.ccall("sigilward_json_report", "number", [], []);
    const json = module.HEAPU8.slice(
      jsonAt, jsonAt + module.ccall("sigilward_json_report_size", "number", [], []));
    return {
      json, exitStatus, messages,
      // The --details text, made when asked for: after the verdict is shown.
      text: () => {
        const textAt = module.ccall("sigilward_text_report", "number", [], []);
        return decoder.decode(module.HEAPU8.subarray(
          textAt, textAt + module.ccall("sigilward_text_report_size", "number", [], [])));
      },
      report: JSON.parse(decoder.decode(json)),
      moduleMemory: module.HEAPU8.buffer.byteLength,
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
      verdict: { text: verdict.text || "", ask: asks.join(" ") },
      warnings,
      cards: (report.enchantments || []).map((e) => ({
        title: `${e.title} (${e.kind === "weapon" ? "on a weapon" : "on a worn item"}` +
               (e.name ? `, ${e.formId})` : ")"),
        effects: (e.effects || []).map((effect) => effect.text),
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
    box.append(element("p", "label", "Effects"), listOf(card.effects, "effects"));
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

  function newSection(group) {
    const section = template.content.firstElementChild.cloneNode(true);
    section.dataset.state = "reading";
    section.querySelector(".files").textContent = filesOf(group).map((f) => f.name).join(" and ");
    section.querySelector(".verdict").textContent = `Reading ${group.stem}…`;
    section.querySelector(".problems").hidden = true;
    section.querySelector(".details").hidden = true;
    section.querySelector(".actions").hidden = true;
    saves.append(section);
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

  function showReport(section, group, result) {
    const view = viewOfReport(result.report);
    section.querySelector(".verdict").textContent = view.verdict.text;
    section.querySelector(".ask").textContent = view.verdict.ask;
    section.querySelector(".messages").replaceChildren(
      ...[...result.messages, ...view.warnings].map((text) => element("li", "", text)));
    section.querySelector(".cards").replaceChildren(...view.cards.map(cardElement));
    const problems = section.querySelector(".problems");
    problems.querySelector("ul").replaceChildren(
      ...view.problems.map((text) => element("li", "", text)));
    problems.hidden = view.problems.length === 0;
    section.querySelector(".more").textContent = view.more;
    const actions = section.querySelector(".actions");
    actions.hidden = false;
    actions.querySelector(".save-json").onclick = () => saveAs(result.json, `${group.stem}.json`);
    section.dataset.exitStatus = String(result.exitStatus);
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

  async function takeSave(group) {
    const section = newSection(group);
    status.textContent = `Reading ${filesOf(group).map((f) => f.name).join(" and ")}…`;
    try {
      const result = await inspectGroup(group);
      showReport(section, group, result);
      performance.mark("sigilward-verdict-shown", {
        detail: { moduleMemory: result.moduleMemory, largestCopy, jsonBytes: result.json.length },
      });
      showDetails(section, result);
    } catch (error) {
      // The module stops for good when it runs out of memory; the next save gets a new one.
      inspector = null;
      showFailure(section, "The inspector stopped on these files, most likely for want of " +
                  `memory in the browser: ${error && error.message ? error.message : error}`);
    }
  }

  let queue = Promise.resolve();  // saves are read one after the other, in the order given

  function takeFiles(fileList) {
    const files = Array.from(fileList);
    if (files.length === 0) return queue;
    performance.mark("sigilward-files-taken");
    queue = queue.then(async () => {
      const groups = groupIntoSaves(files);
      for (const group of groups) await takeSave(group);
      status.textContent = `Read ${plural(groups.length, "save", "saves")}. Drop more files, or ` +
                           "choose them, at any time.";
    });
    return queue;
  }

  fileInput.addEventListener("change", () => {
    takeFiles(fileInput.files).then(() => { fileInput.value = ""; });
  });
  // Files dropped anywhere on the page are taken, not opened by the browser in its place.
  window.addEventListener("dragover", (event) => {
    event.preventDefault();
    dropZone.classList.add("over");
  });
  window.addEventListener("dragleave", () => dropZone.classList.remove("over"));
  window.addEventListener("drop", (event) => {
    event.preventDefault();
    dropZone.classList.remove("over");
    if (event.dataTransfer) takeFiles(event.dataTransfer.files);
  });

  startInspector().then(
    () => { status.textContent = "Ready: drop a save's files, or choose them."; },
    (error) => { status.textContent = `The inspector could not start: ${error}`; });
})();
