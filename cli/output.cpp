/*
 * Turns what the program computed into what it prints, as text and as JSON: committed tunes, the
 * scale-tuning sets of a temperament, the temperament list, preset lists, decode reports, and the
 * version and help texts. Numbers go through FixedText or FormatCliNumber, so the JSON carries the
 * same digits as the text lines. JSON is built by a JsonWriter that appends to a string the
 * function then returns. Both decode reports count master-tune and scale-tuning messages while
 * they write them and end with those totals. The help text puts the fixed usage lines around
 * OptionHelpText, which comes from the option table.
 */
#include "cli/output.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "cli/json_writer.h"
#include "cli/number_text.h"
#include "cli/option_table.h"
#include "cli/text_code.h"
#include "engine/ascii.h"
#include "engine/midi_format.h"
#include "engine/pitch.h"
#include "song/song_words.h"
#include "temper/parts.h"
#include "temper/temperament.h"

#ifndef SONOREL_VERSION
// The version shown when the build does not define SONOREL_VERSION.
#define SONOREL_VERSION "0.0"
#endif

namespace {

// Never cuts: a text at or beyond the width comes back unchanged, so the column widens instead of
// losing characters. right pads on the left, which right-aligns the text.
std::string Padded(const std::string& text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

// The bytes in hex with a blank between them, cut after `limit` bytes.
std::string HexOf(const std::vector<unsigned char>& bytes, std::size_t limit) {
  std::string text;
  // For 14 bytes and a limit of 12, this gives twelve hex pairs followed by " ...".
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    if (!text.empty()) text += ' ';
    text += HexByteText(bytes[i]);
  }
  if (bytes.size() > limit) text += " ...";
  return text;
}

// "1 byte", but "0 bytes" and "3 bytes".
std::string Plural(std::size_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

void WriteIntegerOrNull(JsonWriter& json, bool present, long long value) {
  if (present) {
    json.Integer(value);
  } else {
    json.Null();
  }
}

void WriteNumberOrNull(JsonWriter& json, bool present, const std::string& number) {
  if (present) {
    json.NumberText(number);
  } else {
    json.Null();
  }
}

void WriteStrings(JsonWriter& json, const std::vector<std::string>& items) {
  json.BeginArray();
  for (const std::string& item : items) json.String(item);
  json.EndArray();
}

// The hertz of the decoded cents, with six decimals.
std::string DecodedHertzText(const SysexFinding& finding) {
  return FixedText(HertzFromCents(finding.cents), 6);
}

std::string Position(const DecodeReport& report, const SysexFinding& finding) {
  std::string text;
  // The track and tick appear only for a finding inside a track of a Standard MIDI File (track
  // above 0). Any other finding shows only its byte offset.
  if (report.smf && finding.track > 0) {
    text = "track " + std::to_string(finding.track) + ", tick " + std::to_string(finding.tick) + ", ";
  }
  return text + "byte " + std::to_string(finding.offset);
}

// Decoded offsets: whole cents for one byte a note, three decimals for MTS's 2-byte steps.
int OffsetDecimals(double step) { return step < 1.0 ? 3 : 0; }

// "C..B +12 +2 ... cents" from firstNote on, "C +12 cents" for one note.
std::string ScaleValuesText(int firstNote, const std::vector<double>& offsets, double step) {
  // With twelve offsets from C this gives "C..B" followed by the values; with one offset, only
  // that note's name.
  std::string text = NoteName(firstNote);
  if (offsets.size() > 1)
    text += std::string("..") + NoteName(firstNote + static_cast<int>(offsets.size()) - 1);
  for (double offset : offsets) text += " " + SignedText(offset, OffsetDecimals(step));
  return text + " cents";
}

const char* ScaleFormName(const ScaleTuningValues& scale) {
  // A GS or XG scale tuning is named by its format; a GM2 one by its MTS form.
  if (scale.dialect != GM2) return FormatName(scale.dialect);
  return scale.twoByte ? "MTS 2-byte" : "MTS 1-byte";
}

std::string ScaleFindingText(const SysexFinding& finding) {
  const ScaleTuningValues& scale = finding.scale;
  // Builds, for example, "<name> (2-byte, real-time), device <hex>, <parts>: C..B +12 ... cents".
  // Each part after the name appears only when it applies.
  std::string text = ScaleTuningName(scale.dialect);
  if (scale.dialect == GM2)
    text += std::string(" (") + (scale.twoByte ? "2-byte" : "1-byte") + ", " +
            (scale.realTime ? "real-time" : "non-real-time") + ")";
  // The device is shown only when it differs from the dialect's usual device.
  if (finding.device >= 0 && finding.device != UsualDevice(scale.dialect == GM2 ? GM2 : scale.dialect))
    text += ", device " + HexByteText(static_cast<unsigned char>(finding.device));
  // An empty parts text is left out, along with its comma.
  std::string parts = PartsText(static_cast<PartMask>(scale.parts), scale.dialect == GM2);
  if (!parts.empty()) text += ", " + parts;
  if (!scale.offsets.empty()) text += ": " + ScaleValuesText(scale.firstNote, scale.offsets, scale.step);
  return text;
}

std::string ProblemsText(const SysexFinding& finding) {
  // A finding with no problems is "well formed"; any other lists its problems separated by "; ".
  if (finding.problems.empty()) return ": well formed\n";
  std::string text = ": malformed: ";
  for (std::size_t i = 0; i < finding.problems.size(); ++i) text += (i ? "; " : "") + finding.problems[i];
  return text + "\n";
}

// What an input leaves in one dialect: "scale tuning left: GS, parts 1-9,11-16: C..B +12 ... cents
// ; Werckmeister III on C, A = 0".
std::string SummaryLine(const ScaleTuningSummary& summary) {
  std::string text =
      "scale tuning left: " + std::string(summary.dialect == GM2 ? "MTS" : FormatName(summary.dialect)) +
      ", " + PartsText(static_cast<PartMask>(summary.parts), summary.dialect == GM2) + ": ";
  // 0xFFF has all twelve note bits set, which gives the short "C..B" form. Otherwise only the
  // notes the summary holds are listed, as "C +12, E -3 cents".
  if (summary.notes == 0xFFF) {
    text +=
        ScaleValuesText(0, std::vector<double>(summary.offsets.begin(), summary.offsets.end()), summary.step);
  } else {
    for (int n = 0; n < 12; ++n) {
      if (!(summary.notes & (1u << n))) continue;
      // Right after ": " the last character is a blank, so the first note gets no leading comma.
      if (text.back() != ' ') text += ", ";
      text += std::string(NoteName(n)) + " " + SignedText(summary.offsets[n], OffsetDecimals(summary.step));
    }
    text += " cents";
  }
  if (!summary.temperament.empty()) text += "; " + summary.temperament;
  return text + "\n";
}

// A finding is a scale tuning, a message that is not a master tune (shown by its first 12 bytes),
// or a master tune. The checks follow that order.
std::string FindingLine(const DecodeReport& report, const SysexFinding& finding) {
  std::string line = Position(report, finding) + ": ";
  if (finding.scale.dialect >= 0) return line + ScaleFindingText(finding) + ProblemsText(finding);
  if (finding.dialect < 0) {
    return line + "not a master-tune message: " + HexOf(finding.bytes, 12) + " (" +
           Plural(finding.bytes.size(), "byte", "bytes") + ")\n";
  }
  line += std::string(FormatName(finding.dialect)) + " master tune";
  if (finding.device >= 0 && finding.device != UsualDevice(finding.dialect)) {
    line += ", device " + HexByteText(static_cast<unsigned char>(finding.device));
  }
  // Without a value the line names only the dialect and device, then the problems.
  if (finding.hasValue)
    line += ", " + DecodedCentsText(finding) + " cents, " + DecodedHertzText(finding) + " Hz";
  return line + ProblemsText(finding);
}

// The scale tuning of a message as a JSON object.
void WriteScaleJson(JsonWriter& json, const SysexFinding& finding) {
  const ScaleTuningValues& scale = finding.scale;
  json.BeginObject();
  json.Key("dialect");
  json.String(FormatName(scale.dialect));
  json.Key("form");
  json.String(ScaleFormName(scale));
  json.Key("real_time");
  // real_time applies only to GM2; other dialects write null so that every object keeps the same
  // keys.
  if (scale.dialect == GM2) {
    json.Bool(scale.realTime);
  } else {
    json.Null();
  }
  json.Key("device");
  json.Integer(finding.device);
  json.Key("parts");
  json.String(PartListText(static_cast<PartMask>(scale.parts)));
  json.Key("first_note");
  json.String(NoteName(scale.firstNote));
  json.Key("offsets");
  json.BeginArray();
  // The offsets keep six decimals in JSON, more than the text lines show.
  for (double offset : scale.offsets) json.NumberText(FixedText(offset, 6));
  json.EndArray();
  json.Key("well_formed");
  json.Bool(IsWellFormedScaleTuning(finding));
  json.EndObject();
}

void WriteSummaryJson(JsonWriter& json, const ScaleTuningSummary& summary) {
  json.BeginObject();
  json.Key("dialect");
  json.String(FormatName(summary.dialect));
  json.Key("parts");
  json.String(PartListText(static_cast<PartMask>(summary.parts)));
  json.Key("offsets");
  json.BeginArray();
  // Always twelve entries, with null for notes the summary does not hold, so an entry's index is
  // its note.
  for (int n = 0; n < 12; ++n) {
    if (summary.notes & (1u << n)) {
      json.NumberText(FixedText(summary.offsets[n], 6));
    } else {
      json.Null();
    }
  }
  json.EndArray();
  json.Key("temperament");
  if (summary.temperament.empty()) {
    json.Null();
  } else {
    json.String(summary.temperament);
  }
  json.EndObject();
}

// Any kind other than SMF or hex text is reported as "raw".
const char* KindName(const DecodeReport& report) {
  switch (report.kind) {
    case DecodeInputKind::Smf:
      return "smf";
    case DecodeInputKind::HexText:
      return "hex";
    default:
      return "raw";
  }
}

}  // namespace

// The number is written into a FixedTextSize buffer by FormatCliNumber and returned as a string.
std::string FixedText(double value, int decimals) {
  char text[FixedTextSize];
  FormatCliNumber(value, decimals, text, sizeof text);
  return text;
}

std::string ResultLine(const CommittedTune& result, const ResultLabel& label) {
  std::string line;
  AppendResultLine(line, result, label);
  return line;
}

// Lays out the optional input with its unit, the optional [preset], then the format name, cents,
// hertz and hex in columns.
void AppendResultLine(std::string& text, const CommittedTune& result, const ResultLabel& label) {
  if (label.hasInput) {
    // The number is limited to FixedTextSize, and the extra 8 bytes leave room for the longer unit
    // " cents  " right after it.
    char input[FixedTextSize + 8];
    std::size_t length = FormatCliNumber(label.input, 6, input, FixedTextSize);
    const char* unit = label.inputInHertz ? " Hz  " : " cents  ";
    std::size_t unitLength = std::strlen(unit);
    std::memcpy(input + length, unit, unitLength);
    text.append(input, length + unitLength);
  }
  if (!label.preset.empty()) {
    text += '[';
    text += label.preset;
    text += "]  ";
  }
  // The columns are laid out in blanks appended at once and filled in: a sweep writes tens of thousands
  // of these lines.
  const char* name = FormatName(result.format);
  const std::size_t nameLength = std::strlen(name);
  const std::size_t centsLength = std::strlen(result.centsText);
  const std::size_t hertzLength = std::strlen(result.hertzText);
  const std::size_t hexLength = std::strlen(result.hexText);
  // Minimum widths are 4, 8 and 10, and a longer text widens its own column. For example, "GS"
  // fills "GS  ", and a 5-character cents text gets 3 blanks before it.
  const std::size_t nameWidth = std::max<std::size_t>(4, nameLength);
  const std::size_t centsWidth = std::max<std::size_t>(8, centsLength);
  const std::size_t hertzWidth = std::max<std::size_t>(10, hertzLength);
  std::size_t start = text.size();
  // One append of blanks covers the whole row: the columns, the 8-character " cents  ", the
  // 5-character " Hz  ", the hex and the line end. The memcpy calls then overwrite the blanks in
  // place, and whatever is left stays as padding.
  text.append(nameWidth + centsWidth + 8 + hertzWidth + 5 + hexLength + 1, ' ');
  char* p = &text[start];
  std::memcpy(p, name, nameLength);
  p += nameWidth;
  // Writing at width minus length right-aligns the cents; the hertz below are placed the same way.
  std::memcpy(p + centsWidth - centsLength, result.centsText, centsLength);
  p += centsWidth;
  std::memcpy(p, " cents  ", 8);
  p += 8;
  std::memcpy(p + hertzWidth - hertzLength, result.hertzText, hertzLength);
  p += hertzWidth;
  std::memcpy(p, " Hz  ", 5);
  p += 5;
  std::memcpy(p, result.hexText, hexLength);
  p[hexLength] = '\n';
}

void WriteResultJson(JsonWriter& json, const CommittedTune& result, const ResultLabel& label) {
  json.BeginObject();
  WriteResultMembers(json, result, label);
  json.EndObject();
}

// Writes the members without braces, so a caller can put them inside its own object;
// WriteResultJson is the braced form.
void WriteResultMembers(JsonWriter& json, const CommittedTune& result, const ResultLabel& label) {
  // The numbers are the very texts of the text output; all of them are valid JSON numbers.
  if (label.hasInput) {
    char input[FixedTextSize];
    // The same six decimals as the input in the text line.
    FormatCliNumber(label.input, 6, input, sizeof input);
    json.Key("input");
    json.NumberText(input);
  }
  if (!label.preset.empty()) {
    json.Key("preset");
    // The JSON takes the UTF-8 form of the preset name; the text line takes label.preset as it is.
    json.Utf8String(label.presetUtf8);
  }
  json.Key("format");
  json.String(FormatName(result.format));
  json.Key("cents");
  json.NumberText(result.centsText);
  json.Key("hertz");
  json.NumberText(result.hertzText);
  json.Key("clamped");
  json.Bool(result.clamped);
  json.Key("sysex");
  json.String(result.hexText);
}

namespace {

// FixedText without the minus of a value that rounds to zero: "0.000", never "-0.000".
std::string UnsignedZero(double value, int decimals) {
  // A text made only of '-', '0' and '.' is a zero: -0.0001 at 3 decimals prints "-0.000", which
  // becomes "0.000".
  std::string text = FixedText(value, decimals);
  bool zero = text.find_first_not_of("-0.") == std::string::npos;
  return zero && text[0] == '-' ? text.substr(1) : text;
}

}  // namespace

std::string SignedText(double value, int decimals) {
  std::string text = UnsignedZero(value, decimals);
  // The plus goes only on a positive value whose text is not all zeros: 0.0004 at 3 decimals stays
  // "0.000", while 1.5 becomes "+1.500". Negative values keep the minus from FixedText.
  return value > 0 && text.find_first_not_of("0.") != std::string::npos ? "+" + text : text;
}

namespace {

// Six notes a line, each as "C#  +1.955": the note, then its value right-aligned.
void AppendNoteRows(std::string& text, const std::string& label, std::size_t labelWidth,
                    const std::vector<std::string>& values) {
  // Every column is at least 7 wide and grows to the longest value. values needs twelve entries,
  // for notes 0 to 5 on the first row and 6 to 11 on the second.
  std::size_t width = 7;
  for (const std::string& value : values) width = std::max(width, value.size());
  for (int row = 0; row < 2; ++row) {
    // Only the first row carries the label; the second is indented by blanks of the same width.
    text += Padded(row == 0 ? label : "", labelWidth, false);
    for (int n = 6 * row; n < 6 * row + 6; ++n) {
      if (n % 6 != 0) text += ' ';
      text += Padded(NoteName(n), 3, false) + Padded(values[n], width, true);
    }
    text += '\n';
  }
}

std::vector<std::string> OffsetTexts(const NoteOffsets& offsets, int decimals) {
  std::vector<std::string> texts;
  for (double offset : offsets) texts.push_back(SignedText(offset, decimals));
  return texts;
}

// Steps below one cent mark the fine 100/8192-cent form, which is why offsets then get three
// decimals and the JSON step becomes 0.01220703125.
bool FineSteps(const TuningSet& set) { return set.range.step < 1.0; }

std::string StepText(const TuningSet& set) { return FineSteps(set) ? "100/8192 cent" : "1 cent"; }

// The scale-tuning messages of a set: what comes after the master tune.
std::string MessageHex(const TuningSet& set, std::size_t k) {
  // The buffer holds three characters per byte for 64 bytes plus the end; FormatTuneHex is given
  // its size.
  const TuningMessage& m = set.messages[k];
  char hex[3 * 64 + 1];
  FormatTuneHex(set.bytes.data() + m.offset, static_cast<std::int32_t>(m.length), hex, sizeof hex);
  return hex;
}

// A GM2 set: its range is one of MTS's ("MTS 1-byte", "MTS 2-byte"), which tunes channels, not parts.
bool IsMts(const TuningSet& set) { return std::strncmp(set.range.name, "MTS", 3) == 0; }

}  // namespace

void AppendSetLines(std::string& text, const TuningSet& set, const TemperamentChoice& choice,
                    const CliOptions& options) {
  // A set without scale tuning adds no lines, so the output is the master tune alone.
  if (!HasScaleTuning(set)) return;
  text += "  " + choice.title + ": " + set.range.name + " scale tuning of " +
          PartsText(options.parts, IsMts(set)) + ", " + StepText(set) + " a step\n";
  // "exact" shows the temperament's offsets; "written" shows what the messages carry, in whole
  // cents unless the steps are fine.
  AppendNoteRows(text, "  exact", 11, OffsetTexts(choice.offsets, 3));
  AppendNoteRows(text, "  written", 11, OffsetTexts(set.written, FineSteps(set) ? 3 : 0));
  // messages[0] is the master tune, so count is the number of scale-tuning messages. The gap shown
  // is the master tune's.
  std::size_t count = set.messages.size() - 1;
  std::string gap = std::to_string(set.messages[0].gapMs) + " ms";
  text +=
      "  " + (count == 1 ? "1 message, " + gap + " after the master tune:\n"
                         : std::to_string(count) + " messages after the master tune, " + gap + " apart:\n");
  // Starts at 1, so the master tune is not listed again under the scale tuning.
  for (std::size_t k = 1; k < set.messages.size(); ++k) text += "  " + MessageHex(set, k) + "\n";
}

void WriteSetJson(JsonWriter& json, const TuningSet& set, const TemperamentChoice& choice,
                  const CliOptions& options) {
  if (!HasScaleTuning(set)) return;
  json.Key("scale_tuning");
  json.BeginObject();
  json.Key("temperament");
  json.String(choice.given);
  json.Key("name");
  json.String(choice.title);
  json.Key("key");
  json.String(NoteName(options.key));
  json.Key("reference_note");
  json.String(NoteName(options.referenceNote));
  json.Key("parts");
  json.String(PartListText(options.parts));
  json.Key("form");
  json.String(set.range.name);
  json.Key("real_time");
  // MTS messages are real-time unless --mts-nonrealtime was given; other forms write null.
  if (IsMts(set)) {
    json.Bool(!options.mtsNonRealTime);
  } else {
    json.Null();
  }
  json.Key("step");
  json.NumberText(FineSteps(set) ? "0.01220703125" : "1");
  json.Key("exact");
  json.BeginArray();
  for (double offset : choice.offsets) json.NumberText(UnsignedZero(offset, 6));
  json.EndArray();
  json.Key("written");
  json.BeginArray();
  for (double offset : set.written) json.NumberText(UnsignedZero(offset, 6));
  json.EndArray();
  json.Key("steps");
  json.BeginArray();
  for (int step : set.steps) json.Integer(step);
  json.EndArray();
  json.Key("gap_ms");
  json.Integer(set.messages[0].gapMs);
  json.Key("messages");
  json.BeginArray();
  // Unlike the text lines, this array starts at index 0 and so includes the master tune.
  for (std::size_t k = 0; k < set.messages.size(); ++k) json.String(MessageHex(set, k));
  json.EndArray();
  json.EndObject();
}

std::string TemperamentListText(int key, int referenceNote) {
  std::string text = std::string("Offsets in cents from equal temperament, on ") + NoteName(key) + ", " +
                     NoteName(referenceNote) + " = 0:\n";
  // Per temperament: its name and title, its description, then two note rows of its offsets, moved
  // by TemperamentOn to the key and reference note.
  for (int t = 0; t < TemperamentCount; ++t) {
    const TemperamentInfo& info = Temperaments[t];
    text += std::string("\n") + info.name + ": " + info.title + "\n  " + info.description + "\n";
    // An empty label of width 2 indents the note rows by two blanks.
    AppendNoteRows(text, "", 2, OffsetTexts(TemperamentOn(TemperamentOffsets(t), key, referenceNote), 3));
  }
  return text;
}

std::string TemperamentListJson(int key, int referenceNote) {
  std::string text;
  JsonWriter json(text);
  json.BeginArray();
  for (int t = 0; t < TemperamentCount; ++t) {
    const TemperamentInfo& info = Temperaments[t];
    json.BeginObject();
    json.Key("name");
    json.String(info.name);
    json.Key("title");
    json.String(info.title);
    json.Key("description");
    json.String(info.description);
    json.Key("key");
    json.String(NoteName(key));
    json.Key("reference_note");
    json.String(NoteName(referenceNote));
    json.Key("offsets");
    json.BeginArray();
    for (double offset : TemperamentOn(TemperamentOffsets(t), key, referenceNote))
      json.NumberText(UnsignedZero(offset, 6));
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  return text + "\n";
}

std::string PresetListText(const std::vector<PresetEntry>& entries,
                           const std::vector<CommittedTune>& results) {
  // Names line up by the columns they take: a Japanese name in UTF-8 has more bytes than columns.
  std::size_t width = 0;
  // Widths count display columns rather than bytes, plus 2 for the brackets: a 7-column name gives
  // width 9.
  for (const PresetEntry& entry : entries) width = std::max(width, CliTextColumns(entry.label.shown) + 2);
  std::string text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // results[i] belongs to entries[i]; the two lists run in parallel.
    const CommittedTune& result = results[i];
    const std::string& name = entries[i].label.shown;
    // width is the largest, so the padding count never goes below zero. The format name is padded
    // to 5, the hertz right-aligned in 10 and the cents in 7.
    text += "[" + name + "]" + std::string(width - CliTextColumns(name) - 2, ' ') + "  " +
            Padded(FormatName(result.format), 5, false) + Padded(result.hertzText, 10, true) + " Hz  " +
            Padded(result.centsText, 7, true) + " cents\n";
  }
  return text;
}

std::string PresetListJson(const std::vector<PresetEntry>& entries,
                           const std::vector<CommittedTune>& results) {
  std::string text;
  JsonWriter json(text);
  json.BeginArray();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CommittedTune& result = results[i];
    json.BeginObject();
    json.Key("name");
    json.Utf8String(entries[i].label.utf8);
    json.Key("format");
    json.String(FormatName(result.format));
    json.Key("hertz");
    json.NumberText(result.hertzText);
    json.Key("cents");
    json.NumberText(result.centsText);
    json.Key("hz_text");
    // hz_text is null when the preset's hz text was not found.
    if (entries[i].hzFound) {
      json.Utf8String(entries[i].hz.utf8);
    } else {
      json.Null();
    }
    json.EndObject();
  }
  json.EndArray();
  return text + "\n";
}

