/*
 * Writes the tuning sets of the committed tunes into each song named in the options and reports on
 * each song. For each path, WriteSong reads the file and pairs results[i].format with sets[i] for
 * WriteSongTunings. It then writes the new bytes to the target unless this is a dry run or nothing
 * changed. Each outcome becomes either report lines (OutcomeText) or one JSON object
 * (WriteOutcomeJson). A failing song is reported on err and sets the exit code, but the loop goes
 * on with the next song; plans, results and sets share indices throughout.
 */
#include "cli/songs.h"

#include "cli/file_output.h"
#include "cli/json_writer.h"
#include "cli/output.h"
#include "cli/run.h"
#include "engine/ascii.h"
#include "engine/midi_format.h"
#include "engine/tune_recognizer.h"
#include "song/song_words.h"

namespace {

typedef std::vector<unsigned char> Bytes;

void Print(std::FILE* stream, const std::string& text) { std::fwrite(text.data(), 1, text.size(), stream); }

// Used for scale-tuning fields that only mean something when messages were inserted; otherwise
// JSON null is written.
void WriteIntegerOrNull(JsonWriter& json, bool present, long long value) {
  if (present) {
    json.Integer(value);
  } else {
    json.Null();
  }
}

// What happened to one song: its plans (one per format) or why it failed, and where it went.
struct SongOutcome {
  std::string path;
  std::string target;  // where the result goes
  std::vector<SongPlan> plans;
  std::string error;  // empty when done
  // True only once WriteFilesSafely succeeded; it stays false for a dry run, unchanged bytes or
  // any error.
  bool written = false;
};

SongOutcome WriteSong(const CliOptions& options, const std::string& path,
                      const std::vector<CommittedTune>& results, const std::vector<TuningSet>& sets) {
  SongOutcome outcome;
  outcome.path = path;
  // Without a song output path, the song is rewritten in place.
  outcome.target = options.songOut.empty() ? path : options.songOut;
  Bytes original;
  if (!ReadSongFile(path, original, outcome.error)) return outcome;
  std::vector<SongTuning> tunings;
  // Each set is paired with the result at the same index, so results must hold at least
  // sets.size() entries.
  for (std::size_t i = 0; i < sets.size(); ++i) tunings.push_back(SongTuning{results[i].format, &sets[i]});
  SongWriting writing = WriteSongTunings(original.data(), original.size(), tunings);
  if (writing.refusal != SongRefusal::None) {
    outcome.error = writing.reason;
    return outcome;
  }
  outcome.plans.swap(writing.plans);
  // The plans are kept so the report still shows them. A write is skipped on a dry run, or when
  // the bytes are unchanged and would go back to the same path; with songOut a copy is written
  // even if nothing changed.
  if (options.dryRun || (writing.bytes == original && options.songOut.empty())) return outcome;
  PlannedFile file;
  file.path = outcome.target;
  file.bytes.swap(writing.bytes);
  outcome.written = WriteFilesSafely(std::vector<PlannedFile>{file}, outcome.error);
  // With no plans the text report prints nothing for this song, leaving only the error already
  // sent to err.
  if (!outcome.written) outcome.plans.clear();
  return outcome;
}

std::string OutcomeText(const CliOptions& options, const std::vector<CommittedTune>& results,
                        const SongOutcome& outcome) {
  // Example: path "a.mid" with songOut "b.mid" gives "a.mid -> b.mid".
  std::string name = outcome.path + (options.songOut.empty() ? "" : " -> " + outcome.target);
  std::string text;
  for (std::size_t i = 0; i < outcome.plans.size(); ++i) {
    // The suffix marks plan and scale lines, but not warnings.
    const char* dryRun = options.dryRun ? " (dry run)" : "";
    text += name + ": " + SongPlanText(results[i], outcome.plans[i]) + dryRun + "\n";
    std::string scale = SongScaleText(outcome.plans[i]);
    if (!scale.empty()) text += name + ": " + scale + dryRun + "\n";
    for (const std::string& note : SongNoteTexts(outcome.plans[i]))
      text += name + ": warning: " + note + "\n";
  }
  return text;
}

void WriteOutcomeJson(JsonWriter& json, const CliOptions& options, const std::vector<CommittedTune>& results,
                      const SongOutcome& outcome) {
  json.BeginObject();
  json.Key("song");
  json.String(outcome.path);
  json.Key("output");
  json.String(outcome.target);
  json.Key("done");
  json.Bool(outcome.error.empty());
  json.Key("written");
  json.Bool(outcome.written);
  json.Key("dry_run");
  json.Bool(options.dryRun);
  if (!outcome.error.empty()) {
    json.Key("error");
    json.String(outcome.error);
    json.EndObject();
    return;
  }
  json.Key("tunes");
  json.BeginArray();
  for (std::size_t i = 0; i < outcome.plans.size(); ++i) {
    const SongPlan& plan = outcome.plans[i];
    const CommittedTune& result = results[i];
    json.BeginObject();
    json.Key("format");
    json.String(FormatName(result.format));
    json.Key("cents");
    json.NumberText(result.centsText);
    json.Key("hertz");
    json.NumberText(result.hertzText);
    json.Key("action");
    // An insertion wins over edits; a plan with neither is "unchanged".
    json.String(plan.inserted ? "inserted" : plan.edits.empty() ? "unchanged" : "replaced");
    json.Key("replaced");
    json.Integer(plan.replacedCount);
    json.Key("track");
    json.Integer(plan.track);
    json.Key("tick");
    json.Integer(static_cast<long long>(plan.tick));
    json.Key("after");
    if (plan.resetName.empty()) {
      json.Null();
    } else {
      json.String(plan.resetName);
    }
    json.Key("device");
    json.Integer(plan.device);
    if (plan.scaleMessages > 0) {
      json.Key("scale_tuning");
      json.BeginObject();
      json.Key("messages");
      json.Integer(plan.scaleMessages);
      json.Key("replaced");
      // Example: scaleReplaced 5 with scaleUnchanged 2 reports replaced 3 and unchanged 2.
      json.Integer(plan.scaleReplaced - plan.scaleUnchanged);
      json.Key("unchanged");
      json.Integer(plan.scaleUnchanged);
      json.Key("inserted");
      json.Integer(plan.scaleInserted);
      json.Key("track");
      WriteIntegerOrNull(json, plan.scaleInserted > 0, plan.scaleTrack);
      json.Key("first_tick");
      WriteIntegerOrNull(json, plan.scaleInserted > 0, static_cast<long long>(plan.scaleFirstTick));
      json.Key("last_tick");
      WriteIntegerOrNull(json, plan.scaleInserted > 0, static_cast<long long>(plan.scaleLastTick));
      json.Key("text");
      json.String(SongScaleText(plan));
      json.EndObject();
    }
    json.Key("warnings");
    json.BeginArray();
    for (const std::string& note : SongNoteTexts(plan)) json.String(note);
    json.EndArray();
    json.EndObject();
  }
  json.EndArray();
  json.EndObject();
}

}  // namespace

