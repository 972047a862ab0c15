/*
 * Holds the command line's option table and the readers that turn each option's values into
 * CliOptions. Each row gives a name, an optional alias, the argument words for help, the count of
 * values, the mode it selects, its reader, its help group and its help text. FindCliOption finds a
 * row by name or alias. A reader refuses by writing a one-line error that starts with the option's
 * name and returning false; otherwise it sets its fields. OptionHelpText prints the rows in table
 * order, under one heading for each run of rows in the same group.
 */
#include "cli/option_table.h"

#include <algorithm>
#include <cstring>

#include "cli/text_code.h"
#include "engine/ascii.h"

namespace {

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Only readers of rows that take at least one value call this; the readers of rows without values
// ignore given.
const std::string& Value(const GivenOption& given) { return given.values[0]; }

bool ReadPitch(const GivenOption& given, CliOptions& options, std::string& error) {
  // One reader serves two rows, and the row's name picks the unit: "--hz" reads hertz, and
  // "--cents", the only other row, reads cents.
  TuneSource source = given.name == "--hz" ? FromHertz : FromCents;
  std::string problem;
  if (!ReadPitchArgument(Value(given), source, options.pitch, problem)) {
    // For example, a refused "abc" gives `--hz: "abc"` followed by the problem text of
    // ReadPitchArgument.
    error = given.name + ": " + Quoted(Value(given)) + " " + problem;
    return false;
  }
  // source and pitchOption record which option gave the pitch. A later --hz, --cents or sweep
  // option overwrites both.
  options.source = source;
  options.pitchOption = given.name;
  options.pitchText = Value(given);
  return true;
}

bool ReadFormat(const GivenOption& given, CliOptions& options, std::string& error) {
  // ParseFormatName sets both formats and allFormats. Only a successful parse marks the format as
  // given.
  if (!ParseFormatName(Value(given), options.formats, options.allFormats)) {
    error = "--format: " + Quoted(Value(given)) + " is not gs, xg, gm2 or all";
    return false;
  }
  options.formatGiven = true;
  return true;
}

bool ReadTemperament(const GivenOption& given, CliOptions& options, std::string& error) {
  // Only an empty name is refused here. The name is kept exactly as typed.
  if (Value(given).empty()) {
    error = "--temperament: the name is empty";
    return false;
  }
  options.temperament = Value(given);
  return true;
}

bool ReadNote(const GivenOption& given, CliOptions& options, std::string& error) {
  // One reader serves --key and --ref-note. The conditional assignments below write the note and
  // its given flag into the fields of whichever row called it.
  bool key = given.name == "--key";
  int note = NoteC;
  if (!ParseNoteName(Value(given), &note)) {
    error = given.name + ": " + Quoted(Value(given)) + " is not a note name (C, C#, Db ... B)";
    return false;
  }
  (key ? options.key : options.referenceNote) = note;
  (key ? options.keyGiven : options.referenceGiven) = true;
  return true;
}

bool ReadParts(const GivenOption& given, CliOptions& options, std::string& error) {
  PartListReading reading = ReadPartList(Value(given));
  if (reading.error != PartListError::None) {
    // The reader's own reason is used here, not the resource text of the window program.
    error = "--parts: " + reading.reason;
    return false;
  }
  options.parts = reading.parts;
  options.partsGiven = true;
  return true;
}

// Only "1byte" and "2byte" are accepted; anything else is refused before mtsGiven is set.
bool ReadMtsForm(const GivenOption& given, CliOptions& options, std::string& error) {
  if (EqualsFolded(Value(given), "1byte")) {
    options.mtsForm = MtsForm::OneByte;
  } else if (EqualsFolded(Value(given), "2byte")) {
    options.mtsForm = MtsForm::TwoByte;
  } else {
    error = "--mts: " + Quoted(Value(given)) + " is not 1byte or 2byte";
    return false;
  }
  options.mtsGiven = true;
  return true;
}

// Options without values only set their flag; the error text is left alone.
bool ReadMtsNonRealTime(const GivenOption&, CliOptions& options, std::string&) {
  options.mtsNonRealTime = true;
  return true;
}

bool ReadJson(const GivenOption&, CliOptions& options, std::string&) {
  options.json = true;
  return true;
}

bool ReadOutputFile(const GivenOption& given, CliOptions& options, std::string& error) {
  if (Value(given).empty()) {
    error = given.name + ": the file name is empty";
    return false;
  }
  (given.name == "--mid"   ? options.midPath
   : given.name == "--syx" ? options.syxPath
                           : options.txtPath) = Value(given);
  return true;
}

bool ReadPresetsPath(const GivenOption& given, CliOptions& options, std::string& error) {
  if (Value(given).empty()) {
    error = "--presets: the file name is empty";
    return false;
  }
  options.presetsPath = Value(given);
  return true;
}

// The code pages of the window program's preset files, by the names of --presets-encoding.
bool ReadPresetsEncoding(const GivenOption& given, CliOptions& options, std::string& error) {
  const std::string& name = Value(given);
  // An unknown name maps to 0, which the next line reads as a refusal.
  options.presetsCodePage = EqualsFolded(name, "cp932")    ? CodePageShiftJis
                            : EqualsFolded(name, "cp1252") ? CodePageWestern
                            : EqualsFolded(name, "utf-8")  ? CodePageUtf8
                                                           : 0;
  if (options.presetsCodePage != 0) return true;
  error = "--presets-encoding: " + Quoted(name) + " is not cp932, cp1252 or utf-8";
  return false;
}

bool ReadPresetName(const GivenOption& given, CliOptions& options, std::string& error) {
  if (Value(given).empty()) {
    error = "--preset: the preset name is empty";
    return false;
  }
  options.presetName = Value(given);
  return true;
}

bool ReadNothing(const GivenOption&, CliOptions&, std::string&) { return true; }

bool ReadDecodePath(const GivenOption& given, CliOptions& options, std::string& error) {
  if (Value(given).empty()) {
    error = "--decode: the file name is empty";
    return false;
  }
  options.decodePath = Value(given);
  return true;
}

bool ReadSongs(const GivenOption& given, CliOptions& options, std::string& error) {
  for (const std::string& song : given.values) {
    // A single empty name or "-" refuses the whole option, and songPaths is left as it was.
    if (song.empty() || song == "-") {
      error = "--into: " + Quoted(song) + " is not a song file name";
      return false;
    }
  }
  options.songPaths = given.values;
  return true;
}

bool ReadSongOut(const GivenOption& given, CliOptions& options, std::string& error) {
  // "-" is refused as well as an empty name, so the result always goes to a named file.
  if (Value(given).empty() || Value(given) == "-") {
    error = "--out: " + Quoted(Value(given)) + " is not a file name";
    return false;
  }
  options.songOut = Value(given);
  return true;
}

bool ReadDryRun(const GivenOption&, CliOptions& options, std::string&) {
  options.dryRun = true;
  return true;
}

bool ReadSweep(const GivenOption& given, CliOptions& options, std::string& error) {
  TuneSource source = given.name == "--sweep-hz" ? FromHertz : FromCents;
  // The three arrays line up: value k fills field k, and role k names it in messages. A bad third
  // value gives, for example, `--sweep-hz STEP: "x" ...`.
  double* targets[3] = {&options.sweepFrom, &options.sweepTo, &options.sweepStep};
  const char* roles[3] = {"FROM", "TO", "STEP"};
  for (int k = 0; k < 3; ++k) {
    std::string problem;
    if (!ReadPitchArgument(given.values[k], source, *targets[k], problem)) {
      error = given.name + " " + roles[k] + ": " + Quoted(given.values[k]) + " " + problem;
      return false;
    }
  }
  // Written as a negation so that a NaN step is refused as well as zero and negative ones.
  if (!(options.sweepStep > 0.0)) {
    error = given.name + " STEP: " + Quoted(given.values[2]) + " is not above 0";
    return false;
  }
  // SweepLength is given the whole options only after all three values and the source are in them.
  options.source = source;
  options.pitchOption = given.name;
  if (SweepLength(options) > MaxSweepLength) {
    error = given.name + ": more than " + std::to_string(MaxSweepLength) + " pitches";
    return false;
  }
  return true;
}

bool ReadSendPort(const GivenOption& given, CliOptions& options, std::string& error) {
  if (Value(given).empty()) {
    error = "--send: the port is empty";
    return false;
  }
  options.sendPort = Value(given);
  return true;
}

// One minute, the largest gap accepted.
const int MaxGapMs = 60000;

// A gap is whole milliseconds, 0 to a minute.
bool ReadGap(const GivenOption& given, CliOptions& options, std::string& error) {
  const std::string& value = Value(given);
  // The cap of six digits keeps stoll from ever overflowing. "000050" reads as 50, "60001" is over
  // the bound, and "-5" or "1.5" fail the digit test.
  bool digits =
      !value.empty() && value.size() <= 6 && value.find_first_not_of("0123456789") == std::string::npos;
  long long gap = digits ? std::stoll(value) : 0;
  if (!digits || gap > MaxGapMs) {
    error = "--gap: " + Quoted(value) + " is not a whole number of milliseconds from 0 to " +
            std::to_string(MaxGapMs);
    return false;
  }
  options.gapMs = static_cast<int>(gap);
  options.gapGiven = true;
  return true;
}

// Help and version only set their flags; nothing is printed here.
bool ReadHelp(const GivenOption&, CliOptions& options, std::string&) {
  options.helpAsked = true;
  return true;
}

bool ReadVersion(const GivenOption&, CliOptions& options, std::string&) {
  options.versionAsked = true;
  return true;
}

// Help group headings. Rows are grouped by comparing these pointers, so the rows of a group must
// use the same constant and stand next to each other in the table. The empty Closing heading
// prints no heading line.
const char* const Pitch = "Pitch:";
const char* const Temperament = "Temperaments (scale tuning with the master tune):";
const char* const Output = "Output:";
const char* const Presets = "Presets (the window program's Preset.ini):";
const char* const Checking = "Checking messages:";
const char* const Songs = "Writing into songs:";
const char* const Sweeps = "Sweeps:";
const char* const Ports = "MIDI ports:";
const char* const Closing = "";

}  // namespace

