#!/usr/bin/python3
"""The web page in headless Chromium, driven by Selenium: what a user types, chooses and downloads, compared
with what the native sonorel-cli gives for the same pitch (the window's numbers and bytes).

    /usr/bin/python3 tests/web/test_page.py --page build/web/index.html --cli build/native/cli/sonorel-cli

Each browser gets a fresh profile and download folder in a temporary folder of its own. Web MIDI is the
browser's own where a test checks what it says without permission, and a stand-in that records every send
elsewhere (no MIDI hardware here).
"""
import argparse
import functools
import http.server
import os
import re
import subprocess
import sys
import tempfile
import threading
import time
import unittest
from html.parser import HTMLParser
from pathlib import Path

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

PAGE = None      # Path of build/web/index.html
CLI = None       # Path of the native sonorel-cli
EXPECTED = None  # Path of the native check sonorel-web-expected (tests/web/expected_set.cpp)

FORMAT_NAMES = {'gs': 'GS', 'xg': 'XG', 'gm2': 'GM2'}

# Stand-in for navigator.requestMIDIAccess: two outputs that record each send with its time stamp.
MIDI_STAND_IN = """
window.midiLog = {requests: [], sends: []};
const makePort = (id, name) => ({id, name, send(data, timestamp) {
  window.midiLog.sends.push({port: name, data: Array.from(data), timestamp});
}});
const outputs = new Map([['a', makePort('a', 'Stand-in A')], ['b', makePort('b', 'Stand-in B')]]);
navigator.requestMIDIAccess = (options) => {
  window.midiLog.requests.push(options);
  return Promise.resolve({outputs, inputs: new Map()});
};
"""
NO_WEB_MIDI = "Object.defineProperty(Navigator.prototype, 'requestMIDIAccess', {value: undefined});"


def cli(*args):
    """Runs sonorel-cli; its standard output as text (it prints preset names in UTF-8 on this system)."""
    return subprocess.run([str(CLI), *args], check=True, capture_output=True).stdout.decode('utf-8')


@functools.lru_cache(maxsize=None)
def cli_has_temperaments():
    """True once sonorel-cli takes --temperament; until then the native check gives a set's bytes."""
    return '--temperament' in cli('--help')


def expected_set(*args):
    """Runs sonorel-cli, or the native check where the command line has no temperament options yet, with
    the same options (--hz, --format, --temperament, --key, --ref-note, --parts, --mts, --mts-nonrealtime,
    --mid/--syx/--txt, --into SONG --out FILE). Returns (exit status, standard error)."""
    program = CLI if cli_has_temperaments() else EXPECTED
    done = subprocess.run([str(program), *args], capture_output=True)
    return done.returncode, done.stderr.decode('utf-8', 'replace')


def expected_files(*args):
    """The .mid, .syx and .txt of a tuning set, made natively."""
    with tempfile.TemporaryDirectory() as folder:
        files = {kind: Path(folder, f'set.{kind}') for kind in ('mid', 'syx', 'txt')}
        status, error = expected_set(*args, '--mid', str(files['mid']), '--syx', str(files['syx']),
                                     '--txt', str(files['txt']))
        assert status == 0, error
        return {kind: path.read_bytes() for kind, path in files.items()}


def native_refusal(*args):
    """The native check's exit status and its one line of refusal (the core's reason)."""
    done = subprocess.run([str(EXPECTED), *args], capture_output=True, text=True)
    return done.returncode, done.stderr.strip().removeprefix('sonorel-web-expected: ')


def sysex_messages(data):
    """The messages of a .syx file's bytes, each up to its F7."""
    messages, start = [], 0
    for i, byte in enumerate(data):
        if byte == 0xF7:
            messages.append(bytes(data[start:i + 1]))
            start = i + 1
    return messages


def cli_line(*args):
    """The cents text, hertz text and hex of the one line sonorel-cli prints for a pitch (after the
    "[name]" of a preset)."""
    line = cli(*args)
    words = line[line.index(']') + 1:].split() if line.startswith('[') else line.split()
    return words[1], words[3], ' '.join(words[5:])


