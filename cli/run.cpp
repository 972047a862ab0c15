/*
 * Runs one sonorel-cli command: RunCli parses the arguments and hands control to the Run function
 * of the chosen mode. The pitch and preset modes build one CommittedTune per chosen format.
 * Deliver turns these into tuning sets by --temperament, then either writes them into songs or
 * goes through FinishAndSend. FinishAndSend picks the --send port first, writes the planned files
 * and the report through Finish, and only then sends. The listing and decoding modes print a
 * report through Finish with no files. Errors go to err after the "sonorel-cli: " prefix, and each
 * function returns an exit status.
 */
#include "cli/run.h"

#include <cstring>

#include "cli/decode.h"
#include "cli/file_output.h"
#include "cli/options.h"
#include "cli/output.h"
#include "cli/ports.h"
#include "cli/presets.h"
#include "cli/songs.h"
#include "cli/tuning.h"
#include "engine/midi_format.h"
#include "engine/pitch.h"
#include "engine/tune.h"
#include "ini/ini_file.h"
#include "smf/tune_smf.h"

namespace {

void Print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

void Fail(std::FILE* err, const std::string& message) { Print(err, "sonorel-cli: " + message + "\n"); }

std::size_t MessageSize(const CommittedTune& tune) { return static_cast<std::size_t>(tune.messageLength); }

// CentsRange is indexed by format, so format must be a valid format number; the bounds are printed
// with that format's own decimals.
std::string RangeText(int format) {
  const CentsBounds& range = CentsRange[format];
  return std::string(FormatName(format)) + " range " + FixedText(range.minimum, range.decimals) + " to " +
         FixedText(range.maximum, range.decimals);
}

// Prints nothing unless the engine clamped the request; otherwise it shows the requested cents,
// the range and the cents text the result actually carries.
void NoteClamping(std::FILE* err, const std::string& origin, const CommittedTune& result) {
  if (!result.clamped) return;
  Print(err, "sonorel-cli: note: " + origin + " gives " +
                 FixedText(result.requestedCents, CentsRange[result.format].decimals) +
                 " cents, outside the " + RangeText(result.format) + ": clamped to " + result.centsText +
                 "\n");
}

// The files that the save commands would write for these sets; with --format all one per format. The set
// of a master tune alone gives the window's save of that message.
std::vector<PlannedFile> PlanFiles(const CliOptions& options, const std::vector<CommittedTune>& results,
                                   const std::vector<TuningSet>& sets) {
  std::vector<PlannedFile> files;
  // The kinds in order: 0 is .mid, an SMF image of the set; 1 is .syx, the set's raw bytes; 2 is
  // .txt, hex text. A kind whose path is empty is skipped.
  const std::string* paths[3] = {&options.midPath, &options.syxPath, &options.txtPath};
  for (int kind = 0; kind < 3; ++kind) {
    if (paths[kind]->empty()) continue;
    // results[i] and sets[i] belong together; a format tag goes into the file name only with
    // allFormats, otherwise every set of a kind gets the same path.
    for (std::size_t i = 0; i < sets.size(); ++i) {
      PlannedFile file;
      file.path =
          options.allFormats ? WithFormatTag(*paths[kind], FormatFileTag(results[i].format)) : *paths[kind];
      if (kind == 0) file.bytes = TuningSetSmfImage(sets[i]);
      if (kind == 1) file.bytes = sets[i].bytes;
      if (kind == 2) {
        // The hex text uses CRLF line ends and is copied byte for byte into the file.
        std::string hex = TuningSetHex(sets[i], "\r\n");
        file.bytes.assign(hex.begin(), hex.end());
      }
      files.push_back(file);
    }
  }
  return files;
}

// Writes the files, then either the one meant for standard output or the report.
int Finish(std::FILE* out, std::FILE* err, const std::vector<PlannedFile>& files, const std::string& report) {
  std::string error;
  // All files are written before anything reaches standard output; a failed write returns
  // ExitUsage and prints no report.
  if (!WriteFilesSafely(files, error)) {
    Fail(err, error);
    return ExitUsage;
  }
  bool reportShown = true;
  for (const PlannedFile& file : files) {
    // A file whose path is "-" goes to standard output in place of the report, so the two never
    // mix; an empty one still suppresses the report.
    if (file.path != "-") continue;
    if (!file.bytes.empty()) std::fwrite(file.bytes.data(), 1, file.bytes.size(), out);
    reportShown = false;
  }
  if (reportShown) Print(out, report);
  // Print ignores fwrite's result, so a failed write to out is caught here through the flush and
  // the stream's error flag.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    Fail(err, "cannot write to standard output");
    return ExitUsage;
  }
  return ExitDone;
}