// The table order is the help order. The fourth column is the count of values an option takes, and
// AnyValues lets --into take any number of songs.
const CliOptionRow CliOptionRows[] = {
    {"--hz", nullptr, "VALUE", 1, CliMode::Tune, ReadPitch, Pitch,
     "a frequency above 0 Hz: 442, 442Hz or \"442 Hz\""},
    {"--cents", nullptr, "VALUE", 1, CliMode::Tune, ReadPitch, Pitch,
     "an offset from 440 Hz: -12.5, -12.5c or \"-12.5 cents\""},
    {"--format", nullptr, "NAME", 1, CliMode::None, ReadFormat, Pitch,
     "gs (default), xg, gm2 or all, in any letter case. A pitch outside the\n"
     "format's range (GS -100.0..100.0, XG -102.4..102.3, GM2 -100.00..99.99\n"
     "cents) is clamped, with a note on standard error."},
    {"--temperament", nullptr, "NAME", 1, CliMode::None, ReadTemperament, Temperament,
     "a built-in temperament (see --list-temperaments) or a Scala file\n"
     "FILE.scl of 12 notes whose last pitch is 2/1. The master tune comes\n"
     "first, then the scale tuning of the same format: GS per part, XG per\n"
     "part and note, GM2 the MIDI Tuning Standard's scale/octave tuning; 1\n"
     "cent a step (2-byte MTS 100/8192 cent). An offset that does not fit\n"
     "(-64..+63 cents; 2-byte MTS -100..+99.99) is refused. Equal\n"
     "temperament gives the master tune alone. In a .mid the messages are\n"
     "20 ms apart (5 ms after an XG one) at 120 beats a minute; a .syx holds\n"
     "them one after another, a .txt one a line."},
    {"--key", nullptr, "NOTE", 1, CliMode::None, ReadNote, Temperament,
     "the key it is built on: C (default), C#, Db ... B; a Scala file's 1/1\n"
     "goes there"},
    {"--ref-note", nullptr, "NOTE", 1, CliMode::None, ReadNote, Temperament,
     "the note that has the reference pitch (default A): its offset is 0 and\n"
     "the other notes are tuned around it"},
    {"--parts", nullptr, "LIST", 1, CliMode::None, ReadParts, Temperament,
     "the parts (GS, XG) or channels (GM2) tuned: 1-16, 1-9,11-16 or 1,3;\n"
     "default every one but 10, the drum part"},
    {"--mts", nullptr, "FORM", 1, CliMode::None, ReadMtsForm, Temperament, "GM2: 1byte (default) or 2byte"},
    {"--mts-nonrealtime", nullptr, "", 0, CliMode::None, ReadMtsNonRealTime, Temperament,
     "GM2: universal non-real-time (7E) instead of real-time (7F)"},
    {"--list-temperaments", nullptr, "", 0, CliMode::Temperaments, ReadNothing, Temperament,
     "list the built-in temperaments with their descriptions and offsets (on\n"
     "C, A = 0; --key and --ref-note move them)"},
    {"--json", nullptr, "", 0, CliMode::None, ReadJson, Output,
     "print JSON (an array with one object per format) instead of text"},
    {"--mid", nullptr, "FILE", 1, CliMode::None, ReadOutputFile, Output,
     "write the Standard MIDI File (format 0, division 120, one track)"},
    {"--syx", nullptr, "FILE", 1, CliMode::None, ReadOutputFile, Output, "write the message bytes"},
    {"--txt", nullptr, "FILE", 1, CliMode::None, ReadOutputFile, Output,
     "write the hex text, without a line end\n"
     "FILE \"-\" is standard output; nothing else is printed there then.\n"
     "With --format all the format's name goes before the extension:\n"
     "--mid tune.mid writes tune-gs.mid, tune-xg.mid and tune-gm2.mid.\n"
     "Every file is written completely or not at all."},
    {"--presets", nullptr, "PATH", 1, CliMode::None, ReadPresetsPath, Presets, "the preset file"},
    {"--preset", nullptr, "NAME", 1, CliMode::Preset, ReadPresetName, Presets,
     "use the hertz and format of this preset (letters in any case), as\n"
     "choosing it in the window program does; --format overrides its format"},
    {"--list", nullptr, "", 0, CliMode::List, ReadNothing, Presets,
     "list the presets with their format, hertz and cents"},
    {"--presets-encoding", nullptr, "NAME", 1, CliMode::None, ReadPresetsEncoding, Presets,
     "the code page of the names: cp932 (Japanese Windows), cp1252 (Western\n"
     "Windows) or utf-8. Without it: UTF-8 when every name is UTF-8, otherwise\n"
     "cp932; on Windows the system's code page, as the window program writes.\n"
     "Names are printed in UTF-8 (on Windows in the system's code page), and\n"
     "--preset NAME is typed so too. JSON is always UTF-8."},
    {"--decode", nullptr, "FILE", 1, CliMode::Decode, ReadDecodePath, Checking,
     "find the System Exclusive messages in raw SysEx bytes, a Standard MIDI\n"
     "File (every track) or hex text (\"-\" reads standard input), and print\n"
     "for each its position, dialect, the cents and hertz it sets and whether\n"
     "it is well formed. GM2 steps are 100/8192 cent, so GM2 cents are shown\n"
     "with six decimals. Scale tuning is shown with its parts and offsets, and\n"
     "what each part is left with, named when it is a built-in temperament."},
    {"--into", nullptr, "SONG...", AnyValues, CliMode::None, ReadSongs, Songs,
     "write the tune into each song (a Standard MIDI File of format 0 or 1) and\n"
     "print one line per song. The song is replaced only by a complete copy; a\n"
     "song that cannot be read, walked or written is named with the reason and\n"
     "left as it is, and the others are still done."},
    {"--out", nullptr, "FILE", 1, CliMode::None, ReadSongOut, Songs,
     "with one song: write the result to FILE and leave the song alone"},
    {"--dry-run", nullptr, "", 0, CliMode::None, ReadDryRun, Songs,
     "print what would be done and write nothing\n"
     "Where the tune goes: a master tune of the same format before the first\n"
     "note (or at its tick) is replaced where it is, keeping its device byte.\n"
     "Otherwise the tune is inserted in the track of the last reset before the\n"
     "first note (GS Reset, GS system mode set, XG System On, GM System On or\n"
     "Off, GM2 System On), 50 ms after it at the tempo there, but never later\n"
     "than the first note; after a reset of its own format it takes that\n"
     "reset's device byte. Without a reset it goes at tick 0 of the first track.\n"
     "With --temperament each scale-tuning message replaces one of the same\n"
     "kind and part before the first note where it is; the others follow the\n"
     "master tune, as far apart as in a .mid, but never later than the first\n"
     "note (those that do not fit go at its tick, before it, with a warning).\n"
     "Tunes of the other formats, and those after the first note, are left\n"
     "alone and named. Nothing else in the song changes, but for the End of\n"
     "Track of a track that ended before the tune: it then follows the tune.\n"
     "Writing the same tune again changes nothing. --format all writes all\n"
     "three, one after another."},
    {"--sweep-hz", nullptr, "FROM TO STEP", 3, CliMode::Sweep, ReadSweep, Sweeps,
     "one result per pitch from FROM towards TO (TO included)"},
    {"--sweep-cents", nullptr, "FROM TO STEP", 3, CliMode::Sweep, ReadSweep, Sweeps,
     "the same in cents; --syx FILE gets the messages one after another"},
    {"--list-ports", nullptr, "", 0, CliMode::Ports, ReadNothing, Ports,
     "list the MIDI output ports as \"NUMBER: name\" (a note on standard error\n"
     "when there is none)"},
    {"--send", nullptr, "PORT", 1, CliMode::None, ReadSendPort, Ports,
     "also send the message to a MIDI output port, after the files are written;\n"
     "PORT is a number from --list-ports, a part of a port's name (letters in\n"
     "any case) or, on Linux, a device path such as /dev/snd/midiC1D0.\n"
     "--format all sends GS, XG, then GM2. The messages of a temperament follow\n"
     "each other with their gaps (20 ms, 5 ms after an XG one)."},
    {"--gap", nullptr, "MS", 1, CliMode::None, ReadGap, Ports,
     "milliseconds between two messages sent (default 50 between formats), so\n"
     "that the module can act on each; it replaces every gap"},
    {"--help", "-h", "", 0, CliMode::None, ReadHelp, Closing, "print this text"},
    {"--version", nullptr, "", 0, CliMode::None, ReadVersion, Closing, "print the version"},
};