std::string DecodedCentsText(const SysexFinding& finding) {
  // GM2 cents get six decimals, while GS and XG get one.
  return FixedText(finding.cents, finding.dialect == GM2 ? 6 : 1);
}

std::string DecodeReportText(const DecodeReport& report) {
  std::string text;
  // A Standard MIDI File is described by its header; hex text of one gets "hex text of a " in
  // front. Any other input gives a byte count.
  if (report.smf) {
    text = std::string(report.kind == DecodeInputKind::HexText ? "hex text of a " : "") +
           "Standard MIDI File: format " + std::to_string(report.smfFormat) + ", " +
           Plural(static_cast<std::size_t>(report.smfTracks), "track", "tracks") + ", division " +
           std::to_string(report.smfDivision);
  } else {
    text = std::string(report.kind == DecodeInputKind::HexText ? "hex text: " : "SysEx bytes: ") +
           Plural(report.byteCount, "byte", "bytes");
  }
  text += "\n";

  std::size_t masterTunes = 0;
  std::size_t wellFormed = 0;
  std::size_t scaleTunings = 0;
  std::size_t scaleWellFormed = 0;
  // Master tunes and scale tunings are counted separately, each with its own well-formed count,
  // for the closing line.
  for (const SysexFinding& finding : report.findings) {
    text += FindingLine(report, finding);
    if (finding.dialect >= 0) ++masterTunes;
    if (IsWellFormedMasterTune(finding)) ++wellFormed;
    if (finding.scale.dialect >= 0) ++scaleTunings;
    if (IsWellFormedScaleTuning(finding)) ++scaleWellFormed;
  }
  // After the messages come the per-dialect summaries, then the warnings, then the totals. The
  // scale-tuning totals appear only when there was any.
  for (const ScaleTuningSummary& summary : report.scaleTunings) text += SummaryLine(summary);
  for (const std::string& warning : report.warnings) text += "warning: " + warning + "\n";
  text += Plural(report.findings.size(), "System Exclusive message", "System Exclusive messages") + ": " +
          std::to_string(masterTunes) + " master tune, " + std::to_string(wellFormed) + " well formed";
  if (scaleTunings > 0)
    text += "; " + std::to_string(scaleTunings) + " scale tuning, " + std::to_string(scaleWellFormed) +
            " well formed";
  return text + "\n";
}

