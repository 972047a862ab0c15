// The page's one way into the core: plain C calls for cwrap, each handing one control's text or bytes to
// the core's own calls (the committed tune, the tuning set, the song writer, the INI document) and keeping
// the result for the getters. No rule of its own: what a number or a byte is, the core says. Texts come in
// as UTF-8 (numbers are ASCII), preset names as the bytes of the preset file; results stay in this file's
// buffers until the next call.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/midi_format.h"
#include "engine/pitch.h"
#include "engine/settings_values.h"
#include "engine/tune.h"
#include "ini/ini_file.h"
#include "smf/tune_smf.h"
#include "song/song_words.h"
#include "song/song_writer.h"
#include "temper/notes.h"
#include "temper/parts.h"
#include "temper/scala_reader.h"
#include "temper/temperament.h"
#include "temper/tuning_choice.h"
#include "temper/tuning_set.h"

namespace {

// The pause after the last message of a set before the next set, as the command line sends them.
const int GapBetweenSets = 50;

CommittedTune Tune = TuneOfValue(FromCents, 0.0, GS);

// The temperament controls: a built-in temperament (or ScalaTemperament: the last .scl read), its key and
// reference note, the parts and the MTS form.
TuningChoice Choice;
bool RealTime = true;
NoteOffsets Offsets = {};  // of the choice, on its key, shifted to the reference note

TuningSet Set;                      // the current tune with the temperament; empty when refused
std::string HexText;                // the set's messages, one a line; empty without a set
std::string Reason;                 // the last refusal in words (a .scl, a part list, a song)
std::string ReasonWords;            // and what the page's own words for it are filled with, or empty
std::string Text;                   // the last text asked for
std::vector<unsigned char> Output;  // the bytes of the last image, message or name asked for
std::vector<std::vector<unsigned char>> Messages;  // what Send sends
std::vector<int> Gaps;                             // and the pause after each, in milliseconds

IniFile Presets;

std::string Fixed(double value, int decimals) {
  char text[FixedTextSize];
  return std::string(text, FormatFixed(value, decimals, text, sizeof text));
}

std::string Name(const unsigned char* bytes, int length) {
  return std::string(reinterpret_cast<const char*>(bytes), length > 0 ? length : 0);
}

void SetOffsets() { Offsets = ChoiceOffsets(Choice); }

// ---- A refusal as the page words it: its kind, its line, the values for the words, as JSON ----

std::string JsonString(const std::string& text) {
  std::string json = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += static_cast<char>(c);
    } else if (c < 0x20) {
      const char digits[] = "0123456789abcdef";
      json += "\\u00";
      json += digits[c >> 4];
      json += digits[c & 15];
    } else {
      json += static_cast<char>(c);
    }
  }
  return json + "\"";
}

// {"kind": "scala.notTwelve", "line": 2, "values": ["7"], "prefix": "GS"}; empty for a kind without words.
std::string WordsJson(const char* kind, int line, const std::vector<std::string>& values,
                      const std::string& prefix = std::string()) {
  if (kind == nullptr) return std::string();
  std::string json = "{\"kind\":" + JsonString(kind) + ",\"line\":" + std::to_string(line) + ",\"values\":[";
  for (std::size_t i = 0; i < values.size(); ++i) json += (i > 0 ? "," : "") + JsonString(values[i]);
  return json + "],\"prefix\":" + JsonString(prefix) + "}";
}

template <typename Error>
struct ErrorKind {
  Error error;
  const char* kind;
};

const ErrorKind<ScalaError> ScalaKinds[] = {
    {ScalaError::TooLarge, "scala.tooLarge"},         {ScalaError::NotText, "scala.notText"},
    {ScalaError::NoCount, "scala.noCount"},           {ScalaError::BadCount, "scala.badCount"},
    {ScalaError::NotTwelve, "scala.notTwelve"},       {ScalaError::BadNumber, "scala.badNumber"},
    {ScalaError::NotPositive, "scala.notPositive"},   {ScalaError::NumberTooLarge, "scala.numberTooLarge"},
    {ScalaError::MissingPitch, "scala.missingPitch"}, {ScalaError::ExtraLine, "scala.extraLine"},
    {ScalaError::NotOctave, "scala.notOctave"},
};

