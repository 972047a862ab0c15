// A test-only driver over the core: prints a tuning set for the synthesizer tests.
//   temper_set_hex FORMAT TEMPERAMENT KEY REFERENCE MASTER_CENTS PARTS [2byte] [nonrealtime]
// FORMAT is gs, xg or gm2; MASTER_CENTS is committed for the format. Prints
//   written C C# ... B       the offsets as the messages carry them, in cents
//   message GAP TICKS HEX    each message with its gap (ms) and that gap in ticks at division 120
// or one line on standard error and exit 2.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/pitch.h"
#include "temper/notes.h"
#include "temper/parts.h"
#include "temper/temperament.h"
#include "temper/tuning_set.h"

int main(int argc, char** argv) {
  if (argc < 7) {
    std::fprintf(
        stderr,
        "usage: temper_set_hex FORMAT TEMPERAMENT KEY REFERENCE MASTER_CENTS PARTS [2byte] [nonrealtime]\n");
    return 2;
  }
  const std::string format = argv[1];
  TuningRequest request;
  request.format = format == "gs" ? GS : format == "xg" ? XG : format == "gm2" ? GM2 : -1;
  int temperament = FindTemperament(argv[2]);
  int key = 0;
  int reference = 0;
  double cents = 0.0;
  PartListReading parts = ReadPartList(argv[6]);
  if (request.format < 0 || temperament < 0 || !ParseNoteName(argv[3], &key) ||
      !ParseNoteName(argv[4], &reference) || !ParseNumber(argv[5], &cents) ||
      parts.error != PartListError::None) {
    std::fprintf(stderr, "temper_set_hex: bad arguments %s\n", parts.reason.c_str());
    return 2;
  }
  request.masterCents = RoundCents(ClampCents(cents, request.format), request.format);
  request.offsets = ShiftToReference(MoveToKey(TemperamentOffsets(temperament), key), reference);
  request.parts = parts.parts;
  for (int k = 7; k < argc; ++k) {
    std::string option = argv[k];
    if (option == "2byte") request.mtsForm = MtsForm::TwoByte;
    if (option == "nonrealtime") request.mtsRealTime = false;
  }
  TuningSet set = BuildTuningSet(request);
  if (set.refusal != TuningRefusal::None) {
    std::fprintf(stderr, "temper_set_hex: %s\n", set.reason.c_str());
    return 2;
  }
  std::printf("written");
  for (double offset : set.written) std::printf(" %.9f", offset);
  std::printf("\n");
  for (const TuningMessage& m : set.messages) {
    std::printf("message %d %u", m.gapMs, static_cast<unsigned>(GapTicks(m.gapMs)));
    for (std::size_t i = 0; i < m.length; ++i) std::printf(" %02X", set.bytes[m.offset + i]);
    std::printf("\n");
  }
  return 0;
}
