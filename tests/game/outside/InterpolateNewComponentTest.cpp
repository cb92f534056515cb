// One catalogue entry on screen: position check, badges, titles by language, store links by
// platform, and the icon download with its cache.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>

#include "engine/assets/Texture.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/outside/InterpolateNewComponent.h"
#include "game/outside/StoreLinks.h"
#include "game/services/LanguageManager.h"
#include "tests/game/outside/PromotionFixture.h"

namespace {

using Kel::Extends::InterpolateNew;
using P = InterpolateNewMgr::AndroidPlatform;

// Makes the bytes of a real PNG by saving a texture and reading the file back, because SavePng
// writes to a path. Binary mode keeps the bytes unchanged on platforms that translate line ends.
std::string PngBytes(int w, int h) {
  eng::Texture t(w, h);
  t.Fill(eng::Color(0, 0.5f, 1, 1));
  // The name holds the width but not the height, so two simultaneous calls with the same width
  // would share a file.
  const auto file = std::filesystem::temp_directory_path() / ("zemlo-icon-" + std::to_string(w) + ".png");
  EXPECT_TRUE(t.SavePng(file));
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  return bytes;
}

// An entry with a usable link for every store: web_and for Google, andID for the market stores and
// tapId for TapTap. State and advert flag keep their defaults unless a test sets them, and the id
// decides which icon URL is requested.
InterpolateNew MakeEntry(int id, std::vector<int> pos) {
  InterpolateNew e;
  e.id = id;
  e.cn = "停车达人";
  e.en = "Park Master";
  e.web_and = "https://play.google.com/store/apps/details?id=com.example.park";
  e.andID = "com.example.park";
  e.tapId = "123";
  e.pos.listInt = std::move(pos);
  return e;
}

// Builds one entry object by hand, with a child for each part the component fills in. The icon
// server is started by UseServer alone, so tests that are not about icons need no network.
class InterpolateNewComponentTest : public test::PromotionTest {
 protected:
  void SetUp() override {
    PromotionTest::SetUp();
    auto* go = eng::GameObject::Create("entry", nullptr, true);
    com = go->AddComponent<InterpolateNewComponent>();
    auto child = [&](const char* name) { return eng::GameObject::Create(name, go->transform(), true); };
    com->title = child("title")->AddComponent<eng::Text>();
    auto* icon = child("icon");
    // The fractions make the conversion visible: 120.7 must become 120, where rounding would give
    // 121.
    icon->rectTransform()->SetSizeDelta({120.7f, 96.2f});
    com->rawImg = icon->AddComponent<eng::RawImage>();
    com->state1 = child("new");
    com->state2 = child("hot");
    com->adIcon = child("ad");
    com->btnInstall = child("install")->AddComponent<eng::Button>();
    // Opened links are observed through the recording device, so the cast must succeed. Requests
    // made during set-up are cleared to keep them out of a test's own list.
    platform = dynamic_cast<eng::RecordingPlatform*>(&eng::Device());
    ASSERT_NE(platform, nullptr);
    platform->ClearRequests();
  }
  void UseServer() {
    // The route captures the id from the file name. Id 7 gets bytes that are no image despite the
    // JPEG content type, id 8 gets a valid PNG that is too wide, and other ids get an 8x8 PNG. A
    // PNG is served under a .jpg name, so the content and not the extension has to decide the
    // format.
    server.http.Get(R"(/InterpolateIcon/(\d+)\.jpg)", [this](const httplib::Request& req, httplib::Response& res) {
      ++iconHits;
      if (req.matches[1] == "7")
        res.set_content("garbage, not a jpeg", "image/jpeg");
      else if (req.matches[1] == "8")
        res.set_content(PngBytes(2000, 4), "image/png");
      else
        res.set_content(PngBytes(8, 8), "image/png");
    });
    server.Start();
    // The base URL must end in a slash, because the icon path is appended to it as it stands.
    InterpolateNewMgr::inst().serverUrl = server.Url("/");
  }
  InterpolateNewComponent* com = nullptr;
  eng::RecordingPlatform* platform = nullptr;
  // Incremented on the server's thread and read on the test's, hence atomic.
  std::atomic<int> iconHits{0};
};

TEST_F(InterpolateNewComponentTest, BadgesFollowStateAndAdvertFlag) {
  struct Case {
    int state, ad;
    bool s1, s2, adOn;
  };
  // One component takes the three cases in turn, so SetData must also switch off what the previous
  // entry switched on: state 2 has to hide the "new" badge left by state 1. The advert value 3
  // shows that the badge needs exactly 1, not just any non-zero value.
  for (const Case& c :
       {Case{0, 0, false, false, false}, Case{1, 1, true, false, true}, Case{2, 3, false, true, false}}) {
    InterpolateNew e = MakeEntry(1, {2});
    e.state = c.state;
    e.adIcon = c.ad;
    com->SetData(e);
    EXPECT_EQ(com->state1->activeSelf(), c.s1);
    EXPECT_EQ(com->state2->activeSelf(), c.s2);
    EXPECT_EQ(com->adIcon->activeSelf(), c.adOn);
  }
  EXPECT_EQ(com->width, 120);
  EXPECT_EQ(com->height, 96);
}

TEST_F(InterpolateNewComponentTest, AComponentForOnePositionHidesEntriesOfOthers) {
  com->pos = InterpolateNewMgr::PosType::Parent;
  // The entry lists position 2 and the component stands for Parent, which is 1. The mismatch hides
  // the whole object and leaves data null, so code that uses data has to expect null.
  com->SetData(MakeEntry(1, {2}));
  EXPECT_FALSE(com->gameObject()->activeSelf());
  EXPECT_EQ(com->data, nullptr);

  // Switched on by hand after the refusal above, so the next check shows that an accepted entry
  // leaves the object visible.
  com->gameObject()->SetActive(true);
  // For a component, All accepts this entry although its list holds 2 and no 0.
  // InterpolateNewMgr::GetAppList differs: there All matches entries that list 0 literally.
  com->pos = InterpolateNewMgr::PosType::All;
  com->SetData(MakeEntry(1, {2}));
  EXPECT_TRUE(com->gameObject()->activeSelf());
  ASSERT_NE(com->data, nullptr);
}

TEST_F(InterpolateNewComponentTest, TitleFollowsTheLanguage) {
  LanguageManager::inst().languageType(LanguageManager::LanguageType::EN);
  com->SetData(MakeEntry(1, {2}));
  EXPECT_EQ(com->title->text, "Park Master");
  // SetData is not called again. The title has to react to the language change itself.
  LanguageManager::inst().languageType(LanguageManager::LanguageType::HANT);
  EXPECT_EQ(com->title->text, "停车达人");  // the Chinese title; hant is not shown
  LanguageManager::inst().languageType(LanguageManager::LanguageType::EN);
  EXPECT_EQ(com->title->text, "Park Master");
}

// Every flavour's install button opens the entry's page in that flavour's store: the web link
// through the URL opener on Google, an intent (through the intent sender) everywhere else.
TEST_F(InterpolateNewComponentTest, InstallOpensTheEntrysPageInTheStoreOfEveryFlavour) {
  struct Case {
    P platform;
    std::string data;  // the intent's data, or the URL opened
    std::string package;
    bool intent;
  };
  const std::vector<Case> cases = {
      {P::Google, "https://play.google.com/store/apps/details?id=com.example.park", "", false},
      {P::HuaWei, "market://details?id=com.example.park", "com.huawei.appmarket", true},
      {P::Vivo, "market://details?id=com.example.park", "com.bbk.appstore", true},
      {P::TapTap, "taptap://taptap.com/app?app_id=123&source=outer|update", "", true},
      {P::C360, "market://details?id=com.example.park", "com.qihoo.appstore", true},
      {P::XiaoMi, "market://details?id=com.example.park", "com.xiaomi.market", true},
      {P::SamSung, "market://details?id=com.example.park", "com.sec.android.app.samsungapps", true},
      {P::MeiZu, "market://details?id=com.example.park", "com.meizu.mstore", true},
  };
  std::vector<AndroidIntent> sent;
  StoreLinks::SetIntentSender([&](const AndroidIntent& i) { sent.push_back(i); });
  com->SetData(MakeEntry(1, {2}));
  for (const Case& c : cases) {
    sent.clear();
    platform->ClearRequests();
    InterpolateNewMgr::inst().platformAndroid = c.platform;
    com->btnInstall->onClick.Invoke();
    if (c.intent) {
      ASSERT_EQ(sent.size(), 1u) << static_cast<int>(c.platform);
      EXPECT_EQ(sent[0].action, StoreLinks::ACTION_VIEW);
      EXPECT_EQ(sent[0].data, c.data);
      EXPECT_EQ(sent[0].package, c.package);
      EXPECT_TRUE(platform->requests().empty());
    } else {
      EXPECT_TRUE(sent.empty());
      EXPECT_EQ(platform->requests(), std::vector<std::string>{"openurl " + c.data});
    }
  }
  // The running app's package, as the store code logs it: a normal event, so not an error.
  EXPECT_TRUE(log_->Has(eng::LogType::Info, "com.fernhollow.zemlo"));
  EXPECT_FALSE(log_->HasError("com.fernhollow.zemlo"));

  // A platform number without a store opens nothing.
  sent.clear();
  platform->ClearRequests();
  InterpolateNewMgr::inst().platformAndroid = static_cast<P>(8);
  com->OnInstall();
  EXPECT_TRUE(sent.empty());
  EXPECT_TRUE(platform->requests().empty());

  std::string custom;
  com->ClickCustomAction = [&](const std::string& link) { custom = link; };
  InterpolateNewMgr::inst().platformAndroid = P::HuaWei;
  com->OnInstall();
  EXPECT_EQ(custom, "https://play.google.com/store/apps/details?id=com.example.park");
  EXPECT_TRUE(sent.empty());
}

TEST_F(InterpolateNewComponentTest, LinksFromTheCatalogueAreCheckedBeforeUse) {
  std::vector<AndroidIntent> sent;
  StoreLinks::SetIntentSender([&](const AndroidIntent& i) { sent.push_back(i); });
  InterpolateNew e = MakeEntry(1, {2});
  // The scheme is acceptable but the host is empty, so a check of the "http" prefix alone would
  // let this link through.
  e.web_and = "http:///etc/passwd";
  // The spaces, the semicolon and the real line break each fall outside what a package name can
  // contain.
  e.andID = "com.x; rm -rf /\r\n[error] forged";
  // Digits followed by letters: a lenient parser would stop at 12, but the expected link carries
  // 0.
  e.tapId = "12abc";
  com->SetData(e);
  InterpolateNewMgr::inst().platformAndroid = P::Google;
  com->OnInstall();
  InterpolateNewMgr::inst().platformAndroid = P::XiaoMi;
  com->OnInstall();
  InterpolateNewMgr::inst().platformAndroid = P::TapTap;
  com->OnInstall();
  EXPECT_TRUE(platform->requests().empty());
  EXPECT_TRUE(log_->HasError("store link refused: http:///etc/passwd"));
  // The refused name is written escaped: its line break cannot start a line of its own.
  EXPECT_TRUE(log_->HasError("package name refused: com.x; rm -rf /\\r\\n[error] forged"));
  // Looks through the entire log, so no other message may carry the raw line break either.
  for (const auto& entry : log_->entries()) EXPECT_EQ(entry.message.find('\n'), std::string::npos);
  ASSERT_EQ(sent.size(), 1u);  // only TapTap opens, with an id that does not parse taken as 0
  EXPECT_EQ(sent[0].data, "taptap://taptap.com/app?app_id=0&source=outer|update");
}

TEST_F(InterpolateNewComponentTest, IconIsDownloadedShownAndCachedUnderAHashedName) {
  UseServer();
  int loaded = 0;
  // The callback is expected after a download and after a cache hit alike, so its count serves as
  // the signal that an icon is in place.
  com->OnLoadedImg = [&] { ++loaded; };
  com->SetData(MakeEntry(5, {2}));
  PumpUntil([&] { return loaded == 1; });
  ASSERT_NE(com->rawImg->texture, nullptr);
  EXPECT_EQ(com->rawImg->texture->width(), 8);
  // The cache file is derived from the full icon URL, so the test can find it without knowing the
  // hash.
  const auto cached = InterpolateNewComponent::IconCacheFile(server.Url("/InterpolateIcon/5.jpg"));
  EXPECT_TRUE(std::filesystem::exists(cached));
  EXPECT_EQ(cached.parent_path(), dataDir() / "promotion");
  EXPECT_EQ(cached.filename().string().find("5.jpg"), std::string::npos);

  // Shown again: from the cache, without the network.
  com->SetData(MakeEntry(5, {2}));
  PumpUntil([&] { return loaded == 2; });
  // The picture arrived a second time while the server still counts one request.
  EXPECT_EQ(iconHits.load(), 1);
}

// A recycled list cell handed another entry while its icon still downloads: the old load stops, the
// cell shows its own picture meanwhile, and only the new entry's icon lands.
TEST_F(InterpolateNewComponentTest, ACellHandedAnotherEntryShowsOnlyThatEntrysIcon) {
  std::atomic<bool> release{false};
  server.http.Get(R"(/InterpolateIcon/(\d+)\.jpg)", [&](const httplib::Request& req, httplib::Response& res) {
    ++iconHits;
    if (req.matches[1] == "1")  // slow, and 16 pixels wide
      for (int i = 0; i < 500 && !release; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    res.set_content(PngBytes(req.matches[1] == "1" ? 16 : 8, 8), "image/png");
  });
  server.Start();
  InterpolateNewMgr::inst().serverUrl = server.Url("/");
  auto own = std::make_shared<eng::Texture>(2, 2);
  com->rawImg->texture = own;
  com->SetData(MakeEntry(1, {2}));
  PumpUntil([&] { return iconHits.load() == 1; });
  com->SetData(MakeEntry(2, {2}));
  EXPECT_EQ(com->rawImg->texture, own);
  PumpUntil([&] { return com->rawImg->texture != own; });
  // The first answer comes too; it must not replace the second entry's icon.
  release = true;
  for (int i = 0; i < 20; ++i) {
    RunFrames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_NE(com->rawImg->texture, nullptr);
  EXPECT_EQ(com->rawImg->texture->width(), 8);
  // Back to nothing: the cell's own picture.
  com->SetData(nullptr);
  EXPECT_EQ(com->rawImg->texture, own);
}

TEST_F(InterpolateNewComponentTest, IconsThatAreNotImagesOrTooLargeLeaveThePictureAlone) {
  UseServer();
  // A known picture to compare by pointer: replacing it, even with an equal image, would fail the
  // test.
  auto before = std::make_shared<eng::Texture>(2, 2);
  com->rawImg->texture = before;
  int loaded = 0;
  com->OnLoadedImg = [&] { ++loaded; };
  for (int id : {7, 8}) {
    com->SetData(MakeEntry(id, {2}));
    PumpUntil([&] { return iconHits.load() == (id == 7 ? 1 : 2); });
    // The server has answered; the game sees the answer when the request completes, which under a
    // loaded machine can take more than a few frames. Its error line is that moment.
    PumpUntil([&] { return log_->HasError(id == 7 ? "not a PNG or JPEG" : "is larger than"); });
    // Some frames after the error line, so that a picture set late would still be noticed.
    RunFrames(5);
    EXPECT_EQ(com->rawImg->texture, before) << id;
    // A refused answer must not be stored, or the next showing would read the same bad bytes back
    // from the cache.
    EXPECT_FALSE(std::filesystem::exists(
        InterpolateNewComponent::IconCacheFile(server.Url("/InterpolateIcon/" + std::to_string(id) + ".jpg"))));
  }
  EXPECT_EQ(loaded, 0);
  EXPECT_TRUE(log_->HasError("not a PNG or JPEG"));
  // The limit applies to each side, not to the area: 2000x4 is just 8000 pixels, but its width is
  // over 1024.
  EXPECT_TRUE(log_->HasError("2000x4 is larger than 1024x1024 pixels"));
}

}  // namespace