class Browser:
    """One headless Chromium with its own profile and download folder; scripts run before every page."""

    def __init__(self, language='ja', scripts=()):
        self.folder = tempfile.TemporaryDirectory(prefix='sonorel-web-')
        self.downloads = Path(self.folder.name, 'downloads')
        self.downloads.mkdir()
        options = webdriver.ChromeOptions()
        options.binary_location = '/usr/bin/chromium'
        for argument in ('--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
                         '--disable-background-networking', '--disable-component-update', '--disable-sync',
                         '--window-size=800,1000', f'--lang={language}',
                         f'--user-data-dir={self.folder.name}/profile'):
            options.add_argument(argument)
        options.add_experimental_option('prefs', {
            'intl.accept_languages': language,
            'download.default_directory': str(self.downloads),
            'download.prompt_for_download': False,
            'profile.default_content_setting_values.automatic_downloads': 1,
        })
        self.driver = webdriver.Chrome(service=Service('/usr/bin/chromedriver'), options=options)
        self.driver.execute_cdp_cmd('Page.setDownloadBehavior',
                                    {'behavior': 'allow', 'downloadPath': str(self.downloads)})
        for script in scripts:
            self.driver.execute_cdp_cmd('Page.addScriptToEvaluateOnNewDocument', {'source': script})

    def close(self):
        self.driver.quit()
        self.folder.cleanup()

    def open(self, url=None):
        self.driver.get(url or PAGE.as_uri())
        WebDriverWait(self.driver, 20).until(lambda d: d.execute_script('return document.body.dataset.ready'))

    def element(self, id_):
        return self.driver.find_element('id', id_)

    def value(self, id_):
        return self.element(id_).get_attribute('value')

    def text(self, id_):
        return self.element(id_).text

    def choose_format(self, value):
        Select(self.element('format')).select_by_value(value)

    def choose_file(self, input_id, *paths):
        """Chooses files in one of the page's hidden file inputs, as the file dialog would."""
        self.driver.execute_script(f"document.getElementById('{input_id}').hidden = false")
        self.element(input_id).send_keys('\n'.join(str(path) for path in paths))

    def choose_temperament(self, temperament='equal', key='C', ref_note='A', parts=None, mts='1byte',
                           nonrealtime=False):
        """Sets the temperament controls; a temperament ending in .scl is read from that file."""
        if temperament.endswith('.scl'):
            self.choose_file('scala-file', temperament)
            WebDriverWait(self.driver, 5).until(lambda d: self.value('temperament') == 'scl')
        else:
            Select(self.element('temperament')).select_by_value(temperament)
        Select(self.element('key')).select_by_visible_text(key)
        Select(self.element('ref-note')).select_by_visible_text(ref_note)
        if parts is not None:
            self.type_into('parts', parts + Keys.TAB)
        Select(self.element('mts')).select_by_value(mts)
        if self.element('mts-nonrealtime').is_selected() != nonrealtime:
            self.element('mts-nonrealtime').click()

    def type_into(self, id_, text):
        """Focuses the field (which selects its text, as the window does) and types over it."""
        field = self.element(id_)
        field.click()
        field.send_keys(Keys.CONTROL, 'a')
        field.send_keys(text)

    def fields(self):
        return self.value('cents'), self.value('hz'), self.text('hex')

    def download(self, button_id, name):
        """Clicks a download button and returns the file's bytes once it is complete."""
        target = self.downloads / name
        if target.exists():
            target.unlink()
        self.element(button_id).click()
        for _ in range(200):
            if target.exists() and not Path(str(target) + '.crdownload').exists():
                return target.read_bytes()
            time.sleep(0.05)
        raise AssertionError(f'{name} was not downloaded')

    def download_link(self, selector, name):
        """Clicks the first link that the selector finds and returns the downloaded file's bytes."""
        target = self.downloads / name
        if target.exists():
            target.unlink()
        self.driver.find_element('css selector', selector).click()
        for _ in range(200):
            if target.exists() and not Path(str(target) + '.crdownload').exists():
                return target.read_bytes()
            time.sleep(0.05)
        raise AssertionError(f'{name} was not downloaded')

    def accept_dialog(self, accept=True):
        alert = WebDriverWait(self.driver, 5).until(lambda d: d.switch_to.alert)
        text = alert.text
        alert.accept() if accept else alert.dismiss()
        return text

    def no_dialog(self):
        time.sleep(0.2)  # a question would be up by now: the page asks synchronously on the click
        try:
            self.driver.switch_to.alert.text
        except NoAlertPresentException:
            return True
        return False


class BrowserTest(unittest.TestCase):
    language = 'ja'
    scripts = ()

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(cls.language, cls.scripts)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        # Every test starts as a first visit: nothing in local storage.
        self.browser.open()
        self.browser.driver.execute_script('localStorage.clear()')
        self.browser.open()


