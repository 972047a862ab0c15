/*
 * Holds the words the program is expected to show, in Japanese and English. These are the
 * string-table rows by resource id; the child controls of the main window, the about box and the
 * temperament dialog in window order; the main menu as a tree; and the captions. A test picks the
 * language through JapaneseTexts, which follows the ANSI code page. It then turns a row into the
 * text a window holds with Shown, or by id with ShownString, which first converts Japanese from
 * the UTF-8 source to that code page. An unknown id fails the test without stopping it.
 */
#include "tests/win/ui_texts.h"

#include <gtest/gtest.h>

#include "res/resource.h"
#include "tests/win/test_support.h"

const std::vector<StringRow> ProgramStrings = {
    {104,
     {"ダイアログボックスを作成できませんでした。プログラムを終了します。",
      "The dialog box could not be created. The program will close."}},
    {105, {"エラー", "Error"}},
    {106, {"ＭＳ ゴシック", "Courier New"}},
    {108,
     {"標準MIDIファイル (*.mid)\n*.mid\nすべてのファイル (*.*)\n*.*\n",
      "Standard MIDI files (*.mid)\n*.mid\nAll files (*.*)\n*.*\n"}},
    {109, {"予期せぬエラーが発生しました。", "An unexpected error has occurred."}},
    {110,
     {"テキストファイル (*.txt)\n*.txt\nすべてのファイル (*.*)\n*.*\n",
      "Text files (*.txt)\n*.txt\nAll files (*.*)\n*.*\n"}},
    {111,
     {"Sysexバイナリファイル (*.syx)\n*.syx\nすべてのファイル (*.*)\n*.*\n",
      "SysEx binary files (*.syx)\n*.syx\nAll files (*.*)\n*.*\n"}},
    {112, {"警告", "Warning"}},
    {113, {"プリセットを上書きしますか?", "Do you want to overwrite the preset?"}},
    {114, {"プリセットを削除しますか?", "Do you want to delete the preset?"}},
    {115, {"SMFで保存", "Save as SMF"}},
    {116, {"バイナリで保存", "Save as binary"}},
    {117, {"テキストで保存", "Save as text"}},
    {118, {"https://sonorel.example.org/", "https://sonorel.example.org/"}},
    {119, {"author@sonorel.example.org", "author@sonorel.example.org"}},
    {134, {"FileDescription", "FileDescription"}},
    {135, {"LegalCopyright", "LegalCopyright"}},
    {136, {"Comments", "Comments"}},
    {137,
     {"WWWブラウザを起動し、インターネットへの接続を試みますか?",
      "Do you want to start the web browser and connect to the Internet?"}},
    {138, {"確認", "Confirm"}},
    {139, {"曲に書き込む", "Write into songs"}},
    {140,
     {"%1: %2のマスターチューンをトラック%3のティック%4に挿入しました（%5の後）。",
      "%1: %2 master tune inserted in track %3 at tick %4 (after %5)."}},
    {141,
     {"%1: %2のマスターチューンをトラック%3のティック%4に挿入しました（リセットはありません）。",
      "%1: %2 master tune inserted in track %3 at tick %4 (no reset message)."}},
    {142,
     {"%1: トラック%3のティック%4の%2のマスターチューンを書き換えました（%5か所）。",
      "%1: %2 master tune in track %3 at tick %4 rewritten (%5 place(s))."}},
    {143,
     {"%1: %2のマスターチューンはトラック%3のティック%4にすでにあります。変更はありません。",
      "%1: the %2 master tune is already in track %3 at tick %4. Nothing changed."}},
    {144,
     {"　トラック%1のティック%2にある%3のマスターチューンはそのままです。",
      "  The %3 master tune in track %1 at tick %2 is left as it is."}},
    {145,
     {"　最初の音符（トラック%1のティック%2）まで50ミリ秒ありません。",
      "  Less than 50 ms before the first note (track %1, tick %2)."}},
    {146,
     {"　トラック%1の終わり（ティック%2）をマスターチューンの後ろへ移しました。",
      "  The end of track %1 (tick %2) was moved after the master tune."}},
    {147, {"%1: 書き込めませんでした。%2", "%1: not written. %2"}},
    {148, {"標準MIDIファイルではありません。", "This is not a Standard MIDI File."}},
    {149, {"ファイルを最後まで読めません（%1）。", "The file cannot be read to its end (%1)."}},
    {150, {"フォーマット0と1の曲にだけ書き込めます。", "Only songs of format 0 and 1 can be written."}},
    {151, {"トラックがありません。", "The song has no track."}},
    {152, {"トラックが大きくなりすぎます。", "A track would become too large."}},
    {160, {"MIDI出力ポートが見つかりません。", "No MIDI output port was found."}},
    {161, {"MIDIポート「%s」を開けませんでした。\n%s", "Could not open the MIDI port \"%s\".\n%s"}},
    {162,
     {"MIDIポート「%s」に送るデータを準備できませんでした。\n%s",
      "Could not prepare the data for the MIDI port \"%s\".\n%s"}},
    {163, {"MIDIポート「%s」に送信できませんでした。\n%s", "Could not send to the MIDI port \"%s\".\n%s"}},
    {164,
     {"MIDIポート「%s」が%sミリ秒以内に送信を終えませんでした。",
      "The MIDI port \"%s\" did not finish sending within %s milliseconds."}},
    {165, {"MIDIポート「%s」を閉じられませんでした。\n%s", "Could not close the MIDI port \"%s\".\n%s"}},
    {166, {"(なし)", "(none)"}},
    {180,
     {"プリセットと設定をプログラムのフォルダーに保存できませんでした。\n\nフォルダー: %s",
      "The presets and settings could not be saved in the program's folder.\n\nFolder: %s"}},
    {300, {"平均律", "Equal temperament"}},
    {301, {"ピタゴラス音律", "Pythagorean"}},
    {302, {"1/4コンマ中全音律", "Quarter-comma meantone"}},
    {303, {"1/6コンマ中全音律", "Sixth-comma meantone"}},
    {304, {"ヴェルクマイスター第3", "Werckmeister III"}},
    {305, {"キルンベルガー第3", "Kirnberger III"}},
    {306, {"ヴァロッティ", "Vallotti"}},
    {307, {"ヤング", "Young"}},
    {308, {"純正律", "Just intonation"}},
    {309, {"Scalaファイル...", "Scala file..."}},
    {310, {"Scalaファイルを開く", "Open a Scala file"}},
    {311,
     {"Scalaファイル (*.scl)\n*.scl\nすべてのファイル (*.*)\n*.*\n",
      "Scala files (*.scl)\n*.scl\nAll files (*.*)\n*.*\n"}},
    {312, {"音律を保存", "Save the tuning set"}},
    {313,
     {"標準MIDIファイル (*.mid)\n*.mid\nSysexバイナリファイル (*.syx)\n*.syx\nテキストファイル "
      "(*.txt)\n*.txt\n",
      "Standard MIDI files (*.mid)\n*.mid\nSysEx binary files (*.syx)\n*.syx\nText files (*.txt)\n*.txt\n"}},
    {314, {"1バイト", "1 byte"}},
    {315, {"2バイト", "2 bytes"}},
    {316, {"%1（%2、%3メッセージ）", "%1 (%2, %3 messages)"}},
    {317, {"%1: 使えません。%2", "%1: cannot be used. %2"}},
    {318,
     {"%1をMIDIポート「%2」に送信しました（%3、%4メッセージ）。",
      "%1 was sent to the MIDI port \"%2\" (%3, %4 messages)."}},
    {319, {"　音律: %1", "  Temperament: %1"}},
    {320,
     {"　%1のスケールチューニング%2メッセージをトラック%3のティック%4から%5に挿入しました。",
      "  %1 scale tuning, %2 messages, inserted in track %3 from tick %4 to tick %5."}},
    {321,
     {"　%1のスケールチューニング%2メッセージをその場で書き換えました（うち%3は同じでした）。",
      "  %1 scale tuning, %2 messages rewritten in place (%3 of them already the same)."}},
    {322,
     {"　%1メッセージは最初の音符の前に入りきらず、そのティック（トラック%2のティック%3）に置きました。",
      "  %1 messages had no room before the first note and went at its tick (track %2, tick %3)."}},
    {323,
     {"　トラック%1のティック%2にあるスケールチューニングはそのままです。",
      "  The scale tuning in track %1 at tick %2 is left as it is."}},
    {324, {"送信", "Send"}},
    {325, {"%1行目: %2", "line %1: %2"}},
    {326,
     {"ファイルが%1バイトあります。.sclファイルは%2バイトまでです",
      "the file has %1 bytes; a .scl file may have at most %2"}},
    {327,
     {"制御バイト%1があります。テキストファイルではありません", "control byte %1: the file is not text"}},
    {328, {"音の数より前でファイルが終わっています", "the file ends before the count of pitches"}},
    {329, {"%1は音の数ではありません", "%1 is not the count of pitches"}},
    {330,
     {"音階の音が%1個あります。1オクターブ12音の音階だけが使えます",
      "the scale has %1 notes; only scales of 12 notes to the octave can be used"}},
    {331,
     {"%1は音高ではありません（「.」付きのセント、比n/d、整数のどれか）",
      "%1 is not a pitch (cents with a '.', a ratio n/d or an integer)"}},
    {332, {"%1: 比は0より大きくなければなりません", "%1: a ratio must be above zero"}},
    {333, {"%1は音高として大きすぎます", "%1 is too large for a pitch"}},
    {334, {"12の音高のうち%1個でファイルが終わっています", "the file ends after %1 of its 12 pitches"}},
    {335, {"12番目の音高のあとに%1があります", "%1 follows the twelfth pitch"}},
    {336,
     {"最後の音高が%1（%2セント）で2/1ではありません。オクターブで繰り返す音階だけが使えます",
      "the last pitch is %1 (%2 cents), not 2/1: only scales that repeat at the octave can be used"}},
    {337, {"パートが指定されていません", "the part list is empty"}},
    {338, {"パート指定「%1」に空の項目があります", "the part list \"%1\" has an empty item"}},
    {339,
     {"「%1」はパートでもパートの範囲（NまたはN-M）でもありません",
      "\"%1\" is not a part or a range of parts (N or N-M)"}},
    {340, {"「%1」: パートとチャンネルは1から16です", "\"%1\": parts and channels are 1 to 16"}},
    {341, {"「%1」は逆順です。%2と書いてください", "\"%1\" runs backwards: write %2"}},
    {342, {"%1: オフセットが数値ではありません", "%1: the offset is not a number"}},
    {343,
     {"%1: %2セントは%3のスケールチューニング（%4から%5セント）に収まりません",
      "%1: %2 cents does not fit %3 scale tuning (%4 to %5 cents)"}},
    {344,
     {"スケールチューニングを送るパート・チャンネルがありません",
      "the scale tuning goes to no part or channel"}},
};

