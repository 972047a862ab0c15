// What sonorel-cli prints: the results as text lines or JSON, the preset list, the decoder's report, and
// the help and version texts. Every function returns the whole text; nothing is printed here.
#ifndef SONOREL_CLI_OUTPUT_H
#define SONOREL_CLI_OUTPUT_H

#include <string>
#include <vector>

#include "cli/decode.h"
#include "cli/json_writer.h"
#include "cli/presets.h"
#include "cli/tuning.h"
#include "engine/tune.h"
#include "temper/tuning_set.h"

// Extra columns a result can carry: the pitch asked for (sweeps) or the preset it came from.
struct ResultLabel {
  bool hasInput = false;
  double input = 0.0;
  bool inputInHertz = true;
  std::string preset;      // as printed; empty: none
  std::string presetUtf8;  // the same in UTF-8, for JSON
};

// FormatCliNumber into a string (fixed-point, or the short form of a huge value).
std::string FixedText(double value, int decimals);

// One text line per result: format, cents, hertz and the message, e.g.
// "GS       7.9 cents  442.012404 Hz  F0 41 10 42 12 40 00 00 00 04 04 0F 29 F7".
std::string ResultLine(const CommittedTune& result, const ResultLabel& label);
// The same, appended to text (the sweeps' way: no text of its own per result).
void AppendResultLine(std::string& text, const CommittedTune& result, const ResultLabel& label);
// One JSON object per result.
void WriteResultJson(JsonWriter& json, const CommittedTune& result, const ResultLabel& label);
// Its members alone, for an object that holds more.
void WriteResultMembers(JsonWriter& json, const CommittedTune& result, const ResultLabel& label);

// A number with a sign before anything but zero: "+11.730", "-3.910", "0.000".
std::string SignedText(double value, int decimals);

// The scale tuning of a set, as lines under its result line: the temperament, the offsets exact and as
// written, and every message after the master tune. Nothing for the master tune alone.
void AppendSetLines(std::string& text, const TuningSet& set, const TemperamentChoice& choice,
                    const CliOptions& options);
// The same as members of a result's JSON object ("scale_tuning"); nothing for the master tune alone.
void WriteSetJson(JsonWriter& json, const TuningSet& set, const TemperamentChoice& choice,
                  const CliOptions& options);

// --list-temperaments: each built-in temperament's name, title, description and offsets on key with
// referenceNote at 0.
std::string TemperamentListText(int key, int referenceNote);
std::string TemperamentListJson(int key, int referenceNote);

std::string PresetListText(const std::vector<PresetEntry>& entries,
                           const std::vector<CommittedTune>& results);
std::string PresetListJson(const std::vector<PresetEntry>& entries,
                           const std::vector<CommittedTune>& results);

std::string DecodeReportText(const DecodeReport& report);
std::string DecodeReportJson(const DecodeReport& report);

// The cents a decoded message sets, as text: the format's decimals for GS and XG; six for GM2, whose steps
// of 100/8192 cent are finer than its two decimals.
std::string DecodedCentsText(const SysexFinding& finding);

std::string HelpText();
std::string VersionText();

#endif
