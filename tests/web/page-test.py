#!/usr/bin/env python3
"""The web page in headless Chromium, opened from a file as a user opens it: a link in the
address shows its settings and sounds, a slider moved by keys changes the link, the WAVE
downloaded is what pomuron-cli renders for the new link, a bad link shows a message and the
default sound, romaji typed becomes kana, the language switches. Writes a screenshot.

Usage: page-test.py PAGE.html POMURON_CLI SCREENSHOT.png"""
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

PAGE, CLI, SCREENSHOT = sys.argv[1:4]
del sys.argv[1:4]


def tool_render(link):
    return subprocess.run([CLI, "render", link, "-o", "-"], check=True, capture_output=True).stdout


def start_chromium(profile, downloads, autoplay):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--user-data-dir=" + profile,
             "--window-size=1000,900", "--lang=ja"]
    if autoplay:
        flags.append("--autoplay-policy=no-user-gesture-required")
    if os.geteuid() == 0:
        flags.append("--no-sandbox")  # Chromium's sandbox refuses to start as root
    for flag in flags:
        options.add_argument(flag)
    options.add_experimental_option("prefs", {"download.default_directory": downloads,
                                              "download.prompt_for_download": False,
                                              "intl.accept_languages": "ja"})
    return webdriver.Chrome(service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
                            options=options)


def open_page(driver, fragment):
    url = pathlib.Path(PAGE).resolve().as_uri() + "#" + urllib.parse.quote(fragment, safe="")
    driver.get("about:blank")
    driver.get(url)
    WebDriverWait(driver, 30).until(lambda d: d.execute_script("return document.body.dataset.ready"))


class Page(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.profile = tempfile.mkdtemp(prefix="pomuron-chromium-")
        cls.downloads = os.path.join(cls.profile, "downloads")
        os.mkdir(cls.downloads)
        cls.driver = start_chromium(os.path.join(cls.profile, "profile"), cls.downloads, autoplay=True)

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def open(self, fragment):
        open_page(self.driver, fragment)

    def value(self, element_id):
        return self.driver.find_element(By.ID, element_id).get_attribute("value")

    def download(self):
        for name in os.listdir(self.downloads):
            os.remove(os.path.join(self.downloads, name))
        self.driver.find_element(By.ID, "download").click()

        def done(_):
            names = [n for n in os.listdir(self.downloads) if n.endswith(".wav")]
            return names[0] if names else None
        name = WebDriverWait(self.driver, 30).until(done)
        return pathlib.Path(self.downloads, name).read_bytes()

    def test_a_link_in_the_address_is_the_sound_and_a_slider_changes_it(self):
        self.open("ぴゅーん.1L70P30S12345")
        shown = {i: self.value(i) for i in ["text", "length", "volume", "intonation", "pitch", "rate", "bits", "link"]}
        self.assertEqual(shown, {"text": "ぴゅーん", "length": "70", "volume": "100", "intonation": "50",
                                 "pitch": "30", "rate": "44100", "bits": "16", "link": "ぴゅーん.1L70P30S12345"})
        # With the autoplay flag the sound plays at once, as a first click would make it.
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("return document.body.dataset.playing"))
        self.assertEqual(self.download(), tool_render("ぴゅーん.1L70P30S12345"))

        volume = self.driver.find_element(By.ID, "volume")
        volume.send_keys(*[Keys.ARROW_LEFT] * 10)
        self.assertEqual(self.value("volume"), "90")
        self.assertEqual(self.driver.find_element(By.ID, "volume-value").text, "90")
        link = self.value("link")
        self.assertEqual(link, "ぴゅーん.1L70V90P30S12345")
        self.assertEqual(urllib.parse.unquote(self.driver.current_url.split("#", 1)[1]), link)
        self.assertEqual(self.download(), tool_render(link))
        self.driver.save_screenshot(SCREENSHOT)

    def test_a_bad_link_shows_a_message_and_the_default_sound(self):
        self.open("ぴゅーん.1X5")
        message = self.driver.find_element(By.ID, "message").text
        self.assertIn("'X5'", message)
        self.assertEqual(self.value("text"), "ぴゅーん")
        self.assertEqual(self.value("link"), "ぴゅーん.1")
        self.assertEqual(self.download(), tool_render("ぴゅーん.1"))

    def test_a_document_value_beyond_the_sliders_renders_as_the_link_says(self):
        self.open("ドーン.1V150M777F1S3")
        self.assertEqual(self.value("volume"), "100")
        self.assertEqual(self.value("link"), "ドーン.1V150M777F1S3")
        self.assertEqual(self.download(), tool_render("ドーン.1V150M777F1S3"))

    def test_romaji_typed_becomes_kana_and_the_language_switches(self):
        self.open("ぽん.1")
        self.driver.find_element(By.ID, "romaji").send_keys(Keys.SPACE)
        box = self.driver.find_element(By.ID, "text")
        box.clear()
        box.send_keys("dokka-n")
        # The last n waits for the next letter (na, nn) and sounds as ん meanwhile.
        self.assertEqual(self.value("text"), "どっかーn")
        self.assertEqual(self.value("link"), "どっかーん.1")
        box.send_keys(Keys.TAB)
        self.assertEqual(self.value("text"), "どっかーん")
        self.driver.find_element(By.ID, "language").click()
        self.assertEqual(self.driver.find_element(By.CSS_SELECTOR, "label[for=length]").text, "Length")
        self.assertEqual(self.driver.find_element(By.ID, "play").text, "Play")

    def test_the_buttons_and_the_examples_make_what_the_tool_renders(self):
        self.open("ぽん.1S9")
        for control in ["suggest", "vary"]:
            before = self.value("link")
            self.driver.find_element(By.ID, control).click()
            link = self.value("link")
            self.assertNotEqual(link, before, control)
            self.assertEqual(self.download(), tool_render(link), control)
        examples = self.driver.find_element(By.ID, "examples")
        examples.send_keys(Keys.ARROW_DOWN)  # the first example, ドカッ of the impacts
        self.assertEqual(self.value("text"), "ドカッ")
        self.assertEqual(self.value("link"), "ドカッ.1L15I40P35")


class PageWithoutAutoplay(unittest.TestCase):
    """As a browser keeps it: no sound until the user acts."""

    def test_the_sound_of_the_address_plays_at_the_first_key(self):
        profile = tempfile.mkdtemp(prefix="pomuron-chromium-")
        driver = start_chromium(profile, profile, autoplay=False)
        try:
            open_page(driver, "ぴゅーん.1S5")
            self.assertIsNone(driver.execute_script("return document.body.dataset.playing"))
            # A key pressed on the page itself, where it edits nothing.
            ActionChains(driver).send_keys("x").perform()
            WebDriverWait(driver, 10).until(lambda d: d.execute_script("return document.body.dataset.playing"))
        finally:
            driver.quit()
            shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    unittest.main(verbosity=2)
