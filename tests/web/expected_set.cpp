// The bytes the web page must give for a tuning set, made natively by the same core calls the command line
// makes, for the page's tests while the command line has no temperament options. Takes a subset of
// sonorel-cli's spelling:
//   sonorel-web-expected --hz TEXT --format gs|xg|gm2 [--temperament NAME|FILE.scl] [--key NOTE]
//                        [--ref-note NOTE] [--parts LIST] [--mts 1byte|2byte] [--mts-nonrealtime]
//                        [--mid FILE] [--syx FILE] [--txt FILE] [--into SONG --out FILE]
// Exit 0 when written, 2 with one line on standard error when refused.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "engine/midi_format.h"
#include "engine/tune.h"
#include "smf/tune_smf.h"
#include "song/song_writer.h"
#include "temper/notes.h"
#include "temper/parts.h"
#include "temper/scala_reader.h"
#include "temper/temperament.h"
#include "temper/tuning_set.h"

namespace {

typedef std::vector<unsigned char> Bytes;

// Prints one line on standard error and gives exit status 2, so every refusal in main is a single
// return of this call.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "sonorel-web-expected: %s\n", why.c_str());
  return 2;
}

// Reads the whole file as binary. An open that fails leaves the stream failed, so the call returns
// false. An empty file gives an empty vector and true.
bool ReadFile(const std::string& path, Bytes& bytes) {
  std::ifstream file(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return static_cast<bool>(file) || file.eof();
}

// Creates or truncates the file and returns whether the open and the write left the stream good.
bool WriteFile(const std::string& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
  // These are the defaults, and a later occurrence of an option overwrites them. --hz has none:
  // operator[] then gives an empty string, which TuneOfText treats as no pitch, so the master tune
  // is 0 cents.
  std::map<std::string, std::string> options = {{"--format", "gs"},
                                                {"--key", "C"},
                                                {"--ref-note", "A"},
                                                {"--temperament", "equal"},
                                                {"--mts", "1byte"}};
  bool nonRealTime = false;
  // Every argument except --mts-nonrealtime takes the next one as its value. Names are not
  // checked, so an unknown option is stored and never read, and a repeated one keeps its last
  // value.
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--mts-nonrealtime") {
      nonRealTime = true;
    } else if (i + 1 < argc) {
      options[name] = argv[++i];
    } else {
      return Refuse(name + " needs a value");
    }
  }
  int format = FormatFromTag(options["--format"].c_str(), options["--format"].size());
  if (format < 0) return Refuse("bad format");
  CommittedTune tune = TuneOfText(FromHertz, options["--hz"].c_str(), format);

  NoteOffsets onC = {};
  const std::string& temperament = options["--temperament"];
  // A name that is not a built-in temperament is taken as the path of a Scala file, whose offsets
  // are on C like a built-in's.
  int builtIn = FindTemperament(temperament);
  if (builtIn >= 0) {
    onC = TemperamentOffsets(builtIn);
  } else {
    Bytes bytes;
    if (!ReadFile(temperament, bytes)) return Refuse(temperament + ": cannot read");
    ScalaScale scale = ReadScalaScale(bytes.data(), bytes.size());
    if (scale.error != ScalaError::None) return Refuse(scale.reason);
    onC = scale.offsets;
  }
  int key = NoteC;
  int reference = NoteA;
  if (!ParseNoteName(options["--key"], &key) || !ParseNoteName(options["--ref-note"], &reference))
    return Refuse("bad note");

  TuningRequest request;
  request.format = format;
  // The committed cents, rounded and clamped for the format, not the requested value.
  request.masterCents = tune.cents;
  // Moves the offsets onto the key, then shifts them so the reference note sits at zero.
  request.offsets = ShiftToReference(MoveToKey(onC, key), reference);
  // Checked with count first, because operator[] would insert an empty list. Without --parts the
  // request keeps its own default parts.
  if (options.count("--parts")) {
    PartListReading parts = ReadPartList(options["--parts"]);
    if (parts.error != PartListError::None) return Refuse(parts.reason);
    request.parts = parts.parts;
  }
  // Any --mts value other than "2byte" gives the one-byte form.
  request.mtsForm = options["--mts"] == "2byte" ? MtsForm::TwoByte : MtsForm::OneByte;
  request.mtsRealTime = !nonRealTime;
  TuningSet set = BuildTuningSet(request);
  if (set.refusal != TuningRefusal::None) return Refuse(set.reason);

  std::string hex = TuningSetHex(set, "\r\n");
  // Outputs are written only when asked, in this order. The first failure stops the run, so files
  // written before it stay.
  if (options.count("--mid") && !WriteFile(options["--mid"], TuningSetSmfImage(set))) return Refuse("mid");
  if (options.count("--syx") && !WriteFile(options["--syx"], set.bytes)) return Refuse("syx");
  if (options.count("--txt") && !WriteFile(options["--txt"], Bytes(hex.begin(), hex.end())))
    return Refuse("txt");
  if (options.count("--into")) {
    Bytes song;
    if (!ReadFile(options["--into"], song)) return Refuse("cannot read the song");
    // Writes this format's tuning set into the song's bytes. --out is read only here, and the
    // result goes there.
    SongWriting writing = WriteSongTunings(song.data(), song.size(), {SongTuning{format, &set}});
    if (writing.refusal != SongRefusal::None) return Refuse(writing.reason);
    if (!WriteFile(options["--out"], writing.bytes)) return Refuse("out");
  }
  return 0;
}
