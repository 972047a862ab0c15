#!/usr/bin/python3
"""Screenshots of the web page for the README: docs/web-page.png (Japanese) and docs/web-page-en.png
(English), the whole page from its title down: three presets, 415.3 Hz in GM2 with Werckmeister III, a song
from abc2midi written, in headless Chromium.

    bash scripts/web.sh --build-only && /usr/bin/python3 scripts/web_screenshots.py
"""
import subprocess
import tempfile
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

ROOT = Path(__file__).resolve().parent.parent
PRESETS = '[テスト]\r\nHz=442.012404\r\nMidiFormat=0\r\n\r\n[練習用]\r\nHz=443\r\nMidiFormat=2\r\n\r\n' \
          '[バロック 415]\r\nHz=415.304698\r\nMidiFormat=1\r\n'
SONG = 'X:1\nT:Minuet\nM:3/4\nL:1/8\nQ:1/4=100\nK:G\nd2 GABc|d2 G2 G2|e2 cdef|g2 G2 G2|\n'
WIDTH = 640


def shoot(language, target):
    with tempfile.TemporaryDirectory(prefix='sonorel-shots-') as folder:
        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        for argument in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update', '--disable-sync',
                         f'--window-size={WIDTH},900', '--hide-scrollbars', f'--lang={language}',
                         f'--user-data-dir={folder}/profile'):
            options.add_argument(argument)
        options.add_experimental_option('prefs', {'intl.accept_languages': language})
        driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
        try:
            ini = Path(folder, 'Preset.ini')
            ini.write_bytes(PRESETS.encode('cp932'))
            Path(folder, 'minuet.abc').write_text(SONG)
            subprocess.run(['abc2midi', 'minuet.abc', '-o', 'minuet.mid'], cwd=folder, check=True,
                           capture_output=True)
            driver.get((ROOT / 'build/web/index.html').as_uri())
            WebDriverWait(driver, 20).until(lambda d: d.execute_script('return document.body.dataset.ready'))
            driver.execute_script("document.getElementById('preset-file').hidden = false")
            driver.find_element('id', 'preset-file').send_keys(str(ini))
            driver.execute_script("document.getElementById('preset-file').hidden = true")
            WebDriverWait(driver, 5).until(lambda d: len(d.find_elements('css selector', '#preset option')) == 4)
            driver.find_element('id', 'preset-name').send_keys('テスト' if language == 'ja' else 'Concert 442')
            Select(driver.find_element('id', 'format')).select_by_value('gm2')
            field = driver.find_element('id', 'hz')
            field.click()
            field.send_keys(Keys.CONTROL, 'a')
            field.send_keys('415.3', Keys.TAB)
            Select(driver.find_element('id', 'temperament')).select_by_value('werckmeister3')
            driver.execute_script("document.getElementById('songs-file').hidden = false")
            driver.find_element('id', 'songs-file').send_keys(str(Path(folder, 'minuet.mid')))
            driver.execute_script("document.getElementById('songs-file').hidden = true")
            WebDriverWait(driver, 5).until(lambda d: d.find_elements('css selector', '#songs a'))
            driver.find_element('id', 'send').click()  # headless Chromium refuses SysEx: the page says so
            WebDriverWait(driver, 5).until(lambda d: d.find_element('id', 'midi-status').text)
            driver.execute_script('document.activeElement.blur(); window.scrollTo(0, 0)')
            # The whole page, from the title down: the viewport made as tall as the page.
            height = driver.execute_script('return document.documentElement.scrollHeight')
            driver.execute_cdp_cmd('Emulation.setDeviceMetricsOverride',
                                   {'width': WIDTH, 'height': height, 'deviceScaleFactor': 1, 'mobile': False})
            driver.save_screenshot(str(target))
        finally:
            driver.quit()
    print(target)


shoot('ja', ROOT / 'docs/web-page.png')
shoot('en', ROOT / 'docs/web-page-en.png')
