// The page: moves texts and bytes between the controls and the core (web/binding.cpp) and draws them.
// Every number, message and file comes from the core; nothing here computes a pitch or a byte.
'use strict';

const FormatValues = ['gs', 'xg', 'gm2'];  // the values of #format, in the core's format order
const Hertz = 0;
const Cents = 1;
const Stored = {
  presets: 'sonorel.presets', format: 'sonorel.format', port: 'sonorel.port', language: 'sonorel.language',
  temperament: 'sonorel.temperament',
};

function byId(id) { return document.getElementById(id); }

// Local storage can be missing or refuse (some private modes): the page then works without it.
function recall(key) {
  try { return localStorage.getItem(key); } catch (error) { return null; }
}
function keep(key, value) {
  try { localStorage.setItem(key, value); } catch (error) { /* nothing kept */ }
}

// Bytes in local storage: one character per byte.
function bytesToStored(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode(...bytes.subarray(i, i + 8192));
  return text;
}
function storedToBytes(text) { return Uint8Array.from(text, (character) => character.charCodeAt(0)); }

// The language chosen with the switch, or else the browser's.
function startLanguage() {
  const browser = (navigator.languages && navigator.languages[0]) || navigator.language || '';
  return recall(Stored.language) || (/^ja\b/i.test(browser) ? 'ja' : 'en');
}

// A text with %1, %2 ... replaced by the arguments, in one pass (an argument's own "%2" stays as it is).
function fill(text, args) {
  return text.replace(/%([1-9])/g, (insert, n) => (n <= args.length ? String(args[n - 1]) : insert));
}

