// The more-games screen against a loopback server of ours that misbehaves in every way a real one
// can: errors, hangs, trickles, cut-off and oversized bodies, bad documents, a redirect off the
// web, hostile icons, changed icons and a server that is gone. Each case starts the catalogue the
// way the game's start-up does, opens the screen, and checks that the game kept running (frames
// went on while the server held a request), what the list shows and the one log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "engine/assets/Resources.h"
#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/net/ImageDecoder.h"
#include "engine/platform/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Camera.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/outside/InterpolateNewComponent.h"
#include "game/outside/InterpolateNewMgr.h"
#include "game/outside/InterpolateNewWrap.h"
#include "game/outside/PromotionCache.h"
#include "game/outside/PromotionIcons.h"
#include "game/outside/StoreLinks.h"
#include "game/screens/MoreGameItem.h"
#include "game/screens/Zemlo_MoreWindow.h"
#include "game/services/InterpolateList.h"
#include "game/services/LanguageManager.h"
#include "game/shell/GameSettings.h"
#include "game/ui/list/ListView.h"
#include "game/ui/window/UIManager.h"
#include "tests/engine/net/ImageFixtures.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/ui/GameUiRoot.h"
#include "tests/support/EngineFixture.h"

namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

// Builds one app as a JSON object. pos is a string that itself holds JSON, so its quotes carry a
// backslash in the document as well as in this source. The other fields follow from id: 1 gives
// com.example.app1 and tapId 1001, the values the install button test expects. en goes in
// unescaped, so a title must not hold a quote or a backslash.
std::string Entry(int id, const std::string& en, int weight) {
  return "{\"id\":" + std::to_string(id) + ",\"en\":\"" + en + "\",\"cn\":\"" + en +
         "\",\"weight\":" + std::to_string(weight) + ",\"pos\":\"{\\\"listInt\\\":[2]}\",\"andID\":\"com.example.app" +
         std::to_string(id) + "\",\"tapId\":\"" + std::to_string(1000 + id) +
         "\",\"web_and\":\"https://play.google.com/store/apps/details?id=com.example.app" + std::to_string(id) + "\"}";
}

// Joins the apps into one document. weight is the position in apps, so two apps get 0 and 1, and
// the tests expect the screen to list them in this order. It also places the commas: one goes
// before an entry when weight is above 0, which leaves an empty list valid.
std::string Catalogue(const std::vector<std::pair<int, std::string>>& apps) {
  std::string doc = "{\"list\":[";
  int weight = 0;
  for (const auto& [id, title] : apps) {
    if (weight > 0) doc += ",";
    doc += Entry(id, title, weight);
    ++weight;
  }
  return doc + "]}";
}

const std::string kGood = Catalogue({{1, "Alpha"}, {2, "Beta"}});
// The path a load started with Init(0) asks for. Other platform numbers read other folders, which
// is why the install button test matches the folder with a pattern.
constexpr const char* kCatalogue = "/table/Android/Google/InterpolateNew.txt";

