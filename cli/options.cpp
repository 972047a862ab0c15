/*
 * Turns the argument list into CliOptions in two passes. SplitArguments groups every argument with
 * its values by the rows of the option table, which covers long names, aliases and "--name=value".
 * ParseOptions then calls each row's read function in argument order and records the one option
 * that chooses a mode. Unless help or version was asked for, CheckCombination then rejects sets of
 * options that cannot work together. The file also holds the helpers that the rows and callers
 * share: reading a pitch argument, the points of a sweep and the --format names.
 */
#include "cli/options.h"

#include "cli/option_table.h"
#include "engine/ascii.h"
#include "engine/midi_format.h"
#include "engine/pitch.h"

namespace {

// A hertz value accepts only "hz" after the number; any other source accepts the three spellings
// for cents.
bool IsUnitOf(const std::string& word, TuneSource source) {
  if (source == FromHertz) return EqualsFolded(word, "hz");
  return EqualsFolded(word, "cents") || EqualsFolded(word, "cent") || EqualsFolded(word, "c");
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// compare on a string shorter than two characters simply compares unequal, so "-" and "" are not
// options. A single-dash word, such as "-5" for --cents or an alias like "-h", counts as a value
// here.
bool StartsOption(const std::string& argument) { return argument.compare(0, 2, "--") == 0; }

// Builds one GivenOption per option, in argument order, under the row's own name. Because of that,
// an alias and its long name compare equal in the duplicate check below.
bool SplitArguments(const std::vector<std::string>& args, std::vector<GivenOption>& given,
                    std::string& error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    // The whole argument is looked up first, so an exact name or alias matches before any split at
    // '='.
    const CliOptionRow* row = FindCliOption(args[i]);
    std::string name = row != nullptr ? row->name : args[i];
    std::vector<std::string> values;
    bool inlineValue = false;
    // An unknown "--" word may carry its value inline: "--hz=442" becomes the name "--hz" with
    // values {"442"}, and the lookup is repeated on the name alone.
    if (row == nullptr && StartsOption(name)) {
      std::size_t equals = name.find('=');
      if (equals != std::string::npos) {
        values.push_back(name.substr(equals + 1));
        name.erase(equals);
        inlineValue = true;
        row = FindCliOption(name);
      }
    }
    if (row == nullptr) {
      // "-x" is reported as an unknown option. "442", "-5" (a minus before a digit) and a lone "-"
      // are reported as stray values instead.
      if (name.size() > 1 && name[0] == '-' && !IsAsciiDigit(name[1])) {
        error = "unknown option " + Quoted(name);
      } else {
        error = "unexpected argument " + Quoted(args[i]) + " (values follow their option, e.g. --hz 442)";
      }
      return false;
    }
    if (inlineValue && row->values == 0) {
      error = name + " takes no value";
      return false;
    }
    // An inline value suits only rows taking one value or AnyValues. With --into, further songs
    // are still collected by the loop below.
    if (inlineValue && row->values > 1) {
      error = name + " takes its values as separate arguments";
      return false;
    }
    // A following option is not taken as a value: "--mid --json" lacks a file name.
    while (static_cast<int>(values.size()) < row->values) {
      if (i + 1 >= args.size() || StartsOption(args[i + 1])) {
        error = name + (row->values == 1 ? " needs a value" : " needs FROM, TO and STEP");
        return false;
      }
      values.push_back(args[++i]);
    }
    // The songs of --into: every argument up to the next option.
    while (row->values == AnyValues && i + 1 < args.size() && !StartsOption(args[i + 1]))
      values.push_back(args[++i]);
    if (row->values == AnyValues && values.empty()) {
      error = name + " needs at least one song";
      return false;
    }
    // A repeated option is refused even when the two spellings differ, since both were stored
    // under the row's name.
    for (const GivenOption& earlier : given) {
      if (earlier.name == name) {
        error = name + " is given twice";
        return false;
      }
    }
    given.push_back(GivenOption{name, values});
  }
  return true;
}

// The combinations that make no sense, checked once every option is known.
bool CheckCombination(const CliOptions& options, std::string& error) {
  // The checks run in this order, and the first failing one gives the message, so moving a check
  // changes which message a user sees.
  if (options.modeOption.empty()) {
    error = "nothing to do: give --hz, --cents, --preset, --list, --decode or a sweep (see --help)";
    return false;
  }
  bool tune = options.mode == CliMode::Tune || options.mode == CliMode::Preset;
  if (!options.temperament.empty() && !tune) {
    error = "--temperament needs --hz, --cents or --preset";
    return false;
  }
  // --key and --ref-note also move the offsets of --list-temperaments.
  const bool keyOrReference = options.keyGiven || options.referenceGiven;
  // Names the first given option of this chain, in this order, for the message when no
  // --temperament came with it.
  const char* companion = options.keyGiven         ? "--key"
                          : options.referenceGiven ? "--ref-note"
                          : options.partsGiven     ? "--parts"
                          : options.mtsGiven       ? "--mts"
                          : options.mtsNonRealTime ? "--mts-nonrealtime"
                                                   : nullptr;
  // Listing temperaments accepts --key and --ref-note, but none of --parts, --mts or
  // --mts-nonrealtime.
  bool listing = options.mode == CliMode::Temperaments && !options.partsGiven && !options.mtsGiven &&
                 !options.mtsNonRealTime;
  if (options.mode == CliMode::Temperaments && !listing) {
    error = std::string("--list-temperaments takes --key and --ref-note, not ") +
            (options.partsGiven ? "--parts"
             : options.mtsGiven ? "--mts"
                                : "--mts-nonrealtime");
    return false;
  }
  // --key and --ref-note need no --temperament only while listing temperaments.
  if (companion != nullptr && options.temperament.empty() && !(listing && keyOrReference)) {
    error = std::string(companion) + " needs --temperament NAME|FILE.scl";
    return false;
  }
  bool mts = options.mtsGiven || options.mtsNonRealTime;
  // When --format names one format rather than "all", formats[0] is that format, and MTS needs it
  // to be GM2.
  if (mts && options.formatGiven && !options.allFormats && options.formats[0] != GM2) {
    error = std::string(options.mtsGiven ? "--mts" : "--mts-nonrealtime") + " needs --format gm2 or all";
    return false;
  }
  bool anyOutput = !options.midPath.empty() || !options.syxPath.empty() || !options.txtPath.empty();
  bool into = !options.songPaths.empty();
  if (!into && (!options.songOut.empty() || options.dryRun)) {
    error = std::string(options.dryRun ? "--dry-run" : "--out") + " needs --into SONG";
    return false;
  }
  if (into && options.mode != CliMode::Tune && options.mode != CliMode::Preset) {
    error = options.modeOption + " cannot be combined with --into";
    return false;
  }
  if (into && anyOutput) {
    error = "--into cannot be combined with --mid, --syx or --txt";
    return false;
  }
  if (into && !options.sendPort.empty()) {
    error = "--into cannot be combined with --send";
    return false;
  }
  if (!options.songOut.empty() && options.songPaths.size() != 1) {
    error = "--out takes one song, --into names " + std::to_string(options.songPaths.size());
    return false;
  }
  bool listOrDecode = options.mode == CliMode::List || options.mode == CliMode::Decode ||
                      options.mode == CliMode::Ports || options.mode == CliMode::Temperaments;
  if (listOrDecode && (options.formatGiven || anyOutput)) {
    error = options.modeOption + " takes no " + (options.formatGiven ? "--format" : "output file");
    return false;
  }
  if (options.gapGiven && options.sendPort.empty()) {
    error = "--gap needs --send PORT";
    return false;
  }
  if (!options.sendPort.empty() && options.mode != CliMode::Tune && options.mode != CliMode::Preset) {
    error = "--send needs --hz, --cents or --preset";
    return false;
  }
  if (!options.presetsPath.empty() && options.mode != CliMode::Preset && options.mode != CliMode::List) {
    error = "--presets needs --preset NAME or --list";
    return false;
  }
  if (options.presetsCodePage != 0 && options.presetsPath.empty()) {
    error = "--presets-encoding needs --presets PATH";
    return false;
  }
  if ((options.mode == CliMode::Preset || options.mode == CliMode::List) && options.presetsPath.empty()) {
    error = options.modeOption + " needs --presets PATH";
    return false;
  }
  if (options.mode == CliMode::Sweep && (!options.midPath.empty() || !options.txtPath.empty())) {
    error = options.pitchOption + " writes only --syx (the messages one after another)";
    return false;
  }
  // "-" may be named by several outputs; such names are counted below instead of being treated as
  // the same file.
  const std::string* paths[3] = {&options.midPath, &options.syxPath, &options.txtPath};
  const char* names[3] = {"--mid", "--syx", "--txt"};
  int toStandardOutput = 0;
  for (int k = 0; k < 3; ++k) {
    if (*paths[k] == "-") ++toStandardOutput;
    for (int j = 0; j < k; ++j) {
      if (!paths[k]->empty() && *paths[k] == *paths[j] && *paths[k] != "-") {
        error = std::string(names[j]) + " and " + names[k] + " name the same file " + Quoted(*paths[k]);
        return false;
      }
    }
  }
  if (toStandardOutput > 1) {
    error = "only one of --mid, --syx and --txt can write to standard output";
    return false;
  }
  if (toStandardOutput == 1 && options.json) {
    error = "--json cannot share standard output with a file written to \"-\"";
    return false;
  }
  if (toStandardOutput == 1 && options.allFormats) {
    error = "--format all writes one file per format and needs file names, not \"-\"";
    return false;
  }
  return true;
}

}  // namespace