const ErrorKind<PartListError> PartListKinds[] = {
    {PartListError::Empty, "parts.empty"},           {PartListError::EmptyItem, "parts.emptyItem"},
    {PartListError::NotANumber, "parts.notANumber"}, {PartListError::OutOfRange, "parts.outOfRange"},
    {PartListError::Reversed, "parts.reversed"},
};

// The page's name for the kind of fault, or null for one it has no words for.
template <typename Error, std::size_t Count>
const char* KindOf(const ErrorKind<Error> (&kinds)[Count], Error error) {
  for (const ErrorKind<Error>& entry : kinds) {
    if (entry.error == error) return entry.kind;
  }
  return nullptr;
}

std::string SetWords(const TuningSet& set, const std::string& prefix = std::string()) {
  switch (set.refusal) {
    case TuningRefusal::OutOfRange:
      return WordsJson(set.values.size() == 1 ? "offset.notANumber" : "offset.outOfRange", 0, set.values,
                       prefix);
    case TuningRefusal::NoParts:
      return WordsJson("noParts", 0, set.values, prefix);
    default:
      return std::string();
  }
}

void BuildSet(const CommittedTune& tune, TuningSet& set) {
  TuningRequest request = ChoiceRequest(Choice, tune.format, tune.cents);
  request.mtsRealTime = RealTime;
  BuildTuningSet(request, set);
}

// The set of the current tune and its hex text: the master tune alone, as the window shows it, for equal
// temperament.
int Rebuild() {
  if (Tune.messageLength == 0) {
    Set = TuningSet();
    HexText.clear();
    return 0;
  }
  BuildSet(Tune, Set);
  FormatTuningSetHex(Set, "\n", HexText);
  return Set.refusal == TuningRefusal::None ? 1 : 0;
}

void AddMessages(const TuningSet& set) {
  for (std::size_t k = 0; k < set.messages.size(); ++k) {
    const TuningMessage& message = set.messages[k];
    const unsigned char* start = set.bytes.data() + message.offset;
    Messages.emplace_back(start, start + message.length);
    Gaps.push_back(k + 1 == set.messages.size() ? GapBetweenSets : message.gapMs);
  }
}

const unsigned char* Bytes(const std::vector<unsigned char>& bytes) {
  Output = bytes;
  return Output.data();
}

const char* Said(const std::string& text) {
  Text = text;
  return Text.c_str();
}

}  // namespace

