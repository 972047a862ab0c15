#include "cli/number_text.h"

#include <cstring>
#include <string>

#include "engine/pitch.h"

namespace {

// The exponent form of the first `count` of the significant digits (a text of digits alone) rounded half up,
// times 10^exponent, without trailing zeros: "1e+308", "-2.5e+20".
std::string ExponentText(bool negative, const std::string& significant, std::size_t count, int exponent) {
  std::string digits = significant.substr(0, count);
  if (count < significant.size() && significant[count] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0) {
      digits.insert(digits.begin(), '1');  // 99.. rounds up to 100..
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[i - 1];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  std::string text = negative ? "-" : "";
  text += digits[0];
  if (digits.size() > 1) text += "." + digits.substr(1);
  return text + (exponent < 0 ? "e-" : "e+") + std::to_string(exponent < 0 ? -exponent : exponent);
}

}  // namespace

std::size_t FormatCliNumber(double value, int decimals, char* out, std::size_t size) {
  if (!(value >= ShortNumberFrom || value <= -ShortNumberFrom) || !IsFiniteNumber(value))
    return FormatFixed(value, decimals, out, size);
  // The fixed text with six decimals holds the value's first 17 significant digits, which read back as it.
  char fixed[FixedTextSize];
  FormatFixed(value, 6, fixed, sizeof fixed);
  const bool negative = fixed[0] == '-';
  const char* integer = fixed + (negative ? 1 : 0);
  const std::size_t integerDigits = std::strchr(integer, '.') - integer;
  std::string significant = std::string(integer, integerDigits) + (std::strchr(integer, '.') + 1);
  significant.resize(17);
  const int exponent = static_cast<int>(integerDigits) - 1;
  std::string text;
  for (std::size_t count = 1; count <= significant.size(); ++count) {
    text = ExponentText(negative, significant, count, exponent);
    double back = 0.0;
    if (ParseNumber(text.c_str(), &back) && back == value) break;
  }
  std::size_t length = text.size() < size ? text.size() : size - 1;
  std::memcpy(out, text.data(), length);
  out[length] = '\0';
  return length;
}
