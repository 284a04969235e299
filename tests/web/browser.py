"""Headless Chromium under Selenium, as the page's tests and its bench drive it: Debian's chromium
and chromium-driver, found on PATH or named by SIGILWARD_CHROMIUM and SIGILWARD_CHROMEDRIVER; a
new empty profile each time, nothing of Chromium's own that talks to the network, and the
DevTools log of every request the page makes."""
import base64
import json
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service


def _program(setting, names):
    named = os.environ.get(setting)
    if named:
        return named
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise SystemExit(f"none of {', '.join(names)} on PATH; name it with {setting}")


class Browser:
    def __init__(self, width=1280, height=900, downloads=None):
        self.profile = tempfile.mkdtemp(prefix="sigilward-chromium-")
        self.downloads = downloads or tempfile.mkdtemp(prefix="sigilward-downloads-")
        options = webdriver.ChromeOptions()
        options.binary_location = _program("SIGILWARD_CHROMIUM", ["chromium", "chromium-browser"])
        for flag in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                     "--disable-background-networking", "--disable-component-update",
                     "--disable-sync", f"--user-data-dir={self.profile}",
                     f"--window-size={width},{height}"]:
            options.add_argument(flag)
        if os.geteuid() == 0:
            options.add_argument("--no-sandbox")  # Chromium's sandbox refuses to run as root
        options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
        options.add_experimental_option("prefs", {
            "download.default_directory": self.downloads,
            "download.prompt_for_download": False,
        })
        service = Service(_program("SIGILWARD_CHROMEDRIVER", ["chromedriver"]))
        self.driver = webdriver.Chrome(service=service, options=options)
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {
            "behavior": "allow", "downloadPath": self.downloads})
        self.driver.execute_cdp_cmd("Network.enable", {})

    def open(self, path):
        self.driver.get("file://" + os.path.abspath(path))

    def requests(self):
        """Every URL the browser was asked to load since the last call, from the DevTools log."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] == "Network.requestWillBeSent":
                urls.append(message["params"]["request"]["url"])
        return urls

    def console_errors(self):
        return [entry for entry in self.driver.get_log("browser") if entry["level"] == "SEVERE"]

    def screenshot(self, path, element=None):
        """The whole page, not only the window's height; or only the element."""
        options = {"format": "png", "captureBeyondViewport": True}
        if element is not None:
            box = self.driver.execute_script(
                "const r = arguments[0].getBoundingClientRect();"
                "return [r.left + scrollX, r.top + scrollY, r.width, r.height]", element)
            margin = 8
            options["clip"] = {"x": max(0, box[0] - margin), "y": max(0, box[1] - margin),
                               "width": box[2] + 2 * margin, "height": box[3] + 2 * margin,
                               "scale": 1}
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", options)
        with open(path, "wb") as out:
            out.write(base64.b64decode(shot["data"]))

    def close(self):
        self.driver.quit()
        shutil.rmtree(self.profile, ignore_errors=True)