// The port of --send, found before anything is written, so that a wrong name changes nothing.
bool ChoosePort(const CliOptions& options, MidiPort& port, std::FILE* err) {
  std::vector<MidiPort> ports = ListMidiPorts();
  std::string problem;
  if (FindMidiPort(ports, options.sendPort, port, problem)) return true;
  // The hint depends on whether any port exists at all.
  Fail(err, "--send \"" + options.sendPort + "\": " + problem +
                (ports.empty() ? " (there is no MIDI output port)" : " (see --list-ports)"));
  return false;
}

// Writes the files and the report, then sends every message of the sets to the port of --send, if any: in a
// set each message is followed by its own gap, between two sets by 50 ms; --gap gives every gap.
int FinishAndSend(const CliOptions& options, std::FILE* out, std::FILE* err,
                  const std::vector<CommittedTune>& results, const std::vector<TuningSet>& sets,
                  const std::string& report) {
  MidiPort port;
  // The port is chosen before Finish, so an unknown --send name fails before any file is written.
  if (!options.sendPort.empty() && !ChoosePort(options, port, err)) return ExitUsage;
  int status = Finish(out, err, PlanFiles(options, results, sets), report);
  // Sending happens only after the files and the report succeeded, and only when --send was given.
  if (status != ExitDone || options.sendPort.empty()) return status;
  std::vector<SysexBytes> messages;
  MidiSendTiming timing;
  timing.gapMs = options.gapMs;
  for (const TuningSet& set : sets) {
    for (std::size_t k = 0; k < set.messages.size(); ++k) {
      const TuningMessage& m = set.messages[k];
      // Each message is cut out of the set's byte image by its offset and length.
      messages.push_back(SysexBytes(set.bytes.begin() + m.offset, set.bytes.begin() + m.offset + m.length));
      bool last = k + 1 == set.messages.size();
      // Example: two sets of three messages each, without --gap, give the gaps m0, m1, gapMs, m0,
      // m1, gapMs. Here m0 and m1 are each message's own gapMs, and the last message of each set
      // takes options.gapMs, the gap between sets. With --gap, all six gaps are options.gapMs.
      timing.gapsMs.push_back(options.gapGiven || last ? options.gapMs : m.gapMs);
    }
  }
  MidiError error;
  if (!SendSysex(port, messages, timing, error)) {
    Fail(err, SendErrorText(options.sendPort, port, error, timing));
    return ExitUsage;
  }
  // The success note goes to err, so standard output holds only the report or a "-" file.
  Print(err, "sonorel-cli: note: sent " + std::to_string(messages.size()) +
                 (messages.size() == 1 ? " message to " : " messages to ") + PortLabel(port) + "\n");
  return ExitDone;
}

int RunPorts(const CliOptions& options, std::FILE* out, std::FILE* err) {
  std::vector<MidiPort> ports = ListMidiPorts();
  // No ports is still a success: the note goes to err and the report is empty text or an empty
  // JSON array.
  if (ports.empty()) Print(err, "sonorel-cli: note: there is no MIDI output port\n");
  return Finish(out, err, std::vector<PlannedFile>(),
                options.json ? PortListJson(ports) : PortListText(ports));
}

// results, sets and labels share one index. In text, each result line is followed by its set's
// lines; in JSON, each result is one object holding its members and its scale tuning.
std::string Report(const CliOptions& options, const std::vector<CommittedTune>& results,
                   const std::vector<TuningSet>& sets, const TemperamentChoice& choice,
                   const std::vector<ResultLabel>& labels) {
  std::string text;
  if (!options.json) {
    for (std::size_t i = 0; i < results.size(); ++i) {
      AppendResultLine(text, results[i], labels[i]);
      AppendSetLines(text, sets[i], choice, options);
    }
    return text;
  }
  JsonWriter json(text);
  json.BeginArray();
  for (std::size_t i = 0; i < results.size(); ++i) {
    json.BeginObject();
    WriteResultMembers(json, results[i], labels[i]);
    WriteSetJson(json, sets[i], choice, options);
    json.EndObject();
  }
  json.EndArray();
  return text + "\n";
}

// The sets of the results, by --temperament; false after saying why.
bool TuningSetsOf(const CliOptions& options, const std::vector<CommittedTune>& results,
                  TemperamentChoice& choice, std::vector<TuningSet>& sets, std::FILE* err) {
  std::string error;
  // BuildTuningSets runs only when ChooseTemperament succeeded; whichever step fails leaves its
  // reason in error.
  if (ChooseTemperament(options, choice, error) && BuildTuningSets(options, choice, results, sets, error))
    return true;
  Fail(err, error);
  return false;
}

