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

#ifndef SONOREL_VERSION
#define SONOREL_VERSION "0.0"
#endif

namespace {

std::string Padded(const std::string& text, std::size_t width, bool right) {
  if (text.size() >= width) return text;
  std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

// The bytes in hex with a blank between them, cut after `limit` bytes.
std::string HexOf(const std::vector<unsigned char>& bytes, std::size_t limit) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    if (!text.empty()) text += ' ';
    text += HexByteText(bytes[i]);
  }
  if (bytes.size() > limit) text += " ...";
  return text;
}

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

std::string DecodedHertzText(const SysexFinding& finding) {
  return FixedText(HertzFromCents(finding.cents), 6);
}

std::string Position(const DecodeReport& report, const SysexFinding& finding) {
  std::string text;
  if (report.smf && finding.track > 0) {
    text = "track " + std::to_string(finding.track) + ", tick " + std::to_string(finding.tick) + ", ";
  }
  return text + "byte " + std::to_string(finding.offset);
}

std::string FindingLine(const DecodeReport& report, const SysexFinding& finding) {
  std::string line = Position(report, finding) + ": ";
  if (finding.dialect < 0) {
    return line + "not a master-tune message: " + HexOf(finding.bytes, 12) + " (" +
           Plural(finding.bytes.size(), "byte", "bytes") + ")\n";
  }
  line += std::string(FormatName(finding.dialect)) + " master tune";
  if (finding.device >= 0 && finding.device != UsualDevice(finding.dialect)) {
    line += ", device " + HexByteText(static_cast<unsigned char>(finding.device));
  }
  if (finding.hasValue)
    line += ", " + DecodedCentsText(finding) + " cents, " + DecodedHertzText(finding) + " Hz";
  if (finding.problems.empty()) return line + ": well formed\n";
  line += ": malformed: ";
  for (std::size_t i = 0; i < finding.problems.size(); ++i) line += (i ? "; " : "") + finding.problems[i];
  return line + "\n";
}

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

void AppendResultLine(std::string& text, const CommittedTune& result, const ResultLabel& label) {
  if (label.hasInput) {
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
  const std::size_t nameWidth = std::max<std::size_t>(4, nameLength);
  const std::size_t centsWidth = std::max<std::size_t>(8, centsLength);
  const std::size_t hertzWidth = std::max<std::size_t>(10, hertzLength);
  std::size_t start = text.size();
  text.append(nameWidth + centsWidth + 8 + hertzWidth + 5 + hexLength + 1, ' ');
  char* p = &text[start];
  std::memcpy(p, name, nameLength);
  p += nameWidth;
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
  // The numbers are the very texts of the text output; all of them are valid JSON numbers.
  json.BeginObject();
  if (label.hasInput) {
    char input[FixedTextSize];
    FormatCliNumber(label.input, 6, input, sizeof input);
    json.Key("input");
    json.NumberText(input);
  }
  if (!label.preset.empty()) {
    json.Key("preset");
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
  json.EndObject();
}

std::string PresetListText(const std::vector<PresetEntry>& entries,
                           const std::vector<CommittedTune>& results) {
  // Names line up by the columns they take: a Japanese name in UTF-8 has more bytes than columns.
  std::size_t width = 0;
  for (const PresetEntry& entry : entries) width = std::max(width, CliTextColumns(entry.label.shown) + 2);
  std::string text;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const CommittedTune& result = results[i];
    const std::string& name = entries[i].label.shown;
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
  return FixedText(finding.cents, finding.dialect == GM2 ? 6 : 1);
}

std::string DecodeReportText(const DecodeReport& report) {
  std::string text;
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
  for (const SysexFinding& finding : report.findings) {
    text += FindingLine(report, finding);
    if (finding.dialect >= 0) ++masterTunes;
    if (IsWellFormedMasterTune(finding)) ++wellFormed;
  }
  for (const std::string& warning : report.warnings) text += "warning: " + warning + "\n";
  text += Plural(report.findings.size(), "System Exclusive message", "System Exclusive messages") + ": " +
          std::to_string(masterTunes) + " master tune, " + std::to_string(wellFormed) + " well formed\n";
  return text;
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
  for (const SysexFinding& f : report.findings) {
    bool master = f.dialect >= 0;
    if (master) ++masterTunes;
    if (IsWellFormedMasterTune(f)) ++wellFormed;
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
    WriteIntegerOrNull(json, master && f.device >= 0, f.device);
    json.Key("cents");
    WriteNumberOrNull(json, master && f.hasValue, master && f.hasValue ? DecodedCentsText(f) : "");
    json.Key("hertz");
    WriteNumberOrNull(json, master && f.hasValue, master && f.hasValue ? DecodedHertzText(f) : "");
    json.Key("well_formed");
    json.Bool(IsWellFormedMasterTune(f));
    json.Key("problems");
    WriteStrings(json, f.problems);
    json.Key("sysex");
    json.String(HexOf(f.bytes, f.bytes.size()));
    json.EndObject();
  }
  json.EndArray();
  json.Key("warnings");
  WriteStrings(json, report.warnings);
  json.Key("master_tune");
  json.Integer(static_cast<long long>(masterTunes));
  json.Key("well_formed");
  json.Integer(static_cast<long long>(wellFormed));
  json.EndObject();
  return text + "\n";
}

std::string VersionText() { return std::string("sonorel-cli ") + SONOREL_VERSION + "\n"; }

std::string HelpText() {
  return "Usage: sonorel-cli (--hz VALUE | --cents VALUE) [--format NAME] [--json]\n"
         "                   [--mid FILE] [--syx FILE] [--txt FILE] [--send PORT [--gap MS]]\n"
         "       sonorel-cli --presets PATH --preset NAME [--format NAME] [--json] [files, --send as above]\n"
         "       sonorel-cli --presets PATH --list [--json]\n"
         "       sonorel-cli --decode FILE [--json]\n"
         "       sonorel-cli (--hz VALUE | --cents VALUE | --presets PATH --preset NAME) [--format NAME]\n"
         "                   --into SONG.mid [SONG2.mid ...] [--out FILE] [--dry-run] [--json]\n"
         "       sonorel-cli (--sweep-hz | --sweep-cents) FROM TO STEP [--format NAME] [--json] [--syx "
         "FILE]\n"
         "       sonorel-cli --list-ports [--json]\n"
         "\n"
         "Builds the master-tune System Exclusive message of GS, XG or GM2 for a reference pitch, as the\n"
         "MIDI Sonorel window program does, and prints per format the cents and hertz exactly as the\n"
         "program's fields show them after a commit (clamped to the format's range, rounded to its\n"
         "resolution) and the message in hex.\n" +
         OptionHelpText() +  // a part per group of options, each after a blank line
         "\n"
         "Exit status: 0 done; 2 a bad argument, an unreadable input, a file that cannot be written or a\n"
         "port that cannot be sent to.\n"
         "--decode: 0 when a well-formed master-tune message was found, 1 when none, 2 unusable input.\n"
         "--into: 0 when every song was done, 2 when any failed.\n"
         "Files read (--decode, --into, --presets) larger than 64 MiB are refused.\n";
}
