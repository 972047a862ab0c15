// The page's one way into the core: plain C calls for cwrap, each doing what one control of the window
// does. Texts come in as UTF-8 (numbers are ASCII), preset names as the bytes of the preset file; results
// stay in this file's buffers until the next call, read by the page through the getters.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/pitch.h"
#include "engine/tune_message.h"
#include "ini/ini_file.h"
#include "files/byte_buffer.h"
#include "smf/tune_smf.h"

namespace {

const int FieldTextLimit = 63;  // what the window reads of a field

std::string CentsText;
std::string HertzText;
std::vector<unsigned char> Output;                 // bytes of the last image or name asked for
std::vector<std::vector<unsigned char>> Messages;  // what Send sends

IniFile Presets;
// Until the INI document reads from bytes, its file lives in the module's memory file system.
const char* const PresetPath = "/Preset.ini";

bool ValidFormat(int format) { return format >= 0 && format < MidiFormatCount; }

std::string Fixed(double value, int decimals) {
  char text[FixedTextSize];
  return std::string(text, FormatFixed(value, decimals, text, sizeof text));
}

// The number of a field's text as the window reads it (at most 63 characters); false when it gives none.
bool FieldNumber(const char* text, double* value) {
  std::string field(text ? text : "");
  field.resize(std::min<std::size_t>(field.size(), FieldTextLimit));
  return !field.empty() && ParseNumber(field.c_str(), value) && IsFiniteNumber(*value);
}

// The window's commit: the field's pitch converted, clamped and rounded for the format and both texts
// rewritten; no usable pitch (also 0 Hz and below) gives 0 cents and 440 Hz. Then the message is rebuilt
// from the source field's new text, as the window's refresh after a commit does.
bool Commit(TuneSource source, const char* text, int format) {
  double value = 0.0;
  double cents = 0.0;
  if (FieldNumber(text, &value)) {
    cents = source == FromHertz ? CentsFromHertz(value) : value;
    if (!IsFiniteNumber(cents)) cents = 0.0;
  }
  cents = RoundCents(ClampCents(cents, format), format);
  CentsText = Fixed(cents, CentsRange[format].decimals);
  HertzText = Fixed(HertzFromCents(cents), 6);
  const std::string& rewritten = source == FromHertz ? HertzText : CentsText;
  return BuildTuneMessage(source, rewritten.c_str(), format);
}

// The decimal rule of the settings files: blanks, a sign, digits; a format outside 0..2 means GS.
int StoredFormat(const std::string& text) {
  long value = std::strtol(text.c_str(), nullptr, 10);
  return value >= 0 && value < MidiFormatCount ? static_cast<int>(value) : GS;
}

std::string Name(const unsigned char* bytes, int length) {
  return std::string(reinterpret_cast<const char*>(bytes), length > 0 ? length : 0);
}

bool WriteWhole(const char* path, const unsigned char* bytes, int length) {
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  bool written = length <= 0 || std::fwrite(bytes, 1, length, file) == static_cast<std::size_t>(length);
  return std::fclose(file) == 0 && written;
}

void ReadWhole(const char* path, std::vector<unsigned char>& bytes) {
  bytes.clear();
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return;
  unsigned char chunk[4096];
  std::size_t got;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
}

}  // namespace