namespace {
// Marks a row whose text is not checked. The control test skips the text of any row whose Japanese
// text is null and checks only its id.
const UiText None = {nullptr, nullptr};
}

// The main window's children in window order. -1 is the id of a label that has no id of its own,
// and "" marks a control that must show no text.
const std::vector<ControlRow> MainWindowControls = {
    {-1, "Static", {"", ""}},
    {-1, "Static", {"プリセット(&E):", "Pr&eset:"}},
    {IDC_PRESET, "ComboBox", None},
    {IDC_PRESET_SAVE, "Button", {"保存(&V)", "Sa&ve"}},
    {IDC_PRESET_DELETE, "Button", {"削除(&L)", "De&lete"}},
    {-1, "Static", {"フォーマット(&R):", "Fo&rmat:"}},
    {IDC_FORMAT, "ComboBox", None},
    {-1, "Button", {"音程:", "Pitch"}},
    {-1, "Static", {"ヘルツ(&Z):", "Hert&z:"}},
    {IDC_HERTZ, "Edit", None},
    {IDC_HERTZ_SPIN, "msctls_updown32", {"", ""}},
    {-1, "Static", {"セント(&C):", "&Cents:"}},
    {IDC_CENTS, "Edit", None},
    {IDC_CENTS_SPIN, "msctls_updown32", {"", ""}},
    {IDC_RESET, "Button", {"初期値に戻す(&A)", "Reset to def&ault"}},
    {-1, "Static", {"Sysexデータ(&D):", "SysEx &data:"}},
    {IDC_SYSEX, "Edit", None},
    {IDC_SAVE_SMF, "Button", {"SMFで保存(&S)...", "&Save as SMF..."}},
    {IDC_SAVE_SYSEX, "Button", {"バイナリで保存(&B)...", "Save as &binary..."}},
    {IDC_SAVE_TEXT, "Button", {"テキストで保存(&T)...", "Save as &text..."}},
};

