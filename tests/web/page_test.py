#!/usr/bin/python3
"""The built page, opened from the disk in headless Chromium and given files as a player gives
them, held against what sigilward-cosave prints for the same files. Every test ends with the
page having asked for nothing but itself and with nothing in the console above a warning.
  page_test.py BEHAVIOUR   (one of the classes below; ctest runs each as a test)
The page, the program and the save folders are named by SIGILWARD_PAGE, SIGILWARD_COSAVE,
SIGILWARD_DEMO_SESSION and SIGILWARD_REAL_SAVES; screenshots go to SIGILWARD_TEST_LOGS."""
import json
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import zlib

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import Browser  # noqa: E402

PAGE = os.environ["SIGILWARD_PAGE"]
COSAVE = os.environ["SIGILWARD_COSAVE"]
DEMO = os.environ["SIGILWARD_DEMO_SESSION"]
REAL = os.environ["SIGILWARD_REAL_SAVES"]
LOGS = os.environ.get("SIGILWARD_TEST_LOGS", tempfile.gettempdir())

WITH = (DEMO, "Save 1 with")
WITHOUT = (DEMO, "Save 1 without")
REAL_PAIRS = [(REAL, "lightly_modded_enderal"), (REAL, "lightly_modded_enderal_2")]


def files_of(pair, *extensions):
    folder, stem = pair
    return [os.path.join(folder, stem + extension) for extension in extensions or (".ess", ".skse")]


def native(pair, *options):
    """What sigilward-cosave prints for the pair, run in its folder on its game save."""
    folder, stem = pair
    return subprocess.run([COSAVE, *options, stem + ".ess"], cwd=folder, stdout=subprocess.PIPE,
                          check=False).stdout


def native_json(pair):
    return json.loads(native(pair, "--json"))


def native_verdict(paths):
    """The verdict sigilward-cosave gives for these files alone, the first one named: the files
    copied into a folder of their own, as the page is given nothing beside them."""
    with tempfile.TemporaryDirectory(prefix="sigilward-alone-") as folder:
        for path in paths:
            shutil.copy(path, folder)
        run = subprocess.run([COSAVE, "--json", os.path.basename(paths[0])], cwd=folder,
                             stdout=subprocess.PIPE, check=False)
        return json.loads(run.stdout)["verdict"]["text"]


def enchantments_of(report):
    return report["enchantments"] or []


def items_of(enchantment, report):
    if not report["gameSave"].get("itemsRead"):
        return []
    return enchantment.get("items") or []


