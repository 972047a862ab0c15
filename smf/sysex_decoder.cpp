/*
 * Turns an input into a list of System Exclusive findings. DecodeSysexInput decides what the bytes
 * are: MThd at the start makes them a Standard MIDI File, printable text not starting with F0 is
 * parsed as hex first, and anything else is raw SysEx; hex text whose bytes begin with MThd is
 * then read as a file too. Files go through DecodeSmf, which joins messages sent in parts across
 * F0 and F7 events, and raw bytes go through SplitSysexMessages. Last, SummariseScaleTuning folds
 * the well-formed scale-tuning findings into what each part is left with.
 */
#include "smf/sysex_decoder.h"

#include <cstring>
#include <utility>

#include "engine/pitch.h"
#include "smf/smf_reader.h"
#include "temper/temperament_match.h"

namespace {

typedef std::vector<unsigned char> Bytes;

std::string Number(long long value) { return std::to_string(value); }

struct PendingSysex {
  bool active = false;
  SysexFinding finding;
};

// The checked finding is a new object, so the position of the message's first event is copied onto
// it.
void FinishPending(PendingSysex& pending, std::vector<SysexFinding>& findings) {
  if (!pending.active) return;
  SysexFinding checked = CheckSysexMessage(pending.finding.bytes);
  checked.track = pending.finding.track;
  checked.tick = pending.finding.tick;
  checked.offset = pending.finding.offset;
  findings.push_back(std::move(checked));
  pending.active = false;
}

// The messages of a Standard MIDI File, event by event as the reader finds them. A message sent in parts
// (F0 without F7, then F7 continuations) is joined; an F7 escape may hold whole messages.
void DecodeSmf(const Bytes& file, DecodeReport& report) {
  report.smf = true;
  SmfReading reading;
  if (!ReadSmf(file.data(), file.size(), reading)) {
    report.error = reading.error;
    return;
  }
  report.usable = true;
  report.smfFormat = reading.format;
  report.smfTracks = reading.trackCount;
  report.smfDivision = reading.division;
  report.warnings = reading.warnings;

  PendingSysex pending;
  int track = -1;
  for (const SmfEventView& event : reading.events) {
    // A message left open at the end of one track is closed there and never joined with bytes from
    // the next track.
    if (event.track != track) FinishPending(pending, report.findings);
    track = event.track;
    if (event.status != 0xF0 && event.status != 0xF7) continue;
    const unsigned char* data = file.data() + event.dataOffset;
    // The reader's data starts after the event's length field, so this is the message without its
    // status byte.
    std::size_t length = event.end - event.dataOffset;
    if (event.status == 0xF0) {
      FinishPending(pending, report.findings);  // a new message: the one before never got its F7
      pending.active = true;
      pending.finding = SysexFinding();
      // Tracks are counted from 1 in findings and from 0 in the reader.
      pending.finding.track = event.track + 1;
      pending.finding.tick = static_cast<long long>(event.tick);
      pending.finding.offset = event.statusOffset;
      // The status byte is not part of the event's data, so F0 is put back in front.
      pending.finding.bytes.push_back(0xF0);
      pending.finding.bytes.insert(pending.finding.bytes.end(), data, data + length);
    } else if (pending.active) {
      // A continuation packet of a message sent in parts.
      pending.finding.bytes.insert(pending.finding.bytes.end(), data, data + length);
    } else {
      // An escape: any bytes, sometimes a whole message; only messages in it are of interest.
      std::vector<SysexFinding> inside;
      // Complaints about the bytes of an escape are dropped.
      std::vector<std::string> ignored;
      SplitSysexMessages(data, length, event.dataOffset, false, inside, ignored);
      for (SysexFinding& finding : inside) {
        finding.track = event.track + 1;
        finding.tick = static_cast<long long>(event.tick);
        report.findings.push_back(std::move(finding));
      }
    }
    // A message closes once its bytes end in F7, whether that byte came with the F0 event or with
    // a later continuation; e.g. F0 43 ... F7 in one event closes at once.
    if (pending.active && !pending.finding.bytes.empty() && pending.finding.bytes.back() == 0xF7) {
      FinishPending(pending, report.findings);
    }
  }
  // A message whose F7 never came is still checked and reported.
  FinishPending(pending, report.findings);
}

bool IsHexDigit(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

int HexValue(unsigned char c) {
  // Only valid after IsHexDigit; lower case is told apart by its higher code.
  if (c <= '9') return c - '0';
  if (c >= 'a') return c - 'a' + 10;
  return c - 'A' + 10;
}

bool IsSeparator(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; }

// Text that hex could be: printable ASCII and line breaks only.
bool LooksLikeText(const Bytes& input) {
  // A leading UTF-8 byte order mark is skipped, as ParseHexText skips it.
  std::size_t start = input.size() >= 3 && input[0] == 0xEF && input[1] == 0xBB && input[2] == 0xBF ? 3 : 0;
  for (std::size_t i = start; i < input.size(); ++i) {
    unsigned char c = input[i];
    if (!(c == '\t' || c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F))) return false;
  }
  return true;
}

// What every part is left with, by dialect, from the well-formed scale-tuning messages in input order.
void SummariseScaleTuning(DecodeReport& report) {
  struct PartState {
    unsigned notes = 0;
    std::array<double, 12> offsets{};
    double step = 0.0;
  };
  // One state per dialect and part; offsets are kept note by note, so a later message overwrites
  // only the notes it sets.
  PartState states[MidiFormatCount][16];
  bool any = false;
  for (const SysexFinding& finding : report.findings) {
    const ScaleTuningValues& scale = finding.scale;
    if (!IsWellFormedScaleTuning(finding) || scale.offsets.empty()) continue;
    for (int part = 0; part < 16; ++part) {
      if (!(scale.parts & (1u << part))) continue;
      PartState& state = states[scale.dialect][part];
      // Notes past B are dropped: firstNote 10 with four offsets sets only notes 10 and 11.
      for (std::size_t k = 0; k < scale.offsets.size() && scale.firstNote + k < 12; ++k) {
        state.offsets[scale.firstNote + k] = scale.offsets[k];
        state.notes |= 1u << (scale.firstNote + k);
      }
      if (scale.step > state.step) state.step = scale.step;
      any = true;
    }
  }
  if (!any) return;
  for (int dialect = 0; dialect < MidiFormatCount; ++dialect) {
    bool done[16] = {};
    // Scanning parts upward makes each summary start at its lowest part, and done keeps a part
    // from joining two summaries.
    for (int part = 0; part < 16; ++part) {
      const PartState& state = states[dialect][part];
      if (state.notes == 0 || done[part]) continue;
      ScaleTuningSummary summary;
      summary.dialect = dialect;
      summary.notes = state.notes;
      summary.offsets = state.offsets;
      summary.step = state.step;
      for (int other = part; other < 16; ++other) {
        const PartState& next = states[dialect][other];
        if (next.notes == state.notes && next.offsets == state.offsets && next.step == state.step) {
          summary.parts |= 1u << other;
          done[other] = true;
        }
      }
      // Only a full set of twelve notes is named.
      if (summary.notes == 0xFFF) summary.temperament = NameOffsets(summary.offsets, summary.step);
      report.scaleTunings.push_back(summary);
    }
  }
}

}  // namespace

