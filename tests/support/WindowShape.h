#pragma once
// A window shape and language a test of the real game runs at, as a gtest parameter: printed as
// "720x1280 zh-CN", named "720x1280_zh_CN".
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

namespace test {

struct Shape {
  int w, h;
  const char* lang;
};

inline void PrintTo(const Shape& s, std::ostream* os) { *os << s.w << "x" << s.h << " " << s.lang; }

inline std::string ShapeName(const ::testing::TestParamInfo<Shape>& i) {
  std::string lang = i.param.lang;
  std::replace(lang.begin(), lang.end(), '-', '_');
  return std::to_string(i.param.w) + "x" + std::to_string(i.param.h) + "_" + lang;
}

}  // namespace test