class PageTest(unittest.TestCase):
    width = 1280
    checks_requests = True  # what every test ends with, but the one that makes the page ask

    def setUp(self):
        self.browser = Browser(width=self.width)
        self.driver = self.browser.driver
        self.browser.requests()  # what the browser loaded before the page: its own new tab
        self.browser.open(PAGE)
        self.wait_for(lambda: "Ready" in self.text("#status"), "the inspector to start")

    def new_folder(self, name):
        """A folder of this test's own, removed with all it holds when the test ends."""
        folder = tempfile.mkdtemp(prefix=f"sigilward-{name}-")
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        return folder

    def tearDown(self):
        try:
            if self.checks_requests:
                page = "file://" + os.path.abspath(PAGE)
                self.assertEqual([url for url in self.browser.requests() if url != page], [])
                self.assertEqual(self.driver.execute_script(
                    "return performance.getEntriesByType('resource').length"), 0)
                self.assertEqual(self.browser.console_errors(), [])
        finally:
            self.browser.close()

    def wait_for(self, condition, what, seconds=30):
        WebDriverWait(self.driver, seconds).until(lambda _: condition(), f"waited for {what}")

    def text(self, selector, within=None):
        return (within or self.driver).find_element(By.CSS_SELECTOR, selector).text

    def give(self, paths, sections_after):
        """Chooses the files with the page's file input; waits for that many sections read."""
        self.driver.find_element(By.ID, "file-input").send_keys("\n".join(paths))
        return self.wait_for_sections(sections_after)

    def wait_for_sections(self, count):
        def read():
            found = self.sections()
            return len(found) == count and all(
                s.get_attribute("data-state") in ("done", "failed") for s in found)
        self.wait_for(read, f"{count} saves read")
        return self.sections()

    def sections(self):
        return self.driver.find_elements(By.CSS_SELECTOR, "#saves .save")

    def saved(self, section, name):
        """The JSON the section's "Save report as JSON" saves, as the file name it is saved as."""
        path = os.path.join(self.browser.downloads, name)
        section.find_element(By.CSS_SELECTOR, ".save-json").click()
        self.wait_for(lambda: os.path.exists(path) and not os.path.exists(path + ".crdownload"),
                      f"{name} saved")
        with open(path, "rb") as saved:
            content = saved.read()
        os.remove(path)
        return content

    def details_text(self, section):
        return self.driver.execute_script(
            "return arguments[0].querySelector('.details pre').textContent", section)

    def assert_report_of(self, section, pair):
        """The section shows what the program reports for the pair: its answer for each
        enchantment, each one's effects and items, and its whole --details text in Details."""
        report = native_json(pair)
        self.assertEqual(section.get_attribute("data-state"), "done")
        self.assertEqual(self.text(".save-line", section), report["verdict"]["saveText"] or "")
        self.assertEqual(self.details_text(section), native(pair, "--details").decode())
        cards = section.find_elements(By.CSS_SELECTOR, ".card")
        made = enchantments_of(report)
        self.assertEqual(len(cards), len(made))
        for card, enchantment in zip(cards, made):
            self.assertIn(enchantment["formId"], self.text("h3", card))
            kept = enchantment["sigilward"]["kept"]
            tone = {True: "kept", False: "not-kept", None: "unknown"}[kept]
            self.assertIn(tone, card.get_attribute("class").split())
            # The effects as the text report gives them, durations and areas with them.
            self.assertEqual(self.text(".effects", card), enchantment["effectsText"])
            items = card.find_elements(By.CSS_SELECTOR, ".items li")
            self.assertEqual([item.text for item in items],
                             [item["text"] for item in items_of(enchantment, report)])
        return report


def verdict_of(pair):
    return native_json(pair)["verdict"]["text"]


class DemoReport(PageTest):
    # The heading first: what Sigilward does for the enchantments the player made, as the
    # program counts and says it.
    cases = [(WITH, 2, 0), (WITHOUT, 0, 2)]

    def test_both_files_give_the_programs_verdict_and_cards(self):
        for pair, kept, not_kept in self.cases:
            with self.subTest(pair[1]):
                report = native_json(pair)
                self.assertEqual((report["verdict"]["kept"], report["verdict"]["notKept"]),
                                 (kept, not_kept))
                verdict = report["verdict"]["text"]
                section = self.give(files_of(pair), len(self.sections()) + 1)[-1]
                self.assertEqual(self.text(".verdict", section), verdict)
                self.assert_report_of(section, pair)
                self.assertEqual(self.text(".ask", section), "")
        self.driver.execute_script("document.querySelector('.details').open = true")
        self.browser.screenshot(os.path.join(LOGS, "web-demo-report.png"))

    def test_one_file_is_reported_and_the_other_asked_for(self):
        for extension, other in [(".ess", "Save 1 with.skse"), (".skse", "Save 1 with.ess")]:
            with self.subTest(extension):
                given = files_of(WITH, extension)
                section = self.give(given, len(self.sections()) + 1)[-1]
                self.assertEqual(self.text(".verdict", section), native_verdict(given))
                self.assertIn(f"add {other}", self.text(".ask", section))
                self.assertIn("Save 1 with" + extension, self.details_text(section))


class SavedJson(PageTest):
    def test_saved_json_is_the_programs_byte_for_byte(self):
        for pair in [WITH, WITHOUT, *REAL_PAIRS]:
            with self.subTest(pair[1]):
                section = self.give(files_of(pair, ".skse", ".ess"), len(self.sections()) + 1)[-1]
                self.assert_report_of(section, pair)
                self.assertEqual(self.saved(section, pair[1] + ".json"), native(pair, "--json"))


