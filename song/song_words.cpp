/*
 * Turns a song plan into the English sentences shown to the user: one for the master tune, one for
 * a set's scale tuning, and one per note. SongPlanText and SongScaleText read only the plan's
 * counts, ticks, device and reset name, while SongNoteTexts walks plan.notes in order. Track
 * numbers in the text are the plan's own 1-based ones.
 */
#include "song/song_words.h"

#include "engine/ascii.h"
#include "engine/midi_format.h"
#include "engine/pitch.h"
#include "engine/tune_recognizer.h"
#include "temper/parts.h"

namespace {

std::string Place(int track, unsigned long long tick) {
  return "track " + std::to_string(track) + " at tick " + std::to_string(tick);
}

// True when any note of the plan has this kind; SongPlanText uses NoRoom to drop "50 ms" from its
// wording, because then the tune shares the first note's tick.
bool HasNote(const SongPlan& plan, SongNoteKind kind) {
  for (const SongNote& note : plan.notes) {
    if (note.kind == kind) return true;
  }
  return false;
}

std::string Messages(int count) { return std::to_string(count) + (count == 1 ? " message" : " messages"); }

// NotInTheSet falls to the default case: with no scale messages in the plan, the found tuning
// stays because only a master tune is written, not because the set lacks its part.
const char* ReasonText(ScaleLeftReason reason, const SongPlan& plan) {
  switch (reason) {
    case ScaleLeftReason::AfterNotes:
      return "after the first note";
    case ScaleLeftReason::OtherDialect:
      return "another dialect";
    default:
      return plan.scaleMessages == 0 ? "only the master tune is written" : "not one the set writes";
  }
}

}  // namespace

std::string ScaleTuningName(int dialect) {
  return std::string(dialect == GM2 ? "MTS" : FormatName(dialect)) + " scale tuning";
}

std::string SongPlanText(const CommittedTune& tune, const SongPlan& plan) {
  std::string text = std::string(FormatName(tune.format)) + " master tune " + tune.centsText + " cents (" +
                     tune.hertzText + " Hz)";
  // The device byte is named only when it differs from the dialect's usual one, as when it is
  // taken from a reset or a replaced tune.
  if (plan.device != UsualDevice(tune.format))
    text += ", device " + HexByteText(static_cast<unsigned char>(plan.device)) + ",";
  std::string place = Place(plan.track, plan.tick);
  if (plan.inserted) {
    text += " inserted in " + place;
    // An inserted tune with no reset name went at tick 0 of the first track.
    if (plan.resetName.empty()) return text + " (no reset message before the first note)";
    return text + (HasNote(plan, SongNoteKind::NoRoom) ? ", after " : ", 50 ms after ") + plan.resetName;
  }
  // No edit at all in the plan means the song already held these bytes.
  if (plan.edits.empty()) return text + " already in " + place + ", unchanged";
  if (plan.replacedCount == 1) return text + " replaced in " + place;
  return text + " replaced in " + std::to_string(plan.replacedCount) + " places, the first in " + place;
}

std::string SongScaleText(const SongPlan& plan) {
  if (plan.scaleMessages == 0) return "";
  const int all = plan.scaleMessages;
  const int unchanged = plan.scaleUnchanged;
  // scaleReplaced also counts the unchanged ones, so they are taken out. For example, 15 messages
  // with 5 replaced, 2 unchanged and 10 inserted read "2 already in the song, 3 replaced where
  // they were, 10 inserted in track ...".
  const int replaced = plan.scaleReplaced - unchanged;
  const int inserted = plan.scaleInserted;
  std::vector<std::string> parts;
  if (unchanged > 0)
    parts.push_back(unchanged == all ? "already in the song, unchanged"
                                     : std::to_string(unchanged) + " already in the song");
  if (replaced > 0) {
    // A group's count is left out when that group is the whole set.
    parts.push_back((replaced == all ? "" : std::to_string(replaced) + " ") +
                    (replaced == 1 ? "replaced where it was" : "replaced where they were"));
  }
  if (inserted > 0) {
    std::string where =
        "inserted in track " + std::to_string(plan.scaleTrack) +
        (plan.scaleFirstTick == plan.scaleLastTick ? " at tick " + std::to_string(plan.scaleFirstTick)
                                                   : " from tick " + std::to_string(plan.scaleFirstTick) +
                                                         " to tick " + std::to_string(plan.scaleLastTick));
    parts.push_back((inserted == all ? "" : std::to_string(inserted) + " ") + where);
  }
  std::string text = ScaleTuningName(plan.dialect) + ", " + Messages(all) + ": ";
  for (std::size_t i = 0; i < parts.size(); ++i) text += (i > 0 ? ", " : "") + parts[i];
  return text;
}

std::vector<std::string> SongNoteTexts(const SongPlan& plan) {
  std::vector<std::string> texts;
  // Every kind gives exactly one line, so the texts match the notes one for one.
  for (const SongNote& note : plan.notes) {
    std::string place = Place(note.track, note.tick);
    switch (note.kind) {
      case SongNoteKind::LeftAlone:
        texts.push_back(std::string("the ") + FormatName(note.dialect) + " master tune in " + place +
                        " is left as it is (" +
                        (note.afterNotes ? "after the first note" : "another dialect") + ")");
        break;
      case SongNoteKind::NoRoom:
        texts.push_back(
            "the first note (" + place +
            ") comes less than 50 ms after the reset: the tune is at the note's tick, and a module "
            "may not be retuned in time");
        break;
      case SongNoteKind::EndOfTrackMoved:
        texts.push_back("track " + std::to_string(note.track) + " ended at tick " +
                        std::to_string(note.tick) +
                        ", before the tune: its End of Track now follows the tune");
        break;
      case SongNoteKind::ScaleLeftAlone: {
        // The second argument is true only for GM2, whose parts are channels.
        std::string parts = PartsText(static_cast<PartMask>(note.parts), note.dialect == GM2);
        texts.push_back("the " + ScaleTuningName(note.dialect) + (parts.empty() ? "" : " of " + parts) +
                        " in " + place + " is left as it is (" + ReasonText(note.reason, plan) + ")");
        break;
      }
      case SongNoteKind::SetAtFirstNote:
        texts.push_back("the first note (" + place + ") comes too soon for the whole set: " +
                        Messages(note.count) + " of scale tuning " + (note.count == 1 ? "is" : "are") +
                        " at its tick, before it, and a module may not be retuned in time");
        break;
    }
  }
  return texts;
}
