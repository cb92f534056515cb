// What the more-games screen keeps of its downloads: validators kept with the body, a short
// expiry without them, and a folder that never grows past its cap (least recently used first).
#include "game/outside/PromotionCache.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/net/HttpRequest.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/outside/PromotionFixture.h"

namespace {

namespace fs = std::filesystem;

class PromotionCacheTest : public test::PromotionTest {
 protected:
  // Fetches url from the test server and keeps the answer.
  void Keep(const std::string& path) {
    auto req = eng::HttpRequest::Get(server.Url(path));
    req->Send();
    ASSERT_TRUE(req->Wait(10));
    ASSERT_EQ(req->error(), "");
    PromotionCache::Write(server.Url(path), ".img", *req);
  }
};

TEST_F(PromotionCacheTest, ValidatorsComeBackWithTheBodyAndGoOutWithTheNextRequest) {
  server.http.Get("/tagged", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("ETag", "\"abc\"");
    res.set_header("Last-Modified", "Wed, 21 Oct 2026 07:28:00 GMT");
    res.set_content("tagged body", "text/plain");
  });
  server.http.Get("/plain",
                  [](const httplib::Request&, httplib::Response& res) { res.set_content("p", "text/plain"); });
  std::string seenTag, seenDate;
  server.http.Get("/echo", [&](const httplib::Request& req, httplib::Response& res) {
    seenTag = req.get_header_value("If-None-Match");
    seenDate = req.get_header_value("If-Modified-Since");
  });
  server.Start();
  Keep("/tagged");
  Keep("/plain");
  const auto tagged = PromotionCache::Read(server.Url("/tagged"), ".img", 1 << 20);
  ASSERT_TRUE(tagged.present);
  EXPECT_EQ(std::string(tagged.body.begin(), tagged.body.end()), "tagged body");
  EXPECT_EQ(tagged.etag, "\"abc\"");
  EXPECT_FALSE(PromotionCache::Fresh(tagged));  // validators: always asked again
  const auto plain = PromotionCache::Read(server.Url("/plain"), ".img", 1 << 20);
  EXPECT_TRUE(PromotionCache::Fresh(plain));  // none: trusted for a short while
  auto old = plain;
  old.fetchedAt -= PromotionCache::kShortExpirySeconds + 1;
  EXPECT_FALSE(PromotionCache::Fresh(old));
  EXPECT_FALSE(PromotionCache::Read(server.Url("/tagged"), ".img", 5).present);  // over the size asked

  auto req = eng::HttpRequest::Get(server.Url("/echo"));
  PromotionCache::AddValidators(*req, tagged);
  req->Send();
  ASSERT_TRUE(req->Wait(10));
  EXPECT_EQ(seenTag, "\"abc\"");
  EXPECT_EQ(seenDate, "Wed, 21 Oct 2026 07:28:00 GMT");
}

TEST_F(PromotionCacheTest, TheFolderKeepsItsCapByDroppingTheLeastRecentlyUsed) {
  server.http.Get(R"(/(\w))", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(std::string(1000, 'x'), "application/octet-stream");
  });
  server.Start();
  for (const char* p : {"/a", "/b", "/c"}) Keep(p);
  // a was written first and b second; a is used again, so b is now the least recently used.
  const auto past = fs::file_time_type::clock::now() - std::chrono::hours(3);
  fs::last_write_time(PromotionCache::File(server.Url("/a"), ".img"), past);
  fs::last_write_time(PromotionCache::File(server.Url("/b"), ".img"), past + std::chrono::hours(1));
  fs::last_write_time(PromotionCache::File(server.Url("/c"), ".img"), past + std::chrono::hours(2));
  EXPECT_TRUE(PromotionCache::Read(server.Url("/a"), ".img", 1 << 20).present);
  PromotionCache::Evict(2500);
  EXPECT_TRUE(fs::exists(PromotionCache::File(server.Url("/a"), ".img")));
  EXPECT_FALSE(fs::exists(PromotionCache::File(server.Url("/b"), ".img")));
  EXPECT_FALSE(fs::exists(PromotionCache::File(server.Url("/b"), ".img").string() + ".meta"));
  EXPECT_TRUE(fs::exists(PromotionCache::File(server.Url("/c"), ".img")));
  PromotionCache::Evict(0);
  EXPECT_TRUE(fs::is_empty(PromotionCache::Dir()));
}

}  // namespace
