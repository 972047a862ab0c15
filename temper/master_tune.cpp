#include "temper/master_tune.h"

#include "engine/tune_message.h"

void AppendMasterTune(double cents, int format, std::vector<unsigned char>& out) {
  // The engine builds into the window's globals: build, copy, and put the window's state back.
  const TuneMessageBuffer savedMessage = TuneMessage;
  const double savedCents = CurrentCents;
  const double savedHertz = CurrentHertz;
  if (BuildTuneMessageFromCents(cents, format)) {
    out.insert(out.end(), TuneMessage.bytes, TuneMessage.bytes + TuneMessage.length);
  }
  TuneMessage = savedMessage;
  CurrentCents = savedCents;
  CurrentHertz = savedHertz;
}
