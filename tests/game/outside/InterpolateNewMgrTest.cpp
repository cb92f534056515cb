// The cross-promotion catalogue and the web requests under it, against a loopback server.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/core/GameObject.h"
#include "game/outside/InterpolateNewMgr.h"
#include "game/outside/InterpolateNewWrap.h"
#include "game/outside/UtilsWebRequest.h"
#include "game/shell/GameSettings.h"
#include "game/shell/GameStateDump.h"
#include "game/shell/ProjectEntry.h"
#include "game/root/Startup.h"
#include "game/root/ZemloEntry.h"
#include "tests/engine/net/LoopbackServer.h"
#include "tests/game/outside/PromotionFixture.h"

namespace {

using Kel::Extends::InterpolateNew;
using Kel::Extends::InterpolateNewList;
using Pos = InterpolateNewMgr::PosType;

class UtilsWebRequestTest : public test::PromotionTest {};

// The callback reports through locals of this test, which works without pumping frames because an
// empty URL is answered inside the call itself. The before-send hook is skipped, as there is no
// request to hand to it.
TEST_F(UtilsWebRequestTest, EmptyUrlFailsAtOnceWithoutSending) {
  bool called = false, beforeSend = false;
  UtilsWebRequest::Get(
      "",
      [&](bool ok, const std::string& err, eng::HttpRequest* res) {
        called = true;
        EXPECT_FALSE(ok);
        EXPECT_EQ(err, "url == null");
        EXPECT_EQ(res, nullptr);
      },
      [&](eng::HttpRequest&) { beforeSend = true; });
  EXPECT_TRUE(called);  // before returning
  EXPECT_FALSE(beforeSend);
  UtilsWebRequest::Get("", nullptr);  // no callback: nothing happens
  UtilsWebRequest::Post("", "a=1", nullptr);
}

// Runs one success and one HTTP failure through the same steps. A 404 still passes the response
// object on, so its body can be read next to the error, which is the whole status line and not
// just the code.
TEST_F(UtilsWebRequestTest, ResultsCarryOkErrorAndBody) {
  struct Case {
    std::string path;
    bool ok;
    std::string error;
    std::string body;
  };
  // Both routes are registered before Start, and the URLs are built after it.
  server.http.Get("/doc",
                  [](const httplib::Request&, httplib::Response& res) { res.set_content("the doc", "text/plain"); });
  server.http.Get("/gone", [](const httplib::Request&, httplib::Response& res) {
    res.status = 404;
    res.set_content("not here", "text/plain");
  });
  server.Start();
  for (const Case& c :
       {Case{"/doc", true, "", "the doc"}, Case{"/gone", false, "HTTP/1.1 404 Not Found", "not here"}}) {
    int calls = 0, beforeSends = 0;
    // Starts as the opposite of the expected value, and err as "unset", so a callback that leaves
    // them untouched cannot pass by luck.
    bool ok = !c.ok;
    std::string err = "unset", body;
    // The lambdas write to locals of this loop pass, so the pumping below has to finish the
    // request before the pass ends.
    UtilsWebRequest::Get(
        server.Url(c.path),
        [&](bool o, const std::string& e, eng::HttpRequest* res) {
          ++calls;
          ok = o;
          err = e;
          body = res != nullptr ? res->text() : "<none>";
        },
        [&](eng::HttpRequest& req) {
          ++beforeSends;
          EXPECT_FALSE(req.sent());
        });
    EXPECT_EQ(beforeSends, 1) << c.path;  // the routine's first step runs at once
    PumpUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1) << c.path;
    EXPECT_EQ(ok, c.ok) << c.path;
    EXPECT_EQ(err, c.error) << c.path;
    EXPECT_EQ(body, c.body) << c.path;
  }
}

TEST_F(UtilsWebRequestTest, PostsReachTheServer) {
  server.http.Post(
      "/in", [](const httplib::Request& req, httplib::Response& res) { res.set_content(req.body, "text/plain"); });
  server.Start();
  std::string got;
  // The server echoes the body, so the reply shows the encoding on the wire: the space in "v w"
  // travels as %20, not as a plus sign. The echo is not empty, which lets the wait below use the
  // text itself as its signal.
  UtilsWebRequest::PostForm(server.Url("/in"), {{"k", "v w"}},
                            [&](bool, const std::string&, eng::HttpRequest* r) { got = r->text(); });
  PumpUntil([&] { return !got.empty(); });
  EXPECT_EQ(got, "k=v%20w");
}

