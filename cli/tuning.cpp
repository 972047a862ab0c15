/*
 * Turns --temperament into a TemperamentChoice, then into one TuningSet per committed tune.
 * ChooseTemperament runs first: it looks the name up among the built-in temperaments, otherwise
 * reads a name ending in .scl as a Scala file. It then fills in the title and offsets.
 * BuildTuningSets then builds one request from each result's format and cents. Both functions
 * return false with a message that starts with the --temperament value.
 */
#include "cli/tuning.h"

#include "cli/file_output.h"
#include "engine/ascii.h"
#include "engine/midi_format.h"
#include "engine/pitch.h"
#include "temper/scala_reader.h"
#include "temper/temperament.h"

namespace {

bool EndsWithScl(const std::string& name) {
  // The length test keeps a bare ".scl" from matching; the fold makes "A.SCL" match.
  return name.size() > 4 && EqualsFolded(name.substr(name.size() - 4), ".scl");
}

}  // namespace

bool ChooseTemperament(const CliOptions& options, TemperamentChoice& choice, std::string& error) {
  // Reset so no field of an earlier choice remains; an empty temperament is no choice and no
  // error.
  choice = TemperamentChoice();
  choice.given = options.temperament;
  if (options.temperament.empty()) return true;
  const std::string prefix = "--temperament \"" + options.temperament + "\": ";
  TuningChoice& tuning = choice.tuning;
  tuning.key = options.key;
  tuning.referenceNote = options.referenceNote;
  tuning.parts = options.parts;
  tuning.mtsForm = options.mtsForm;
  tuning.temperament = FindTemperament(options.temperament);
  // Built-in names are looked up first, so a file is read only when the name matches none of them
  // and ends in .scl.
  if (tuning.temperament < 0 && EndsWithScl(options.temperament)) {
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
    tuning.temperament = ScalaTemperament;
    // A scale without a description is titled by its path.
    tuning.scaleName = scale.description.empty() ? options.temperament : scale.description;
    tuning.scaleOffsets = scale.offsets;
  } else if (tuning.temperament < 0) {
    error = prefix + "not a built-in temperament (see --list-temperaments) nor a .scl file";
    return false;
  }
  choice.builtIn = tuning.temperament;
  choice.title = ChoiceTitle(tuning);
  choice.offsets = ChoiceOffsets(tuning);
  return true;
}

bool BuildTuningSets(const CliOptions& options, const TemperamentChoice& choice,
                     const std::vector<CommittedTune>& results, std::vector<TuningSet>& sets,
                     std::string& error) {
  sets.clear();
  bool gm2 = false;
  for (const CommittedTune& result : results) {
    TuningRequest request = ChoiceRequest(choice.tuning, result.format, result.cents);
    // Real-time MTS unless --mts-nonrealtime was given.
    request.mtsRealTime = !options.mtsNonRealTime;
    sets.push_back(BuildTuningSet(request));
    // Building stops at the first refusal, and the refused set stays as the last entry of sets.
    if (sets.back().refusal != TuningRefusal::None) {
      error = "--temperament \"" + choice.given + "\": " + sets.back().reason;
      return false;
    }
    gm2 = gm2 || result.format == GM2;
  }
  // The MTS options need at least one GM2 result; the message names the format of the first
  // result.
  if ((options.mtsGiven || options.mtsNonRealTime) && !gm2) {
    error = std::string(options.mtsGiven ? "--mts" : "--mts-nonrealtime") +
            " is for GM2 (--format gm2 or all), and the format is " + FormatName(results.front().format);
    return false;
  }
  return true;
}
