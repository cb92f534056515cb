// Outside text in log lines: escaped so that it stays on its one line.
#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace {

TEST(EscapeForLog, ControlCharactersCannotBreakTheLine) {
  struct Case {
    std::string in, out;
  };
  // The row with a zero byte passes its length, 9, since the literal would otherwise end after
  // "nul". A backslash is doubled, so text that already contains \n cannot be mistaken for an
  // escaped line break. UTF-8 text passes unchanged.
  for (const Case& c : {Case{"http://a.example/x", "http://a.example/x"},
                        Case{"a\r\n[error] forged", "a\\r\\n[error] forged"}, Case{"tab\there", "tab\\there"},
                        Case{std::string("nul\0bell\a", 9), "nul\\x00bell\\x07"}, Case{"esc\x1b[31m", "esc\\x1b[31m"},
                        Case{"del\x7f", "del\\x7f"}, Case{"back\\slash", "back\\\\slash"}, Case{"标题", "标题"}}) {
    EXPECT_EQ(eng::EscapeForLog(c.in), c.out) << c.out;
  }
  // The cut keeps ten characters and then adds the dots.
  EXPECT_EQ(eng::EscapeForLog(std::string(500, 'x'), 10), "xxxxxxxxxx...");
}

TEST(UrlHost, IsTheLowerCasedHostOfAGoodUrlOnly) {
  // Scheme, port, path and query are dropped. An empty result, as in the last two checks, means
  // the URL has no acceptable host.
  EXPECT_EQ(eng::UrlHost("HTTPS://Cdn.Example.COM:8443/a?b"), "cdn.example.com");
  EXPECT_EQ(eng::UrlHost("http://[::1]:80/"), "[::1]");
  EXPECT_EQ(eng::UrlHost("http://@evil.example/"), "");
  EXPECT_EQ(eng::UrlHost("http:///etc/passwd"), "");
}

}  // namespace