// Test code runs on the main thread and the handlers on the server's threads. They meet only in
// the atomics below, which are public because Hold and the handlers in the case table are not
// members.
class PromotionFaultTest : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    test::BuildUiShell(720, 1280);
    LanguageManager::inst().languageType(LanguageManager::LanguageType::EN);
    // A build that carries no apps of its own: the list is the catalogue's alone.
    InterpolateList::inst().list.clear();
  }
  void TearDown() override {
    release = true;  // handlers that hold a request let it go before the server stops
    server.Stop();
    EngineTest::TearDown();
  }

  // What start-up does, with the server of this test. The time-out is short only where the
  // server holds requests on purpose; elsewhere it leaves room for a loaded machine.
  void StartCatalogue(const std::string& base = "", double timeoutSeconds = 10) {
    GameSettingsValues v;
    v.productName = "Zemlo";
    v.packageName = "com.fernhollow.zemlo";
    // An empty base means the root of the running test server. A test passes its own base to try
    // another folder, or to keep using the address after the server has stopped.
    v.crossPromotionBaseUrl = base.empty() ? server.Url("/") : base;
    GameSettings::Set(v);
    // The wrap is a singleton, so each call points it at this call's base, whatever an earlier
    // load left there.
    InterpolateNewWrap::inst().serverUrl = v.crossPromotionBaseUrl;
    // Must be cleared before Init, or LoadCatalogue would see the flag of an earlier load and
    // return at once. appList is left alone here; a test that needs it empty clears it itself.
    InterpolateNewMgr::inst().loaded = false;
    InterpolateNewMgr::inst().timeoutSeconds = timeoutSeconds;
    InterpolateNewWrap::inst().Init(0);
  }
  // Frames until pred holds; counts the frames that ran while the server held a request.
  void Pump(const std::function<bool()>& pred, int maxFrames = 6000) {
    // pred is checked before each frame, so one that already holds runs no frame. 6000 frames with
    // 2 ms of sleep each give at least 12 seconds, against the 3 seconds that six attempts of 0.5
    // s need.
    for (int i = 0; i < maxFrames && !pred(); ++i) {
      RunFrames(1);
      // Sampled once after each frame. If a frame blocked until the request ended, the count would
      // stay near zero, and the cases that hold requests would fail on it.
      if (holding > 0) ++framesWhileHeld;
      std::this_thread::sleep_for(2ms);
    }
    // A failed ASSERT returns from Pump only, so the calling test goes on with its next line.
    ASSERT_TRUE(pred());
  }
  // Until the load completed, or was abandoned over a document that is not JSON.
  void LoadCatalogue() {
    // A fetch that gave up counts as loaded too: the 404 and time-out cases end here with an empty
    // list. The error is looked for in the whole log, so a line left from an earlier load would
    // end the wait early.
    Pump([this] { return InterpolateNewMgr::inst().loaded || log_->HasError("is not valid JSON"); });
  }
  Zemlo_MoreWindow* OpenMore() {
    Zemlo_MoreWindow* w = Zemlo_MoreWindow::inst();
    // ASSERT cannot be used in a function that returns a value. The two frames after Show let the
    // list fill its cells, since callers read them straight away.
    EXPECT_NE(w, nullptr);
    w->Show();
    RunFrames(2);
    return w;
  }
  // Collects the active cells in the list's order. The pointers are borrowed from the list view,
  // so tests call this again after scrolling or reopening instead of keeping an old result.
  static std::vector<MoreGameItem*> Items(Zemlo_MoreWindow* w) {
    std::vector<MoreGameItem*> out;
    for (auto& item : w->sv->items)
      if (auto* more = dynamic_cast<MoreGameItem*>(item.get()); more && more->gameObject()->activeInHierarchy())
        out.push_back(more);
    return out;
  }
  static Strings Titles(Zemlo_MoreWindow* w) {
    Strings titles;
    // A cell without its component yields a marker, so a comparison of titles fails with a
    // readable difference instead of a null access.
    for (MoreGameItem* m : Items(w)) titles.push_back(m->interCom ? m->interCom->title->text : "<none>");
    return titles;
  }
  // Returns a shared pointer, so a caller that keeps one also keeps that texture alive, and
  // comparing it later tells reliably whether the icon was replaced. The cell must have its
  // interCom.
  static std::shared_ptr<eng::Texture> Icon(MoreGameItem* m) { return m->interCom->rawImg->texture; }

 public:
  // Read by the server's handlers.
  std::atomic<bool> release{false};
  // Number of handlers holding a request at this moment. It can exceed one, because a handler may
  // still sleep after the client has timed out and sent its next attempt.
  std::atomic<int> holding{0};
  std::atomic<int> hits{0};

 protected:
  test::LoopbackServer server;
  // Touched by Pump alone, on the main thread, so it needs no atomic.
  int framesWhileHeld = 0;
};

// ---- the catalogue document --------------------------------------------------------------------

struct CatalogueCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  // Runs on a server thread, after hits has been raised for the request at hand.
  std::function<void(PromotionFaultTest&, const httplib::Request&, httplib::Response&)> serve;
  // Expected titles in list order. An empty list also means that the notice for no apps must be
  // showing.
  Strings titles;
  eng::LogType logType;
  const char* log;  // a part of the expected line; "" when none is expected
  int hits;         // requests the server saw
  bool holds;       // the server holds requests: frames must go on meanwhile
};

// Joins the fixture to the case table, so each row runs as a test of its own with a fresh server
// and user interface.
class CatalogueFaults : public PromotionFaultTest, public ::testing::WithParamInterface<CatalogueCase> {};