// What is done with the results: written into songs, or printed, saved and sent.
int Deliver(const CliOptions& options, std::FILE* out, std::FILE* err,
            const std::vector<CommittedTune>& results, const std::vector<ResultLabel>& labels) {
  TemperamentChoice choice;
  std::vector<TuningSet> sets;
  if (!TuningSetsOf(options, results, choice, sets, err)) return ExitUsage;
  // With song paths given, the sets go into the songs, and the report, planned files and --send of
  // FinishAndSend are skipped.
  if (!options.songPaths.empty()) return WriteIntoSongs(options, results, sets, out, err);
  return FinishAndSend(options, out, err, results, sets, Report(options, results, sets, choice, labels));
}

std::vector<int> ChosenFormats(const CliOptions& options, int fallback) {
  // Without --format there is one result, in the mode's own format: GS for a pitch, or the
  // preset's MidiFormat for a preset.
  return options.formats.empty() ? std::vector<int>{fallback} : options.formats;
}

int RunTune(const CliOptions& options, std::FILE* out, std::FILE* err) {
  std::vector<CommittedTune> results;
  for (int format : ChosenFormats(options, GS)) {
    results.push_back(TuneOfValue(options.source, options.pitch, format));
    // The origin repeats the option and the pitch text as typed, e.g. "--hz 500" in the clamping
    // note.
    NoteClamping(err, options.pitchOption + " " + options.pitchText, results.back());
  }
  // Default labels add no input or preset columns.
  return Deliver(options, out, err, results, std::vector<ResultLabel>(results.size()));
}

bool LoadPresets(const CliOptions& options, IniFile& presets, std::FILE* err) {
  std::string error;
  if (ReadPresetFile(options.presetsPath, presets, error)) return true;
  Fail(err, "--presets: " + error);
  return false;
}

int RunPreset(const CliOptions& options, std::FILE* out, std::FILE* err) {
  IniFile presets;
  if (!LoadPresets(options, presets, err)) return ExitUsage;
  PresetEntry entry;
  // PresetCodePage uses options.presetsCodePage when it is nonzero, and otherwise picks one from
  // the system or the file's names.
  if (!FindPreset(presets, PresetCodePage(presets, options.presetsCodePage), options.presetName, entry)) {
    Fail(err, "--preset: no preset \"" + options.presetName + "\" in \"" + options.presetsPath + "\"");
    return ExitUsage;
  }
  std::string origin = "preset \"" + entry.label.shown + "\"";
  std::vector<CommittedTune> results;
  for (int format : ChosenFormats(options, entry.format))
    results.push_back(TuneOfText(FromHertz, entry.hzText.c_str(), format));
  // Only the first result is checked, since every format was given the same hzText; the note says
  // whether the text was missing or gave no pitch.
  if (!results.front().usable) {
    Print(err, "sonorel-cli: note: " + origin +
                   (entry.hzFound ? " has the Hz text \"" + entry.hz.shown + "\", which gives no pitch"
                                  : " has no Hz value") +
                   ": 440 Hz, as the window program uses\n");
  }
  for (const CommittedTune& result : results) NoteClamping(err, origin, result);
  std::vector<ResultLabel> labels(results.size());
  // Each label carries the preset name in both forms: shown for text output and UTF-8 for JSON.
  for (ResultLabel& label : labels) {
    label.preset = entry.label.shown;
    label.presetUtf8 = entry.label.utf8;
  }
  return Deliver(options, out, err, results, labels);
}

int RunList(const CliOptions& options, std::FILE* out, std::FILE* err) {
  IniFile presets;
  if (!LoadPresets(options, presets, err)) return ExitUsage;
  std::vector<PresetEntry> entries = ListPresets(presets, PresetCodePage(presets, options.presetsCodePage));
  // A file without presets is not an error; the list is then empty.
  if (entries.empty()) Print(err, "sonorel-cli: note: no presets in \"" + options.presetsPath + "\"\n");
  std::vector<CommittedTune> results;
  for (const PresetEntry& entry : entries)
    results.push_back(TuneOfText(FromHertz, entry.hzText.c_str(), entry.format));
  std::string report = options.json ? PresetListJson(entries, results) : PresetListText(entries, results);
  return Finish(out, err, std::vector<PlannedFile>(), report);
}