// --- decoding and the catalogue rules -------------------------------------------------------

nlohmann::json Entry(int id, int weight, std::vector<int> filter, std::vector<int> pos) {
  // The two lists are JSON text inside a JSON string, hence the inner dump(). A pos of {2} is
  // stored as the string {"listInt":[2]}, and the outer dump in Doc escapes its quotes. Passing
  // plain arrays here would test another format.
  return {{"id", id},
          {"weight", weight},
          {"cn", "应用" + std::to_string(id)},
          {"en", "App " + std::to_string(id)},
          {"filterApp", nlohmann::json{{"listInt", filter}}.dump()},
          {"pos", nlohmann::json{{"listInt", pos}}.dump()}};
}
std::string Doc(std::vector<nlohmann::json> entries) { return nlohmann::json{{"list", entries}}.dump(); }

// Keeps the order of the list, so comparing ids checks sorting and filtering at once.
std::vector<int> Ids(const std::vector<InterpolateNew>& list) {
  std::vector<int> ids;
  for (const auto& e : list) ids.push_back(e.id);
  return ids;
}

class InterpolateNewMgrTest : public test::PromotionTest {
 protected:
  InterpolateNewMgr& mgr() { return InterpolateNewMgr::inst(); }
  // Hands the text straight to OnLoaded, as if a fetch had just succeeded, so the catalogue rules
  // run without a server or frames. The app id is set first because entries are filtered against
  // it while the document loads.
  void Load(const std::string& body) {
    mgr().appId = 6;
    mgr().onInit = [this] { ++inits; };
    mgr().OnLoaded(true, body);
  }
  // Counts completion signals, so a test can tell a missing one from a repeated one.
  int inits = 0;
};

TEST_F(InterpolateNewMgrTest, SortsByWeightAndDropsEntriesFilteredForThisApp) {
  // The weights are 3, 1, 2 and 0, and lower comes first. Entry 13 would lead with 0, but its
  // filter list holds 6, the id set by Load, so it is dropped. Entry 11 filters only app 5 and
  // stays, which leaves 11, 12, 10.
  Load(Doc({Entry(10, 3, {}, {2}), Entry(11, 1, {5}, {2}), Entry(12, 2, {}, {2}), Entry(13, 0, {3, 6}, {0, 1, 2})}));
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(Ids(mgr().appList), (std::vector<int>{11, 12, 10}));
  EXPECT_EQ(Ids(mgr().GetAppList(Pos::MainPage)), (std::vector<int>{11, 12, 10}));
  EXPECT_TRUE(mgr().GetAppList(Pos::All).empty());  // 13 was filtered out everywhere
}

TEST_F(InterpolateNewMgrTest, PositionsMatchLiterallyWithoutWildcard) {
  // MainPage is 2, Parent is 1 and All is 0. All is no wildcard in either direction: asking for it
  // finds only entry 2, which lists 0, and entry 2 does not turn up under the other positions.
  // Entry 3 lists no position and is found under none of them.
  Load(Doc({Entry(1, 0, {}, {1, 2}), Entry(2, 1, {}, {0}), Entry(3, 2, {}, {})}));
  EXPECT_EQ(Ids(mgr().GetAppList(Pos::MainPage)), (std::vector<int>{1}));
  EXPECT_EQ(Ids(mgr().GetAppList(Pos::Parent)), (std::vector<int>{1}));
  EXPECT_EQ(Ids(mgr().GetAppList(Pos::All)), (std::vector<int>{2}));
}

TEST_F(InterpolateNewMgrTest, TheWholeTextIsRewrittenValuesIncluded) {
  auto e = Entry(1, 0, {}, {2});
  // The rewrite works on the raw text before it is parsed, so it cannot tell keys from values.
  // "position" begins with "pos" and turns into "pos_strition", and the query value changes in the
  // same way, while the pos list still decodes.
  e["web_and"] = "https://example.com/position?x=pos";
  Load(Doc({e}));
  ASSERT_EQ(mgr().appList.size(), 1u);
  EXPECT_EQ(mgr().appList[0].web_and, "https://example.com/pos_strition?x=pos_str");
  EXPECT_EQ(mgr().appList[0].pos.listInt, (std::vector<int>{2}));
}

