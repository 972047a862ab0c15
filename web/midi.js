// Sending with Web MIDI. Permission for System Exclusive messages is asked only when the user sends;
// messages go out 50 ms apart, the command line's default gap, so that the module can act on each.
const MidiSend = (() => {
  const gapMs = 50;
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

  // Each message as one send, with its time stamp gapMs after the one before.
  function send(output, messages) {
    const start = performance.now();
    messages.forEach((bytes, i) => output.port.send(bytes, start + i * gapMs));
  }

  return { outputs, send };
})();