function download(bytes, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

function startPage(core) {
  const c = {
    build: core.cwrap('sonorel_build', 'number', ['number', 'string', 'number']),
    commit: core.cwrap('sonorel_commit', 'number', ['number', 'string', 'number']),
    step: core.cwrap('sonorel_step', 'number', ['number', 'number', 'number']),
    hex: core.cwrap('sonorel_hex', 'string', []),
    centsText: core.cwrap('sonorel_cents_text', 'string', []),
    hertzText: core.cwrap('sonorel_hertz_text', 'string', []),
    file: core.cwrap('sonorel_file', 'number', ['number']),
    outputLength: core.cwrap('sonorel_output_length', 'number', []),
    sendList: core.cwrap('sonorel_send_list', 'number', ['string', 'number']),
    sendMessage: core.cwrap('sonorel_send_message', 'number', ['number']),
    presetsRead: core.cwrap('sonorel_presets_read', 'number', ['number', 'number']),
    presetsCount: core.cwrap('sonorel_presets_count', 'number', []),
    presetsName: core.cwrap('sonorel_presets_name', 'number', ['number']),
    presetsHas: core.cwrap('sonorel_presets_has', 'number', ['number', 'number']),
    presetsChoose: core.cwrap('sonorel_presets_choose', 'number', ['number', 'number']),
    presetsSave: core.cwrap('sonorel_presets_save', null, ['number', 'number', 'number', 'number', 'number']),
    presetsDelete: core.cwrap('sonorel_presets_delete', 'number', ['number', 'number']),
    presetsFile: core.cwrap('sonorel_presets_file', 'number', []),
    setReason: core.cwrap('sonorel_set_reason', 'string', []),
    reason: core.cwrap('sonorel_reason', 'string', []),
    setReasonWords: core.cwrap('sonorel_set_reason_words', 'string', []),
    reasonWords: core.cwrap('sonorel_reason_words', 'string', []),
    temperamentCount: core.cwrap('sonorel_temperament_count', 'number', []),
    temperamentText: core.cwrap('sonorel_temperament_text', 'string', ['number', 'number']),
    noteName: core.cwrap('sonorel_note_name', 'string', ['number']),
    temper: core.cwrap('sonorel_temper', 'number', ['number', 'number', 'number', 'number', 'number']),
    parts: core.cwrap('sonorel_parts', 'number', ['string']),
    partsText: core.cwrap('sonorel_parts_text', 'string', []),
    scala: core.cwrap('sonorel_scala', 'number', ['number', 'number']),
    scalaDescription: core.cwrap('sonorel_scala_description', 'string', []),
    offset: core.cwrap('sonorel_offset', 'number', ['number']),
    offsetText: core.cwrap('sonorel_offset_text', 'string', ['number']),
    sendGap: core.cwrap('sonorel_send_gap', 'number', ['number']),
    song: core.cwrap('sonorel_song', 'number', ['number', 'number']),
    songBytes: core.cwrap('sonorel_song_bytes', 'number', []),
    songText: core.cwrap('sonorel_song_text', 'string', []),
  };
  // A call that returns bytes gives a pointer; the length comes from sonorel_output_length.
  const bytesOf = (pointer) => core.HEAPU8.slice(pointer, pointer + c.outputLength());
  // Bytes handed to a call (preset files and names): copied into the module's memory for the call.
  function withBytes(bytes, call) {
    const pointer = core._malloc(bytes.length + 1);
    core.HEAPU8.set(bytes, pointer);
    try { return call(pointer, bytes.length); } finally { core._free(pointer); }
  }

  const hz = byId('hz');
  const cents = byId('cents');
  const formatList = byId('format');
  const hex = byId('hex');
  const format = () => Math.max(0, FormatValues.indexOf(formatList.value));

  let language = 'en';
  let status = null;  // the MIDI line: {key, args}, redrawn in the other language by the switch

  // A refusal: the core's English line, and what the page's own words are filled with when it has words
  // for that kind ({kind, line, values, prefix}); said in the language of the moment.
  const refusal = (english, words) => (words ? { ...JSON.parse(words), english } : { english });
  const lastRefusal = () => refusal(c.reason(), c.reasonWords());
  function said(argument) {
    if (typeof argument !== 'object') return argument;
    const reasons = Texts[language].reasons;
    if (!argument.kind || !reasons[argument.kind]) return argument.english;
    let text = fill(reasons[argument.kind], argument.values);
    if (argument.line > 0) text = fill(reasons.line, [argument.line, text]);
    return argument.prefix ? `${argument.prefix}: ${text}` : text;
  }

  // ---- Pitch ----

  // The set's hex (the master tune alone for equal temperament), or why the temperament gives none.
  let setReason = null;
  function showHex() {
    hex.textContent = c.hex();
    const none = hex.textContent === '';
    for (const id of ['save-mid', 'save-syx', 'save-txt', 'send']) byId(id).disabled = none;
    const reason = c.setReason();
    if (reason !== '' || setReason !== null) {
      showTemperStatus(reason === '' ? null : 'noSet', refusal(reason, c.setReasonWords()));
    }
    setReason = reason === '' ? null : reason;
  }
  function showCommitted() {
    hz.value = c.hertzText();
    cents.value = c.centsText();
    showHex();
  }
  function commit(source, text) {
    c.commit(source, text, format());
    showCommitted();
  }
  const fieldSource = (field) => (field === hz ? Hertz : Cents);

  for (const field of [hz, cents]) {
    field.addEventListener('input', () => {
      c.build(fieldSource(field), field.value, format());
      showHex();
    });
    field.addEventListener('focus', () => field.select());
    field.addEventListener('blur', () => commit(fieldSource(field), field.value));
    field.addEventListener('keydown', (event) => {
      if (event.key === 'Enter') {
        commit(fieldSource(field), field.value);
        field.select();
      } else if (event.key === 'ArrowUp' || event.key === 'ArrowDown') {
        event.preventDefault();
        stepField(field, event.key === 'ArrowUp' ? 1 : -1);
      }
    });
  }
  // The up-down arrows beside the fields: 0.1 Hz or 0.1 cent a click, committed at once.
  function stepField(field, step) {
    if (c.step(fieldSource(field), step, format())) showCommitted();
    field.select();
  }
  // Like the window's up-down controls, the arrows take no focus: a field being typed in is not left (and
  // so not committed) by a click on them.
  for (const [id, field, step] of [['hz-up', hz, 1], ['hz-down', hz, -1], ['cents-up', cents, 1], ['cents-down', cents, -1]]) {
    byId(id).addEventListener('mousedown', (event) => event.preventDefault());
    byId(id).addEventListener('click', () => stepField(field, step));
  }
  formatList.addEventListener('change', () => {
    keep(Stored.format, formatList.value);
    commit(Cents, cents.value);
  });
  byId('reset').addEventListener('click', () => commit(Cents, '0'));

  // ---- Files: the bytes of the window's saves ----

  for (const [id, kind, extension] of [['save-mid', 0, 'mid'], ['save-syx', 1, 'syx'], ['save-txt', 2, 'txt']]) {
    byId(id).addEventListener('click', () => download(bytesOf(c.file(kind)), `tune-${formatList.value}.${extension}`));
  }

  // ---- Temperaments ----

  const temperamentList = byId('temperament');
  const keyList = byId('key');
  const referenceList = byId('ref-note');
  const partsField = byId('parts');
  const Scala = 'scl';  // the value of the .scl file's entry in #temperament
  let scalaName = null;  // the .scl file read, its description and its bytes as kept in local storage
  let scalaDescription = '';
  let scalaStored = '';
  let temperStatus = null;  // {key, args}, redrawn by the language switch

  function showTemperStatus(key, ...args) {
    temperStatus = key === null ? null : { key, args };
    byId('temper-status').textContent = key === null ? '' : fill(Texts[language][key], args.map(said));
  }
  function listTemperaments() {
    const chosen = temperamentList.value;
    temperamentList.replaceChildren();
    for (let i = 0; i < c.temperamentCount(); ++i) {
      const name = c.temperamentText(i, 0);
      const titles = Texts[language].titles;
      const option = new Option((titles && titles[name]) || c.temperamentText(i, 1), name);
      option.title = c.temperamentText(i, 2);
      temperamentList.add(option);
    }
    if (scalaName !== null) temperamentList.add(new Option(`${scalaDescription || scalaName} (${scalaName})`, Scala));
    temperamentList.value = chosen || 'equal';
  }
  function listNotes(list, selected) {
    for (let note = 0; note < 12; ++note) list.add(new Option(c.noteName(note), String(note), false, note === selected));
  }
  // The bar chart: each note's offset from equal temperament, up or down from the middle line.
  const bars = [];
  function drawOffsets() {
    let largest = 10;
    for (let note = 0; note < 12; ++note) largest = Math.max(largest, Math.abs(c.offset(note)));
    bars.forEach((bar, note) => {
      const size = (50 * Math.abs(c.offset(note))) / largest;
      bar.fill.style.height = `${size}%`;
      bar.fill.style.top = c.offset(note) > 0 ? `${50 - size}%` : '50%';
      bar.value.textContent = c.offsetText(note);
    });
  }
  function makeChart() {
    const chart = byId('offsets');
    for (let note = 0; note < 12; ++note) {
      const column = document.createElement('div');
      const value = document.createElement('span');
      const track = document.createElement('div');
      const fill = document.createElement('div');
      const name = document.createElement('span');
      column.className = 'offset';
      value.className = 'cents';
      track.className = 'track';
      fill.className = 'bar';
      name.textContent = c.noteName(note);
      track.append(fill);
      column.append(value, track, name);
      chart.append(column);
      bars.push({ fill, value });
    }
  }
  function applyTemperament(keepIt = true) {
    const choice = temperamentList.value === Scala ? -1 : temperamentList.selectedIndex;
    c.temper(choice, Number(keyList.value), Number(referenceList.value), byId('mts').value === '2byte' ? 1 : 0,
      byId('mts-nonrealtime').checked ? 1 : 0);
    showHex();
    drawOffsets();
    if (keepIt) keepTemperament();
  }
  // The choice is kept for the next visit, as the window keeps it: the temperament (a .scl file by its name
  // and bytes), key, reference note, parts and MTS form.
  function keepTemperament() {
    const scala = temperamentList.value === Scala ? { scalaName, scalaStored } : {};
    keep(Stored.temperament, JSON.stringify({
      temperament: temperamentList.value, key: keyList.value, reference: referenceList.value,
      parts: c.partsText(), mts: byId('mts').value, nonRealTime: byId('mts-nonrealtime').checked, ...scala,
    }));
  }
  // The kept choice, where it can still be used; anything else stays as a first visit has it.
  function recallTemperament() {
    let kept;
    try { kept = JSON.parse(recall(Stored.temperament) || 'null'); } catch (error) { kept = null; }
    if (!kept || typeof kept !== 'object') return;
    if (kept.temperament === Scala && typeof kept.scalaStored === 'string') {
      const bytes = storedToBytes(kept.scalaStored);
      if (!withBytes(bytes, (pointer, length) => c.scala(pointer, length))) return;
      scalaName = String(kept.scalaName);
      scalaDescription = c.scalaDescription();
      scalaStored = kept.scalaStored;
      listTemperaments();
    }
    const set = (control, value) => {
      if (Array.from(control.options).some((option) => option.value === value)) control.value = value;
    };
    set(temperamentList, kept.temperament);
    set(keyList, kept.key);
    set(referenceList, kept.reference);
    set(byId('mts'), kept.mts);
    byId('mts-nonrealtime').checked = kept.nonRealTime === true;
    if (typeof kept.parts === 'string' && c.parts(kept.parts)) partsField.value = c.partsText();
  }
  for (const control of [temperamentList, keyList, referenceList, byId('mts'), byId('mts-nonrealtime')]) {
    control.addEventListener('change', () => {
      if (temperStatus && temperStatus.key !== 'noSet') showTemperStatus(null);
      applyTemperament();
    });
  }
  partsField.addEventListener('change', () => {
    if (c.parts(partsField.value)) {
      partsField.value = c.partsText();
      showTemperStatus(null);
      showHex();
      drawOffsets();
      keepTemperament();
    } else {
      showTemperStatus('partsRefused', lastRefusal());
    }
  });
  byId('scala-open').addEventListener('click', () => byId('scala-file').click());
  byId('scala-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    // A refused file changes nothing: the choice before it stays.
    if (!withBytes(bytes, (pointer, length) => c.scala(pointer, length))) {
      showTemperStatus('scalaRefused', file.name, lastRefusal());
      return;
    }
    scalaName = file.name;
    scalaDescription = c.scalaDescription();
    scalaStored = bytesToStored(bytes);
    showTemperStatus(null);
    listTemperaments();
    temperamentList.value = Scala;
    applyTemperament();
  });

  // ---- Writing into songs: each retuned in the browser, offered under its own name ----

  const songList = byId('songs');
  async function writeSongs(files) {
    songList.replaceChildren();
    for (const file of files) {
      const bytes = new Uint8Array(await file.arrayBuffer());
      const item = document.createElement('li');
      const lines = document.createElement('pre');
      item.append(lines);
      if (withBytes(bytes, (pointer, length) => c.song(pointer, length))) {
        const written = bytesOf(c.songBytes());
        lines.textContent = c.songText().trimEnd().split('\n').map((line) => `${file.name}: ${line}`).join('\n');
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([written], { type: 'audio/midi' }));
        link.download = file.name;
        link.textContent = `${Texts[language].songSave}: ${file.name}`;
        link.className = 'song-save';
        item.append(link);
      } else {
        item.className = 'refused';
        lines.textContent = `${file.name}: ${fill(Texts[language].notWritten, [said(lastRefusal())])}`;
      }
      songList.append(item);
    }
  }
  byId('songs-open').addEventListener('click', () => byId('songs-file').click());
  byId('songs-file').addEventListener('change', (event) => {
    const files = Array.from(event.target.files);
    event.target.value = '';
    writeSongs(files);
  });
  document.addEventListener('dragover', (event) => event.preventDefault());
  document.addEventListener('drop', (event) => {
    event.preventDefault();
    if (event.dataTransfer && event.dataTransfer.files.length > 0) writeSongs(Array.from(event.dataTransfer.files));
  });

  // ---- Presets: a Preset.ini of the window program, kept in local storage ----

  const presetList = byId('preset');
  const presetName = byId('preset-name');
  let presetNames = [];  // the names' bytes, in the list's order

  function keepPresets() {
    keep(Stored.presets, bytesToStored(bytesOf(c.presetsFile())));
  }
  function listPresets(selected) {
    presetNames = [];
    presetList.replaceChildren(new Option('', ''));
    for (let i = 0; i < c.presetsCount(); ++i) {
      const name = bytesOf(c.presetsName(i));
      presetNames.push(name);
      presetList.add(new Option(ShiftJis.decode(name), String(i), false, i === selected));
    }
  }
  const selectedPreset = () => (presetList.value === '' ? -1 : Number(presetList.value));

  presetList.addEventListener('change', () => {
    const name = presetNames[selectedPreset()];
    if (!name) return;
    const chosen = withBytes(name, (pointer, length) => c.presetsChoose(pointer, length));
    if (chosen < 0) return;
    formatList.value = FormatValues[chosen];
    keep(Stored.format, formatList.value);
    presetName.value = ShiftJis.decode(name);
    showCommitted();
  });
  byId('preset-save').addEventListener('click', () => {
    if (presetName.value === '') return;
    const name = ShiftJis.encode(presetName.value);
    const existed = withBytes(name, (pointer, length) => c.presetsHas(pointer, length));
    if (existed && !confirm(Texts[language].overwritePreset)) return;
    withBytes(name, (pointer, length) => withBytes(ShiftJis.encode(hz.value), (hertz, hertzLength) =>
      c.presetsSave(pointer, length, hertz, hertzLength, format())));
    keepPresets();
    listPresets(selectedPreset());  // a new name goes to the end of the list; the selection stays
  });
  byId('preset-delete').addEventListener('click', () => {
    const name = presetNames[selectedPreset()];
    if (!name || !confirm(Texts[language].deletePreset)) return;
    if (!withBytes(name, (pointer, length) => c.presetsDelete(pointer, length))) return;
    keepPresets();
    listPresets(-1);
    presetName.value = '';
  });
  byId('preset-import').addEventListener('click', () => byId('preset-file').click());
  byId('preset-file').addEventListener('change', async (event) => {
    const file = event.target.files[0];
    event.target.value = '';
    if (!file) return;
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (c.presetsCount() > 0 && !confirm(Texts[language].overwritePreset)) return;
    withBytes(bytes, (pointer, length) => c.presetsRead(pointer, length));
    keepPresets();
    listPresets(-1);
  });
  byId('preset-export').addEventListener('click', () => download(bytesOf(c.presetsFile()), 'Preset.ini'));

  // ---- Sending ----

  const portList = byId('port');
  let ports = [];

  function showStatus(key, ...args) {
    status = key === null ? null : { key, args };
    byId('midi-status').textContent = key === null ? '' : fill(Texts[language][key], args.map(said));
  }
  function listPorts() {
    const wanted = portList.value || recall(Stored.port);
    portList.replaceChildren();
    for (const port of ports) portList.add(new Option(port.name, port.name, false, port.name === wanted));
    if (ports.length === 0) portList.add(new Option(Texts[language].portNone, ''));
    portList.disabled = ports.length === 0;
  }
  portList.addEventListener('change', () => keep(Stored.port, portList.value));
  byId('send').addEventListener('click', async () => {
    try {
      ports = await MidiSend.outputs();
    } catch (failure) {
      showStatus(failure.key, failure.detail);
      return;
    }
    listPorts();
    // The chosen port, or the remembered one, or else the first, as the window does when its port is gone.
    const output = ports.find((port) => port.name === portList.value) || ports[0];
    if (!output) {
      showStatus('noPort');
      return;
    }
    const count = c.sendList(hz.value, byId('send-all').checked ? 1 : 0);
    if (count === 0) {
      showStatus('notSent', lastRefusal());
      return;
    }
    const messages = [];
    for (let i = 0; i < count; ++i) messages.push({ bytes: bytesOf(c.sendMessage(i)), gapMs: c.sendGap(i) });
    try {
      MidiSend.send(output, messages);
    } catch (error) {
      showStatus('sendFailed', output.name, (error && error.message) || String(error));
      return;
    }
    portList.value = output.name;
    keep(Stored.port, output.name);
    showStatus('sent', output.name);
  });

  // ---- Language ----

  function applyLanguage(chosen) {
    language = chosen;
    const words = Texts[language];
    document.documentElement.lang = language;
    document.title = words.title;
    for (const element of document.querySelectorAll('[data-text]')) element.textContent = words[element.dataset.text];
    byId('lang').textContent = words.otherLanguage;
    if (ports.length === 0) listPorts();
    if (status) showStatus(status.key, ...status.args);
    if (temperStatus) showTemperStatus(temperStatus.key, ...temperStatus.args);
    listTemperaments();
  }
  byId('lang').addEventListener('click', () => {
    const other = language === 'ja' ? 'en' : 'ja';
    keep(Stored.language, other);
    applyLanguage(other);
  });

  // ---- Start: as the window opens, with the last format and 440 Hz ----

  listNotes(keyList, 0);
  listNotes(referenceList, 9);
  partsField.value = c.partsText();
  makeChart();
  applyLanguage(startLanguage());
  const rememberedPort = recall(Stored.port);
  if (rememberedPort) {
    portList.replaceChildren(new Option(rememberedPort, rememberedPort, true, true));
    portList.disabled = false;
  }
  if (FormatValues.includes(recall(Stored.format))) formatList.value = recall(Stored.format);
  withBytes(storedToBytes(recall(Stored.presets) || ''), (pointer, length) => c.presetsRead(pointer, length));
  listPresets(-1);
  recallTemperament();
  commit(Cents, '');
  applyTemperament(false);
  document.body.dataset.ready = 'true';
}

// A browser that cannot run the core gets one line, in its language, instead of dead controls.
function coreFailed(error) {
  const words = Texts[startLanguage()];
  const line = byId('page-status');
  line.textContent = words.noCore.replace('%1', (error && error.message) || String(error));
  line.hidden = false;
}

try {
  SonorelCore().then(startPage, coreFailed);
} catch (error) {
  coreFailed(error);
}