int WriteIntoSongs(const CliOptions& options, const std::vector<CommittedTune>& results,
                   const std::vector<TuningSet>& sets, std::FILE* out, std::FILE* err) {
  bool failed = false;
  std::string text;
  // In JSON mode every song's object is collected into text and printed once at the end; in text
  // mode each song's lines are flushed as they are made.
  JsonWriter json(text);
  json.BeginArray();
  for (std::size_t i = 0; i < options.songPaths.size(); ++i) {
    SongOutcome outcome = WriteSong(options, options.songPaths[i], results, sets);
    // The error goes to err in both modes; in JSON mode the object carries it as well.
    if (!outcome.error.empty()) {
      failed = true;
      Print(err, "sonorel-cli: " + outcome.path + ": not written: " + outcome.error + "\n");
    }
    if (options.json) {
      WriteOutcomeJson(json, options, results, outcome);
    } else {
      Print(out, OutcomeText(options, results, outcome));
      std::fflush(out);
    }
  }
  // The array is closed even in text mode, where text is simply never printed.
  json.EndArray();
  if (options.json) Print(out, text + "\n");
  // A failed write to standard output gives ExitUsage even when every song was done.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    Print(err, "sonorel-cli: cannot write to standard output\n");
    return ExitUsage;
  }
  return failed ? ExitUsage : ExitDone;
}
