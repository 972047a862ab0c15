#include "song/song_writer.h"

#include <algorithm>
#include <cstring>

#include "engine/master_tune.h"
#include "engine/pitch.h"
#include "engine/tune_recognizer.h"
#include "files/byte_writer.h"
#include "smf/smf_reader.h"

namespace {

typedef std::vector<unsigned char> Bytes;

const std::uint64_t NoNote = ~static_cast<std::uint64_t>(0);
// DefaultTempo (temper/tuning_set.h): microseconds per quarter note until the first tempo event.

// A reset message: its bytes with the device byte (position 2) left out of the comparison; XG addresses
// 1n, so only its high nibble is compared.
struct ResetMessage {
  const char* name;
  int dialect;  // whose tune takes the reset's device byte; -1 for none
  unsigned char bytes[11];
  std::size_t length;
};

const ResetMessage Resets[] = {
    {"GS Reset", GS, {0xF0, 0x41, 0, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}, 11},
    {"GS system mode set", GS, {0xF0, 0x41, 0, 0x42, 0x12, 0x00, 0x00, 0x7F, 0x00, 0x01, 0xF7}, 11},
    {"GS system mode set", GS, {0xF0, 0x41, 0, 0x42, 0x12, 0x00, 0x00, 0x7F, 0x01, 0x00, 0xF7}, 11},
    {"XG System On", XG, {0xF0, 0x43, 0x10, 0x4C, 0x00, 0x00, 0x7E, 0x00, 0xF7}, 9},
    {"GM System On", GM2, {0xF0, 0x7E, 0, 0x09, 0x01, 0xF7}, 6},
    {"GM System Off", -1, {0xF0, 0x7E, 0, 0x09, 0x02, 0xF7}, 6},
    {"GM2 System On", GM2, {0xF0, 0x7E, 0, 0x09, 0x03, 0xF7}, 6},
};

const ResetMessage* FindReset(const unsigned char* message, std::size_t length) {
  for (const ResetMessage& reset : Resets) {
    if (length != reset.length) continue;
    bool same = true;
    for (std::size_t k = 0; k < length && same; ++k) {
      if (k == 2) {
        same = reset.dialect != XG || (message[2] & 0xF0u) == 0x10;
      } else {
        same = message[k] == reset.bytes[k];
      }
    }
    if (same) return &reset;
  }
  return nullptr;
}

// The delta time from one tick to a later one; 0 when `to` is not later (an End of Track that moves).
std::uint32_t DeltaBetween(std::uint64_t from, std::uint64_t to) {
  if (to <= from) return 0;
  std::uint64_t delta = to - from;
  return delta > 0x0FFFFFFFu ? 0x0FFFFFFFu : static_cast<std::uint32_t>(delta);
}

// A device byte found in a song, if it can be one: data bytes are below 80.
unsigned char DeviceOr(unsigned char found, int dialect) {
  return found < 0x80 ? found : static_cast<unsigned char>(UsualDevice(dialect));
}

// The message with the given device byte, and for GS the checksum of its address and data (from byte 5 to
// the one before the checksum).
Bytes WithDevice(const unsigned char* message, std::size_t length, int dialect, unsigned char device) {
  Bytes bytes(message, message + length);
  if (length > 2) bytes[2] = device;
  if (dialect == GS && length >= 8) bytes[length - 2] = GsChecksum(&bytes[5], length - 7);
  return bytes;
}

// What a scale-tuning message tunes, for finding the one that a message of a set replaces: its dialect,
// its kind (a GS part's 12 notes, an XG one-note parameter, an XG run of notes, MTS scale/octave tuning of
// either form), its parts (channels for MTS) and, for one XG note, the note.
enum ScaleKind { GsScale, XgNote, XgRun, MtsScale };

struct ScaleKey {
  int dialect = -1;  // -1: no scale-tuning message
  int kind = 0;
  unsigned parts = 0;
  int note = 0;