TEST_P(CatalogueFaults, TheGameRunsOnAndShowsWhatItCan) {
  const CatalogueCase& c = GetParam();
  server.http.Get(kCatalogue, [this, &c](const httplib::Request& req, httplib::Response& res) {
    // Counted before serve runs, so the first request sees hits equal to 1; error_then_good relies
    // on that.
    ++hits;
    c.serve(*this, req, res);
  });
  server.Start();
  // A case that holds requests gets half a second for each attempt, which is also the figure its
  // expected log line quotes.
  StartCatalogue("", c.holds ? 0.5 : 10);
  LoadCatalogue();
  Zemlo_MoreWindow* more = OpenMore();
  EXPECT_EQ(Titles(more), c.titles);
  EXPECT_EQ(more->noApps->activeSelf(), c.titles.empty());
  if (c.log[0] != '\0') {
    EXPECT_TRUE(log_->Has(c.logType, c.log)) << ::testing::PrintToString(log_->Lines(c.logType));
    // Six failed attempts must still give a single line. The count is exact because the cases that
    // expect a line show no apps, so no icon request can add a warning.
    EXPECT_EQ(log_->Count(c.logType), 1) << ::testing::PrintToString(log_->Lines(c.logType));
    EXPECT_TRUE(log_->Has(c.logType, server.Url(kCatalogue)));  // the line names the URL
  } else {
    // Only the catalogue is served here, so its icons may or may not have failed by now; no other
    // warning or error may appear.
    for (eng::LogType type : {eng::LogType::Warning, eng::LogType::Error})
      for (const std::string& line : log_->Lines(type))
        EXPECT_NE(line.find("cross-promotion: icon "), std::string::npos) << line;
  }
  // Only requests for the catalogue path are counted; requests for icons do not reach this
  // handler.
  EXPECT_EQ(hits.load(), c.hits);
  if (c.holds) {
    // Six attempts of 0.5 s leave time for far more than 20 frames at 2 ms of sleep plus the
    // frame's own work, so the bound has room for a slow machine.
    EXPECT_GE(framesWhileHeld, 20);
  }
}

// Holds the request until the test ends or a few seconds have passed.
void Hold(PromotionFaultTest& t) {
  // 300 naps of 10 ms make 3 seconds at most, well past the 0.5 s time-out, so the client gives up
  // first. The short naps let the handler notice release quickly when the test ends.
  ++t.holding;
  for (int i = 0; i < 300 && !t.release; ++i) std::this_thread::sleep_for(10ms);
  --t.holding;
}

