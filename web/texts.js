// The page's words in Japanese and English. Where the window has the same text, it is the window's own
// (res/Sonorel.rc and res/Sonorel_en.rc: labels of dialog 101 and the menu without their "&" marks, and the
// strings whose numbers are noted); the line break of string 163 becomes a blank, as the page shows one line.
const Texts = {
  ja: {
    title: 'MIDIソノレル',
    otherLanguage: 'English',
    preset: 'プリセット:',
    presetSave: '保存',
    presetDelete: '削除',
    presetImport: 'Preset.iniを読み込む...',
    presetExport: 'Preset.iniに書き出す',
    format: 'フォーマット:',
    pitch: '音程:',
    hertz: 'ヘルツ:',
    cents: 'セント:',
    reset: '初期値に戻す',
    sysex: 'Sysexデータ:',
    saveSmf: 'SMFで保存',          // string 115
    saveSysex: 'バイナリで保存',    // string 116
    saveText: 'テキストで保存',     // string 117
    overwritePreset: 'プリセットを上書きしますか?',  // string 113
    deletePreset: 'プリセットを削除しますか?',       // string 114
    midi: 'MIDI',
    sendTo: '送信先:',
    send: '送信',
    sendAll: 'GS・XG・GM2を続けて送る',
    portNone: '(なし)',                                  // string 166
    noPort: 'MIDI出力ポートが見つかりません。',           // string 160
    sendFailed: 'MIDIポート「%1」に送信できませんでした。%2',  // string 163
    sent: 'MIDIポート「%1」に送信しました。',
    noWebMidi: 'このブラウザはWeb MIDIに対応していないため、送信できません。',
    refused: 'SysExの送信が許可されませんでした（%1）。',
    noCore: 'このブラウザではWebAssemblyが動かないため、ページを使えません（%1）。',
  },
  en: {
    title: 'MIDI Sonorel',
    otherLanguage: '日本語',
    preset: 'Preset:',
    presetSave: 'Save',
    presetDelete: 'Delete',
    presetImport: 'Import Preset.ini...',
    presetExport: 'Export Preset.ini',
    format: 'Format:',
    pitch: 'Pitch',
    hertz: 'Hertz:',
    cents: 'Cents:',
    reset: 'Reset to default',
    sysex: 'SysEx data:',
    saveSmf: 'Save as SMF',
    saveSysex: 'Save as binary',
    saveText: 'Save as text',
    overwritePreset: 'Do you want to overwrite the preset?',
    deletePreset: 'Do you want to delete the preset?',
    midi: 'MIDI',
    sendTo: 'Send to:',
    send: 'Send',
    sendAll: 'GS, XG and GM2 one after another',
    portNone: '(none)',
    noPort: 'No MIDI output port was found.',
    sendFailed: 'Could not send to the MIDI port "%1". %2',
    sent: 'Sent to the MIDI port "%1".',
    noWebMidi: 'This browser has no Web MIDI, so the page cannot send.',
    refused: 'Sending SysEx was not allowed (%1).',
    noCore: 'This browser cannot run the page\'s WebAssembly (%1).',
  },
};