  bool operator==(const ScaleKey& other) const {
    return dialect == other.dialect && kind == other.kind && parts == other.parts && note == other.note;
  }
};

ScaleKey ScaleKeyOf(const unsigned char* m, std::size_t length) {
  ScaleKey key;
  int dialect = ScaleTuningDialect(m, length);
  if (dialect == GS) {
    int block = m[6] & 0x0F;
    key.kind = GsScale;
    key.parts = 1u << ((block == 0 ? 10 : block < 10 ? block : block + 1) - 1);
  } else if (dialect == XG) {
    key.kind = length == 9 ? XgNote : XgRun;
    key.parts = m[5] <= 0x0F ? 1u << m[5] : 0;
    key.note = key.kind == XgNote ? m[6] - 0x41 : 0;
  } else if (dialect == GM2) {
    key.kind = MtsScale;
    if (length > 7) key.parts = ((m[5] & 0x03u) << 14) | ((m[6] & 0x7Fu) << 7) | (m[7] & 0x7Fu);
  }
  key.dialect = dialect;
  return key;
}

// A message of the set being written, and where it went.
struct SetPiece {
  const unsigned char* bytes;
  std::size_t length;
  int gapMs;  // after it
  ScaleKey key;
  bool placed = false;   // written where one of the same kind and part was
  bool changed = false;  // and that one had other bytes
};

// An event to insert into the track, at its tick.
struct NewEvent {
  std::uint64_t tick;
  Bytes message;
};

// The event's bytes after its status: the message without F0, preceded by its length.
Bytes SysexBody(const Bytes& message) {
  Bytes body;
  AppendVarLen(body, static_cast<std::uint32_t>(message.size() - 1));
  body.insert(body.end(), message.begin() + 1, message.end());
  return body;
}

bool IsEndOfTrack(const SmfEventView& event) { return event.status == 0xFF && event.metaType == 0x2F; }

// What the writer needs from a walk of the whole song; the events themselves are not kept.
struct SongScan {
  std::uint64_t firstNote = NoNote;  // tick of the first sounding Note On
  int firstNoteTrack = 0;
  std::vector<SmfEventView> sysex;   // whole System Exclusive messages (F0 ... F7)
  std::vector<SmfEventView> tempos;  // tempo meta events
};

// The tempo in force at tick: the last tempo event of any track at or before it (the later in the file
// among events of the same tick).
std::uint32_t TempoAt(const unsigned char* song, const SongScan& scan, std::uint64_t tick) {
  std::uint32_t tempo = DefaultTempo;
  std::uint64_t tempoTick = 0;
  for (const SmfEventView& event : scan.tempos) {
    if (event.tick > tick || event.tick < tempoTick) continue;
    const unsigned char* d = song + event.dataOffset;
    std::uint32_t value = (static_cast<std::uint32_t>(d[0]) << 16) | (d[1] << 8) | d[2];
    if (value == 0) continue;  // no tempo at all; the one before stays
    tempo = value;
    tempoTick = event.tick;
  }
  return tempo;
}

// The events of one track around the place of a new event at tick: from `anchor` (the reset; or, without
// one, the track's first event) up to and including the first event after that tick or End of Track.
std::vector<SmfEventView> EventsAround(const unsigned char* song, std::size_t size, int track,
                                       std::uint32_t anchor, std::uint64_t tick) {
  std::vector<SmfEventView> window;
  bool stopped = false;
  SmfReading reading;
  ReadSmf(song, size, reading, [&](const SmfEventView& event) {
    if (event.track != track || event.offset < anchor || stopped) return;
    window.push_back(event);
    stopped = event.tick > tick || IsEndOfTrack(event);
  });
  return window;
}

// Where the new event goes in the window: the index of the event it comes before (window.size() for the
// end of the track). From `from` on, it passes events at or before tick, but stops at a sounding Note On
// of that tick and at End of Track.
std::size_t InsertionIndex(const unsigned char* song, const std::vector<SmfEventView>& window,
                           std::size_t from, std::uint64_t tick) {
  std::size_t i = from;
  for (; i < window.size(); ++i) {
    const SmfEventView& event = window[i];
    if (event.tick > tick || IsEndOfTrack(event)) break;
    if (event.tick == tick && IsSoundingNoteOn(song, event)) break;
  }
  return i;
}

// A whole System Exclusive event that is a master tune or a scale tuning of any dialect.
bool IsTuning(const unsigned char* song, const SmfEventView& event) {
  if (event.status != 0xF0 || event.end <= event.dataOffset || song[event.end - 1] != 0xF7) return false;
  Bytes message(1, 0xF0);
  message.insert(message.end(), song + event.dataOffset, song + event.end);
  return MasterTuneDialect(message.data(), message.size()) >= 0 ||
         ScaleTuningDialect(message.data(), message.size()) >= 0;
}

// Without a reset: after the meta events and tunings at tick 0 of the first track that come before its first
// note, so that a tune written after another follows it.
std::size_t IndexAfterStartMeta(const unsigned char* song, const std::vector<SmfEventView>& window) {
  std::size_t index = 0;
  for (std::size_t i = 0; i < window.size(); ++i) {
    const SmfEventView& event = window[i];
    if (event.tick > 0 || IsEndOfTrack(event) || IsSoundingNoteOn(song, event)) break;
    if (event.status == 0xFF || IsTuning(song, event)) index = i + 1;
  }
  return index;
}

bool Refuse(SongPlan& plan, SongRefusal refusal, const std::string& reason) {
  plan.refusal = refusal;
  plan.reason = reason;
  plan.edits.clear();
  return false;
}

// The new events, in tick order, each before window[indices[k]] (or at the end of the track's chunk when
// that is window.size()); indices never decrease. Events before the same one go into one edit, which also
// gives that event its new delta time (and its status byte, if running status left it out). A tick too far
// from the event before it for a delta time (only from a huge division) is brought closer; events keep
// their order. The window starts at the track's first event or at an event before the new ones.
void PlanInsertions(const std::vector<SmfEventView>& window, const std::vector<std::size_t>& indices,
                    std::vector<NewEvent>& events, const SmfChunkView& chunk, SongPlan& plan) {
  std::size_t k = 0;
  while (k < events.size()) {
    const std::size_t index = indices[k];
    std::uint64_t previousTick = index > 0 ? window[index - 1].tick : 0;
    if (k > 0 && indices[k - 1] == index) previousTick = events[k - 1].tick;
    SongEdit edit;
    for (; k < events.size() && indices[k] == index; ++k) {
      if (events[k].tick < previousTick) events[k].tick = previousTick;
      if (events[k].tick - previousTick > 0x0FFFFFFFu) events[k].tick = previousTick + 0x0FFFFFFFu;
      AppendVarLen(edit.bytes, DeltaBetween(previousTick, events[k].tick));
      edit.bytes.push_back(0xF0);
      Bytes body = SysexBody(events[k].message);
      edit.bytes.insert(edit.bytes.end(), body.begin(), body.end());
      previousTick = events[k].tick;
    }
    edit.offset = chunk.end;
    edit.removed = 0;
    if (index < window.size()) {
      const SmfEventView& next = window[index];
      edit.offset = next.offset;
      edit.removed = next.statusOffset - next.offset;  // its delta time
      if (next.tick < previousTick)
        plan.notes.push_back({SongNoteKind::EndOfTrackMoved, next.track + 1, next.tick, -1, false});
      AppendVarLen(edit.bytes, DeltaBetween(previousTick, next.tick));
      // A System Exclusive event ends a run: the status byte is written out again.
      if (next.running) edit.bytes.push_back(next.status);
    }
    plan.edits.push_back(edit);
  }
}

// One edit per changed track for its new length, placed before the body edits of that track.
bool PatchTrackLengths(const SmfReading& reading, SongPlan& plan) {
  std::vector<SongEdit> edits;
  std::size_t e = 0;
  for (const SmfChunkView& chunk : reading.chunks) {
    long long growth = 0;
    std::size_t begin = e;
    while (e < plan.edits.size() && plan.edits[e].offset <= chunk.end) {
      growth +=
          static_cast<long long>(plan.edits[e].bytes.size()) - static_cast<long long>(plan.edits[e].removed);
      ++e;
    }
    if (e == begin) continue;
    long long length = static_cast<long long>(chunk.length) + growth;
    if (length > 0xFFFFFFFFLL)
      return Refuse(plan, SongRefusal::TooLarge,
                    "track " + std::to_string(chunk.track + 1) + " would grow past 4 GB");
    SongEdit patch;
    patch.offset = chunk.offset + 4;
    patch.removed = 4;
    AppendBigEndian32(patch.bytes, static_cast<std::uint32_t>(length));
    edits.push_back(patch);
    edits.insert(edits.end(), plan.edits.begin() + begin, plan.edits.begin() + e);
  }
  plan.edits.swap(edits);
  return true;
}

// The place of a scale-tuning message found in the song: replaced by the set's message of the same key, or
// named in a note.
void PlanFoundScaleTuning(const Bytes& found, const SmfEventView& event, bool setup, int dialect,
                          std::vector<SetPiece>& pieces, SongPlan& plan) {
  ScaleKey key = ScaleKeyOf(found.data(), found.size());
  if (key.dialect < 0) return;
  SetPiece* piece = nullptr;
  for (std::size_t k = 1; k < pieces.size() && setup && key.dialect == dialect; ++k) {
    if (pieces[k].key == key) piece = &pieces[k];
  }
  if (piece == nullptr) {
    SongNote note = {SongNoteKind::ScaleLeftAlone, event.track + 1, event.tick, key.dialect, !setup};
    note.reason = !setup                   ? ScaleLeftReason::AfterNotes
                  : key.dialect != dialect ? ScaleLeftReason::OtherDialect
                                           : ScaleLeftReason::NotInTheSet;
    note.parts = key.parts;
    plan.notes.push_back(note);
    return;
  }
  piece->placed = true;
  Bytes replacement = WithDevice(piece->bytes, piece->length, dialect, DeviceOr(found[2], dialect));
  if (replacement == found) return;
  piece->changed = true;
  SongEdit edit;
  edit.offset = event.statusOffset + 1;
  edit.removed = event.end - edit.offset;
  edit.bytes = SysexBody(replacement);
  plan.edits.push_back(edit);
}

bool Plan(const unsigned char* song, std::size_t size, int dialect, std::vector<SetPiece>& pieces,
          SongPlan& plan) {
  plan.dialect = dialect;
  for (const SetPiece& piece : pieces) {
    if (piece.length < 3 || piece.bytes[0] != 0xF0 || piece.bytes[piece.length - 1] != 0xF7) pieces.clear();
  }
  if (pieces.empty()) return Refuse(plan, SongRefusal::NoMessage, "no System Exclusive message to write");
  const unsigned char* message = pieces[0].bytes;
  const std::size_t length = pieces[0].length;
  plan.scaleMessages = static_cast<int>(pieces.size()) - 1;

  // 1. One walk: the first sounding note, whole SysEx messages, tempo events. Only whole messages count:
  // a first packet (no F7) has its rest in F7 events that must stay with it.
  SongScan scan;
  SmfReading reading;
  bool readable = ReadSmf(song, size, reading, [&](const SmfEventView& event) {
    if (IsSoundingNoteOn(song, event) && event.tick < scan.firstNote) {
      scan.firstNote = event.tick;
      scan.firstNoteTrack = event.track;
    }
    if (event.status == 0xF0 && event.end > event.dataOffset && song[event.end - 1] == 0xF7)
      scan.sysex.push_back(event);
    if (event.status == 0xFF && event.metaType == 0x51 && event.end - event.dataOffset >= 3)
      scan.tempos.push_back(event);
  });
  if (!readable) return Refuse(plan, SongRefusal::NotSmf, reading.error);
  if (!reading.damage.empty()) return Refuse(plan, SongRefusal::Damaged, reading.damage);
  if (reading.format == 2)
    return Refuse(plan, SongRefusal::Format, "format 2 (independent patterns) is not written");
  if (reading.format > 2)
    return Refuse(plan, SongRefusal::Format, "format " + std::to_string(reading.format) + " is unknown");
  const SmfChunkView* firstTrack = nullptr;
  for (const SmfChunkView& chunk : reading.chunks) {
    if (chunk.track == 0) firstTrack = &chunk;
  }
  if (firstTrack == nullptr) return Refuse(plan, SongRefusal::NoTrack, "the song has no track");

  // 2. The setup region ends with the first sounding note (its tick included): master tunes and scale
  // tunings there are replaced, the last reset there is found.
  const SmfEventView* resetEvent = nullptr;
  const ResetMessage* reset = nullptr;
  const SmfEventView* masterEvent = nullptr;  // the first master tune replaced
  for (const SmfEventView& event : scan.sysex) {
    Bytes found(1, 0xF0);
    found.insert(found.end(), song + event.dataOffset, song + event.end);
    bool setup = event.tick <= scan.firstNote;
    int foundDialect = MasterTuneDialect(found.data(), found.size());
    if (foundDialect == dialect && setup) {
      Bytes replacement =
          WithDevice(message, length, dialect, DeviceOr(found.size() > 2 ? found[2] : 0xFF, dialect));
      if (plan.replacedCount++ == 0) {
        plan.track = event.track + 1;
        plan.tick = event.tick;
        plan.device = replacement[2];
        plan.message = replacement;
        masterEvent = &event;
      }
      if (replacement != found) {
        SongEdit edit;
        edit.offset = event.statusOffset + 1;
        edit.removed = event.end - edit.offset;
        edit.bytes = SysexBody(replacement);
        plan.edits.push_back(edit);
      }
    } else if (foundDialect >= 0) {
      plan.notes.push_back({SongNoteKind::LeftAlone, event.track + 1, event.tick, foundDialect, !setup});
    } else {
      PlanFoundScaleTuning(found, event, setup, dialect, pieces, plan);
    }
    const ResetMessage* r = setup ? FindReset(found.data(), found.size()) : nullptr;
    if (r != nullptr && (resetEvent == nullptr || event.tick >= resetEvent->tick)) {
      reset = r;
      resetEvent = &event;
    }
  }

  // 3. The new events: the master tune when none was replaced, 50 ms after the last reset or at the start
  // of the first track; then the set's scale-tuning messages that replaced none, each the gap of the one
  // before it later, in the master tune's track.
  std::vector<NewEvent> events;
  int track = 0;
  std::uint32_t anchor = 0;  // the window of events starts here
  std::size_t firstIndex = 0;
  if (plan.replacedCount == 0) {
    plan.inserted = true;
    std::uint64_t tick = 0;
    int device = UsualDevice(dialect);
    if (reset != nullptr) {
      track = resetEvent->track;
      tick = resetEvent->tick + TicksOf50Ms(reading.division, TempoAt(song, scan, resetEvent->tick));
      if (tick > scan.firstNote) tick = scan.firstNote;
      anchor = resetEvent->offset;
      if (reset->dialect == dialect)
        device = DeviceOr(song[resetEvent->dataOffset + 1], dialect);  // F0 is not among the data
      plan.resetName = reset->name;
    }
    // Only a reset has something to wait for: without one, the tune at tick 0 ahead of the note is in time.
    if (reset != nullptr && tick == scan.firstNote)
      plan.notes.push_back({SongNoteKind::NoRoom, scan.firstNoteTrack + 1, scan.firstNote, -1, false});
    plan.track = track + 1;
    plan.tick = tick;
    plan.device = device;
    plan.message = WithDevice(message, length, dialect, static_cast<unsigned char>(device));
    events.push_back(NewEvent{tick, plan.message});
  } else {
    track = masterEvent->track;
    anchor = masterEvent->offset;
    firstIndex = 1;
  }
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    plan.scaleReplaced += pieces[k].placed;
    plan.scaleUnchanged += pieces[k].placed && !pieces[k].changed;
  }
  std::uint64_t tick = plan.tick;
  int gapMs = pieces[0].gapMs;
  int atFirstNote = 0;
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    if (pieces[k].placed) continue;
    tick += GapTicks(gapMs, reading.division, TempoAt(song, scan, tick));
    if (tick > scan.firstNote) {
      tick = scan.firstNote;
      ++atFirstNote;
    }
    gapMs = pieces[k].gapMs;
    // The master tune's device byte: the reset's, when it is of the same dialect.
    events.push_back(NewEvent{tick, WithDevice(pieces[k].bytes, pieces[k].length, dialect,
                                               static_cast<unsigned char>(plan.device))});
  }
  if (atFirstNote > 0) {
    SongNote note = {SongNoteKind::SetAtFirstNote, scan.firstNoteTrack + 1, scan.firstNote, -1, false};
    note.count = atFirstNote;
    plan.notes.push_back(note);
  }
  if (!events.empty()) {
    std::vector<SmfEventView> window = EventsAround(song, size, track, anchor, events.back().tick);
    std::vector<std::size_t> indices;
    std::size_t from = firstIndex;
    for (std::size_t k = 0; k < events.size(); ++k) {
      bool master = k == 0 && plan.inserted;
      if (master && reset == nullptr) {
        from = IndexAfterStartMeta(song, window);
      } else {
        from = InsertionIndex(song, window, master ? 1 : from, events[k].tick);
      }
      indices.push_back(from);
    }
    const SmfChunkView* chunk = firstTrack;
    for (const SmfChunkView& c : reading.chunks) {
      if (c.track == track) chunk = &c;
    }
    PlanInsertions(window, indices, events, *chunk, plan);
    std::size_t scaleFirst = plan.inserted ? 1 : 0;
    if (plan.inserted) plan.tick = events[0].tick;
    plan.scaleInserted = static_cast<int>(events.size() - scaleFirst);
    if (plan.scaleInserted > 0) {
      plan.scaleTrack = track + 1;
      plan.scaleFirstTick = events[scaleFirst].tick;
      plan.scaleLastTick = events.back().tick;
    }
  }
  std::stable_sort(plan.edits.begin(), plan.edits.end(),
                   [](const SongEdit& a, const SongEdit& b) { return a.offset < b.offset; });
  return PatchTrackLengths(reading, plan);
}

}  // namespace

