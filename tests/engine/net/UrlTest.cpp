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

// The host judged is the host libcurl connects to: a URL whose host curl would read otherwise
// than it is written (a number for an IPv4 address, an IPv6 address in another form, escapes) is
// refused, as is one carrying a user name or password.
TEST(UrlHost, IsTheHostCurlConnectsToOrNothing) {
  struct Case {
    const char* url;
    const char* host;
  };
  for (const Case& c : {Case{"http://127.0.0.1:8765/", "127.0.0.1"},
                        Case{"http://10.0.0.255/", "10.0.0.255"},
                        Case{"https://cdn.example.com./a", "cdn.example.com."},
                        Case{"http://a-b_c.example/", "a-b_c.example"},
                        Case{"http://[2001:db8::1]/", "[2001:db8::1]"},
                        Case{"http://2130706433:8765/", ""},
                        Case{"http://1:8765/", ""},
                        Case{"http://0x7f.1/", ""},
                        Case{"http://127.1/", ""},
                        Case{"http://017.0.0.1/", ""},
                        Case{"http://1.2.3.4.5/", ""},
                        Case{"http://256.0.0.1/", ""},
                        Case{"http://example.123/", ""},
                        Case{"http://[08::]/", ""},
                        Case{"http://[fe80::1%25eth0]/", ""},
                        Case{"http://user:secret@127.0.0.1:8765/", ""},
                        Case{"http://user@example.com/", ""},
                        Case{"http://example.com:0/", ""},
                        Case{"http:/example.com/", ""},
                        Case{"http://-x.example/", ""},
                        Case{"http://a..b/", ""}}) {
    EXPECT_EQ(eng::UrlHost(c.url), c.host) << c.url;
    EXPECT_EQ(eng::IsHttpUrl(c.url), *c.host != '\0') << c.url;
  }
}

}  // namespace