// Works in three steps. NumberEnd finds where the number stops; the rest must then be blanks with
// at most one unit word; only after that does ParseNumber read the value. "442 Hz" passes, while
// "442 Hz x" and "0x1A" fail, the latter because "x1A" is not a unit.
bool ReadPitchArgument(const std::string& text, TuneSource source, double& value, std::string& problem) {
  const char* end = NumberEnd(text.c_str());
  if (end == nullptr) {
    problem = "is not a number";
    return false;
  }
  // After the number only blanks and the unit may follow: "0x1A" would otherwise read as 0.
  const char* p = end;
  while (IsAsciiBlank(*p)) ++p;
  const char* wordStart = p;
  while (*p != '\0' && !IsAsciiBlank(*p)) ++p;
  std::string word(wordStart, p);
  while (IsAsciiBlank(*p)) ++p;
  if (*p != '\0' || (!word.empty() && !IsUnitOf(word, source))) {
    problem = source == FromHertz ? "is not a plain number (only \"Hz\" may follow the number)"
                                  : "is not a plain number (only \"cents\" or \"c\" may follow the number)";
    return false;
  }
  if (!ParseNumber(text.c_str(), &value)) {
    problem = "is not a number";
    return false;
  }
  if (!IsFiniteNumber(value)) {
    problem = "is too large";
    return false;
  }
  // Written with ! so that a NaN is rejected too.
  if (source == FromHertz && !(value > 0.0)) {
    problem = "is not a frequency above 0 Hz";
    return false;
  }
  // A positive frequency is still refused when its cents value does not come out finite.
  if (source == FromHertz && !IsFiniteNumber(CentsFromHertz(value))) {
    problem = "is not a usable frequency";
    return false;
  }
  return true;
}