class PitchTest(BrowserTest):
    # format, field, typed text: the table of cases compared with sonorel-cli.
    CASES = [
        ('gs', 'hz', '442'), ('gs', 'hz', '415.3'), ('gs', 'cents', '-12.5'), ('gs', 'hz', '1000'),
        ('gs', 'cents', '-0.04'), ('gs', 'hz', '442Hz'),
        ('xg', 'cents', '102.3'), ('xg', 'hz', '400'), ('xg', 'cents', '-102.4'), ('xg', 'hz', '443.5'),
        ('gm2', 'hz', '442'), ('gm2', 'cents', '12.35'), ('gm2', 'cents', '-100'), ('gm2', 'hz', '466.2'),
        ('gm2', 'cents', '0.006'),
    ]

    def test_typed_pitches_give_the_command_lines_numbers_hex_and_files(self):
        b = self.browser
        for format_, field, typed in self.CASES:
            with self.subTest(format=format_, field=field, typed=typed):
                option = '--hz' if field == 'hz' else '--cents'
                with tempfile.TemporaryDirectory() as folder:
                    files = {kind: Path(folder, f'tune.{kind}') for kind in ('mid', 'syx', 'txt')}
                    cents, hertz, hex_ = cli_line(option, typed, '--format', format_,
                                                  '--mid', str(files['mid']), '--syx', str(files['syx']),
                                                  '--txt', str(files['txt']))
                    expected_files = {kind: path.read_bytes() for kind, path in files.items()}
                b.choose_format(format_)
                b.type_into(field, typed)
                self.assertEqual(b.text('hex'), hex_, 'live hex while typing')
                b.element(field).send_keys(Keys.TAB)
                self.assertEqual(b.fields(), (cents, hertz, hex_), 'after leaving the field')
                for kind, button in (('mid', 'save-mid'), ('syx', 'save-syx'), ('txt', 'save-txt')):
                    self.assertEqual(b.download(button, f'tune-{format_}.{kind}'), expected_files[kind], kind)

    def test_enter_commits_and_keeps_the_text_selected(self):
        b = self.browser
        b.type_into('hz', '442')
        b.element('hz').send_keys(Keys.ENTER)
        self.assertEqual(b.fields()[:2], ('7.9', '442.012404'))
        self.assertEqual(self.browser.driver.execute_script(
            'const f = document.activeElement; return [f.id, f.selectionStart, f.selectionEnd]'), ['hz', 0, 10])

    def test_format_change_keeps_the_cents_clamped_and_rounded(self):
        b = self.browser
        b.choose_format('xg')
        b.type_into('cents', '102.3')
        b.element('cents').send_keys(Keys.TAB)
        b.choose_format('gs')
        self.assertEqual(b.fields(), cli_line('--cents', '102.3', '--format', 'gs'))
        self.assertEqual(b.value('cents'), '100.0')
        b.choose_format('xg')
        b.choose_format('gm2')
        self.assertEqual(b.value('cents'), '99.99')

    def test_unusable_text_and_reset_give_440_hz(self):
        b = self.browser
        for typed in ('abc', '', '0', '-5', '1e999'):
            with self.subTest(typed=typed):
                b.type_into('hz', '450')
                b.type_into('hz', typed + Keys.TAB if typed else Keys.BACK_SPACE + Keys.TAB)
                self.assertEqual(b.fields(), cli_line('--hz', '440'))
        b.choose_format('gm2')
        b.type_into('cents', '50' + Keys.TAB)
        b.element('reset').click()
        self.assertEqual(b.fields()[:2], ('0.00', '440.000000'))

    def test_up_down_arrows_step_a_tenth_and_commit(self):
        b = self.browser
        # format, control, expected cents and hertz after one step up from 440 Hz
        for format_, control, cents, hertz in (('gs', 'hz-up', '0.4', '440.101673'),
                                               ('gm2', 'hz-up', '0.39', '440.099131'),
                                               ('gs', 'cents-up', '0.1', '440.025416'),
                                               ('xg', 'cents-down', '-0.1', '439.974585')):
            with self.subTest(format=format_, control=control):
                b.choose_format(format_)
                b.element('reset').click()
                b.element(control).click()
                self.assertEqual(b.fields(), cli_line('--cents', cents, '--format', format_))
                self.assertEqual(b.value('hz'), hertz)
        b.element('reset').click()
        b.element('hz').click()
        b.element('hz').send_keys(Keys.ARROW_UP)
        self.assertEqual(b.value('hz'), '440.101673')

    def test_last_format_is_remembered(self):
        self.browser.choose_format('gm2')
        self.browser.open()
        self.assertEqual(self.browser.value('format'), 'gm2')
        self.assertEqual(self.browser.fields(), cli_line('--hz', '440', '--format', 'gm2'))


def scala_text(*pitches, count=None, description='test scale'):
    """A .scl file's text: the description, the count and the pitches."""
    return '\n'.join(['! test.scl', description, str(len(pitches) if count is None else count), *pitches]) + '\n'


# 5-limit just intonation as ratios, and a scale whose C# is 70 cents above equal temperament (beyond the
# one-byte forms' +63, within MTS 2-byte's +100).
JUST_SCL = scala_text('16/15', '9/8', '6/5', '5/4', '4/3', '45/32', '3/2', '8/5', '5/3', '9/5', '15/8', '2/1')
WIDE_SCL = scala_text('170.0', '200.', '300.0', '400.0', '500.0', '600.0', '700.0', '800.0', '900.0',
                      '1000.0', '1100.0', '2/1')