// The hits column shows which answers are tried again: a 404, a time-out, a cut-off body and a
// refused redirect reach all 6 attempts, an oversized or non-JSON body ends after 1, and a 500
// followed by a good answer takes 2.
INSTANTIATE_TEST_SUITE_P(
    Promotion, CatalogueFaults,
    ::testing::Values(
        CatalogueCase{"good",
                      [](PromotionFaultTest&, const httplib::Request&, httplib::Response& res) {
                        res.set_content(kGood, "text/plain");
                      },
                      {"Alpha", "Beta"},
                      eng::LogType::Warning,
                      "",
                      1,
                      false},
        CatalogueCase{"not_found",
                      [](PromotionFaultTest&, const httplib::Request&, httplib::Response& res) { res.status = 404; },
                      {},
                      eng::LogType::Warning,
                      "not fetched after 6 attempts: HTTP/1.1 404 Not Found",
                      6,
                      false},
        CatalogueCase{"error_then_good",
                      [](PromotionFaultTest& t, const httplib::Request&, httplib::Response& res) {
                        // Only the first request fails. The empty log text in this row demands
                        // that a failure mended by a retry leaves no warning about the catalogue.
                        if (t.hits == 1)
                          res.status = 500;
                        else
                          res.set_content(kGood, "text/plain");
                      },
                      {"Alpha", "Beta"},
                      eng::LogType::Warning,
                      "",
                      2,
                      false},
        CatalogueCase{"hang",
                      [](PromotionFaultTest& t, const httplib::Request&, httplib::Response& res) {
                        Hold(t);
                        // Reached after the client has timed out, so this good body must not turn
                        // up in the list.
                        res.set_content(kGood, "text/plain");
                      },
                      {},
                      eng::LogType::Warning,
                      "not fetched after 6 attempts: timed out after 0.5 s",
                      6,
                      true},
        CatalogueCase{"trickle",
                      [](PromotionFaultTest& t, const httplib::Request&, httplib::Response& res) {
                        PromotionFaultTest* self = &t;
                        // Called again and again until it returns false, sending one byte about
                        // every 50 ms. Data never stops coming, so a limit on the silence between
                        // bytes would not end the request; a limit on the whole request does,
                        // after roughly ten bytes.
                        res.set_chunked_content_provider("text/plain", [self](std::size_t, httplib::DataSink& sink) {
                          ++self->holding;
                          std::this_thread::sleep_for(50ms);
                          // Ends the response once the test is over or a write fails because the
                          // client has left.
                          const bool more = !self->release && sink.write("{", 1);
                          --self->holding;
                          return more;
                        });
                      },
                      {},
                      eng::LogType::Warning,
                      "timed out after 0.5 s",
                      6,
                      true},
        CatalogueCase{"truncated",
                      [](PromotionFaultTest&, const httplib::Request&, httplib::Response& res) {
                        // Announces 500 bytes more than it sends. The part that arrives is a
                        // complete, valid document, so only the length check can tell that the
                        // body was cut off, and nothing from it may be shown.
                        res.set_content_provider(kGood.size() + 500, "text/plain",
                                                 [](std::size_t, std::size_t, httplib::DataSink& sink) {
                                                   sink.write(kGood.data(), kGood.size());
                                                   return false;  // the connection closes early
                                                 });
                      },
                      {},
                      eng::LogType::Warning,
                      "not fetched after 6 attempts: truncated body",
                      6,
                      false},
        CatalogueCase{"oversized",
                      [](PromotionFaultTest&, const httplib::Request&, httplib::Response& res) {
                        // One byte over the limit: 1048577 bytes against the 1048576 named in the
                        // log line.
                        res.set_content(std::string(Kel::Extends::InterpolateNewList::kMaxTextBytes + 1, ' '),
                                        "text/plain");
                      },
                      {},
                      eng::LogType::Warning,
                      "response body larger than 1048576 bytes",
                      1,
                      false},
        CatalogueCase{"not_json",
                      [](PromotionFaultTest&, const httplib::Request&, httplib::Response& res) {
                        // A normal 200 answer with the wrong content, as from a maintenance page.
                        // The transfer worked, so it is logged as an error about the document and
                        // not fetched again.
                        res.set_content("<html>maintenance</html>", "text/html");
                      },
                      {},
                      eng::LogType::Error,
                      "is not valid JSON",
                      1,
                      false},
        CatalogueCase{"redirect_to_file",
                      [](PromotionFaultTest&, const httplib::Request&, httplib::Response& res) {
                        // Following this would read a local file as the catalogue. The client must
                        // stop at the scheme and name the target in its log line.
                        res.set_redirect("file:///etc/passwd");
                      },
                      {},
                      eng::LogType::Warning,
                      "refused redirect to file:///etc/passwd",
                      6,
                      false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionFaultTest, ABaseWithoutItsSlashIsTakenAsTheFolder) {
  // Served only below /promo/. Ordinary relative resolution against a base of /promo would drop
  // that last part and ask for /table/ at the root, which has no handler here.
  server.http.Get("/promo/table/Android/Google/InterpolateNew.txt",
                  [](const httplib::Request&, httplib::Response& res) { res.set_content(kGood, "text/plain"); });
  server.Start();
  StartCatalogue(server.Url("/promo"));
  LoadCatalogue();
  EXPECT_EQ(Titles(OpenMore()), (Strings{"Alpha", "Beta"}));
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "taken as the folder " + server.Url("/promo/")));
}

TEST_F(PromotionFaultTest, BadSettingsAreRefusedWithOneClearLine) {
  server.Start();
  struct Case {
    std::string base, appId, error;
  };
  // The first two cases have a bad base URL. The third has a good base, so only its appId can
  // cause the refusal.
  for (const Case& c : {Case{server.Url("/?x=1"), "", "no query or fragment"},
                        Case{"http:///promo/", "", "not http or https with a host"},
                        Case{server.Url("/"), "abc", "appId \"abc\" in the settings is not a positive whole number"}}) {
    GameSettingsValues v;
    v.productName = "Zemlo";
    v.packageName = "com.fernhollow.zemlo";
    v.crossPromotionBaseUrl = c.base;
    v.crossPromotionAppId = c.appId;
    GameSettings::Set(v);
    // Cleared for each case, so that the count of one error below belongs to this case alone.
    log_->Clear();
    InterpolateNewWrap wrap;  // reads the settings as start-up's does
    wrap.Init(0);
    EXPECT_TRUE(log_->HasError(c.error)) << ::testing::PrintToString(log_->Errors());
    EXPECT_EQ(log_->Count(eng::LogType::Error), 1);
    EXPECT_TRUE(InterpolateNewMgr::inst().serverUrl.empty());  // nothing was fetched
  }
}

