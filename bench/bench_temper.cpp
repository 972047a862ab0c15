// The tuning set a temperament dialog rebuilds on every change: the whole set and its hex text.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/pitch.h"
#include "temper/temperament.h"
#include "temper/tuning_set.h"

namespace {

// Werckmeister III on C, A = 0, at 415 Hz, into a set and a text that are reused as the dialog would.
void BM_TuningSetAndHex(benchmark::State& state) {
  TuningRequest request;
  request.format = static_cast<int>(state.range(0));
  request.parts = static_cast<PartMask>(state.range(1));
  request.masterCents = RoundCents(ClampCents(CentsFromHertz(415.0), request.format), request.format);
  request.offsets = ShiftToReference(TemperamentOffsets(FindTemperament("werckmeister3")), NoteA);
  TuningSet set;
  std::string hex;
  for (auto _ : state) {
    BuildTuningSet(request, set);
    FormatTuningSetHex(set, "\r\n", hex);
    benchmark::DoNotOptimize(hex.data());
    benchmark::ClobberMemory();
  }
  state.counters["messages"] = static_cast<double>(set.messages.size());
  state.counters["hex_chars"] = static_cast<double>(hex.size());
}
BENCHMARK(BM_TuningSetAndHex)
    ->ArgNames({"format", "parts"})
    ->Args({XG, DefaultParts})
    ->Args({XG, AllParts})
    ->Args({GS, DefaultParts})
    ->Args({GM2, DefaultParts})
    ->Unit(benchmark::kMicrosecond);

// The same with the calls that return new values (a set and a text allocated each time).
void BM_TuningSetAndHexFresh(benchmark::State& state) {
  TuningRequest request;
  request.format = XG;
  request.parts = static_cast<PartMask>(state.range(0));
  request.offsets = ShiftToReference(TemperamentOffsets(FindTemperament("werckmeister3")), NoteA);
  for (auto _ : state) {
    TuningSet set = BuildTuningSet(request);
    std::string hex = TuningSetHex(set);
    benchmark::DoNotOptimize(hex.data());
  }
}
BENCHMARK(BM_TuningSetAndHexFresh)
    ->ArgName("parts")
    ->Arg(DefaultParts)
    ->Arg(AllParts)
    ->Unit(benchmark::kMicrosecond);

// Offsets of a temperament moved and shifted, as a change of key or reference note needs.
void BM_TemperamentOffsets(benchmark::State& state) {
  int index = FindTemperament("kirnberger3");
  int key = 0;
  for (auto _ : state) {
    NoteOffsets offsets = ShiftToReference(MoveToKey(TemperamentOffsets(index), key), NoteA);
    benchmark::DoNotOptimize(offsets.data());
    key = (key + 1) % NoteCount;
  }
}
BENCHMARK(BM_TemperamentOffsets);

}  // namespace