bool ParseHexText(const Bytes& text, Bytes& bytes, std::string& error) {
  bytes.clear();
  std::size_t i = text.size() >= 3 && text[0] == 0xEF && text[1] == 0xBB && text[2] == 0xBF ? 3 : 0;
  int line = 1;
  while (i < text.size()) {
    if (IsSeparator(text[i])) {
      // Only newlines count, so CR LF text counts each line once.
      if (text[i] == '\n') ++line;
      ++i;
      continue;
    }
    std::size_t start = i;
    while (i < text.size() && !IsSeparator(text[i])) ++i;
    std::string token(text.begin() + start, text.begin() + i);
    // A 0x prefix counts only on a longer token, so "0x" alone fails on its x.
    std::size_t digits = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X') ? 2 : 0;
    bool good = token.size() > digits;
    for (std::size_t k = digits; k < token.size() && good; ++k) good = IsHexDigit(token[k]);
    std::size_t count = token.size() - digits;
    // Runs of three, five or more digits are refused: "F07" fails, "F07E" gives F0 7E, and "F"
    // gives 0F.
    if (!good || (count > 2 && count % 2 != 0)) {
      error = "line " + Number(line) + ": \"" + token + "\" is not a hex byte";
      return false;
    }
    if (count <= 2) {
      int value = 0;
      for (std::size_t k = digits; k < token.size(); ++k) value = value * 16 + HexValue(token[k]);
      bytes.push_back(static_cast<unsigned char>(value));
    } else {
      for (std::size_t k = digits; k < token.size(); k += 2) {
        bytes.push_back(static_cast<unsigned char>(HexValue(token[k]) * 16 + HexValue(token[k + 1])));
      }
    }
  }
  if (bytes.empty()) {
    error = "the text holds no hex bytes";
    return false;
  }
  return true;
}

DecodeReport DecodeSysexInput(const Bytes& input) {
  DecodeReport report;
  report.byteCount = input.size();
  if (input.empty()) {
    report.error = "the input is empty";
    return report;
  }
  // Points at the input, or at the parsed hex bytes once text is read.
  const Bytes* bytes = &input;
  Bytes fromText;
  if (input.size() >= 4 && std::memcmp(input.data(), "MThd", 4) == 0) {
    report.kind = DecodeInputKind::Smf;
  } else if (input[0] != 0xF0 && LooksLikeText(input)) {
    report.kind = DecodeInputKind::HexText;
    if (!ParseHexText(input, fromText, report.error)) return report;
    bytes = &fromText;
    // From here byteCount counts the parsed bytes, not the characters.
    report.byteCount = fromText.size();
  }
  // Checked again on the parsed bytes: hex text of a file is read as a file while kind stays
  // HexText.
  if (bytes->size() >= 4 && std::memcmp(bytes->data(), "MThd", 4) == 0) {
    DecodeSmf(*bytes, report);
  } else {
    // Raw bytes are always marked usable.
    report.usable = true;
    SplitSysexMessages(bytes->data(), bytes->size(), 0, true, report.findings, report.warnings);
  }
  // Runs on whatever findings the path above left, none when the file was refused.
  SummariseScaleTuning(report);
  return report;
}