class TemperamentTest(BrowserTest):
    language = 'en'
    # format, hertz, temperament (a name or a .scl of SCALES), key, reference note, parts, MTS form,
    # non-real-time: the table of cases compared with the core's bytes.
    SCALES = {'just.scl': JUST_SCL, 'wide.scl': WIDE_SCL}
    CASES = [
        ('gs', '415', 'werckmeister3', 'C', 'A', None, '1byte', False),
        ('gs', '442', 'just.scl', 'D', 'C', '1-16', '1byte', False),
        ('xg', '442', 'kirnberger3', 'C', 'A', '1-2', '1byte', False),
        ('xg', '430', 'young', 'F#', 'C', '16', '1byte', False),
        ('gm2', '440', 'quarter-comma', 'D#', 'A', None, '2byte', True),
        ('gm2', '432', 'vallotti', 'G', 'A', '1,3', '1byte', False),
        ('gm2', '440', 'wide.scl', 'C', 'C', '1-9,11-16', '2byte', False),
        ('gs', '442', 'equal', 'E', 'A', None, '1byte', False),
        ('gm2', '415', 'pythagorean', 'A#', 'A', '10', '1byte', True),
    ]

    def setUp(self):
        super().setUp()
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = Path(folder.name)
        for name, text in self.SCALES.items():
            Path(self.folder, name).write_text(text)

    def test_sets_give_the_cores_hex_and_files(self):
        b = self.browser
        print(f'\n  sets compared with {"sonorel-cli" if cli_has_temperaments() else "the native check"}',
              file=sys.stderr)
        for format_, hertz, temperament, key, ref_note, parts, mts, nonrealtime in self.CASES:
            with self.subTest(format=format_, temperament=temperament, key=key, ref_note=ref_note):
                scale = str(self.folder / temperament) if temperament.endswith('.scl') else temperament
                options = ['--hz', hertz, '--format', format_, '--temperament', scale, '--key', key,
                           '--ref-note', ref_note]
                options += ['--parts', parts] if parts else []
                options += ['--mts', mts, *(['--mts-nonrealtime'] if nonrealtime else [])] if format_ == 'gm2' else []
                expected = expected_files(*options)
                b.choose_format(format_)
                b.type_into('hz', hertz + Keys.TAB)
                b.choose_temperament(scale, key, ref_note, parts if parts else '1-9,11-16', mts, nonrealtime)
                self.assertEqual(b.text('temper-status'), '')
                self.assertEqual(b.text('hex'), expected['txt'].decode('ascii').replace('\r\n', '\n'))
                for kind in ('mid', 'syx', 'txt'):
                    self.assertEqual(b.download(f'save-{kind}', f'tune-{format_}.{kind}'), expected[kind], kind)
                if temperament == 'equal':
                    # The master tune alone: the command line's own files, whatever made the expected ones.
                    with tempfile.TemporaryDirectory() as folder:
                        paths = {kind: Path(folder, f'tune.{kind}') for kind in ('mid', 'syx', 'txt')}
                        cli('--hz', hertz, '--format', format_, *[a for kind, path in paths.items()
                                                                  for a in (f'--{kind}', str(path))])
                        self.assertEqual(expected, {kind: path.read_bytes() for kind, path in paths.items()})

    def test_the_chart_shows_each_offset_as_written(self):
        b = self.browser
        b.choose_temperament('werckmeister3')
        chart = lambda: [e.text for e in b.driver.find_elements('css selector', '#offsets .cents')]
        # Werckmeister III on C (C# -9.775, F -1.955, F# -11.730 cents from C) shifted to A = 0, whole cents.
        self.assertEqual(chart(), ['+12', '+2', '+4', '+6', '+2', '+10', '0', '+8', '+4', '0', '+8', '+4'])
        b.choose_format('gm2')
        Select(b.element('mts')).select_by_value('2byte')
        self.assertEqual(chart()[:3], ['+11.73', '+1.95', '+3.91'])
        b.choose_temperament('equal')
        self.assertEqual(chart(), ['0'] * 12)

    def test_the_choice_is_kept_for_the_next_visit(self):
        b = self.browser
        controls = ('temperament', 'key', 'ref-note', 'parts', 'mts')

        def seen():
            return ([b.value(id_) for id_ in controls], b.element('mts-nonrealtime').is_selected(), b.text('hex'))

        b.choose_format('gm2')
        for temperament, key, ref_note, parts, mts, nonrealtime in (
                ('kirnberger3', 'D', 'C', '1-4', '2byte', True),
                (str(self.folder / 'just.scl'), 'E', 'A', '1-9,11-16', '1byte', False)):
            with self.subTest(temperament=Path(temperament).name):
                b.choose_temperament(temperament, key, ref_note, parts, mts, nonrealtime)
                before = seen()
                self.assertNotEqual(before[2].count('\n'), 0, 'a whole set is shown')
                b.open()  # the next visit
                self.assertEqual(seen(), before)
        self.assertIn('(just.scl)', Select(b.element('temperament')).first_selected_option.text)
        # Kept choices that no longer fit are left out; the rest of the page starts as on a first visit.
        b.driver.execute_script("localStorage.setItem('sonorel.temperament', '{not json')")
        b.open()
        self.assertEqual(seen()[0], ['equal', '0', '9', '1-9,11-16', '1byte'])

    def test_a_refused_scl_or_set_says_why_in_one_line(self):
        b = self.browser
        # file and its text; the line shown gives the reader's own reason (from the native check)
        cases = [
            ('seven.scl', scala_text('200.0', '400.0', '500.0', '700.0', '900.0', '1100.0', '2/1')),
            ('fifth.scl', scala_text(*[f'{100 * n}.0' for n in range(1, 12)], '3/2')),
            ('word.scl', scala_text('100.0', 'abc', *[f'{100 * n}.0' for n in range(3, 12)], '2/1')),
            ('zero.scl', scala_text('0/5', *[f'{100 * n}.0' for n in range(2, 12)], '2/1')),
        ]
        b.choose_temperament('werckmeister3')
        hex_before = b.text('hex')
        for name, text in cases:
            with self.subTest(scl=name):
                path = self.folder / name
                path.write_text(text)
                status, reason = native_refusal('--temperament', str(path))
                self.assertEqual(status, 2)
                b.choose_file('scala-file', path)
                WebDriverWait(b.driver, 5).until(lambda d: b.text('temper-status'))
                self.assertEqual(b.text('temper-status'), f'{name}: cannot be used. {reason}')
                self.assertEqual((b.value('temperament'), b.text('hex')), ('werckmeister3', hex_before),
                                 'the choice before stays')
                b.choose_temperament('equal')  # any change of the controls clears the line
                self.assertEqual(b.text('temper-status'), '')
                b.choose_temperament('werckmeister3')
        # A set the format cannot write: C# +70 cents is beyond GS scale tuning, within MTS 2-byte.
        b.choose_temperament(str(self.folder / 'wide.scl'), ref_note='C')
        self.assertTrue(b.text('temper-status').startswith(
            'This temperament cannot be written in this format: C#: +70.000 cents does not fit GS scale tuning'),
            b.text('temper-status'))
        self.assertEqual(b.text('hex'), '')
        self.assertFalse(b.element('save-mid').is_enabled())
        b.choose_format('gm2')
        Select(b.element('mts')).select_by_value('2byte')
        self.assertEqual(b.text('temper-status'), '')
        self.assertTrue(b.element('save-mid').is_enabled())
        b.type_into('parts', '0-3' + Keys.TAB)
        self.assertEqual(b.text('temper-status'), 'Cannot use the parts: ' + native_refusal('--parts', '0-3')[1])
        # In Japanese the page's own words with the same values: the switch says the line again.
        b.element('lang').click()
        self.assertEqual(b.text('temper-status'), 'パートの指定は使えません: 「0-3」: パートとチャンネルは1から16です')
        name, text = cases[0]
        line = re.match(r'line (\d+): ', native_refusal('--temperament', str(self.folder / name))[1]).group(1)
        b.choose_file('scala-file', self.folder / name)
        WebDriverWait(b.driver, 5).until(lambda d: b.text('temper-status').startswith(name))
        self.assertEqual(b.text('temper-status'),
                         f'{name}: 使えません。{line}行目: 音階の音が7個あります。1オクターブ12音の音階だけが使えます')