extern "C" {

// ---- The pitch fields (source 0: hertz, 1: cents) ----

// A keystroke: the tune of the field's text as it stands, with its set. Returns 0 when there is no set
// (the hex text is then empty): a format outside 0..2, or a temperament the format cannot write.
EMSCRIPTEN_KEEPALIVE int sonorel_build(int source, const char* text, int format) {
  Tune = TuneOfText(source == 0 ? FromHertz : FromCents, text, format);
  return Rebuild();
}

// Leaving the field, Enter, a format change (cents), the reset (cents "0"), a chosen preset (hertz): the
// committed texts, then the tune rebuilt from the source field's new text, as the window's refresh after a
// commit does.
EMSCRIPTEN_KEEPALIVE int sonorel_commit(int source, const char* text, int format) {
  TuneSource from = source == 0 ? FromHertz : FromCents;
  CommittedTune committed = TuneOfText(from, text, format);
  Tune = TuneOfText(from, from == FromHertz ? committed.hertzText : committed.centsText, format);
  return Rebuild();
}

// One click of the field's up-down arrow (step +1 or -1): its position is the last build's value in
// tenths, truncated, within the format's range; the new position is written with one decimal and
// committed. Returns 0 when the position is at its end and nothing changes.
EMSCRIPTEN_KEEPALIVE int sonorel_step(int source, int step, int format) {
  if (format < 0 || format >= MidiFormatCount) return 0;
  const SpinBounds& range = SpinRange[format];
  bool hertz = source == 0;
  int low = hertz ? range.hertzMinimum : range.centsMinimum;
  int high = hertz ? range.hertzMaximum : range.centsMaximum;
  int position = static_cast<short>(static_cast<int>((hertz ? Tune.hertz : Tune.cents) * 10));
  int next = std::min(high, std::max(low, position + step));
  if (next == position) return 0;
  sonorel_commit(source, Fixed(next * 0.1, 1).c_str(), format);
  return 1;
}

EMSCRIPTEN_KEEPALIVE const char* sonorel_hex() { return HexText.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* sonorel_cents_text() { return Tune.centsText; }
EMSCRIPTEN_KEEPALIVE const char* sonorel_hertz_text() { return Tune.hertzText; }
// Why the temperament gives no set for the format ("C#: +70.000 cents does not fit GS scale tuning ...");
// empty when it gives one.
EMSCRIPTEN_KEEPALIVE const char* sonorel_set_reason() { return Set.reason.c_str(); }
// The same as the page words it (see WordsJson), or empty.
EMSCRIPTEN_KEEPALIVE const char* sonorel_set_reason_words() { return Said(SetWords(Set)); }

// ---- Temperaments ----

EMSCRIPTEN_KEEPALIVE int sonorel_temperament_count() { return TemperamentCount; }
// what: 0 the name a user types, 1 the title, 2 the one-line description.
EMSCRIPTEN_KEEPALIVE const char* sonorel_temperament_text(int index, int what) {
  if (index < 0 || index >= TemperamentCount) return "";
  const TemperamentInfo& info = Temperaments[index];
  return what == 0 ? info.name : what == 1 ? info.title : info.description;
}
EMSCRIPTEN_KEEPALIVE const char* sonorel_note_name(int note) { return NoteName(note); }

// Chooses the temperament (a built-in index, or -1: the last .scl read), its key and reference note (0 C ..
// 11 B) and the MTS form, and rebuilds the set. Returns as sonorel_build.
EMSCRIPTEN_KEEPALIVE int sonorel_temper(int choice, int key, int referenceNote, int twoByte,
                                        int nonRealTime) {
  Choice.temperament =
      choice == ScalaTemperament || (choice >= 0 && choice < TemperamentCount) ? choice : EqualTemperament;
  Choice.key = key >= 0 && key < NoteCount ? key : NoteC;
  Choice.referenceNote = referenceNote >= 0 && referenceNote < NoteCount ? referenceNote : NoteA;
  Choice.mtsForm = twoByte ? MtsForm::TwoByte : MtsForm::OneByte;
  RealTime = !nonRealTime;
  SetOffsets();
  return Rebuild();
}

// The parts (channels for MTS) of a list such as "1-9,11-16". Returns 0, keeping the parts as they were,
// when the list is refused: sonorel_reason says why.
EMSCRIPTEN_KEEPALIVE int sonorel_parts(const char* text) {
  PartListReading reading = ReadPartList(text ? text : "");
  if (reading.error != PartListError::None) {
    Reason = reading.reason;
    ReasonWords = WordsJson(KindOf(PartListKinds, reading.error), 0, reading.values);
    return 0;
  }
  Choice.parts = reading.parts;
  Rebuild();
  return 1;
}
EMSCRIPTEN_KEEPALIVE const char* sonorel_parts_text() { return Said(PartListText(Choice.parts)); }

// Reads a .scl file's bytes. Returns 1 and keeps the scale for choice -1; 0 when it is refused, keeping
// the scale read before: sonorel_reason gives the reader's one line.
EMSCRIPTEN_KEEPALIVE int sonorel_scala(const unsigned char* bytes, int length) {
  ScalaScale scale = ReadScalaScale(bytes, length > 0 ? static_cast<std::size_t>(length) : 0);
  if (scale.error != ScalaError::None) {
    Reason = scale.reason;
    ReasonWords = WordsJson(KindOf(ScalaKinds, scale.error), scale.line, scale.values);
    return 0;
  }
  Choice.scaleOffsets = scale.offsets;
  Text = scale.description;
  return 1;
}
// After sonorel_scala: the scale's description (in the file's bytes).
EMSCRIPTEN_KEEPALIVE const char* sonorel_scala_description() { return Text.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* sonorel_reason() { return Reason.c_str(); }
// The last refusal as the page words it (see WordsJson), or empty when the page shows sonorel_reason.
EMSCRIPTEN_KEEPALIVE const char* sonorel_reason_words() { return ReasonWords.c_str(); }

// The offset of note 0..11 from equal temperament in cents (for the bar chart), and its text: as the set
// writes it when there is a set, else to a tenth of a cent.
EMSCRIPTEN_KEEPALIVE double sonorel_offset(int note) {
  return note >= 0 && note < NoteCount ? Offsets[note] : 0;
}
EMSCRIPTEN_KEEPALIVE const char* sonorel_offset_text(int note) {
  if (note < 0 || note >= NoteCount) return "";
  bool written = Set.refusal == TuningRefusal::None && !Set.messages.empty();
  double cents = written ? Set.written[note] : Offsets[note];
  int decimals = written && Set.range.step >= 1.0 ? 0 : written ? 2 : 1;
  std::string text = Fixed(cents, decimals);
  return Said(cents > 0 && text.find_first_not_of("0.") != std::string::npos ? "+" + text : text);
}

// ---- Files of the current set: 0 .mid, 1 .syx, 2 .txt; the window's saves for equal temperament ----

EMSCRIPTEN_KEEPALIVE const unsigned char* sonorel_file(int kind) {
  if (kind == 0) return Bytes(TuningSetSmfImage(Set));
  if (kind == 1) return Bytes(Set.bytes);
  std::string text = TuningSetHex(Set, "\r\n");
  return Bytes(std::vector<unsigned char>(text.begin(), text.end()));
}

// The length of the bytes that the last call returning a pointer to bytes gave.
EMSCRIPTEN_KEEPALIVE int sonorel_output_length() { return static_cast<int>(Output.size()); }

// ---- Sending ----

// The messages Send gives: those of the current set, or (all = 1) the sets of GS, XG and GM2 for the hertz
// field's text, as `sonorel-cli --hz TEXT --format all` builds them. Each message is followed by its set's
// gap, the last of a set by GapBetweenSets. Returns their number (0 when a set is refused: sonorel_reason
// says why); sonorel_send_message and sonorel_send_gap give each.
EMSCRIPTEN_KEEPALIVE int sonorel_send_list(const char* hertz, int all) {
  Messages.clear();
  Gaps.clear();
  if (!all) {
    Reason = Set.reason;
    ReasonWords = SetWords(Set);
    AddMessages(Set);
    return static_cast<int>(Messages.size());
  }
  TuningSet set;
  for (int format = 0; format < MidiFormatCount; ++format) {
    BuildSet(TuneOfText(FromHertz, hertz, format), set);
    if (set.refusal != TuningRefusal::None) {
      Reason = std::string(FormatName(format)) + ": " + set.reason;
      ReasonWords = SetWords(set, FormatName(format));
      Messages.clear();
      Gaps.clear();
      return 0;
    }
    AddMessages(set);
  }
  return static_cast<int>(Messages.size());
}

EMSCRIPTEN_KEEPALIVE const unsigned char* sonorel_send_message(int index) {
  return Bytes(index >= 0 && index < static_cast<int>(Messages.size()) ? Messages[index]
                                                                       : std::vector<unsigned char>());
}
EMSCRIPTEN_KEEPALIVE int sonorel_send_gap(int index) {
  return index >= 0 && index < static_cast<int>(Gaps.size()) ? Gaps[index] : 0;
}

// ---- Writing into songs ----

// Writes the current set into a song's bytes by the rules of `sonorel-cli --into`. Returns 1 with the new
// song in sonorel_song_bytes and its lines in sonorel_song_text; 0 when the song is refused or there is no
// set (sonorel_reason says why).
EMSCRIPTEN_KEEPALIVE int sonorel_song(const unsigned char* bytes, int length) {
  Output.clear();
  Text.clear();
  if (Set.messages.empty()) {
    Reason = Set.reason;
    ReasonWords = SetWords(Set);
    return 0;
  }
  SongWriting writing = WriteSongTunings(bytes, length > 0 ? static_cast<std::size_t>(length) : 0,
                                         {SongTuning{Tune.format, &Set}});
  if (writing.refusal != SongRefusal::None) {
    Reason = writing.reason;
    ReasonWords.clear();
    return 0;
  }
  for (const SongPlan& plan : writing.plans) {
    Text += SongPlanText(Tune, plan) + "\n";
    std::string scale = SongScaleText(plan);
    if (!scale.empty()) Text += scale + "\n";
    for (const std::string& note : SongNoteTexts(plan)) Text += "warning: " + note + "\n";
  }
  Output.swap(writing.bytes);
  return 1;
}
EMSCRIPTEN_KEEPALIVE const unsigned char* sonorel_song_bytes() { return Output.data(); }
// After sonorel_song: what was done, one line each as the command line says it after the song's name.
EMSCRIPTEN_KEEPALIVE const char* sonorel_song_text() { return Text.c_str(); }

// ---- Presets: a Preset.ini of the window program, names in its bytes ----

// Replaces the presets by those of a preset file's bytes. Returns their number.
EMSCRIPTEN_KEEPALIVE int sonorel_presets_read(const unsigned char* bytes, int length) {
  Presets.Parse(reinterpret_cast<const char*>(bytes), length > 0 ? static_cast<std::size_t>(length) : 0);
  return static_cast<int>(Presets.Sections().size());
}

EMSCRIPTEN_KEEPALIVE int sonorel_presets_count() { return static_cast<int>(Presets.Sections().size()); }

EMSCRIPTEN_KEEPALIVE const unsigned char* sonorel_presets_name(int index) {
  Output.clear();
  for (const IniSection& section : Presets.Sections()) {
    if (index-- == 0) Output.assign(section.name.begin(), section.name.end());
  }
  return Output.data();
}

// Names compare as the window compares them: ASCII letters in any case.
EMSCRIPTEN_KEEPALIVE int sonorel_presets_has(const unsigned char* name, int length) {
  return Presets.HasSection(Name(name, length).c_str()) ? 1 : 0;
}

// Choosing a preset: its hertz text committed in its format. Returns the format, or -1 when there is no
// such preset.
EMSCRIPTEN_KEEPALIVE int sonorel_presets_choose(const unsigned char* name, int length) {
  std::string section = Name(name, length);
  if (!Presets.HasSection(section.c_str())) return -1;
  int format = SettingsFormat(Presets.GetValueOr(section.c_str(), "MidiFormat", "0").c_str());
  std::string hertz = Presets.GetValueOr(section.c_str(), "Hz", DefaultPresetHertzText(format));
  sonorel_commit(0, hertz.c_str(), format);
  return format;
}

// Saving a preset: the hertz field's text as it stands (in the file's code page, as much as the window
// reads of a field) and the format, under the name as typed.
EMSCRIPTEN_KEEPALIVE void sonorel_presets_save(const unsigned char* name, int nameLength,
                                               const unsigned char* hertz, int hertzLength, int format) {
  std::string section = Name(name, nameLength);
  std::string field = Name(hertz, std::min(hertzLength, PitchFieldLimit));
  Presets.SetValue(section.c_str(), "Hz", field.c_str());
  Presets.SetValue(section.c_str(), "MidiFormat", std::to_string(format).c_str());
}

EMSCRIPTEN_KEEPALIVE int sonorel_presets_delete(const unsigned char* name, int length) {
  return Presets.DeleteSection(Name(name, length).c_str()) ? 1 : 0;
}

// The presets as the window program writes its Preset.ini.
EMSCRIPTEN_KEEPALIVE const unsigned char* sonorel_presets_file() {
  std::string text = Presets.Text();
  return Bytes(std::vector<unsigned char>(text.begin(), text.end()));
}

}  // extern "C"
