// The recogniser and the decoder extended to scale tuning. Arbitrary bytes go through the decoder (raw
// SysEx, an SMF or hex text) and every finding and summary must be coherent; and a tuning set built from the
// input (format, parts, offsets) must be recognised as exactly what it wrote, its temperament named when it
// is a built-in one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/pitch.h"
#include "engine/tune_recognizer.h"
#include "smf/sysex_decoder.h"
#include "temper/temperament.h"
#include "temper/temperament_match.h"
#include "temper/tuning_set.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

void CheckFinding(const SysexFinding& finding) {
  const ScaleTuningValues& scale = finding.scale;
  Check(scale.dialect >= -1 && scale.dialect < MidiFormatCount);
  if (scale.dialect < 0) {
    Check(scale.offsets.empty() && scale.parts == 0);
    return;
  }
  Check(finding.dialect == -1);  // never both a master tune and a scale tuning
  Check(scale.parts <= 0xFFFF);
  Check(scale.firstNote >= 0 && scale.firstNote + scale.offsets.size() <= 12);
  double lowest = scale.twoByte ? -100.0 : -64.0;
  double highest = scale.twoByte ? 8191 * 100.0 / 8192 : 63.0;
  for (double offset : scale.offsets) Check(offset >= lowest && offset <= highest);
  if (IsWellFormedScaleTuning(finding)) {
    Check(!scale.offsets.empty() && scale.parts != 0 && finding.bytes.back() == 0xF7);
    if (scale.dialect != XG) Check(scale.offsets.size() == 12);
  }
}

void CheckDecoded(const std::uint8_t* data, std::size_t size) {
  DecodeReport report = DecodeSysexInput(std::vector<unsigned char>(data, data + size));
  for (const SysexFinding& finding : report.findings) CheckFinding(finding);
  unsigned seen[MidiFormatCount] = {};
  for (const ScaleTuningSummary& summary : report.scaleTunings) {
    Check(summary.dialect >= 0 && summary.dialect < MidiFormatCount);
    Check(summary.parts != 0 && (summary.parts & seen[summary.dialect]) == 0);  // each part in one summary
    seen[summary.dialect] |= summary.parts;
    Check(summary.notes != 0 && summary.notes <= 0xFFF);
    Check(summary.temperament.empty() || summary.notes == 0xFFF);
  }
}

// The first bytes choose a set: format, MTS form, parts, key, reference and a temperament or raw offsets.
void CheckRoundTrip(const std::uint8_t* data, std::size_t size) {
  if (size < 6) return;
  TuningRequest request;
  request.format = data[0] % 3;
  request.mtsForm = data[0] & 0x10 ? MtsForm::TwoByte : MtsForm::OneByte;
  request.mtsRealTime = !(data[0] & 0x20);
  // XG writes 12 messages a part: two parts at most, so that the fuzzing keeps its pace.
  request.parts = request.format == XG ? static_cast<PartMask>(1u << (data[1] % 16) | 1u << (data[2] % 16))
                                       : static_cast<PartMask>(data[1] | data[2] << 8);
  int temperament = data[3] % (TemperamentCount + 1);
  if (temperament < TemperamentCount) {
    request.offsets =
        ShiftToReference(MoveToKey(TemperamentOffsets(temperament), data[4] % 12), data[5] % 12);
  } else {
    for (int n = 0; n < NoteCount && 6 + n < static_cast<int>(size); ++n) {
      request.offsets[n] = (static_cast<int>(data[6 + n]) - 128) * 0.75;
    }
  }
  TuningSet set = BuildTuningSet(request);
  if (set.refusal != TuningRefusal::None) {
    Check(set.bytes.empty() && !set.reason.empty());
    return;
  }
  // Every message read back as what it wrote.
  std::size_t count = set.messages.size();
  int parts = 0;
  for (int p = 0; p < 16; ++p) parts += (request.parts >> p) & 1;
  if (count > 1) {
    std::size_t expected = request.format == GS ? 1 + parts : request.format == XG ? 1 + 12 * parts : 2;
    Check(count == expected);
  }
  for (std::size_t i = 0; i < count; ++i) {
    const TuningMessage& m = set.messages[i];
    SysexFinding finding = CheckSysexMessage(
        std::vector<unsigned char>(set.bytes.begin() + m.offset, set.bytes.begin() + m.offset + m.length));
    if (i == 0) {
      Check(IsWellFormedMasterTune(finding));
      continue;
    }
    Check(IsWellFormedScaleTuning(finding) && finding.scale.dialect == request.format);
    Check(request.format == XG ? (finding.scale.parts & request.parts) != 0 : finding.scale.parts != 0);
    if (request.format == GM2) Check(finding.scale.parts == request.parts);
    for (std::size_t k = 0; k < finding.scale.offsets.size(); ++k) {
      Check(finding.scale.offsets[k] == set.written[finding.scale.firstNote + k]);
    }
  }
  if (count == 1 || temperament == TemperamentCount) return;  // the master tune alone, or no built-in
  // Named as itself, or as an equal one first ("Young on C, A = 0 (also Vallotti on G, A = 0)").
  Check(NameOffsets(set.written, set.range.step).find(Temperaments[temperament].title) != std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CheckDecoded(data, size);
  CheckRoundTrip(data, size);
  return 0;
}