const int CliOptionCount = sizeof CliOptionRows / sizeof CliOptionRows[0];

// A linear search in which the first match wins; "-h" finds the --help row through its alias.
const CliOptionRow* FindCliOption(const std::string& name) {
  for (const CliOptionRow& row : CliOptionRows) {
    if (name == row.name || (row.alias != nullptr && name == row.alias)) return &row;
  }
  return nullptr;
}

namespace {

// For example, "-h, --help", or "--sweep-hz FROM TO STEP" for a row with argument words.
std::string Label(const CliOptionRow& row) {
  std::string label = row.alias != nullptr ? std::string(row.alias) + ", " + row.name : row.name;
  return row.arguments[0] != '\0' ? label + " " + row.arguments : label;
}

}  // namespace

std::string OptionHelpText() {
  std::string text;
  // Each pass handles one run of rows that share a group, from first up to end.
  for (int first = 0; first < CliOptionCount;) {
    const char* group = CliOptionRows[first].group;
    int end = first;
    std::size_t width = 17;  // the help texts start in one column, wider only for a long label
    for (; end < CliOptionCount && CliOptionRows[end].group == group; ++end)
      width = std::max(width, Label(CliOptionRows[end]).size());
    // Two more columns separate label and text. In the Sweeps group the longest label,
    // "--sweep-cents FROM TO STEP", has 26 characters, so width becomes 28.
    width += 2;
    // Every group, the first included, is preceded by an empty line.
    text += "\n";
    if (group[0] != '\0') text += std::string(group) + "\n";
    for (int i = first; i < end; ++i) {
      std::string label = Label(CliOptionRows[i]);
      text += "  " + label + std::string(width - label.size(), ' ');
      // Each line of a help text after the first is indented by width + 2, lining it up under the
      // first line, which follows two spaces and the padded label.
      for (const char* line = CliOptionRows[i].help;;) {
        const char* lineEnd = std::strchr(line, '\n');
        if (lineEnd == nullptr) {
          text += std::string(line) + "\n";
          break;
        }
        text += std::string(line, lineEnd) + "\n" + std::string(width + 2, ' ');
        line = lineEnd + 1;
      }
    }
    first = end;
  }
  return text;
}
