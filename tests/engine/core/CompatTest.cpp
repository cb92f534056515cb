// The few things written once for both C++ libraries (g++'s and the browser build's).
#include "engine/core/Compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(ParseDouble, ReadsTheWholeTextAsFromCharsWould) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5},   {"-2", true, -2},       {"0", true, 0},          {"1e3", true, 1000},
      {".25", true, 0.25},  {"3.", true, 3},        {"", false, 0},          {"+1", false, 0},
      {" 1", false, 0},     {"1 ", false, 0},       {"0x10", false, 0},      {"1.5x", false, 0},
      {"abc", false, 0},    {"1,5", false, 0},      {"--1", false, 0},       {"1e", false, 0},
  };
  for (const Case& c : cases) {
    double v = -42;
    EXPECT_EQ(eng::ParseDouble(c.text, v), c.ok) << '"' << c.text << '"';
    if (c.ok) EXPECT_DOUBLE_EQ(v, c.value) << '"' << c.text << '"';
    else EXPECT_EQ(v, -42) << "a refused text leaves the number as it was: " << c.text;
  }
  // Infinities and NaN are numbers here; callers that refuse them check std::isfinite.
  double v = 0;
  EXPECT_TRUE(eng::ParseDouble("inf", v));
  EXPECT_TRUE(std::isinf(v));
  // Only the view is read, not what follows it in memory.
  const std::string text = "12345";
  EXPECT_TRUE(eng::ParseDouble(std::string_view(text).substr(0, 2), v));
  EXPECT_EQ(v, 12);
}

}  // namespace