// The one-pass rewrite gives what replacing "filterApp" everywhere and then "pos" everywhere gives,
// on the texts where the two names touch or overlap.
TEST(InterpolateNewRewrite, OnePassMatchesReplacingOneNameAfterTheOther) {
  auto twoPasses = [](std::string t) {
    // The reference version. After each replacement it moves past the inserted text, because
    // "pos_str" contains "pos" again and would otherwise match for ever. The order matters in
    // "filterAppos": the first pass takes the shared p and gives "filterApp_stros", where the
    // second pass finds no "pos".
    for (const auto& [from, to] :
         {std::pair<std::string, std::string>{"filterApp", "filterApp_str"}, {"pos", "pos_str"}})
      for (std::size_t at = 0; (at = t.find(from, at)) != std::string::npos; at += to.size())
        t.replace(at, from.size(), to);
    return t;
  };
  for (const std::string text :
       {"", "pos", "filterApp", "filterAppos", "pospos", "ppos", "posfilterApp", "filterAppfilterApp", "po", "filterAp",
        "{\"pos\":\"x\",\"filterApp\":\"pos\"}", "filterApp_str", "pos_str", "\u0070os"})
    EXPECT_EQ(InterpolateNewList::Rewrite(text), twoPasses(text)) << text;
}

TEST_F(InterpolateNewMgrTest, MalformedDocumentsNeverBreakTheCatalogue) {
  Load(Doc({Entry(1, 0, {}, {2})}));
  // The third body is a valid document padded with spaces beyond the size cap, so it is refused
  // for its length alone. Its entry 2 would show up in the list if it were parsed.
  ASSERT_EQ(inits, 1);
  // Not JSON (or too large to be one): abandoned, the old catalogue stays, no completion.
  for (const std::string& body : {std::string("{\"list\": [ {"), std::string("<html>oops</html>"),
                                  Doc({Entry(2, 0, {}, {2})}) + std::string(InterpolateNewList::kMaxTextBytes, ' ')}) {
    mgr().OnLoaded(true, body);
    EXPECT_EQ(Ids(mgr().appList), (std::vector<int>{1}));
  }
  EXPECT_EQ(inits, 1);
  EXPECT_EQ(log_->Count(eng::LogType::Error), 3);  // one clear line each
  // Valid JSON of the wrong shape: an empty catalogue, completion signalled.
  for (const char* body : {"null", "[1,2]", "{\"list\": 5}", "{}"}) {
    Load(Doc({Entry(1, 0, {}, {2})}));
    // Taken after Load, which signals a completion of its own. The reload also puts an entry back
    // each time, so an empty list afterwards is the work of the odd body.
    const int before = inits;
    mgr().OnLoaded(true, body);
    EXPECT_TRUE(mgr().appList.empty()) << body;
    EXPECT_EQ(inits, before + 1) << body;
  }
}

TEST_F(InterpolateNewMgrTest, WrongTypesAndOversizedFieldsFallBackToDefaults) {
  // Each field has a wrong type or size. The string "7" is not converted to a number, 1.5 is not
  // rounded, and the 5000-character title is dropped rather than cut. In pos only 2 survives: "3"
  // is a string, 1e3 parses as a floating-point number, and 99999999999 does not fit a 32-bit int.
  nlohmann::json odd = {{"id", "7"},
                        {"weight", 1.5},
                        {"cn", 42},
                        {"en", std::string(5000, 'x')},
                        {"filterApp", "{\"listInt\": \"6\"}"},
                        {"pos", "{\"listInt\": [2, \"3\", 1e3, 99999999999]}"},
                        {"state", true}};
  std::vector<nlohmann::json> entries{odd, 5, "text", nullptr};
  // The first of these also has weight 0, so finding the odd entry at index 0 further down relies
  // on equal weights keeping document order.
  for (int i = 0; i < 300; ++i) entries.push_back(Entry(100 + i, i, {}, {1}));
  Load(Doc(entries));
  ASSERT_EQ(mgr().appList.size(), InterpolateNewList::kMaxEntries);  // odd one first (weight 0), capped
  const InterpolateNew& e = mgr().appList[0];
  EXPECT_EQ(e.id, 0);
  EXPECT_EQ(e.weight, 0);
  EXPECT_EQ(e.cn, "");
  EXPECT_EQ(e.en, "");
  // The filter names app 6 as a string instead of a list, so it counts as no filter and the entry
  // is kept.
  EXPECT_TRUE(e.filterApp.listInt.empty());  // never filtered out
  EXPECT_EQ(e.pos.listInt, (std::vector<int>{2}));
  EXPECT_EQ(e.state, 0);
}

