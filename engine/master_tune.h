// The master-tune System Exclusive messages of GS, XG and GM2: their byte layouts and the GS checksum.
#ifndef SONOREL_ENGINE_MASTER_TUNE_H
#define SONOREL_ENGINE_MASTER_TUNE_H

#include <cstddef>

const int MaxMasterTuneLength = 14;  // GS; XG has 12 bytes, GM2 8

// Writes the message that sets `cents` (already clamped and rounded for the format) into out, which holds
// MaxMasterTuneLength bytes, and returns its length: 14 (GS), 12 (XG), 8 (GM2), or 0 for a format outside
// 0..2. Allocates nothing.
int EncodeMasterTune(double cents, int format, unsigned char* out);

// Roland's checksum of address and data bytes: the value that makes them and it add up to a multiple of
// 128.
unsigned char GsChecksum(const unsigned char* bytes, std::size_t count);

#endif
