"""Headless Chromium under Selenium, as the page's tests and its bench drive it: Debian's chromium
and chromium-driver, found on PATH or named by SIGILWARD_CHROMIUM and SIGILWARD_CHROMEDRIVER; a
new empty profile each time, nothing of Chromium's own that talks to the network, and the
DevTools log of every request a page makes."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common import utils


def _program(setting, names):
    named = os.environ.get(setting)
    if named:
        return named
    for name in names:
        found = shutil.which(name)
        if found:
            return found
    raise SystemExit(f"none of {', '.join(names)} on PATH; name it with {setting}")


class _LoopbackService(Service):
    """The driver by its loopback address: a freshly made Debian root may have no /etc/hosts,
    and then the name 'localhost' that Selenium and the driver use reaches nothing."""

    @property
    def service_url(self):
        return f"http://127.0.0.1:{self.port}"

    def is_connectable(self):
        return utils.is_connectable(self.port, "127.0.0.1")


class Browser:
    def __init__(self, width=1280, height=900, downloads=None):
        self.profile = tempfile.mkdtemp(prefix="sigilward-chromium-")
        self.downloads = downloads or tempfile.mkdtemp(prefix="sigilward-downloads-")
        # Chromium is started here and the driver attached to it at 127.0.0.1, for the driver
        # would reach a Chromium it started itself by the name 'localhost'.
        flags = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", f"--user-data-dir={self.profile}",
                 f"--window-size={width},{height}", "--remote-debugging-address=127.0.0.1",
                 "--remote-debugging-port=0"]
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        chromium = _program("SIGILWARD_CHROMIUM", ["chromium", "chromium-browser"])
        self.process = subprocess.Popen([chromium, *flags, "about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            port = self._devtools_port()
            options = webdriver.ChromeOptions()
            options.debugger_address = f"127.0.0.1:{port}"
            options.set_capability("goog:loggingPrefs", {"browser": "ALL", "performance": "ALL"})
            service = _LoopbackService(_program("SIGILWARD_CHROMEDRIVER", ["chromedriver"]))
            self.driver = webdriver.Chrome(service=service, options=options)
            self.driver.execute_cdp_cmd("Browser.setDownloadBehavior", {
                "behavior": "allow", "downloadPath": self.downloads})
            self.driver.execute_cdp_cmd("Network.enable", {})
        except BaseException:
            self._stop_chromium()
            raise

    def _devtools_port(self, seconds=30):
        """The port Chromium chose, which it writes into the profile once it listens."""
        written = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise SystemExit(f"Chromium stopped at its start (status {self.process.returncode})")
            if os.path.exists(written):
                with open(written) as lines:
                    first = lines.readline().strip()
                if first:
                    return int(first)
            time.sleep(0.05)
        raise SystemExit("Chromium did not open its DevTools port")

    def _stop_chromium(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def open(self, path):
        self.driver.get("file://" + os.path.abspath(path))

    def requests(self):
        """Every URL a page asked for since the last call, from the DevTools log; not what
        Chromium's own pages (chrome://) load."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] != "Network.requestWillBeSent":
                continue
            document = message["params"].get("documentURL", "")
            if not document.startswith(("chrome://", "chrome-untrusted://")):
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
        try:
            self.driver.quit()
        finally:
            self._stop_chromium()
            shutil.rmtree(self.profile, ignore_errors=True)