class TwoSaves(PageTest):
    def test_each_save_gets_its_own_section_in_the_order_given(self):
        files = files_of(WITHOUT, ".skse") + files_of(WITH) + files_of(WITHOUT, ".ess")
        without, with_ = self.give(files, 2)
        self.assertEqual(self.text(".verdict", without), verdict_of(WITHOUT))
        self.assertEqual(self.text(".verdict", with_), verdict_of(WITH))
        self.assert_report_of(without, WITHOUT)
        self.assert_report_of(with_, WITH)

    def test_files_dropped_on_the_page_are_taken(self):
        # A drop as the browser delivers one, with files made of the demo's bytes.
        payload = {}
        for path in files_of(WITH):
            with open(path, "rb") as source:
                payload[os.path.basename(path)] = list(source.read())
        self.driver.execute_script("""
            const transfer = new DataTransfer();
            for (const [name, bytes] of Object.entries(arguments[0]))
              transfer.items.add(new File([new Uint8Array(bytes)], name));
            document.getElementById('drop-zone').dispatchEvent(
              new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
        """, payload)
        section = self.wait_for_sections(1)[0]
        self.assertEqual(self.text(".verdict", section), verdict_of(WITH))
        self.assert_report_of(section, WITH)


HOSTILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "inspector",
                       "hostile_inputs.json")