// ---- icons ---------------------------------------------------------------------------------------

TEST_F(PromotionFaultTest, HostileIconsGiveOneLineEachAndTheListStays) {
  // error is the text expected right after the icon's URL in the log; an empty one marks the icon
  // that must load.
  struct HostileIcon {
    int id;
    std::string bytes;
    const char* error;
  };
  // Kept in the same order as the catalogue below, because the checks use one index for icons,
  // items and placeholders. Index 5 is the good one.
  const std::vector<HostileIcon> icons = {
      {41, test::PngBkgdPastTheEnd(), "refused: truncated"},
      {42, test::SvgHuge(), "refused: not a PNG or JPEG image"},
      {43, test::PngHuge(), "refused: 20000x20000 is larger than"},
      {44, test::PngTruncated(), "refused: truncated"},
      {45, test::Gif(), "refused: not a PNG or JPEG image"},
      {46, test::JpegOf(32, 32), ""},
  };
  server.http.Get(kCatalogue, [](const httplib::Request&, httplib::Response& res) {
    res.set_content(Catalogue({{41, "Bkgd"}, {42, "Svg"}, {43, "Huge"}, {44, "Cut"}, {45, "Gif"}, {46, "Fine"}}),
                    "text/plain");
  });
  // Every body is sent as image/jpeg, so the header cannot give a bad icon away; the refusals must
  // come from the bytes themselves.
  server.http.Get(R"(/InterpolateIcon/(\d+)\.jpg)", [&](const httplib::Request& req, httplib::Response& res) {
    const int id = std::stoi(req.matches[1]);
    for (const HostileIcon& i : icons)
      if (i.id == id) res.set_content(i.bytes, "image/jpeg");
  });
  server.Start();
  StartCatalogue();
  LoadCatalogue();
  Zemlo_MoreWindow* more = OpenMore();
  const auto items = Items(more);
  ASSERT_EQ(items.size(), icons.size());
  std::vector<std::shared_ptr<eng::Texture>> placeholders;
  // These must be read before any icon arrives, since the wait below looks for the good icon to
  // differ from its placeholder.
  for (MoreGameItem* m : items) placeholders.push_back(Icon(m));
  // Loads can finish in any order, so this waits for both the good icon and the five errors. The
  // ten frames after it give an unwanted sixth line time to appear before the final count.
  Pump([&] { return Icon(items[5]) != placeholders[5] && log_->Count(eng::LogType::Error) >= 5; });
  RunFrames(10);
  EXPECT_EQ(Titles(more), (Strings{"Bkgd", "Svg", "Huge", "Cut", "Gif", "Fine"}));
  for (std::size_t i = 0; i < icons.size(); ++i) {
    const std::string url = server.Url("/InterpolateIcon/" + std::to_string(icons[i].id) + ".jpg");
    if (icons[i].error[0] == '\0') {
      ASSERT_NE(Icon(items[i]), nullptr);
      EXPECT_EQ(Icon(items[i])->width(), 32);
      EXPECT_TRUE(std::filesystem::exists(InterpolateNewComponent::IconCacheFile(url)));
    } else {
      EXPECT_EQ(Icon(items[i]), placeholders[i]) << icons[i].id;  // the placeholder stays
      EXPECT_TRUE(log_->HasError(url + " " + icons[i].error)) << ::testing::PrintToString(log_->Errors());
      // Refused bytes must not be kept, or a later run would start from the same bad file.
      EXPECT_FALSE(std::filesystem::exists(InterpolateNewComponent::IconCacheFile(url))) << icons[i].id;
    }
  }
  EXPECT_EQ(log_->Count(eng::LogType::Error), 5) << ::testing::PrintToString(log_->Errors());
}

// Makes a plain 16 x 16 image. The size tells it from a placeholder, and JPEG is lossy, so the
// tests compare colours with a threshold of 0.8 instead of exactly.
std::string JpegColoured(float r, float g, float b) {
  eng::Texture t(16, 16);
  t.Fill(eng::Color(r, g, b, 1));
  const auto bytes = eng::EncodeJpeg(t);
  return std::string(bytes.begin(), bytes.end());
}

