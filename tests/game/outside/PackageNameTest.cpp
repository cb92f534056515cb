// Android package names as the promotion rules read them: dot-separated identifiers, at least two.
#include <gtest/gtest.h>

#include <string>

#include "game/outside/PromotionCheck.h"

namespace {

TEST(PackageName, DotSeparatedIdentifiersOnly) {
  const struct {
    std::string name;
    bool ok;
  } cases[] = {
      {"com.example.zemlo", true},
      {"a.b", true},
      {"Com.Ex_1.z9", true},
      {"zemlo", false},  // one part
      {"", false},
      {"com..zemlo", false},    // an empty part
      {"com.example.", false},  // ends on a dot
      {".com.example", false},  // starts with a dot
      {"com.1example", false},  // a part starting with a digit
      {"com._x", false},        // or with '_'
      {"com.ex-ample", false},  // '-' is not allowed
      {"com.exämple", false},   // nor anything outside ASCII
      {"com.example zemlo", false},
      {"a." + std::string(253, 'b'), true},   // 255 characters
      {"a." + std::string(254, 'b'), false},  // 256
  };
  for (const auto& c : cases) EXPECT_EQ(IsAndroidPackageName(c.name), c.ok) << c.name;
}

}  // namespace