int RunDecode(const CliOptions& options, std::FILE* out, std::FILE* err) {
  std::vector<unsigned char> input;
  std::string error;
  if (!ReadWholeFile(options.decodePath, input, error)) {
    Fail(err, "--decode: " + error);
    return ExitUsage;
  }
  DecodeReport report = DecodeSysexInput(input);
  // Only input that cannot be decoded at all is an error; a file without tuning messages still
  // gets its report printed.
  if (!report.usable) {
    Fail(err, "--decode \"" + options.decodePath + "\": " + report.error);
    return ExitUsage;
  }
  int status = Finish(out, err, std::vector<PlannedFile>(),
                      options.json ? DecodeReportJson(report) : DecodeReportText(report));
  if (status != ExitDone) return status;
  // After the report, the status tells whether at least one well-formed master tune or scale
  // tuning was found; otherwise it is ExitNoneFound.
  for (const SysexFinding& finding : report.findings) {
    if (IsWellFormedMasterTune(finding) || IsWellFormedScaleTuning(finding)) return ExitDone;
  }
  return ExitNoneFound;
}

int RunTemperaments(const CliOptions& options, std::FILE* out, std::FILE* err) {
  return Finish(out, err, std::vector<PlannedFile>(),
                options.json ? TemperamentListJson(options.key, options.referenceNote)
                             : TemperamentListText(options.key, options.referenceNote));
}

int RunSweep(const CliOptions& options, std::FILE* out, std::FILE* err) {
  std::vector<int> formats = ChosenFormats(options, GS);
  long long count = SweepLength(options);
  // Clamped pitches are counted per format, so one summary note per format replaces a note per
  // pitch.
  std::vector<long long> clamped(formats.size(), 0);
  // The .syx file of a sweep holds its messages one after another, one file per format.
  std::vector<PlannedFile> files;
  // A sweep plans only .syx files, one per format, in the same order as formats, so files[k]
  // matches formats[k].
  if (!options.syxPath.empty()) {
    for (int format : formats) {
      PlannedFile file;
      file.path =
          options.allFormats ? WithFormatTag(options.syxPath, FormatFileTag(format)) : options.syxPath;
      files.push_back(file);
    }
  }
  // Results are turned into text as they come; only the text and the bytes are kept.
  std::string report;
  // The reserve is a size hint of about 150 bytes per JSON result or 90 per text line; e.g. 1000
  // pitches in 2 formats as text reserve 180000 bytes.
  report.reserve(static_cast<std::size_t>(count) * formats.size() * (options.json ? 150 : 90));
  // The writer appends to report; it is used only in JSON mode.
  JsonWriter json(report);
  if (options.json) json.BeginArray();
  ResultLabel label;
  label.hasInput = true;
  label.inputInHertz = options.source == FromHertz;
  // Pitches form the outer loop and formats the inner one, so each pitch's formats appear together
  // and each .syx file gets its messages in pitch order.
  for (long long i = 0; i < count; ++i) {
    label.input = SweepValue(options, i);
    for (std::size_t k = 0; k < formats.size(); ++k) {
      const CommittedTune result = TuneOfValue(options.source, label.input, formats[k]);
      if (result.clamped) ++clamped[k];
      if (options.json) {
        WriteResultJson(json, result, label);
      } else {
        AppendResultLine(report, result, label);
      }
      if (!files.empty())
        files[k].bytes.insert(files[k].bytes.end(), result.message, result.message + MessageSize(result));
    }
  }
  if (options.json) {
    json.EndArray();
    report += "\n";
  }
  for (std::size_t k = 0; k < formats.size(); ++k) {
    if (clamped[k] == 0) continue;
    Print(err, "sonorel-cli: note: " + std::to_string(clamped[k]) + " of " + std::to_string(count) +
                   " pitches lie outside the " + RangeText(formats[k]) + " and were clamped\n");
  }
  // If the .syx path is "-", the sweep's bytes replace the report on standard output.
  return Finish(out, err, files, report);
}

}  // namespace

int RunCli(const std::vector<std::string>& args, std::FILE* out, std::FILE* err) {
  CliOptions options;
  std::string error;
  if (!ParseOptions(args, options, error)) {
    Fail(err, error);
    return ExitUsage;
  }
  switch (options.mode) {
    case CliMode::Help:
      Print(out, HelpText());
      return ExitDone;
    case CliMode::Version:
      Print(out, VersionText());
      return ExitDone;
    case CliMode::Preset:
      return RunPreset(options, out, err);
    case CliMode::List:
      return RunList(options, out, err);
    case CliMode::Decode:
      return RunDecode(options, out, err);
    case CliMode::Sweep:
      return RunSweep(options, out, err);
    case CliMode::Ports:
      return RunPorts(options, out, err);
    case CliMode::Temperaments:
      return RunTemperaments(options, out, err);
    default:
      // Any mode not listed above, e.g. a plain pitch, runs as a single tune.
      return RunTune(options, out, err);
  }
}