TEST_F(PromotionFaultTest, AChangedIconIsRevalidatedAndRefreshed) {
  // Changed by the test while server threads read it; the icon's tag and colour both follow from
  // it.
  std::atomic<int> version{1};
  std::vector<std::string> seenTags;
  std::mutex seenMutex;
  std::atomic<int> notModified{0};
  server.http.Get(kCatalogue, [](const httplib::Request&, httplib::Response& res) {
    res.set_header("ETag", "\"cat1\"");
    res.set_content(Catalogue({{1, "Alpha"}}), "text/plain");
  });
  server.http.Get("/InterpolateIcon/1.jpg", [&](const httplib::Request& req, httplib::Response& res) {
    const std::string tag = "\"v" + std::to_string(version.load()) + "\"";
    {
      std::lock_guard<std::mutex> lock(seenMutex);
      // Recorded before the answer is chosen, so requests answered with 304 are in the list too.
      seenTags.push_back(req.get_header_value("If-None-Match"));
    }
    res.set_header("ETag", tag);
    if (req.get_header_value("If-None-Match") == tag) {
      ++notModified;
      res.status = 304;
      return;
    }
    res.set_content(version == 1 ? JpegColoured(1, 0, 0) : JpegColoured(0, 1, 0), "image/jpeg");
  });
  server.Start();
  StartCatalogue();
  LoadCatalogue();
  Zemlo_MoreWindow* more = OpenMore();
  // Looks the cell up on each call, because hiding and showing the window may give the list other
  // cells.
  auto red = [&] {
    auto t = Icon(Items(more)[0]);
    return t && t->width() == 16 && t->GetPixel(8, 8).r > 0.8f;
  };
  auto green = [&] {
    auto t = Icon(Items(more)[0]);
    return t && t->width() == 16 && t->GetPixel(8, 8).g > 0.8f;
  };
  Pump(red);

  // Unchanged on the server: asked with its tag, answered 304, nothing downloaded again.
  more->Hide();
  RunFrames(2);
  more->Show();
  Pump([&] { return notModified == 1; });
  // The server counts the 304 before the client has handled it. These frames let the answer
  // arrive, so the check that follows would catch an icon wrongly cleared by it.
  RunFrames(5);
  EXPECT_TRUE(red());

  // Changed on the server: the cached copy shows first, then the new one replaces it.
  version = 2;
  more->Hide();
  RunFrames(2);
  more->Show();
  Pump(green);
  {
    std::lock_guard<std::mutex> lock(seenMutex);
    // One request for each opening: the first without a tag, the second with v1 and answered 304,
    // the third with v1 again because the 304 kept the old copy.
    EXPECT_EQ(seenTags, (Strings{"", "\"v1\"", "\"v1\""}));
  }
  // The catalogue is revalidated the same way on the next load.
  log_->Clear();
  StartCatalogue();
  LoadCatalogue();
  // StartCatalogue does not empty appList, so a size of 1 also shows that a reload replaces the
  // entries instead of adding Alpha twice.
  EXPECT_EQ(InterpolateNewMgr::inst().appList.size(), 1u);
  EXPECT_EQ(log_->Count(eng::LogType::Warning), 0);
}

TEST_F(PromotionFaultTest, WithTheServerGoneTheKeptCopiesAreShown) {
  server.http.Get(kCatalogue, [](const httplib::Request&, httplib::Response& res) {
    // The catalogue carries a date and the icons a tag, so the test covers copies kept with either
    // kind of validator.
    res.set_header("Last-Modified", "Wed, 21 Oct 2026 07:28:00 GMT");
    res.set_content(kGood, "text/plain");
  });
  server.http.Get(R"(/InterpolateIcon/(\d+)\.jpg)", [](const httplib::Request&, httplib::Response& res) {
    res.set_header("ETag", "\"i\"");
    res.set_content(test::JpegOf(20, 20), "image/jpeg");
  });
  server.Start();
  // Taken while the server runs, because the second load needs the same address after Stop.
  const std::string base = server.Url("/");
  StartCatalogue();
  LoadCatalogue();
  Zemlo_MoreWindow* more = OpenMore();
  // Both icons must have arrived before the server goes, or there would be no kept copy to fall
  // back on.
  Pump([&] {
    const auto items = Items(more);
    return items.size() == 2 && Icon(items[0]) && Icon(items[0])->width() == 20 && Icon(items[1]) &&
           Icon(items[1])->width() == 20;
  });
  more->Hide();
  RunFrames(30);

  // The next run: the server is gone.
  server.Stop();
  // Emptied so that the titles checked below can come only from the copy on disk, not from the
  // first load's memory.
  InterpolateNewMgr::inst().appList.clear();
  log_->Clear();
  StartCatalogue(base);
  LoadCatalogue();
  more->Show();
  RunFrames(2);
  EXPECT_EQ(Titles(more), (Strings{"Alpha", "Beta"}));
  EXPECT_EQ(log_->Count(eng::LogType::Warning), 1);
  EXPECT_TRUE(log_->Has(eng::LogType::Warning, "showing the copy kept from an earlier run"));
  // Waits until a load has reported falling back to its copy, so the icons are checked after a
  // failed request and not merely before one.
  Pump([&] { return log_->Count(eng::LogType::Info) > 0 && log_->Has(eng::LogType::Info, "kept from the cache"); });
  for (MoreGameItem* m : Items(more)) {
    ASSERT_NE(Icon(m), nullptr);
    EXPECT_EQ(Icon(m)->width(), 20);
  }
  EXPECT_EQ(log_->Count(eng::LogType::Error), 0) << ::testing::PrintToString(log_->Errors());
}

