// Variable-length quantities and their bytes, for the byte writer's tests and the SMF tests alike.
#ifndef SONOREL_TESTS_CORE_VAR_LEN_CASES_H
#define SONOREL_TESTS_CORE_VAR_LEN_CASES_H

#include <cstdint>

struct VarLenCase {
  std::uint32_t value;
  const char* bytes;
};

inline const VarLenCase VarLenCases[] = {
    {0x0, "00"},
    {0x7F, "7F"},
    {0x80, "81 00"},
    {0x2000, "C0 00"},
    {0x3FFF, "FF 7F"},
    {0x4000, "81 80 00"},
    {200, "81 48"},
    {13, "0D"},
    {0x1FFFFF, "FF FF 7F"},
    {0x200000, "81 80 80 00"},
    {0x0FFFFFFF, "FF FF FF 7F"},
};

#endif