class HostileInputs(PageTest):
    """The table the program's tests run, given to the page: the same states, status and message,
    with the browser's own words where it cannot read a file."""

    def setUp(self):
        super().setUp()
        self.folder = self.new_folder("hostile")

    def make(self, name, kind):
        path = os.path.join(self.folder, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(kind, dict):
            with open(path, "wb") as out:
                out.truncate(kind["sparse"])  # no room on the disk: the page must not read it
            return path
        if kind == "folder":
            os.makedirs(path, exist_ok=True)
            return path
        content = {"empty": b""}.get(kind)
        if kind in ("gameSave", "cosave"):
            with open(files_of(WITH, ".ess" if kind == "gameSave" else ".skse")[0], "rb") as f:
                content = f.read()
        if kind in ("random", "fallout4"):
            content = bytes([0x8B]) + bytes((i * 197 + 11) % 256 for i in range(4999))
            if kind == "fallout4":
                content = b"FO4_SAVEGAME" + content[12:200]
        with open(path, "wb") as out:
            out.write(content)
        return path

    def sections_after(self, count):
        return self.sections()[count:]

    def test_each_row_as_the_program_gives_it(self):
        with open(HOSTILE) as table:
            rows = json.load(table)["rows"]
        for row in rows:
            page = row.get("page", {})
            with self.subTest(row["name"]):
                if "skip" in page:
                    self.skipTest(page["skip"])
                files = dict(row["files"], **page.get("files", {}))
                for name, kind in files.items():
                    self.make(name, kind)
                count = len(self.sections())
                documents = len(row["documents"])
                if "folderInput" in page:
                    self.driver.find_element(By.ID, "folder-input").send_keys(
                        os.path.join(self.folder, page["folderInput"]))
                    shown = self.wait_for_sections(count + documents)[count:]
                else:
                    shown = self.give([os.path.join(self.folder, name) for name in row["give"]],
                                      count + documents)[count:]
                states = [[s.get_attribute("data-game-save-state"),
                           s.get_attribute("data-cosave-state")] for s in shown]
                self.assertEqual(states, row["documents"])
                status = max(int(s.get_attribute("data-exit-status")) for s in shown)
                self.assertEqual(status, row["status"])
                text = " ".join(self.driver.find_element(By.ID, "saves").text.split())
                self.assertIn(row.get("pageMessage", row["message"]), text)
                for path in files:
                    shutil.rmtree(os.path.join(self.folder, path.split("/")[0]),
                                  ignore_errors=True)
                    if os.path.isfile(os.path.join(self.folder, path)):
                        os.remove(os.path.join(self.folder, path))
                # The page goes on: the next save is read as ever.
                after = self.give(files_of(WITH), len(self.sections()) + 1)[-1]
                self.assertEqual(self.text(".verdict", after), verdict_of(WITH))

    def cut(self, pair, extension, keep):
        with open(files_of(pair, extension)[0], "rb") as source:
            return source.read()[:keep]

    def test_a_damaged_file_shows_its_problems_at_their_bytes(self):
        with open(files_of(WITH, ".ess")[0], "rb") as f:
            game_save = f.read()
        with open(files_of(WITH, ".skse")[0], "rb") as f:
            cosave = f.read()
        for name, files, problem in [
            ("a damaged game save", {"Cut.ess": self.cut(WITH, ".ess", 400), "Cut.skse": cosave},
             "The game save is damaged"),
            ("a damaged co-save", {"Torn.ess": game_save,
                                   "Torn.skse": self.cut(WITH, ".skse", 300)},
             "The co-save is damaged"),
        ]:
            with self.subTest(name):
                paths = []
                for file_name, content in files.items():
                    paths.append(os.path.join(self.folder, file_name))
                    with open(paths[-1], "wb") as out:
                        out.write(content)
                section = self.give(paths, len(self.sections()) + 1)[-1]
                self.assertEqual(self.text(".verdict", section), native_verdict(paths))
                problems = [li.text for li in section.find_elements(By.CSS_SELECTOR, ".problems li")]
                self.assertTrue(problems and problem in problems[0], problems)
                self.assertTrue(any("at byte" in p for p in problems[1:]), problems)
                self.assertEqual(section.get_attribute("data-exit-status"), "1")
                self.browser.screenshot(os.path.join(LOGS, f"web-{name.replace(' ', '-')}.png"),
                                        section)

    def test_an_unreadable_file_is_reported_once_never_as_bytes(self):
        self.make("Locked.ess", "folder")  # a folder given to the file input: the browser fails
        section = self.give([os.path.join(self.folder, "Locked.ess")], 1)[0]
        problems = [li.text for li in section.find_elements(By.CSS_SELECTOR, ".problems li")]
        self.assertEqual(len(problems), 1, problems)
        self.assertTrue(problems[0].startswith("The game save cannot be read: the browser could "
                                               "not read it ("), problems)
        self.assertTrue(problems[0].endswith(")."), problems)
        self.assertNotIn("at byte", self.driver.find_element(By.ID, "saves").text)


def change_forms_of(save):
    """Each change form of a game save of runtime 1.9.32.0 (save version 9), as a dict: where it
    starts, its reference id, the width of its two lengths and where they lie, where its data
    starts, and the two lengths; and where the file location table lies."""
    header_size = struct.unpack_from("<I", save, 13)[0]
    header_end = 17 + header_size
    width, height = struct.unpack_from("<II", save, header_end - 8)  # the header's last numbers
    at = header_end + width * height * 3 + 1  # the screenshot, 3 bytes a pixel; the form version
    table = at + 4 + struct.unpack_from("<I", save, at)[0]  # past the data files' part
    locations = struct.unpack_from("<10I", save, table)
    at, forms = locations[4], []
    for _ in range(locations[9]):
        kind = save[at + 7]
        size = (1, 2, 4)[kind >> 6]
        length, inflated = struct.unpack_from("<" + "BHI"[kind >> 6] * 2, save, at + 9)
        forms.append({"offset": at, "refId": int.from_bytes(save[at:at + 3], "big"),
                      "width": size, "lengths": at + 9, "data": at + 9 + 2 * size,
                      "length": length, "inflated": inflated})
        at += 9 + 2 * size + length
    return forms, table


def with_form_data(save, form, table, stored, stated):
    """The save with the form's data replaced by `stored`, stating it inflates to `stated`; the
    file location table's offsets past the form moved by the difference in length."""
    out = bytearray(save[:form["data"]]) + stored + save[form["data"] + form["length"]:]
    code = "<" + {1: "B", 2: "H", 4: "I"}[form["width"]] * 2
    struct.pack_into(code, out, form["lengths"], len(stored), stated)
    moved = len(stored) - form["length"]
    for n in range(6):  # the table's offsets, before its counts
        offset = struct.unpack_from("<I", out, table + 4 * n)[0]
        if offset > form["offset"]:
            struct.pack_into("<I", out, table + 4 * n, offset + moved)
    return bytes(out)


def flipped(data, at):
    out = bytearray(data)
    out[at] ^= 0x01
    return bytes(out)


def raw_deflate(data):
    deflater = zlib.compressobj(wbits=-15)
    return deflater.compress(data) + deflater.flush()


class DamagedChangeForms(PageTest):
    """The rows of the program's damaged change forms table (tests/inspector/
    game_save_items_test.cpp) that reach the inflate, made on a real save's player, whose items
    are a zlib stream: each is the same problem at the same byte in the page as in the program,
    the other forms read all the same, and the saved JSON is the program's byte for byte."""

    PLAYER = 0x400014
    # What becomes of the player's data, from its sound zlib stream and what that inflates to:
    # the bytes stored and the size stated; and the words of the program's problem.
    ROWS = [
        ("a zlib stream short of its stated size", lambda s, d: (s, len(d) + 10),
         "to inflate from its"),
        ("a zlib stream past its stated size", lambda s, d: (s, len(d) - 1),
         "to inflate from its"),
        ("its check wrong", lambda s, d: (flipped(s, len(s) - 1), len(d)),
         "its zlib stream is damaged"),
        ("its deflate data damaged", lambda s, d: (flipped(s, len(s) // 2), len(d)),
         "its zlib stream is damaged"),
        ("a byte after its stream", lambda s, d: (s + b"\x07", len(d)),
         "its zlib stream is damaged"),
        ("a second stream after it",
         lambda s, d: (zlib.compress(d[:100]) + zlib.compress(d[100:]), len(d)),
         "its zlib stream is damaged"),
        ("raw deflate, no zlib header", lambda s, d: (raw_deflate(d), len(d)),
         "its zlib stream is damaged"),
        ("its inflated data cut to 40 bytes", lambda s, d: (zlib.compress(d[:40]), 40),
         "of its 40 bytes of inflated data: expected"),
    ]

    def setUp(self):
        super().setUp()
        self.folder = self.new_folder("damaged-forms")

    def test_each_damaged_form_is_the_programs_problem_at_its_byte(self):
        pair = REAL_PAIRS[0]
        with open(files_of(pair, ".ess")[0], "rb") as f:
            save = f.read()
        forms, table = change_forms_of(save)
        player = next(form for form in forms if form["refId"] == self.PLAYER)
        self.assertGreater(player["inflated"], 0, "the player's data is stored compressed")
        stream = save[player["data"]:player["data"] + player["length"]]
        inflated = zlib.decompress(stream)
        sound = native_json(pair)["changeForms"]
        for number, (name, damage, words) in enumerate(self.ROWS):
            with self.subTest(name):
                stem = f"Damaged {number}"
                stored, stated = damage(stream, inflated)
                paths = files_of((self.folder, stem))
                with open(paths[0], "wb") as out:
                    out.write(with_form_data(save, player, table, stored, stated))
                shutil.copy(files_of(pair, ".skse")[0], paths[1])
                program = native((self.folder, stem), "--json")
                report = json.loads(program)
                # The damage is the one problem, at the player's form; the other forms are read.
                self.assertEqual([(p["file"], p["offset"]) for p in report["problems"]],
                                 [("gameSave", player["offset"])], report["problems"])
                problem = report["problems"][0]["text"]
                self.assertIn(words, problem)
                self.assertEqual(report["changeForms"]["holdingItemsRead"],
                                 sound["holdingItemsRead"] - 1)
                section = self.give(paths, len(self.sections()) + 1)[-1]
                shown = [li.text for li in section.find_elements(By.CSS_SELECTOR, ".problems li")]
                self.assertIn(f"In the game save, at byte {player['offset']}: {problem}.", shown)
                self.assertEqual(self.saved(section, stem + ".json"), program)


class Folders(PageTest):
    """A Saves folder, chosen or dropped, gives every save in it newest first, one line each at the
    top, as sigilward-cosave does when named the folder."""

    def setUp(self):
        super().setUp()
        self.parent = self.new_folder("folders")
        self.saves = os.path.join(self.parent, "Saves")
        os.makedirs(os.path.join(self.saves, "Old"))
        for pair in (WITH, WITHOUT):
            for path in files_of(pair):
                shutil.copy(path, self.saves)
        shutil.copy(files_of(WITH, ".skse")[0], os.path.join(self.saves, "Lone.skse"))
        shutil.copy(files_of(WITH, ".ess")[0], os.path.join(self.saves, "Old", "Save 0.ess"))
        # Made later by its file, earlier by the time the save holds: the save's own time counts.
        os.utime(os.path.join(self.saves, "Save 1 without.ess"), (2e9, 2e9))

    def native_folder(self):
        run = subprocess.run([COSAVE, "--json", "Saves"], cwd=self.parent, stdout=subprocess.PIPE,
                             check=False)
        return json.loads(run.stdout)

    def assert_folder_as_the_program_gives_it(self):
        documents = self.native_folder()
        sections = self.wait_for_sections(len(documents))
        folder = self.driver.find_element(By.CSS_SELECTOR, "#saves .folder")
        self.assertEqual(self.text("h2", folder), "The saves in Saves, newest first")
        lines = [li.text for li in folder.find_elements(By.CSS_SELECTOR, ".save-list li")]
        self.assertEqual(lines, [d["verdict"]["listText"] for d in documents])
        for section, document in zip(sections, documents):
            self.assertEqual(self.text(".verdict", section), document["verdict"]["text"])
            self.assertEqual([section.get_attribute("data-game-save-state"),
                              section.get_attribute("data-cosave-state")],
                             [document["gameSave"]["state"], document["cosave"]["state"]])
        return sections

    def test_a_folder_chosen_gives_its_saves_newest_first(self):
        self.driver.find_element(By.ID, "folder-input").send_keys(self.saves)
        self.assert_folder_as_the_program_gives_it()
        self.browser.screenshot(os.path.join(LOGS, "web-folder.png"))

    def test_a_folder_dropped_gives_its_saves_newest_first(self):
        # A drop as the browser delivers one from the desktop.
        data = {"items": [], "files": [self.saves], "dragOperationsMask": 1}
        for kind in ("dragEnter", "dragOver", "drop"):
            self.driver.execute_cdp_cmd("Input.dispatchDragEvent",
                                        {"type": kind, "x": 100, "y": 100, "data": data})
        self.assert_folder_as_the_program_gives_it()

    def test_two_saves_of_one_name_are_told_apart_by_their_line(self):
        other = os.path.join(self.parent, "Friend")
        os.makedirs(other)
        shutil.copy(files_of(WITH, ".ess")[0], other)
        with open(files_of(WITH, ".ess")[0], "rb") as f:
            save = bytearray(f.read())
        level = save.index(b"Vessa") + 5  # the player's level follows the name
        save[level] = 31
        with open(os.path.join(other, "Save 1 with.ess"), "wb") as out:
            out.write(save)
        mine, theirs = self.give([files_of(WITH, ".ess")[0], os.path.join(other,
                                                                         "Save 1 with.ess")], 2)
        self.assertEqual(self.text(".files", mine).split(" and ")[0],
                         self.text(".files", theirs).split(" and ")[0])
        self.assertIn("level 12", self.text(".save-line", mine))
        self.assertIn("level 31", self.text(".save-line", theirs))


class DataFolder(PageTest):
    """The game's Data folder added on the page names the save's effects and items as the
    program names them given the same folder: its JSON is sigilward-cosave --json --data's."""

    def setUp(self):
        super().setUp()
        self.folder = self.new_folder("data")
        for path in files_of(WITH):
            shutil.copy(path, self.folder)
        shutil.copytree(os.path.join(DEMO, "German game", "Data"), os.path.join(self.folder, "Data"))

    def test_the_names_and_the_json_are_the_programs_given_the_folder(self):
        self.driver.find_element(By.ID, "data-input").send_keys(os.path.join(self.folder, "Data"))
        self.wait_for(lambda: "Names from the Data folder Data" in self.text("#data-status"),
                      "the Data folder taken")
        section = self.give([os.path.join(self.folder, "Save 1 with" + e)
                             for e in (".ess", ".skse")], 1)[0]
        run = subprocess.run([COSAVE, "--json", "--data", "Data", "Save 1 with.ess"],
                             cwd=self.folder, stdout=subprocess.PIPE, check=True)
        report = json.loads(run.stdout)
        self.assertEqual(report["dataFolder"]["language"], "German")
        self.assertEqual(self.text(".data-line", section), report["verdict"]["dataFolderText"])
        titles = [self.text("h3", card) for card in section.find_elements(By.CSS_SELECTOR, ".card")]
        self.assertEqual(titles, ["Chaosschaden (on a weapon, FF000800)",
                                  "Einhändig verstärken (on a worn item, FF000801)"])
        path = os.path.join(self.browser.downloads, "Save 1 with.json")
        section.find_element(By.CSS_SELECTOR, ".save-json").click()
        self.wait_for(lambda: os.path.exists(path) and not os.path.exists(path + ".crdownload"),
                      "the JSON saved")
        with open(path, "rb") as saved:
            self.assertEqual(saved.read(), run.stdout)


class NoRequest(PageTest):
    checks_requests = False  # this test makes the page ask, to see it refused

    def test_the_pages_policy_refuses_every_request(self):
        refused = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const refused = [];
            document.addEventListener('securitypolicyviolation',
                                      (event) => refused.push(event.effectiveDirective));
            const image = new Image();
            image.src = 'http://127.0.0.1:9/image.png';
            fetch('http://127.0.0.1:9/data').catch(() => {}).finally(
                () => setTimeout(() => done(refused.sort()), 200));
        """)
        self.assertEqual(refused, ["connect-src", "img-src"])

    def test_the_page_carries_everything_it_runs(self):
        self.assertEqual(self.driver.find_elements(By.CSS_SELECTOR, "script[src], link"), [])
        self.assertEqual(self.driver.execute_script("return document.fonts.size"), 0)
        self.assertIn("Nothing leaves your computer", self.text("#offline"))
        self.give(files_of(WITH), 1)
        page = "file://" + os.path.abspath(PAGE)
        self.assertEqual([url for url in self.browser.requests() if url != page], [])
        self.assertEqual(self.browser.console_errors(), [])


class Layout(PageTest):
    def luminance(self, css_color):
        channels = [int(c) for c in re.findall(r"\d+", css_color)[:3]]
        return sum(weight * c / 255 for weight, c in zip((0.2126, 0.7152, 0.0722), channels))

    def colours(self):
        return self.driver.execute_script(
            "const style = getComputedStyle(document.body);"
            "return [style.backgroundColor, style.color]")

    def test_it_follows_the_systems_theme(self):
        for scheme, dark in [("light", False), ("dark", True)]:
            with self.subTest(scheme):
                self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                    "features": [{"name": "prefers-color-scheme", "value": scheme}]})
                background, text = (self.luminance(c) for c in self.colours())
                self.assertEqual(background < 0.5, dark)
                self.assertGreater(abs(background - text), 0.6)

    def test_the_file_input_is_reached_by_keyboard(self):
        body = self.driver.find_element(By.TAG_NAME, "body")
        body.send_keys(Keys.TAB)
        for _ in range(5):
            if self.driver.switch_to.active_element.get_attribute("id") == "file-input":
                break
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
        self.assertEqual(self.driver.switch_to.active_element.get_attribute("id"), "file-input")
        self.assertEqual(self.text("label[for=file-input]"), "Choose files")

    def test_nothing_runs_off_the_side_at_1280_or_400_pixels(self):
        self.give(files_of(WITH) + files_of(REAL_PAIRS[1]), 2)
        self.driver.execute_script(
            "document.querySelectorAll('details').forEach((d) => { d.open = true; })")
        for width in (1280, 400):
            with self.subTest(width):
                self.driver.set_window_size(width, 900)
                inner = self.driver.execute_script("return window.innerWidth")
                self.assertLessEqual(abs(inner - width), 20)  # the window's frame, if any
                self.assertLessEqual(self.driver.execute_script(
                    "return document.documentElement.scrollWidth"), inner)
                cards = self.driver.find_elements(By.CSS_SELECTOR, ".card")
                self.assertTrue(all(c.size["width"] <= inner for c in cards))
                if width == 400:
                    self.browser.screenshot(os.path.join(LOGS, "web-demo-report-400px.png"))


if __name__ == "__main__":
    os.makedirs(LOGS, exist_ok=True)
    unittest.main(argv=[sys.argv[0], *sys.argv[1:]], verbosity=2)