TEST_F(InterpolateNewMgrTest, CatalogueAndIconUrlsFollowThePlatform) {
  // The paths are appended directly, so the base URL must end with a slash.
  mgr().serverUrl = "http://h/";
  struct Case {
    int platform;
    const char* url;
  };
  // A platform value without a store name, such as 9, puts its number in the path. Icons are
  // shared by all stores, so their URL has no platform part.
  for (const Case& c : {Case{0, "http://h/table/Android/Google/InterpolateNew.txt"},
                        Case{1, "http://h/table/Android/HuaWei/InterpolateNew.txt"},
                        Case{9, "http://h/table/Android/9/InterpolateNew.txt"}}) {
    mgr().platformAndroid = static_cast<InterpolateNewMgr::AndroidPlatform>(c.platform);
    EXPECT_EQ(mgr().CatalogueUrl(), c.url);
  }
  EXPECT_EQ(mgr().IconUrl(12), "http://h/InterpolateIcon/12.jpg");
}

// --- fetching from a server --------------------------------------------------------------------

TEST_F(InterpolateNewMgrTest, FetchesTheDocumentOfThisStore) {
  // Entry 2 is filtered out for app 6. The other two are sorted by weight, 0 before 2, which gives
  // 3, 1.
  const std::string doc = Doc({Entry(1, 2, {}, {2}), Entry(2, 1, {6}, {2}), Entry(3, 0, {}, {2})});
  server.http.Get("/table/Android/HuaWei/InterpolateNew.txt",
                  [doc](const httplib::Request&, httplib::Response& res) { res.set_content(doc, "text/plain"); });
  server.Start();
  // The last argument is the store number, and 1 selects the HuaWei path served above. A wrong
  // number would ask for a path that has no route.
  mgr().Init(
      6, [this] { ++inits; }, server.Url("/"), 1);
  EXPECT_TRUE(mgr().appList.empty());  // until the fetch completes
  PumpUntil([&] { return inits > 0; });
  EXPECT_EQ(Ids(mgr().GetAppList(Pos::MainPage)), (std::vector<int>{3, 1}));
}

TEST_F(InterpolateNewMgrTest, FailedFetchesRetryFiveTimesThenGiveAnEmptyCatalogue) {
  // Atomic because the server's handlers run on its own threads while the test reads the count.
  std::atomic<int> hits{0};
  server.http.Get(R"(/table/.*)", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.status = 503;
  });
  server.Start();
  // Seeded with one entry, so the empty list at the end shows that giving up clears the old
  // catalogue.
  mgr().appList = {InterpolateNew{}};
  mgr().Init(
      6, [this] { ++inits; }, server.Url("/"), 0);
  PumpUntil([&] { return inits > 0; });
  // Extra frames give a seventh request or a second completion the chance to show. Six hits are
  // the first attempt plus five retries.
  RunFrames(10);
  EXPECT_EQ(hits.load(), 6);
  EXPECT_EQ(inits, 1);
  EXPECT_TRUE(mgr().appList.empty());
}

TEST_F(InterpolateNewMgrTest, AHugeDocumentIsRefusedLikeAFailedFetch) {
  std::atomic<int> hits{0};
  server.http.Get(R"(/table/.*)", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    // Padded with spaces to 12 bytes over the cap, with valid JSON at the end, so size is the only
    // reason to refuse it.
    res.set_content(std::string(InterpolateNewList::kMaxTextBytes + 10, ' ') + "{}", "text/plain");
  });
  server.Start();
  mgr().Init(
      6, [this] { ++inits; }, server.Url("/"), 0);
  PumpUntil([&] { return inits > 0; });
  // A body over the cap is not downloaded again in this run: the retries fail at once.
  EXPECT_EQ(hits.load(), 1);
  EXPECT_TRUE(mgr().appList.empty());
  EXPECT_TRUE(log_->Has(eng::LogType::Warning, "not fetched after 6 attempts: response body larger than"));
  // Reset so that the next wait is for the second Init. That one completes without reaching the
  // server either: the refusal is remembered across calls to Init, not just across the retries of
  // one.
  inits = 0;
  mgr().Init(
      6, [this] { ++inits; }, server.Url("/"), 0);
  PumpUntil([&] { return inits > 0; });
  EXPECT_EQ(hits.load(), 1);
}

