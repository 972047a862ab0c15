// Feeds arbitrary bytes to the Scala reader and checks what every reading must satisfy: a scale read has
// finite pitches from 1/1 and offsets that are its pitches less equal temperament; a refusal is one line
// that names a line of the file (or the whole file) and leaves no scale behind.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "temper/scala_reader.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScalaScale scale = ReadScalaScale(data, size);
  if (scale.error == ScalaError::None) {
    Check(scale.reason.empty() && scale.line == 0);
    Check(scale.cents[0] == 0.0 && scale.offsets[0] == 0.0);
    for (int n = 0; n < NoteCount; ++n) {
      Check(std::isfinite(scale.cents[n]) && std::fabs(scale.cents[n]) < 100000.0);
      Check(scale.offsets[n] == scale.cents[n] - 100.0 * n);
    }
    Check(size <= ScalaFileLimit);
    return 0;
  }
  Check(!scale.reason.empty() && scale.reason.find('\n') == std::string::npos);
  std::size_t lines = 1;
  for (std::size_t i = 0; i < size; ++i) lines += data[i] == '\n' || data[i] == '\r';
  Check(scale.line >= 0 && static_cast<std::size_t>(scale.line) <= lines);
  Check(scale.line == 0 || scale.reason.rfind("line " + std::to_string(scale.line) + ": ", 0) == 0);
  return 0;
}
