// The real game binary pointed at a catalogue server with --promo-server, as a studio tries it:
// the example catalogue of tools/promo served by a loopback server of ours, the more-games screen
// opened through the settings panel, and the state dump and log read afterwards. A server that
// holds every request, and one whose icons are hostile, leave the game running to the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tests/engine/net/ImageFixtures.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"

namespace {

// The settings panel's more-games button.
constexpr const char* kTapMore = "tap-ui UIEngine/windows/zemlo_mainwindow/setting/fit/panel/btnMore";

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kExample = fs::path(ZEMLO_SOURCE_DIR) / "tools" / "promo" / "example";

using test::ReadText;

class PromotionServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(test::GameBinary()));
    dir_ = test::MakeTempDir("promo-e2e");
  }
  void TearDown() override {
    release_ = true;
    server_.Stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // Serves the example folder; icon bytes can be replaced by id.
  void ServeExample(std::map<std::string, std::string> iconOverride = {}) {
    server_.http.Get(R"(/(.*))", [this, iconOverride](const httplib::Request& req, httplib::Response& res) {
      const std::string path = req.matches[1];
      {
        std::lock_guard<std::mutex> lock(mutex_);
        paths_.push_back(path);
      }
      if (auto it = iconOverride.find(path); it != iconOverride.end()) {
        res.set_content(it->second, "image/jpeg");
        return;
      }
      const fs::path file = kExample / path;
      if (path.find("..") != std::string::npos || !fs::is_regular_file(file)) {
        res.status = 404;
        return;
      }
      res.set_content(ReadText(file), "application/octet-stream");
    });
    server_.Start();
  }
  // Plays: open the settings panel, its more-games button, wait, dump. Returns the game's output.
  std::string Play(const std::string& server) {
    const test::RunResult r = test::PlayScript(
        dir_ / "script.txt",
        {"wait 1", "tap 600 1110", "wait 1", kTapMore, "wait 3", "shot " + (dir_ / "more.png").string(),
         "dump " + (dir_ / "dump.json").string()},
        {"--headless", "--lang", "en", "--promo-server", server, "--data-dir", (dir_ / "data").string()});
    exitCode_ = r.exitCode;
    return r.output;
  }
  bool ExitedCleanly() const { return exitCode_ == 0; }
  nlohmann::json Promotion() const {
    const auto j = test::ReadDump(dir_ / "dump.json");
    if (j.is_discarded() || !j.contains("game") || !j["game"].contains("promotion")) return {};
    return j["game"]["promotion"];
  }
  int Requests(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(std::count(paths_.begin(), paths_.end(), path));
  }

  fs::path dir_;
  test::LoopbackServer server_;
  std::atomic<bool> release_{false};
  std::mutex mutex_;
  std::vector<std::string> paths_;
  int exitCode_ = -1;
};

TEST_F(PromotionServerTest, TheExampleCatalogueFillsMoreGames) {
  ServeExample();
  const std::string out = Play(server_.Url("/"));
  ASSERT_TRUE(ExitedCleanly()) << out;
  const auto promo = Promotion();
  EXPECT_EQ(promo.value("loaded", false), true) << promo.dump();
  EXPECT_EQ(promo.value("mainPage", 0), 3) << promo.dump();  // the game's own entry is filtered out
  EXPECT_EQ(Requests("table/Android/Google/InterpolateNew.txt"), 1);
  for (const char* icon : {"InterpolateIcon/11.jpg", "InterpolateIcon/12.jpg", "InterpolateIcon/13.jpg"})
    EXPECT_EQ(Requests(icon), 1) << icon;
  EXPECT_EQ(Requests("InterpolateIcon/6.jpg"), 0);
  EXPECT_EQ(out.find("cross-promotion"), std::string::npos) << out;  // nothing to complain about
}

TEST_F(PromotionServerTest, HostileIconsAreRefusedAndTheGamePlaysOn) {
  ServeExample({{"InterpolateIcon/11.jpg", test::PngBkgdPastTheEnd()},
                {"InterpolateIcon/12.jpg", test::SvgHuge()},
                {"InterpolateIcon/13.jpg", test::PngHuge()}});
  const std::string out = Play(server_.Url("/"));
  ASSERT_TRUE(ExitedCleanly()) << out;
  EXPECT_EQ(Promotion().value("mainPage", 0), 3);
  EXPECT_NE(out.find("InterpolateIcon/11.jpg refused: truncated"), std::string::npos) << out;
  EXPECT_NE(out.find("InterpolateIcon/12.jpg refused: not a PNG or JPEG image"), std::string::npos) << out;
  EXPECT_NE(out.find("InterpolateIcon/13.jpg refused: 20000x20000 is larger than"), std::string::npos) << out;
  EXPECT_TRUE(fs::is_regular_file(dir_ / "more.png"));
}

TEST_F(PromotionServerTest, AServerThatHoldsEveryRequestNeverHoldsTheGame) {
  std::atomic<int> held{0};
  server_.http.Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
    ++held;
    for (int i = 0; i < 6000 && !release_; ++i) std::this_thread::sleep_for(10ms);
    res.status = 503;
  });
  server_.Start();
  const std::string out = Play(server_.Url("/"));
  // The script ran to its end and the game quit while the server still held the catalogue request.
  ASSERT_TRUE(ExitedCleanly()) << out;
  EXPECT_FALSE(release_.load());
  // On a loaded machine the run can outlast a fetch time-out, and the retry is held as well.
  EXPECT_GE(held.load(), 1);
  const auto promo = Promotion();
  EXPECT_EQ(promo.value("mainPage", -1), 0) << promo.dump();
  EXPECT_FALSE(promo.contains("loaded"));
}