TEST_F(InterpolateNewMgrTest, WrapReadsTheSettingsAndSkipsAnEmptyServer) {
  // Starts from a copy of the current settings because Set takes the whole structure, and the
  // other fields should keep their values.
  GameSettingsValues v = GameSettings::values();
  v.crossPromotionBaseUrl = "";
  v.crossPromotionAppId = "";
  GameSettings::Set(v);
  InterpolateNewWrap::inst().Init(0);
  // An empty id in the settings falls back to 6, and the id is set even though no fetch follows.
  EXPECT_EQ(InterpolateNewWrap::inst().appId, 6);
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "no server URL"));
  RunFrames(3);
  EXPECT_TRUE(mgr().appList.empty());
  EXPECT_FALSE(ThreadAsynManager::exists());  // nothing was started
  nlohmann::json game = nlohmann::json::object();
  GameStateDump::Write(game);
  // The state dump reports whether a server is set, not its URL, along with the sizes of the whole
  // list and of the main page selection.
  EXPECT_EQ(game["promotion"], (nlohmann::json{{"server", false}, {"entries", 0}, {"mainPage", 0}}));
}

TEST_F(InterpolateNewMgrTest, StartUpFetchesTheCatalogueOfTheEntrysStore) {
  std::atomic<int> hits{0};
  // Only the XiaoMi path has a route, so the list can fill only if the entry's platform reached
  // the URL.
  server.http.Get(R"(/table/Android/XiaoMi/InterpolateNew.txt)", [&](const httplib::Request&, httplib::Response& res) {
    ++hits;
    res.set_content(Doc({Entry(4, 0, {}, {2})}), "text/plain");
  });
  server.Start();
  GameSettingsValues v = GameSettings::values();
  v.crossPromotionBaseUrl = server.Url("/");
  GameSettings::Set(v);
  auto* go = eng::GameObject::Create("entry");
  go->SetActive(false);  // not woken: only the one step runs
  ZemloEntry* entry = go->AddComponent<ZemloEntry>();
  // Set before the step runs, because the step takes the store from the entry.
  entry->platform = ProjectEntry::AndroidPlatform::XiaoMi;
  ASSERT_TRUE(RunStartupStep("InterpolateNewWrap", *entry));
  PumpUntil([&] { return !mgr().appList.empty(); });
  EXPECT_EQ(hits.load(), 1);
  EXPECT_EQ(mgr().appId, 6);  // no id in the settings: this game's own
  // The entry and the catalogue manager each have their own platform enum, so their values have to
  // agree on which store is meant.
  EXPECT_EQ(mgr().platformAndroid, InterpolateNewMgr::AndroidPlatform::XiaoMi);
}

TEST_F(InterpolateNewMgrTest, WrapRefusesAServerThatIsNotHttp) {
  GameSettingsValues v = GameSettings::values();
  v.crossPromotionBaseUrl = "file:///etc/";
  GameSettings::Set(v);
  InterpolateNewWrap::inst().Init(0);
  // Unlike an empty URL, which is logged as Info, a scheme other than http or https is logged as
  // an error. In both cases no fetch is started.
  EXPECT_TRUE(log_->HasError("not http or https"));
  EXPECT_FALSE(ThreadAsynManager::exists());
}

TEST_F(InterpolateNewMgrTest, WrapFetchesFromTheConfiguredServerWithTheConfiguredId) {
  std::atomic<int> hits{0};
  server.http.Get(R"(/p/table/Android/TapTap/InterpolateNew.txt)",
                  [&](const httplib::Request&, httplib::Response& res) {
                    ++hits;
                    // Entry 1 is filtered for app 9, the configured id, and would stay under the
                    // default 6. Entry 2 must survive, because the wait below ends only when the
                    // list is no longer empty.
                    res.set_content(Doc({Entry(1, 0, {9}, {2}), Entry(2, 0, {}, {2})}), "text/plain");
                  });
  server.Start();
  GameSettingsValues v = GameSettings::values();
  // The base URL carries a path of its own, and /p/ has to stay in front of the table path.
  v.crossPromotionBaseUrl = server.Url("/p/");
  v.crossPromotionAppId = "9";
  GameSettings::Set(v);
  InterpolateNewWrap::inst().Init(3);
  // The id is already in place before any frame is pumped, so it is there when the document
  // arrives and is filtered.
  EXPECT_EQ(mgr().appId, 9);
  PumpUntil([&] { return !mgr().appList.empty(); });
  EXPECT_EQ(hits.load(), 1);
  EXPECT_EQ(Ids(mgr().appList), (std::vector<int>{2}));
}

}  // namespace
