/*
 * Has EncodeMasterTune fill a stack buffer, then appends as many of its bytes as it reports.
 */
#include "temper/master_tune.h"

#include "engine/master_tune.h"

void AppendMasterTune(double cents, int format, std::vector<unsigned char>& out) {
  unsigned char message[MaxMasterTuneLength];
  int length = EncodeMasterTune(cents, format, message);
  out.insert(out.end(), message, message + length);
}
