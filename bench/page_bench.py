#!/usr/bin/python3
"""The page in the browser on the bench's save pairs of a heavily modded game, beside
sigilward-cosave --json run as a process on the same pair. The page's time runs from the file
input's change to the verdict shown, with the module already loaded; its memory is the module's
(WebAssembly memory only grows, so what it has at the end is its peak) and the largest copy of a
file's bytes the page held at once.
  page_bench.py PAGE SIGILWARD_COSAVE FOLDER   (FOLDER holds "Save 4" and "Save 50", .ess and .skse,
                                              and the Data folder data_files_bench leaves, Data)
Goals, on the 50 MB pair: at most 2 times the program's time; memory at most 3 times the pair's
size plus 16 MB. Then the 50 MB pair named from the Data folder (a 250 MB master and thirty
mods) added on the page, beside sigilward-cosave --json --data: at most 2 times its time, as a
whole and in what the names add to it."""
import os
import statistics
import subprocess
import sys
import time

from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from browser import Browser  # noqa: E402

RUNS = 9
TIME_GOAL = 2.0
MEMORY_GOAL = (3, 16 << 20)  # times the pair's size, plus bytes


def native_times(cosave, folder, stem, *options):
    times = []
    for _ in range(RUNS):
        start = time.perf_counter()
        subprocess.run([cosave, "--json", *options, stem + ".ess"], cwd=folder,
                       stdout=subprocess.DEVNULL, check=True)
        times.append(time.perf_counter() - start)
    return times


def page_figures(page, folder, stem, data=None):
    """The time of each run, and the memory after them, in a page of its own; with the Data
    folder `data` added before each run, so that each reads its names afresh, and then the time
    each took to read them."""
    browser = Browser()
    try:
        driver = browser.driver
        browser.open(page)
        WebDriverWait(driver, 30).until(
            lambda d: "Ready" in d.find_element(By.ID, "status").text)
        paths = [os.path.join(folder, stem + extension) for extension in (".ess", ".skse")]
        times = []
        names_times = []
        detail = None
        for _ in range(RUNS):
            if data is not None:
                driver.execute_script("document.getElementById('data-status').textContent = ''")
                driver.find_element(By.ID, "data-input").send_keys(data)
                WebDriverWait(driver, 60).until(lambda d: "Names from the Data folder" in
                                                d.find_element(By.ID, "data-status").text)
            driver.execute_script("document.getElementById('saves').replaceChildren();"
                                  "performance.clearMarks()")
            driver.find_element(By.ID, "file-input").send_keys("\n".join(paths))
            WebDriverWait(driver, 120).until(lambda d: d.execute_script(
                "return performance.getEntriesByName('sigilward-verdict-shown').length") == 1)
            taken, shown = driver.execute_script(
                "const taken = performance.getEntriesByName('sigilward-files-taken')[0];"
                "const shown = performance.getEntriesByName('sigilward-verdict-shown')[0];"
                "return [taken.startTime, {at: shown.startTime, detail: shown.detail}]")
            times.append((shown["at"] - taken) / 1000)
            detail = shown["detail"]
            names_times.append(detail["namesMilliseconds"] / 1000)
            state = driver.find_element(By.CSS_SELECTOR, "#saves .save").get_attribute("data-state")
            if state != "done":
                raise SystemExit(f"the page did not read {stem}: {state}")
        return times, detail["moduleMemory"] + detail["largestCopy"], detail, names_times
    finally:
        browser.close()


def main():
    page, cosave, folder = (os.path.abspath(p) for p in sys.argv[1:4])
    print(f"\n{'a save and its co-save (median of %d)' % RUNS:38} {'bytes':>10} {'page':>10} "
          f"{'program':>10} {'ratio':>6} {'goal':>5}  {'page memory':>12} {'goal':>9}")
    met = True
    plain_program_times = []  # the program's on the 50 MB pair, without the Data folder
    for megabytes in (4, 50):
        stem = f"Save {megabytes}"
        size = sum(os.path.getsize(os.path.join(folder, stem + e)) for e in (".ess", ".skse"))
        page_times, memory, detail, _ = page_figures(page, folder, stem)
        program_times = native_times(cosave, folder, stem)
        plain_program_times = program_times
        page_time = statistics.median(page_times)
        program_time = statistics.median(program_times)
        ratio = page_time / program_time
        memory_goal = MEMORY_GOAL[0] * size + MEMORY_GOAL[1]
        graded = megabytes == 50
        verdicts = ""
        if graded:
            time_met = ratio <= TIME_GOAL + 0.005
            memory_met = memory <= memory_goal
            met = met and time_met and memory_met
            verdicts = (f"  time {'met' if time_met else 'ABOVE GOAL'}, "
                        f"memory {'met' if memory_met else 'ABOVE GOAL'}")
        print(f"{'the page and sigilward-cosave --json, %d MB' % megabytes:38} {size:>10} "
              f"{page_time * 1000:>7.1f} ms {program_time * 1000:>7.1f} ms {ratio:>6.2f} "
              f"{TIME_GOAL if graded else '':>5}  {memory / 2**20:>9.1f} MB "
              f"{f'{memory_goal / 2**20:.1f} MB' if graded else '':>9}{verdicts}")
        print(f"  module memory {detail['moduleMemory'] / 2**20:.1f} MB, largest copy of a file "
              f"{detail['largestCopy'] / 2**20:.1f} MB, JSON {detail['jsonBytes']} bytes")
    data = os.path.join(folder, "Data")
    if os.path.isdir(data):
        page_times, _, detail, names_times = page_figures(page, folder, "Save 50", data)
        program_times = native_times(cosave, folder, "Save 50", "--data", "Data")
        page_time = statistics.median(page_times)
        program_time = statistics.median(program_times)
        ratio = page_time / program_time
        time_met = ratio <= TIME_GOAL + 0.005
        met = met and time_met
        print(f"{'the same, named from the Data folder':38} {'':>10} {page_time * 1000:>7.1f} ms "
              f"{program_time * 1000:>7.1f} ms {ratio:>6.2f} {TIME_GOAL:>5}  "
              f"{detail['moduleMemory'] / 2**20:>9.1f} MB {'':>9}  "
              f"time {'met' if time_met else 'ABOVE GOAL'}")
        # The names: the page times its reading of them; what they add to the program is its
        # fastest run with the Data folder less its fastest without, the part being a tenth of a
        # run, inside a median's noise. The fastest of the page's readings beside it.
        page_names = min(names_times)
        program_names = min(program_times) - min(plain_program_times)
        names_ratio = page_names / program_names
        names_met = names_ratio <= TIME_GOAL + 0.005
        met = met and names_met
        print(f"{'  of it, the names (fastest)':38} {'':>10} {page_names * 1000:>7.1f} ms "
              f"{program_names * 1000:>7.1f} ms {names_ratio:>6.2f} {TIME_GOAL:>5}  {'':>12} "
              f"{'':>9}  time {'met' if names_met else 'ABOVE GOAL'}")
    else:
        print("(no Data folder in the folder: data_files_bench writes it)")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
