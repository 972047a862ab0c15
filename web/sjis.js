// Preset names as the window program's Preset.ini holds them: Shift-JIS (code page 932). Decoding is the
// browser's own; encoding is its reverse, built once by decoding every double-byte code, so no table is
// kept here. A character the code page lacks becomes "?", as it would in the window's ANSI fields.
const ShiftJis = (() => {
  const decoder = new TextDecoder('shift_jis');
  let codes = null;  // character -> its bytes

  function isLead(byte) { return (byte >= 0x81 && byte <= 0x9f) || (byte >= 0xe0 && byte <= 0xfc); }

  function buildCodes() {
    codes = new Map();
    for (let byte = 0; byte < 0x100; ++byte) {
      if (isLead(byte)) continue;
      const text = decoder.decode(Uint8Array.of(byte));
      if (text.length === 1 && text !== '\ufffd') codes.set(text, [byte]);
    }
    // Every pair followed by a line feed, decoded at once: an unmapped pair decodes to U+FFFD (with its
    // trail byte when that is ASCII) and the line feeds keep the pairs apart. Leads ED and EE (NEC's copy of
    // IBM's extension) are left out, so that those characters get IBM's codes, as Windows writes them;
    // otherwise the first code of a character wins.
    const pairs = [];
    for (let lead = 0x81; lead <= 0xfc; ++lead) {
      if (!isLead(lead) || lead === 0xed || lead === 0xee) continue;
      for (let trail = 0x40; trail <= 0xfc; ++trail) {
        if (trail !== 0x7f) pairs.push(lead, trail, 0x0a);
      }
    }
    const texts = decoder.decode(Uint8Array.from(pairs)).split('\n');
    for (let i = 0; i < texts.length - 1; ++i) {
      const text = texts[i];
      if (text.length === 1 && text !== '\ufffd' && !codes.has(text)) codes.set(text, [pairs[3 * i], pairs[3 * i + 1]]);
    }
  }

  return {
    decode(bytes) { return decoder.decode(bytes); },
    encode(text) {
      if (codes === null) buildCodes();
      const bytes = [];
      for (const character of text) bytes.push(...(codes.get(character) || [0x3f]));
      return Uint8Array.from(bytes);
    },
  };
})();