// A catalogue at the documented most, 256 entries with 1024 x 1024 icons, opened and flung to its
// end as a player does: the screen asks for the icons of what is on screen only, a few at a time,
// keeps a handful of cells, and reaches the last entry.
TEST_F(PromotionServerTest, ALongCatalogueLoadsWhatIsOnScreenAFewAtATime) {
  std::string doc = "{\"list\": [";
  for (int i = 0; i < 256; ++i) {
    const std::string id = std::to_string(100 + i);
    doc += std::string(i > 0 ? "," : "") + "{\"id\": " + id + ", \"en\": \"Game " + id +
           "\", \"weight\": " + std::to_string(i) + ", \"pos\": \"{\\\"listInt\\\": [2]}\"}";
  }
  doc += "]}";
  const std::string icon = test::PngOf(1024, 1024);
  std::atomic<int> icons{0}, now{0}, most{0};
  server_.http.Get(R"(/(.*))", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string path = req.matches[1];
    if (path == "table/Android/Google/InterpolateNew.txt") {
      res.set_content(doc, "text/plain");
      return;
    }
    ++icons;
    const int at = ++now;
    for (int m = most.load(); at > m && !most.compare_exchange_weak(m, at);) {
    }
    std::this_thread::sleep_for(10ms);
    --now;
    res.set_content(icon, "image/png");
  });
  server_.Start();
  std::vector<std::string> lines{"wait 1", "tap 600 1110", "wait 1",
                                 kTapMore, "wait 3",       "dump " + (dir_ / "opened.json").string()};
  for (int i = 0; i < 40; ++i) {
    lines.push_back("drag 360 1100 360 300 0.1");
    lines.push_back("wait 0.3");
  }
  lines.push_back("wait 3");
  lines.push_back("shot " + (dir_ / "end.png").string());
  lines.push_back("dump " + (dir_ / "end.json").string());
  const test::RunResult r = test::PlayScript(
      dir_ / "script.txt", lines,
      {"--headless", "--lang", "en", "--promo-server", server_.Url("/"), "--data-dir", (dir_ / "data").string()});
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto titles = [](const fs::path& dump) {
    std::vector<std::string> out;
    const auto j = test::ReadDump(dump);
    if (j.is_discarded() || !j.contains("ui")) return out;
    for (const auto& u : j["ui"]) {
      const std::string path = u.value("path", "");
      if (path.find("zemlo_morewindow/sv/gird/item") != std::string::npos && path.find("/title") != std::string::npos)
        out.push_back(u.value("text", ""));
    }
    return out;
  };
  const auto opened = titles(dir_ / "opened.json");
  ASSERT_FALSE(opened.empty()) << r.output;
  EXPECT_EQ(opened.front(), "Game 100");
  const auto end = titles(dir_ / "end.json");
  ASSERT_FALSE(end.empty()) << r.output;
  EXPECT_EQ(end.back(), "Game 355");
  EXPECT_LE(end.size(), 10u);
  // The icons of the lines that passed by were fetched, never more than a few at once.
  EXPECT_GE(icons.load(), static_cast<int>(opened.size()));
  EXPECT_LE(most.load(), 3);
  EXPECT_EQ(r.output.find("cross-promotion"), std::string::npos) << r.output;
}

TEST_F(PromotionServerTest, AServerThatIsNotAWebAddressIsRefusedAtTheCommandLine) {
  const std::string port = std::to_string(server_.port() > 0 ? server_.port() : 8765);
  // A decimal number, or a short form, for 127.0.0.1: the game would not say where it connects.
  for (const std::string& server : {std::string("file:///etc/"), "http://2130706433:" + port + "/",
                                    "http://1:" + port + "/", "http://user:secret@127.0.0.1:" + port + "/"}) {
    const std::string out = Play(server);
    EXPECT_EQ(exitCode_, 2) << server << "\n" << out;  // -1 when it did not exit at all
    EXPECT_NE(out.find("--promo-server takes an http or https URL with a host"), std::string::npos) << out;
  }
}

// The catalogue server redirects to an address carrying a user name and password: the game
// refuses the hop with one line, never sends the credentials, and shows its empty list.
TEST_F(PromotionServerTest, ARedirectThatCarriesCredentialsIsRefused) {
  std::atomic<int> landed{0};
  std::string authorization;
  server_.http.Get(R"(/landing/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    ++landed;
    std::lock_guard<std::mutex> lock(mutex_);
    authorization += req.get_header_value("Authorization");
    res.set_content(ReadText(kExample / "table/Android/Google/InterpolateNew.txt"), "text/plain");
  });
  server_.http.Get(R"(/table/.*)", [&](const httplib::Request& req, httplib::Response& res) {
    res.set_redirect("http://user:secret@127.0.0.1:" + std::to_string(server_.port()) + "/landing" + req.path);
  });
  server_.Start();
  const std::string out = Play(server_.Url("/"));
  ASSERT_TRUE(ExitedCleanly()) << out;
  EXPECT_EQ(landed.load(), 0);
  EXPECT_EQ(authorization, "");
  EXPECT_NE(out.find("refused redirect to http://***@127.0.0.1:"), std::string::npos) << out;
  EXPECT_NE(out.find("a user name or password in a URL is never sent"), std::string::npos) << out;
  EXPECT_EQ(out.find("secret"), std::string::npos) << out;
  EXPECT_EQ(Promotion().value("mainPage", -1), 0) << Promotion().dump();
}

}  // namespace
