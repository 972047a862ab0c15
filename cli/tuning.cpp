#include "cli/tuning.h"

#include "cli/file_output.h"
#include "engine/ascii.h"
#include "engine/midi_format.h"
#include "engine/pitch.h"
#include "temper/scala_reader.h"
#include "temper/temperament.h"
#include "temper/temperament_match.h"

namespace {

bool EndsWithScl(const std::string& name) {
  return name.size() > 4 && EqualsFolded(name.substr(name.size() - 4), ".scl");
}

std::string OnKey(const std::string& name, const CliOptions& options) {
  return name + " on " + NoteName(options.key) + ", " + NoteName(options.referenceNote) + " = 0";
}

}  // namespace

bool ChooseTemperament(const CliOptions& options, TemperamentChoice& choice, std::string& error) {
  choice = TemperamentChoice();
  choice.given = options.temperament;
  if (options.temperament.empty()) return true;
  const std::string prefix = "--temperament \"" + options.temperament + "\": ";
  NoteOffsets onC = {};
  choice.builtIn = FindTemperament(options.temperament);
  if (choice.builtIn >= 0) {
    onC = TemperamentOffsets(choice.builtIn);
    TemperamentMatch match;
    match.temperament = choice.builtIn;
    match.key = options.key;
    match.referenceNote = options.referenceNote;
    choice.title = MatchText(match);
  } else if (EndsWithScl(options.temperament)) {
    std::vector<unsigned char> bytes;
    if (!ReadScalaFile(options.temperament, bytes, error)) {
      error = prefix + error;
      return false;
    }
    ScalaScale scale = ReadScalaScale(bytes.data(), bytes.size());
    if (scale.error != ScalaError::None) {
      error = prefix + scale.reason;
      return false;
    }
    onC = scale.offsets;
    choice.title = OnKey(scale.description.empty() ? options.temperament : scale.description, options);
  } else {
    error = prefix + "not a built-in temperament (see --list-temperaments) nor a .scl file";
    return false;
  }
  choice.offsets = TemperamentOn(onC, options.key, options.referenceNote);
  return true;
}

bool BuildTuningSets(const CliOptions& options, const TemperamentChoice& choice,
                     const std::vector<CommittedTune>& results, std::vector<TuningSet>& sets,
                     std::string& error) {
  sets.clear();
  bool gm2 = false;
  for (const CommittedTune& result : results) {
    TuningRequest request;
    request.format = result.format;
    request.masterCents = result.cents;
    request.offsets = choice.offsets;
    request.parts = options.parts;
    request.mtsForm = options.mtsForm;
    request.mtsRealTime = !options.mtsNonRealTime;
    sets.push_back(BuildTuningSet(request));
    if (sets.back().refusal != TuningRefusal::None) {
      error = "--temperament \"" + choice.given + "\": " + sets.back().reason;
      return false;
    }
    gm2 = gm2 || result.format == GM2;
  }
  if ((options.mtsGiven || options.mtsNonRealTime) && !gm2) {
    error = std::string(options.mtsGiven ? "--mts" : "--mts-nonrealtime") +
            " is for GM2 (--format gm2 or all), and the format is " + FormatName(results.front().format);
    return false;
  }
  return true;
}
