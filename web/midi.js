// Sending with Web MIDI. Permission for System Exclusive messages is asked only when the user sends; each
// message is followed by the pause the core gives it (a tuning set's gaps, 50 ms between sets), so that
// the module can act on each.
const MidiSend = (() => {
  let access = null;

  // The outputs, once the browser allows SysEx: [{id, name, port}]. Throws {key, detail} with the words
  // the page shows when it cannot.
  async function outputs() {
    if (!navigator.requestMIDIAccess) throw { key: 'noWebMidi', detail: '' };
    if (access === null) {
      try {
        access = await navigator.requestMIDIAccess({ sysex: true });
      } catch (error) {
        throw { key: 'refused', detail: (error && (error.message || error.name)) || String(error) };
      }
    }
    return Array.from(access.outputs.values(), (port) => ({ id: port.id, name: port.name || port.id, port }));
  }

  // Each message [{bytes, gapMs}] as one send, time-stamped the gap of the one before after it.
  function send(output, messages) {
    let at = performance.now();
    for (const message of messages) {
      output.port.send(message.bytes, at);
      at += message.gapMs;
    }
  }

  return { outputs, send };
})();