ABC_SONG = """X:1
T:One voice
M:4/4
L:1/8
Q:1/4=100
K:G
GABc dedB|dedB dedB|c2ec B2dB|A2F2 G4|
"""


class SongTest(BrowserTest):
    language = 'en'

    def setUp(self):
        super().setUp()
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = Path(folder.name)
        Path(self.folder, 'one.abc').write_text(ABC_SONG)
        subprocess.run(['abc2midi', 'one.abc', '-o', 'one.mid'], cwd=self.folder, check=True, capture_output=True)
        Path(self.folder, 'notes.mid').write_text('not a song\n')
        self.song = self.folder / 'one.mid'

    def written(self):
        """Each song's lines and, when written, the name its download link gives."""
        items = self.browser.driver.find_elements('css selector', '#songs li')
        result = []
        for item in items:
            links = item.find_elements('css selector', 'a')
            result.append((item.find_element('css selector', 'pre').text,
                           links[0].get_attribute('download') if links else None))
        return result

    def wait_for_songs(self, count):
        WebDriverWait(self.browser.driver, 10).until(lambda d: len(self.written()) == count)

    def test_songs_are_written_as_into_writes_them_and_a_refusal_is_shown_per_song(self):
        b = self.browser
        # format, hertz: the master tune alone, compared with sonorel-cli --into (its lines and its bytes).
        for format_, hertz in (('gs', '442'), ('xg', '415'), ('gm2', '443.5')):
            with self.subTest(format=format_):
                out = self.folder / f'into-{format_}.mid'
                done = subprocess.run([str(CLI), '--hz', hertz, '--format', format_, '--into', str(self.song),
                                       '--out', str(out)], capture_output=True, text=True)
                refused = subprocess.run([str(CLI), '--hz', hertz, '--format', format_, '--into',
                                          str(self.folder / 'notes.mid'), '--out', str(self.folder / 'x.mid')],
                                         capture_output=True, text=True)
                reason = refused.stderr.strip().split(': not written: ')[1]
                lines = done.stdout.replace(f'{self.song} -> {out}: ', 'one.mid: ').strip()
                b.choose_format(format_)
                b.type_into('hz', hertz + Keys.TAB)
                b.choose_file('songs-file', self.song, self.folder / 'notes.mid')
                self.wait_for_songs(2)
                self.assertEqual(self.written(), [(lines, 'one.mid'),
                                                  (f'notes.mid: not written: {reason}', None)])
                self.assertEqual(b.download_link('#songs a', 'one.mid'), out.read_bytes())

    def test_a_temperament_writes_the_whole_set_and_a_dropped_song_is_written_too(self):
        b = self.browser
        for format_, temperament in (('gs', 'werckmeister3'), ('xg', 'just'), ('gm2', 'sixth-comma')):
            with self.subTest(format=format_):
                out = self.folder / f'set-{format_}.mid'
                status, error = expected_set('--hz', '415', '--format', format_, '--temperament', temperament,
                                             '--into', str(self.song), '--out', str(out))
                self.assertEqual(status, 0, error)
                b.choose_format(format_)
                b.type_into('hz', '415' + Keys.TAB)
                b.choose_temperament(temperament)
                b.driver.execute_script("""
                    const transfer = new DataTransfer();
                    transfer.items.add(new File([new Uint8Array(arguments[0])], 'dropped.mid'));
                    document.getElementById('songs').dispatchEvent(
                        new DragEvent('drop', {dataTransfer: transfer, bubbles: true, cancelable: true}));
                """, list(self.song.read_bytes()))
                self.wait_for_songs(1)
                lines, name = self.written()[0]
                self.assertEqual(name, 'dropped.mid')
                self.assertRegex(lines.splitlines()[1], r'^dropped.mid: \w+ scale tuning, \d+ messages?')
                self.assertEqual(b.download_link('#songs a', 'dropped.mid'), out.read_bytes())