// The about box's children in window order; IDCANCEL is its OK button.
const std::vector<ControlRow> AboutBoxControls = {
    {IDCANCEL, "Button", {"OK", "OK"}},
    {IDC_ABOUT_ICON, "Static", None},  // the icon's resource number
    {IDC_ABOUT_DESCRIPTION, "Static", None},
    {IDC_ABOUT_COMMENTS, "Edit", None},
    {-1, "Static", {"プログラムのパス:", "Program path:"}},
    {IDC_ABOUT_PATH, "Edit", None},
    {IDC_ABOUT_EXPLORE, "Button", {"...", "..."}},
    {-1, "Static", {"電子メール:", "E-mail:"}},
    {IDC_ABOUT_MAIL, "Button", {"author@sonorel.example.org", "author@sonorel.example.org"}},
    {-1, "Static", {"WWWサイト:", "Web site:"}},
    {IDC_ABOUT_WEB, "Button", {"https://sonorel.example.org/", "https://sonorel.example.org/"}},
    {IDC_ABOUT_COPYRIGHT, "Static", {"Copyright (C) 2004-2026 Sonorel", "Copyright (C) 2004-2026 Sonorel"}},
};

// The temperament dialog's 18 children in window order, with each label before the control it
// names and IDCANCEL, shown as Close, at the end. The dialog test checks the count, each id, and
// that each shown text fits within its control.
const std::vector<ControlRow> TemperamentDialogControls = {
    {-1, "Static", {"音律(&T):", "&Temperament:"}},
    {IDC_TEMPER_LIST, "ComboBox", None},
    {-1, "Static", {"主音(&K):", "&Key:"}},
    {IDC_TEMPER_KEY, "ComboBox", None},
    {-1, "Static", {"基準音(&R):", "&Reference:"}},
    {IDC_TEMPER_REFERENCE, "ComboBox", None},
    {-1, "Static", {"パート(&P):", "&Parts:"}},
    {IDC_TEMPER_PARTS, "Edit", None},
    {-1, "Static", {"MTS(&M):", "&MTS form:"}},
    {IDC_TEMPER_MTS, "ComboBox", None},
    {IDC_TEMPER_CHART, "Static", None},
    {IDC_TEMPER_STATUS, "Static", None},
    {-1, "Static", {"Sysexデータ(&D):", "SysEx &data:"}},
    {IDC_TEMPER_HEX, "Edit", None},
    {IDC_TEMPER_SAVE, "Button", {"保存(&V)...", "Sa&ve..."}},
    {IDC_TEMPER_SEND, "Button", {"送信(&S)", "&Send"}},
    {IDC_TEMPER_WRITE, "Button", {"曲に書き込む(&W)...", "&Write into songs..."}},
    {IDCANCEL, "Button", {"閉じる", "Close"}},
};