extern "C" {

// ---- The pitch fields (source 0: hertz, 1: cents) ----

// A keystroke: the message of the field's text as it stands. Returns 0 for a format outside 0..2, when
// there is no message (the hex text is then empty).
EMSCRIPTEN_KEEPALIVE int sonorel_build(int source, const char* text, int format) {
  TuneHexText[0] = '\0';
  if (!BuildTuneMessage(source == 0 ? FromHertz : FromCents, text, format)) return 0;
  FormatTuneHex(TuneMessage.bytes, TuneMessage.length, TuneHexText, sizeof TuneHexText);
  return 1;
}

// Leaving the field, Enter, a format change (cents), the reset (cents "0"), a chosen preset (hertz).
EMSCRIPTEN_KEEPALIVE int sonorel_commit(int source, const char* text, int format) {
  TuneHexText[0] = '\0';
  if (!ValidFormat(format) || !Commit(source == 0 ? FromHertz : FromCents, text, format)) return 0;
  FormatTuneHex(TuneMessage.bytes, TuneMessage.length, TuneHexText, sizeof TuneHexText);
  return 1;
}

// One click of the field's up-down arrow (step +1 or -1): its position is the last build's value in
// tenths, truncated, within the format's range; the new position is written with one decimal and
// committed. Returns 0 when the position is at its end and nothing changes.
EMSCRIPTEN_KEEPALIVE int sonorel_step(int source, int step, int format) {
  if (!ValidFormat(format)) return 0;
  const SpinBounds& range = SpinRange[format];
  bool hertz = source == 0;
  int low = hertz ? range.hertzMinimum : range.centsMinimum;
  int high = hertz ? range.hertzMaximum : range.centsMaximum;
  int position = static_cast<short>(static_cast<int>((hertz ? CurrentHertz : CurrentCents) * 10));
  int next = std::min(high, std::max(low, position + step));
  if (next == position) return 0;
  return sonorel_commit(source, Fixed(next * 0.1, 1).c_str(), format);
}

EMSCRIPTEN_KEEPALIVE const char* sonorel_hex() { return TuneHexText; }
EMSCRIPTEN_KEEPALIVE const char* sonorel_cents_text() { return CentsText.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* sonorel_hertz_text() { return HertzText.c_str(); }

// ---- Files of the current message: 0 .mid, 1 .syx, 2 .txt, the bytes of the window's saves ----

EMSCRIPTEN_KEEPALIVE const unsigned char* sonorel_file(int kind) {
  if (kind == 0) {
    ByteBuffer image;
    BuildSmfImage(image);
    Output.assign(image.Data(), image.Data() + image.Size());
  } else if (kind == 1) {
    Output.assign(TuneMessage.bytes, TuneMessage.bytes + TuneMessage.length);
  } else {
    Output.assign(TuneHexText, TuneHexText + std::strlen(TuneHexText));
  }
  return Output.data();
}

// The length of the bytes that the last call returning a pointer to bytes gave.
EMSCRIPTEN_KEEPALIVE int sonorel_output_length() { return static_cast<int>(Output.size()); }

// ---- Sending ----

// The messages Send gives: the current one, or (all = 1) those of GS, XG and GM2 for the hertz field's text,
// as `sonorel-cli --hz TEXT --format all` builds them, leaving the current message as it was. Returns their
// number; sonorel_send_message gives each.
EMSCRIPTEN_KEEPALIVE int sonorel_send_list(const char* hertz, int all) {
  Messages.clear();
  if (!all) {
    Messages.emplace_back(TuneMessage.bytes, TuneMessage.bytes + TuneMessage.length);
    return 1;
  }
  const TuneMessageBuffer message = TuneMessage;
  const double cents = CurrentCents;
  const double hertzValue = CurrentHertz;
  for (int format = 0; format < MidiFormatCount; ++format) {
    BuildTuneMessage(FromHertz, hertz, format);
    Messages.emplace_back(TuneMessage.bytes, TuneMessage.bytes + TuneMessage.length);
  }
  TuneMessage = message;
  CurrentCents = cents;
  CurrentHertz = hertzValue;
  return MidiFormatCount;
}

EMSCRIPTEN_KEEPALIVE const unsigned char* sonorel_send_message(int index) {
  Output.clear();
  if (index >= 0 && index < static_cast<int>(Messages.size())) Output = Messages[index];
  return Output.data();
}

// ---- Presets: a Preset.ini of the window program, names in its bytes ----

// Replaces the presets by those of a preset file's bytes. Returns their number.
EMSCRIPTEN_KEEPALIVE int sonorel_presets_read(const unsigned char* bytes, int length) {
  Presets = IniFile();
  WriteWhole(PresetPath, bytes, length);
  Presets.Load(PresetPath);  // binds the path for sonorel_presets_file, even when nothing was written
  std::remove(PresetPath);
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
  int format = StoredFormat(Presets.GetValueOr(section.c_str(), "MidiFormat", "0"));
  std::string hertz = Presets.GetValueOr(section.c_str(), "Hz", format == GM2 ? "0.00" : "0.0");
  sonorel_commit(0, hertz.c_str(), format);
  return format;
}

// Saving a preset: the hertz field's text as it stands (in the file's code page, at most 63 bytes, as the
// window reads it) and the format, under the name as typed.
EMSCRIPTEN_KEEPALIVE void sonorel_presets_save(const unsigned char* name, int nameLength,
                                               const unsigned char* hertz, int hertzLength, int format) {
  std::string section = Name(name, nameLength);
  std::string field = Name(hertz, std::min(hertzLength, FieldTextLimit));
  Presets.SetValue(section.c_str(), "Hz", field.c_str());
  Presets.SetValue(section.c_str(), "MidiFormat", std::to_string(format).c_str());
}

EMSCRIPTEN_KEEPALIVE int sonorel_presets_delete(const unsigned char* name, int length) {
  return Presets.DeleteSection(Name(name, length).c_str()) ? 1 : 0;
}

// The presets as the window program writes its Preset.ini.
EMSCRIPTEN_KEEPALIVE const unsigned char* sonorel_presets_file() {
  Presets.Save();  // to the path sonorel_presets_read bound
  ReadWhole(PresetPath, Output);
  std::remove(PresetPath);
  return Output.data();
}

}  // extern "C"