std::string DecodeReportJson(const DecodeReport& report) {
  std::string text;
  JsonWriter json(text);
  json.BeginObject();
  json.Key("input");
  json.String(KindName(report));
  json.Key("bytes");
  json.Integer(static_cast<long long>(report.byteCount));
  json.Key("smf");
  if (report.smf) {
    json.BeginObject();
    json.Key("format");
    json.Integer(report.smfFormat);
    json.Key("tracks");
    json.Integer(report.smfTracks);
    json.Key("division");
    json.Integer(report.smfDivision);
    json.EndObject();
  } else {
    json.Null();
  }
  json.Key("messages");
  json.BeginArray();
  std::size_t masterTunes = 0;
  std::size_t wellFormed = 0;
  std::size_t scaleTunings = 0;
  std::size_t scaleWellFormed = 0;
  for (const SysexFinding& f : report.findings) {
    bool master = f.dialect >= 0;
    if (master) ++masterTunes;
    if (IsWellFormedMasterTune(f)) ++wellFormed;
    // Track and tick are null outside a track of a Standard MIDI File, matching the text line's
    // position.
    bool inTrack = report.smf && f.track > 0;
    json.BeginObject();
    json.Key("track");
    WriteIntegerOrNull(json, inTrack, f.track);
    json.Key("tick");
    WriteIntegerOrNull(json, inTrack, f.tick);
    json.Key("offset");
    json.Integer(static_cast<long long>(f.offset));
    json.Key("master_tune");
    json.Bool(master);
    json.Key("dialect");
    if (master) {
      json.String(FormatName(f.dialect));
    } else {
      json.Null();
    }
    json.Key("device");
    // device is null for a message that is not a master tune, and for a negative device.
    WriteIntegerOrNull(json, master && f.device >= 0, f.device);
    json.Key("cents");
    // The empty string passed when there is no value goes unused, because null is written instead.
    WriteNumberOrNull(json, master && f.hasValue, master && f.hasValue ? DecodedCentsText(f) : "");
    json.Key("hertz");
    WriteNumberOrNull(json, master && f.hasValue, master && f.hasValue ? DecodedHertzText(f) : "");
    json.Key("well_formed");
    json.Bool(IsWellFormedMasterTune(f));
    json.Key("problems");
    WriteStrings(json, f.problems);
    json.Key("sysex");
    // Here the whole message is written; the text line cuts it at 12 bytes.
    json.String(HexOf(f.bytes, f.bytes.size()));
    // Only scale-tuning messages carry it, so that the report of other input stays as it was.
    if (f.scale.dialect >= 0) {
      ++scaleTunings;
      if (IsWellFormedScaleTuning(f)) ++scaleWellFormed;
      json.Key("scale_tuning");
      WriteScaleJson(json, f);
    }
    json.EndObject();
  }
  json.EndArray();
  json.Key("warnings");
  WriteStrings(json, report.warnings);
  json.Key("master_tune");
  json.Integer(static_cast<long long>(masterTunes));
  json.Key("well_formed");
  json.Integer(static_cast<long long>(wellFormed));
  // These keys are added only when a scale tuning was found.
  if (scaleTunings > 0) {
    json.Key("scale_tuning");
    json.Integer(static_cast<long long>(scaleTunings));
    json.Key("scale_tuning_well_formed");
    json.Integer(static_cast<long long>(scaleWellFormed));
    json.Key("scale_tunings");
    json.BeginArray();
    for (const ScaleTuningSummary& summary : report.scaleTunings) WriteSummaryJson(json, summary);
    json.EndArray();
  }
  json.EndObject();
  return text + "\n";
}