class PresetTest(BrowserTest):
    NAMES = ['テスト', '練習用', 'バロック 415', 'Concert']
    # The window program writes CR LF lines and one blank line between sections.
    FILE = '\r\n\r\n'.join(f'[{name}]\r\nHz={hz}\r\nMidiFormat={format_}' for name, hz, format_ in (
        ('テスト', '442.012404', 0), ('練習用', '443', 2), ('バロック 415', '415.304698', 1),
        ('Concert', '440.000000', 0))) + '\r\n'

    def setUp(self):
        super().setUp()
        self.folder = tempfile.TemporaryDirectory()
        self.ini = Path(self.folder.name, 'Preset.ini')
        self.ini.write_bytes(self.FILE.encode('cp932'))
        self.addCleanup(self.folder.cleanup)

    def import_file(self, path):
        self.browser.driver.execute_script("document.getElementById('preset-file').hidden = false")
        self.browser.element('preset-file').send_keys(str(path))

    def listed(self):
        return [option.text for option in Select(self.browser.element('preset')).options][1:]

    def test_import_choose_export_round_trip_with_shift_jis_names(self):
        b = self.browser
        self.import_file(self.ini)
        WebDriverWait(b.driver, 5).until(lambda d: self.listed() == self.NAMES)
        for name in self.NAMES[:3]:
            with self.subTest(name=name):
                Select(b.element('preset')).select_by_visible_text(name)
                expected = cli_line('--presets', str(self.ini), '--preset', name)
                self.assertEqual(b.fields(), expected)
                self.assertEqual(b.value('preset-name'), name)
        self.assertEqual(b.value('format'), 'xg')
        self.assertEqual(b.download('preset-export', 'Preset.ini'), self.ini.read_bytes())

    def test_saved_names_are_written_in_shift_jis_and_kept_across_visits(self):
        b = self.browser
        self.import_file(self.ini)
        WebDriverWait(b.driver, 5).until(lambda d: self.listed() == self.NAMES)
        b.choose_format('gm2')
        b.type_into('hz', '442' + Keys.TAB)
        b.type_into('preset-name', '新しい音律 ①～ÿ')  # ÿ has no Shift-JIS code: "?", as in an ANSI field
        b.element('preset-save').click()
        self.assertTrue(b.no_dialog())
        b.open()  # a later visit: the presets come from local storage
        self.assertEqual(self.listed(), self.NAMES + ['新しい音律 ①～?'])
        exported = b.download('preset-export', 'Preset.ini')
        added = '\r\n[新しい音律 ①～?]\r\nHz=441.999639\r\nMidiFormat=2\r\n'
        self.assertEqual(exported, self.ini.read_bytes() + added.encode('cp932'))
        listed = cli('--presets', str(b.downloads / 'Preset.ini'), '--list')
        self.assertIn('新しい音律 ①～?', listed)

    def test_overwrite_asks_and_names_match_in_any_letter_case(self):
        b = self.browser
        self.import_file(self.ini)
        WebDriverWait(b.driver, 5).until(lambda d: self.listed() == self.NAMES)
        b.type_into('hz', '450' + Keys.TAB)  # 449.998499 Hz, 0.0 cents in GS
        b.type_into('preset-name', 'CONCERT')
        b.element('preset-save').click()
        self.assertEqual(b.accept_dialog(accept=False), 'プリセットを上書きしますか?')
        self.assertEqual(b.download('preset-export', 'Preset.ini'), self.ini.read_bytes())
        b.element('preset-save').click()
        b.accept_dialog(accept=True)
        self.assertEqual(self.listed(), self.NAMES)
        exported = b.download('preset-export', 'Preset.ini').decode('cp932')
        self.assertTrue(exported.endswith('[Concert]\r\nHz=449.998499\r\nMidiFormat=0\r\n'), exported[-60:])

    def test_delete_asks_and_removes_only_the_chosen_preset(self):
        b = self.browser
        self.import_file(self.ini)
        WebDriverWait(b.driver, 5).until(lambda d: self.listed() == self.NAMES)
        b.element('preset-delete').click()
        self.assertTrue(b.no_dialog(), 'nothing chosen: nothing asked')
        Select(b.element('preset')).select_by_visible_text('練習用')
        pitch = b.fields()
        b.element('preset-delete').click()
        self.assertEqual(b.accept_dialog(), 'プリセットを削除しますか?')
        self.assertEqual(self.listed(), ['テスト', 'バロック 415', 'Concert'])
        self.assertEqual((b.value('preset-name'), b.fields()), ('', pitch))
        self.assertNotIn('練習用'.encode('cp932'), b.download('preset-export', 'Preset.ini'))