std::uint64_t TicksOf50Ms(std::uint16_t division, std::uint32_t tempo) {
  return GapTicks(50, division, tempo == 0 ? DefaultTempo : tempo);
}

SongPlan PlanSongTune(const unsigned char* song, std::size_t size, int dialect, const unsigned char* message,
                      std::size_t length) {
  std::vector<SetPiece> pieces(1, SetPiece{message, length, GapAfterGsOrMts, ScaleKey()});
  SongPlan plan;
  Plan(song, size, dialect, pieces, plan);
  return plan;
}

SongPlan PlanSongTuningSet(const unsigned char* song, std::size_t size, int dialect, const TuningSet& set) {
  std::vector<SetPiece> pieces;
  pieces.reserve(set.messages.size());
  for (const TuningMessage& m : set.messages) {
    const unsigned char* bytes = set.bytes.data() + m.offset;
    pieces.push_back(SetPiece{bytes, m.length, m.gapMs, ScaleKeyOf(bytes, m.length)});
  }
  SongPlan plan;
  Plan(song, size, dialect, pieces, plan);
  return plan;
}

SongWriting WriteSongTunings(const unsigned char* song, std::size_t size,
                             const std::vector<SongTuning>& tunings) {
  SongWriting writing;
  writing.bytes.assign(song, song + size);
  for (const SongTuning& tuning : tunings) {
    SongPlan plan =
        PlanSongTuningSet(writing.bytes.data(), writing.bytes.size(), tuning.dialect, *tuning.set);
    if (plan.refusal != SongRefusal::None) {
      writing.refusal = plan.refusal;
      writing.reason = plan.reason;
      writing.plans.clear();
      writing.bytes.assign(song, song + size);
      return writing;
    }
    if (!plan.edits.empty()) writing.bytes = ApplySongPlan(writing.bytes.data(), writing.bytes.size(), plan);
    writing.plans.push_back(plan);
  }
  // What the later plans found of the earlier ones' work, and what the earlier ones found of tunes that the
  // later ones replaced, is no news.
  for (SongPlan& plan : writing.plans) {
    std::vector<SongNote> kept;
    for (const SongNote& note : plan.notes) {
      bool written = false;
      for (const SongTuning& tuning : tunings) written = written || tuning.dialect == note.dialect;
      bool ownWork = note.dialect != plan.dialect && written && !note.afterNotes &&
                     (note.kind == SongNoteKind::LeftAlone || note.kind == SongNoteKind::ScaleLeftAlone);
      if (!ownWork) kept.push_back(note);
    }
    plan.notes.swap(kept);
  }
  return writing;
}

std::vector<unsigned char> ApplySongPlan(const unsigned char* song, std::size_t size, const SongPlan& plan) {
  std::size_t grown = size;
  for (const SongEdit& edit : plan.edits) grown += edit.bytes.size();
  Bytes out;
  out.reserve(grown);
  std::size_t copied = 0;
  for (const SongEdit& edit : plan.edits) {
    out.insert(out.end(), song + copied, song + edit.offset);
    out.insert(out.end(), edit.bytes.begin(), edit.bytes.end());
    copied = edit.offset + edit.removed;
  }
  out.insert(out.end(), song + copied, song + size);
  return out;
}
