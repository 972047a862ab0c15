#!/usr/bin/python3
"""Screenshots of the web page for the README: docs/web-page.png (Japanese) and docs/web-page-en.png
(English), 442 Hz in GS with three presets, in headless Chromium.

    bash scripts/web.sh --build-only && /usr/bin/python3 scripts/web_screenshots.py
"""
import tempfile
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ROOT = Path(__file__).resolve().parent.parent
PRESETS = '[テスト]\r\nHz=442.012404\r\nMidiFormat=0\r\n\r\n[練習用]\r\nHz=443\r\nMidiFormat=2\r\n\r\n' \
          '[バロック 415]\r\nHz=415.304698\r\nMidiFormat=1\r\n'


def shoot(language, target):
    with tempfile.TemporaryDirectory(prefix='sonorel-shots-') as folder:
        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        for argument in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update', '--disable-sync',
                         '--window-size=640,620', '--hide-scrollbars', f'--lang={language}',
                         f'--user-data-dir={folder}/profile'):
            options.add_argument(argument)
        options.add_experimental_option('prefs', {'intl.accept_languages': language})
        driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
        try:
            ini = Path(folder, 'Preset.ini')
            ini.write_bytes(PRESETS.encode('cp932'))
            driver.get((ROOT / 'build/web/index.html').as_uri())
            WebDriverWait(driver, 20).until(lambda d: d.execute_script('return document.body.dataset.ready'))
            driver.execute_script("document.getElementById('preset-file').hidden = false")
            driver.find_element('id', 'preset-file').send_keys(str(ini))
            driver.execute_script("document.getElementById('preset-file').hidden = true")
            WebDriverWait(driver, 5).until(lambda d: len(d.find_elements('css selector', '#preset option')) == 4)
            driver.find_element('id', 'preset-name').send_keys('テスト' if language == 'ja' else 'Concert 442')
            field = driver.find_element('id', 'hz')
            field.click()
            field.send_keys(Keys.CONTROL, 'a')
            field.send_keys('442', Keys.TAB)
            driver.find_element('id', 'send').click()  # headless Chromium refuses SysEx: the page says so
            WebDriverWait(driver, 5).until(lambda d: d.find_element('id', 'midi-status').text)
            driver.execute_script('document.activeElement.blur()')
            driver.save_screenshot(str(target))
        finally:
            driver.quit()
    print(target)


shoot('ja', ROOT / 'docs/web-page.png')
shoot('en', ROOT / 'docs/web-page-en.png')