class LanguageTest(unittest.TestCase):
    LABELS = {'ja': ('ヘルツ:', 'SMFで保存', 'English'), 'en': ('Hertz:', 'Save as SMF', '日本語')}

    def labels(self, browser):
        return (browser.driver.find_element('css selector', 'label[for=hz]').text, browser.text('save-mid'),
                browser.text('lang'))

    def test_browser_language_and_the_switch(self):
        for language, other in (('ja', 'en'), ('en', 'ja')):
            with self.subTest(language=language):
                browser = Browser(language)
                try:
                    browser.open()
                    self.assertEqual(self.labels(browser), self.LABELS[language])
                    self.assertEqual(browser.driver.execute_script('return document.documentElement.lang'),
                                     language)
                    browser.type_into('hz', '442' + Keys.TAB)
                    browser.element('lang').click()
                    self.assertEqual(self.labels(browser), self.LABELS[other])
                    self.assertEqual(browser.value('hz'), '442.012404', 'the switch keeps the pitch')
                    browser.open()
                    self.assertEqual(self.labels(browser), self.LABELS[other], 'the choice is remembered')
                finally:
                    browser.close()


class SendTest(BrowserTest):
    scripts = (MIDI_STAND_IN,)

    def log(self):
        return self.browser.driver.execute_script('return window.midiLog')

    def send(self):
        self.browser.element('send').click()
        WebDriverWait(self.browser.driver, 5).until(lambda d: self.browser.text('midi-status'))

    def test_send_asks_for_sysex_only_when_pressed_and_sends_the_message(self):
        b = self.browser
        b.choose_format('xg')
        b.type_into('hz', '442' + Keys.TAB)
        self.assertEqual(self.log()['requests'], [], 'no permission asked before Send')
        self.send()
        log = self.log()
        self.assertEqual(log['requests'], [{'sysex': True}])
        hex_ = cli_line('--hz', '442', '--format', 'xg')[2]
        self.assertEqual([(s['port'], bytes(s['data']).hex(' ').upper()) for s in log['sends']],
                         [('Stand-in A', hex_)])
        self.assertEqual(b.text('midi-status'), 'MIDIポート「Stand-in A」に送信しました。')

    def test_all_three_formats_go_out_50_ms_apart_as_the_command_line_sends_them(self):
        b = self.browser
        b.type_into('hz', '442' + Keys.TAB)
        b.element('send-all').click()
        self.send()
        sends = self.log()['sends']
        with tempfile.TemporaryDirectory() as folder:
            cli('--hz', b.value('hz'), '--format', 'all', '--syx', str(Path(folder, 'tune.syx')))
            expected = [Path(folder, f'tune-{f}.syx').read_bytes() for f in ('gs', 'xg', 'gm2')]
        self.assertEqual([bytes(s['data']) for s in sends], expected)
        gaps = [later['timestamp'] - earlier['timestamp'] for earlier, later in zip(sends, sends[1:])]
        self.assertEqual([round(gap, 6) for gap in gaps], [50, 50])

    def test_a_set_goes_out_message_by_message_with_its_gaps(self):
        b = self.browser
        # format, parts, all formats, the gap after each message of a set
        for format_, parts, all_, gap in (('gs', '1-3', False, 20), ('xg', '1', False, 5),
                                          ('gm2', '1-16', False, 20), ('gs', '2', True, None)):
            with self.subTest(format=format_, all=all_):
                b.open()
                b.choose_format(format_)
                b.type_into('hz', '415' + Keys.TAB)
                b.choose_temperament('werckmeister3', parts=parts)
                if all_:
                    b.element('send-all').click()
                self.send()
                sends = self.log()['sends']
                expected, gaps = [], []
                for f in ('gs', 'xg', 'gm2') if all_ else (format_,):
                    # The hertz field's text, as the command line gets it with --format all.
                    messages = sysex_messages(expected_files('--hz', b.value('hz'), '--format', f, '--temperament',
                                                             'werckmeister3', '--parts', parts)['syx'])
                    expected += messages
                    gaps += [5 if f == 'xg' else 20] * (len(messages) - 1) + [50]
                self.assertEqual([bytes(s['data']) for s in sends], expected, 'bytes and order')
                times = [s['timestamp'] for s in sends]
                self.assertEqual([round(later - earlier, 6) for earlier, later in zip(times, times[1:])],
                                 gaps[:-1])
                if gap is not None:
                    self.assertEqual(set(gaps[:-1]), {gap})

    def test_the_chosen_port_is_remembered(self):
        b = self.browser
        self.send()
        self.assertEqual([o.text for o in Select(b.element('port')).options], ['Stand-in A', 'Stand-in B'])
        Select(b.element('port')).select_by_visible_text('Stand-in B')
        b.open()
        self.assertEqual(Select(b.element('port')).first_selected_option.text, 'Stand-in B')
        self.send()
        self.assertEqual([s['port'] for s in self.log()['sends']], ['Stand-in B'])