// ---- a long list ----------------------------------------------------------------------------------

// The documented most, 256 entries with 1024 x 1024 icons: the list keeps cells for the lines in
// view only, at most PromotionIcons::kMaxLoads icons load at once and those on screen go first,
// each icon is held at the size it is drawn, within the icons' budget, and an icon scrolled back
// into view comes from memory.
TEST_F(PromotionFaultTest, ALongCatalogueLoadsWhatIsOnScreenAFewAtATime) {
  std::vector<std::pair<int, std::string>> apps;
  for (int id = 1; id <= 256; ++id) apps.emplace_back(id, "App " + std::to_string(id));
  const std::string doc = Catalogue(apps);
  const std::string icon = test::PngOf(1024, 1024);
  std::mutex mutex;
  std::vector<int> asked;  // icon ids, in the order they were asked for
  // now counts the requests being handled at this moment and most keeps its highest value, which
  // is compared with the limit on loads.
  std::atomic<int> now{0}, most{0};
  server.http.Get(kCatalogue,
                  [&](const httplib::Request&, httplib::Response& res) { res.set_content(doc, "text/plain"); });
  server.http.Get(R"(/InterpolateIcon/(\d+)\.jpg)", [&](const httplib::Request& req, httplib::Response& res) {
    const int at = ++now;
    // Raises most to at without a lock. With most at 3 and at 5 it tries to store 5; if another
    // thread got in first, the failed exchange reloads m, and the loop ends once m is 5 or more.
    for (int m = most.load(); at > m && !most.compare_exchange_weak(m, at);) {
    }
    {
      std::lock_guard<std::mutex> lock(mutex);
      asked.push_back(std::stoi(req.matches[1]));
    }
    std::this_thread::sleep_for(20ms);  // long enough for loads to overlap
    --now;
    res.set_content(icon, "image/png");
  });
  server.Start();
  StartCatalogue();
  LoadCatalogue();
  Zemlo_MoreWindow* more = OpenMore();
  // The test for an empty list matters because all_of is true when there are no items. A width of
  // 128 means the 1024-pixel image was scaled down to its drawn size.
  auto iconsIn = [&] {
    const auto items = Items(more);
    return !items.empty() &&
           std::all_of(items.begin(), items.end(), [](MoreGameItem* m) { return Icon(m) && Icon(m)->width() == 128; });
  };
  Pump(iconsIn);
  const auto cells = Items(more);
  EXPECT_LE(cells.size(), 10u);
  EXPECT_EQ(more->sv->Count(), 256);
  EXPECT_LE(most.load(), PromotionIcons::kMaxLoads);
  EXPECT_EQ(Icon(cells[0])->height(), 128);  // drawn at 128 x 128 on this screen, not 1024
  {
    std::lock_guard<std::mutex> lock(mutex);
    // One request for each cell, none for the entries outside the cells and none asked twice.
    EXPECT_EQ(asked.size(), cells.size());
    // Six lines are on screen, the rest of the cells wait below the view.
    ASSERT_GE(asked.size(), 6u);
    // Loads overlap, so ids 1 to 6 may arrive in any order; they only have to come before those of
    // the cells below the view.
    for (std::size_t i = 0; i < 6; ++i) EXPECT_LE(asked[i], 6) << ::testing::PrintToString(asked);
  }

  // To the end of the list: only the cells there load.
  more->sv->ScrollToIndex(255);
  RunFrames(2);
  // The cell for index 255, which is app 256, may not exist yet just after the scroll, so the wait
  // asks for it as well as for the icons.
  Pump([&] {
    ListItem* last = more->sv->GetListItem(255);
    return last != nullptr && iconsIn();
  });
  EXPECT_EQ(Titles(more).back(), "App 256");
  // The lambda holds the lock only while it reads the size. Keeping it longer would block the
  // handlers, which take the same mutex during the frames still to come.
  const std::size_t afterEnd = [&] {
    std::lock_guard<std::mutex> lock(mutex);
    return asked.size();
  }();
  // One set of cells at the top and one at the end: with 10 cells that is at most 20 requests out
  // of 256, so the entries scrolled past were not loaded.
  EXPECT_LE(afterEnd, 2 * cells.size());
  EXPECT_LE(PromotionIcons::KeptBytes(), PromotionIcons::kBudgetBytes);

  // Back to the top: the icons are still held, nothing is asked again.
  more->sv->ScrollToIndex(0);
  RunFrames(2);
  Pump(iconsIn);
  RunFrames(10);
  std::lock_guard<std::mutex> lock(mutex);
  EXPECT_EQ(asked.size(), afterEnd);
  EXPECT_LE(most.load(), PromotionIcons::kMaxLoads);
}