std::string VersionText() { return std::string("sonorel-cli ") + SONOREL_VERSION + "\n"; }

// The usage lines and a short description, then the option help built from the table, then the
// exit statuses and the size limits on files read.
std::string HelpText() {
  return "Usage: sonorel-cli (--hz VALUE | --cents VALUE) [--format NAME] [temperament] [--json]\n"
         "                   [--mid FILE] [--syx FILE] [--txt FILE] [--send PORT [--gap MS]]\n"
         "       sonorel-cli --presets PATH --preset NAME [--format NAME] [temperament] [--json]\n"
         "                   [files, --send as above]\n"
         "       sonorel-cli --presets PATH --list [--json]\n"
         "       sonorel-cli --decode FILE [--json]\n"
         "       sonorel-cli (--hz VALUE | --cents VALUE | --presets PATH --preset NAME) [--format NAME]\n"
         "                   [temperament] --into SONG.mid [SONG2.mid ...] [--out FILE] [--dry-run] "
         "[--json]\n"
         "       sonorel-cli (--sweep-hz | --sweep-cents) FROM TO STEP [--format NAME] [--json] [--syx "
         "FILE]\n"
         "       sonorel-cli --list-ports [--json]\n"
         "       sonorel-cli --list-temperaments [--key NOTE] [--ref-note NOTE] [--json]\n"
         "where temperament is --temperament NAME|FILE.scl [--key NOTE] [--ref-note NOTE] [--parts LIST]\n"
         "                     [--mts 1byte|2byte] [--mts-nonrealtime]\n"
         "\n"
         "Builds the master-tune System Exclusive message of GS, XG or GM2 for a reference pitch, as the\n"
         "MIDI Sonorel window program does, and prints per format the cents and hertz exactly as the\n"
         "program's fields show them after a commit (clamped to the format's range, rounded to its\n"
         "resolution) and the message in hex. With --temperament the scale tuning of a temperament\n"
         "follows the master tune.\n" +
         OptionHelpText() +  // a part per group of options, each after a blank line
         "\n"
         "Exit status: 0 done; 2 a bad argument, an unreadable input, a file that cannot be written or a\n"
         "port that cannot be sent to.\n"
         "--decode: 0 when a well-formed master-tune or scale-tuning message was found, 1 when none,\n"
         "2 unusable input.\n"
         "--into: 0 when every song was done, 2 when any failed.\n"
         "Files read (--decode, --into, --presets) larger than 64 MiB are refused, .scl files larger\n"
         "than 64 KiB.\n";
}