// The number of points is floor(|TO - FROM| / STEP) + 1, with STEP above 0. For example, 440 to
// 442 by 0.5 gives 4 + 1 = 5 points. A count too large for the cast, including an infinite one,
// returns MaxSweepLength + 1 so that callers see the sweep as too long.
long long SweepLength(const CliOptions& options) {
  double span = options.sweepTo - options.sweepFrom;
  if (span < 0) span = -span;
  // A hair of tolerance keeps the end point when FROM + n x STEP misses TO by rounding (0.1 steps).
  double steps = span / options.sweepStep * (1.0 + 1e-12);
  if (steps > 1e15) return MaxSweepLength + 1;
  return static_cast<long long>(steps) + 1;
}

// Steps from FROM towards TO whichever way they lie: for 442 to 440 by 0.5, index 2 gives 441.
double SweepValue(const CliOptions& options, long long index) {
  double offset = static_cast<double>(index) * options.sweepStep;
  return options.sweepTo >= options.sweepFrom ? options.sweepFrom + offset : options.sweepFrom - offset;
}

// formats is emptied first, so an unknown name returns false with formats left empty.
bool ParseFormatName(const std::string& text, std::vector<int>& formats, bool& all) {
  formats.clear();
  all = EqualsFolded(text, "all");
  if (all) {
    formats = {GS, XG, GM2};
    return true;
  }
  int format = FormatFromTag(text.data(), text.size());
  if (format < 0) return false;
  formats.push_back(format);
  return true;
}

bool ParseOptions(const std::vector<std::string>& args, CliOptions& options, std::string& error) {
  // Starts from defaults, so nothing from an earlier call survives.
  options = CliOptions();
  std::vector<GivenOption> given;
  if (!SplitArguments(args, given, error)) return false;
  for (const GivenOption& option : given) {
    // Never null, because SplitArguments stores only names it found in the table.
    const CliOptionRow& row = *FindCliOption(option.name);
    if (!row.read(option, options, error)) return false;
    if (row.mode == CliMode::None) continue;
    // Only one option may choose the mode; the message names both that option and the earlier one.
    if (!options.modeOption.empty()) {
      error = options.modeOption + " and " + option.name + " cannot be combined";
      return false;
    }
    options.modeOption = option.name;
    options.mode = row.mode;
  }
  // Help or version replaces the chosen mode and skips the combination checks, so "--hz 442
  // --help" shows help. Errors from reading values still fail before this point.
  if (options.helpAsked || options.versionAsked) {
    options.mode = options.helpAsked ? CliMode::Help : CliMode::Version;
    return true;
  }
  return CheckCombination(options, error);
}