// ---- the install button ----------------------------------------------------------------------------

TEST_F(PromotionFaultTest, TheDownloadButtonOpensTheRightStoreOnEveryFlavour) {
  server.http.Get(R"(/table/Android/(\w+)/InterpolateNew.txt)",
                  [](const httplib::Request&, httplib::Response& res) { res.set_content(kGood, "text/plain"); });
  server.Start();
  struct Flavour {
    int platform;
    std::string data, package;
  };
  // Platform 0 opens a web address through the device, 3 uses its own scheme with the tapId, and
  // the rest share one market address and differ only in the package that should handle it.
  const std::vector<Flavour> flavours = {
      {0, "openurl https://play.google.com/store/apps/details?id=com.example.app1", ""},
      {1, "market://details?id=com.example.app1", "com.huawei.appmarket"},
      {2, "market://details?id=com.example.app1", "com.bbk.appstore"},
      {3, "taptap://taptap.com/app?app_id=1001&source=outer|update", ""},
      {4, "market://details?id=com.example.app1", "com.qihoo.appstore"},
      {5, "market://details?id=com.example.app1", "com.xiaomi.market"},
      {6, "market://details?id=com.example.app1", "com.sec.android.app.samsungapps"},
      {7, "market://details?id=com.example.app1", "com.meizu.mstore"},
  };
  auto* platform = dynamic_cast<eng::RecordingPlatform*>(&eng::Device());
  ASSERT_NE(platform, nullptr);
  for (const Flavour& f : flavours) {
    std::vector<AndroidIntent> sent;
    // The sender refers to sent, which lives for one pass of the loop, so it is reset before the
    // pass ends.
    StoreLinks::SetIntentSender([&](const AndroidIntent& i) { sent.push_back(i); });
    platform->ClearRequests();
    GameSettingsValues v;
    v.productName = "Zemlo";
    v.packageName = "com.fernhollow.zemlo";
    v.crossPromotionBaseUrl = server.Url("/");
    GameSettings::Set(v);
    // Repeats the steps of StartCatalogue by hand, because that helper starts platform 0 only. The
    // flag is cleared again so that LoadCatalogue waits for this flavour's own document.
    InterpolateNewMgr::inst().loaded = false;
    InterpolateNewWrap::inst().serverUrl = v.crossPromotionBaseUrl;
    InterpolateNewWrap::inst().Init(f.platform);
    LoadCatalogue();
    Zemlo_MoreWindow* more = OpenMore();
    const auto items = Items(more);
    ASSERT_EQ(items.size(), 2u);
    // Fires the click handlers directly, with no pointer input or layout involved.
    items[0]->interCom->btnInstall->onClick.Invoke();
    if (f.platform == 0) {
      EXPECT_TRUE(sent.empty());
      // Compares the whole list of requests, so a second or different request fails too; clearing
      // it at the top of the loop makes that possible.
      EXPECT_EQ(platform->requests(), Strings{f.data});
    } else {
      ASSERT_EQ(sent.size(), 1u) << f.platform;
      EXPECT_EQ(sent[0].action, StoreLinks::ACTION_VIEW);
      EXPECT_EQ(sent[0].data, f.data);
      EXPECT_EQ(sent[0].package, f.package);
    }
    more->Hide();
    RunFrames(30);
    StoreLinks::SetIntentSender(nullptr);
  }
}

}  // namespace
