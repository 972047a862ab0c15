// The seam between the tuning set and the engine's master-tune message: the one place that calls the
// engine for it, so that moving to a value-returning engine call changes one line.
#ifndef SONOREL_TEMPER_MASTER_TUNE_H
#define SONOREL_TEMPER_MASTER_TUNE_H

#include <vector>

// Appends today's master-tune message of format (a MidiFormat) for cents already clamped and rounded for
// it (ClampCents, then RoundCents), byte for byte what the window and the command line write; nothing for a
// format outside 0..2.
void AppendMasterTune(double cents, int format, std::vector<unsigned char>& out);

#endif
