// Numbers too large for a fixed text: shown in the short form, in text and JSON alike.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "cli/number_text.h"
#include "engine/pitch.h"

namespace {

std::string CliNumber(double value, int decimals) {
  char text[FixedTextSize];
  std::size_t length = FormatCliNumber(value, decimals, text, sizeof text);
  EXPECT_EQ(length, std::string(text).size());
  return text;
}

TEST(CliNumber, HugeMagnitudesTakeTheShortestExponentFormTheRestStayFixed) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {1e308, 1, "1e+308"},
      {-1e308, 2, "-1e+308"},
      {1e300, 6, "1e+300"},
      {1.7976931348623157e308, 1, "1.7976931348623157e+308"},  // the largest double
      {1e15, 1, "1e+15"},                                      // where the short form starts
      {-1.5e15, 0, "-1.5e+15"},
      {123456789012345678.0, 1, "1.2345678901234568e+17"},
      {1e23, 1, "1e+23"},  // whose 17 digits are 9.9999999999999992e+22: rounded up through every digit
      {999999999999999.9, 1, "999999999999999.9"},  // below: fixed, as the window's fields
      {-999999999999999.0, 2, "-999999999999999.00"},
      {7.85, 2, "7.85"},
      {1e-300, 6, "0.000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(CliNumber(c.value, c.decimals), c.text) << c.value;
  // Every short form reads back as its double and stays short.
  std::mt19937_64 random(23);
  std::uniform_real_distribution<double> exponent(15.0, 308.0);
  for (int i = 0; i < 20000; ++i) {
    double value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    std::string text = CliNumber(value, 6);
    double back = 0.0;
    ASSERT_TRUE(ParseNumber(text.c_str(), &back)) << text;
    ASSERT_EQ(back, value) << text;
    ASSERT_LE(text.size(), 24u) << text;
  }
}

}  // namespace