class RefusedSendTest(unittest.TestCase):
    def test_without_permission_or_web_midi_one_line_says_why_and_the_rest_works(self):
        # Headless Chromium's own answer to a SysEx request is a refusal; the second browser has no Web MIDI.
        for scripts, expected in (((), 'SysExの送信が許可されませんでした（'),
                                  ((NO_WEB_MIDI,), 'このブラウザはWeb MIDIに対応していないため、送信できません。')):
            with self.subTest(expected=expected):
                browser = Browser('ja', scripts)
                try:
                    browser.open()
                    browser.element('send').click()
                    WebDriverWait(browser.driver, 10).until(lambda d: browser.text('midi-status'))
                    self.assertTrue(browser.text('midi-status').startswith(expected), browser.text('midi-status'))
                    self.assertNotIn('\n', browser.text('midi-status'))
                    browser.type_into('hz', '442' + Keys.TAB)
                    self.assertEqual(browser.fields(), cli_line('--hz', '442'))
                finally:
                    browser.close()


class NoWebAssemblyTest(unittest.TestCase):
    def test_a_browser_without_webassembly_gets_one_line_in_its_language(self):
        browser = Browser('ja', ('delete window.WebAssembly;',))
        try:
            browser.driver.get(PAGE.as_uri())
            WebDriverWait(browser.driver, 10).until(lambda d: browser.text('page-status'))
            self.assertTrue(browser.text('page-status').startswith('このブラウザではWebAssemblyが動かないため'))
        finally:
            browser.close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class StaticPageTest(unittest.TestCase):
    def test_the_page_is_one_file_under_300_kb_that_loads_nothing_else(self):
        html = PAGE.read_text(encoding='utf-8')
        self.assertLess(PAGE.stat().st_size, 300 * 1024)

        class References(HTMLParser):
            found = []

            def handle_starttag(self, tag, attributes):
                self.found += [(tag, name, value) for name, value in attributes
                               if name in ('src', 'href') and not value.startswith('data:')]

        parser = References()
        parser.feed(html)
        self.assertEqual(parser.found, [])

    def test_served_from_a_static_host(self):
        handler = functools.partial(QuietHandler, directory=str(PAGE.parent))
        server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), handler)
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        browser = Browser('en')
        try:
            browser.open(f'http://127.0.0.1:{server.server_address[1]}/{PAGE.name}')
            browser.choose_format('gm2')
            browser.type_into('cents', '12.35' + Keys.TAB)
            self.assertEqual(browser.fields(), cli_line('--cents', '12.35', '--format', 'gm2'))
            requested = browser.driver.execute_script(
                "return performance.getEntriesByType('resource').map((entry) => entry.name)")
            self.assertEqual(requested, [])
        finally:
            browser.close()
            server.shutdown()
            server.server_close()


def main():
    global PAGE, CLI, EXPECTED
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--page', required=True, type=Path)
    parser.add_argument('--cli', required=True, type=Path)
    parser.add_argument('--expected', type=Path,
                        help='the native check (default: tests/web/sonorel-web-expected of the --cli tree)')
    arguments, rest = parser.parse_known_args()
    PAGE = arguments.page.resolve()
    CLI = arguments.cli.resolve()
    EXPECTED = (arguments.expected or CLI.parent.parent / 'tests' / 'web' / 'sonorel-web-expected').resolve()
    unittest.main(argv=[sys.argv[0], *rest], verbosity=2)


if __name__ == '__main__':
    main()