// The menu as a flat list. The first number is the depth: 0 for a top menu, 1 for its items, and 2
// for the items of a submenu under the depth-1 entry above. Id 0 marks an entry that opens further
// items, and text after a tab is the shortcut shown at the right.
const std::vector<MenuRow> MainMenuItems = {
    {0, 0, {"ファイル(&F)", "&File"}},
    {1, IDM_SAVE_SMF, {"SMFで保存(&S)...\tCtrl+S", "&Save as SMF...\tCtrl+S"}},
    {1, IDM_SAVE_SYSEX, {"バイナリで保存(&B)...\tCtrl+B", "Save as &binary...\tCtrl+B"}},
    {1, IDM_SAVE_TEXT, {"テキストで保存(&T)...\tCtrl+T", "Save as &text...\tCtrl+T"}},
    {1, IDM_EXIT, {"終了(&X)", "E&xit"}},
    {0, 0, {"MIDI(&M)", "&MIDI"}},
    {1, IDM_WRITE_SONG, {"曲に書き込む(&W)...", "&Write into songs..."}},
    {1, IDM_SEND, {"送信(&S)", "&Send"}},
    {1, 0, {"送信先(&O)", "Send t&o"}},
    {2, IDM_PORT_NONE, {"(なし)", "(none)"}},
    {1, IDM_TEMPERAMENT, {"音律(&T)...", "&Temperament..."}},
    {0, 0, {"ヘルプ(&H)", "&Help"}},
    {1, IDM_HELP, {"説明書(&H)\tF1", "&Help Topics\tF1"}},
    {1, IDM_ABOUT, {"バージョン情報(&V)...", "&Version Information..."}},
};

// Captions expected of the main window, the about box and the temperament dialog, followed by two
// texts of the about box.
const UiText MainWindowCaption = {"MIDIソノレル", "MIDI Sonorel"};
const UiText AboutBoxCaption = {"バージョン情報", "Version Information"};
const UiText TemperamentDialogCaption = {"音律", "Temperament"};
const UiText VersionDescription = {"MIDIソノレル version 1.00", "MIDI Sonorel version 1.00"};
const UiText VersionComments = {"MIDI機器のマスターチューニング用Sysexデータを作成します。",
                                "Creates SysEx data for the master tuning of MIDI devices."};

// Japanese texts are expected only when the ANSI code page is 932; on any other code page the
// English ones are expected.
bool JapaneseTexts() { return GetACP() == 932; }

// Japanese rows are UTF-8 in the source and are converted to the ANSI code page the windows use,
// while English rows are used as they are. The row's text for the chosen language must be set.
std::string Shown(const UiText& text) { return JapaneseTexts() ? Ansi(text.japanese) : text.english; }

std::string ShownString(UINT id) {
  // A linear search by id. An unknown id records a failure but returns an empty text, so the test
  // goes on and still reports its other checks.
  for (const StringRow& row : ProgramStrings) {
    if (row.id == id) return Shown(row.text);
  }
  ADD_FAILURE() << "no row for string " << id << " in ProgramStrings";
  return "";
}

bool IsAscii(const std::string& text) {
  // Returns true when no byte has its high bit set; an empty text counts as ASCII.
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}
