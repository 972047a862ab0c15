#!/usr/bin/python3
"""Keystroke benchmark of the web page (a measurement, not a test): 10,000 changes of the hertz field in
headless Chromium, each an input event that the page answers as it answers a keystroke (the core rebuilds the
message, the hex text is shown). Prints the mean time per change, without and with the layout that the new
text causes (forced by reading the hex element's height), for several rounds; then the handler alone with a
temperament chosen, whose whole tuning set is rebuilt and shown (GS: 16 messages, XG: 181). The goal is
0.2 ms.

    bash scripts/web.sh --build-only && /usr/bin/python3 bench/web_keystroke.py [--page build/web/index.html]
"""
import argparse
import statistics
import tempfile
from pathlib import Path

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

CHANGES = 10000
ROUNDS = 5

# Types the changes into #hz as input events and returns the milliseconds they took; the texts cycle through
# 100 pitches of 440.0 to 449.9 so that every change gives a new message.
MEASURE = """
const [changes, layout] = arguments;
const field = document.getElementById('hz');
const hex = document.getElementById('hex');
const texts = Array.from({length: 100}, (_, i) => (440 + i / 10).toFixed(1));
let height = 0;
const start = performance.now();
for (let i = 0; i < changes; ++i) {
  field.value = texts[i % 100];
  field.dispatchEvent(new Event('input'));
  if (layout) height += hex.offsetHeight;
}
const elapsed = performance.now() - start;
return [elapsed, hex.textContent, height];
"""

# Chooses the format and the temperament as a user does (change events).
CHOOSE = """
const [format, temperament] = arguments;
for (const [id, value] of [['format', format], ['temperament', temperament]]) {
  const list = document.getElementById(id);
  list.value = value;
  list.dispatchEvent(new Event('change'));
}
"""


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--page', type=Path, default=Path('build/web/index.html'))
    arguments = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix='sonorel-bench-') as profile:
        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        for argument in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update', '--disable-sync',
                         f'--user-data-dir={profile}'):
            options.add_argument(argument)
        driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
        try:
            driver.get(arguments.page.resolve().as_uri())
            WebDriverWait(driver, 20).until(lambda d: d.execute_script('return document.body.dataset.ready'))
            driver.execute_script(MEASURE, 1000, False)  # warm-up: the engine compiles the hot paths
            # format, temperament, layout forced
            for format_, temperament, layout in (('gs', 'equal', False), ('gs', 'equal', True),
                                                 ('gs', 'werckmeister3', False), ('xg', 'werckmeister3', False)):
                driver.execute_script(CHOOSE, format_, temperament)
                rounds = [driver.execute_script(MEASURE, CHANGES, layout)[0] / CHANGES for _ in range(ROUNDS)]
                what = f'{format_} {temperament}, ' + ('with layout' if layout else 'handler alone')
                print(f'{what:30} {CHANGES} changes x {ROUNDS}: median {statistics.median(rounds):.4f} ms per '
                      f'change (rounds: {", ".join(f"{r:.4f}" for r in rounds)}; goal 0.2 ms)')
            lines = driver.execute_script("return document.getElementById('hex').textContent").split('\n')
            print(f'last hex: {lines[0]} ({len(lines)} messages)')
        finally:
            driver.quit()


if __name__ == '__main__':
    main()
