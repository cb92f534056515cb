// Every screen and dialog at phone, wide, ultra-wide and square window sizes, in each language,
// through the real game binary: a script walks the menu, the settings, the about screen, more games
// (with entries served by a loopback cross-promotion server, in Chinese and Latin text outside the
// shipped texts), the leaderboard, the level select with its pack strip and a pack tapped, the
// puzzle with its hint, the simulated advert, the win celebration and dialog, the rating prompt and
// the last level's dialog, dumping the state at each. From the dumps' "ui" lists: no text or button
// leaves the screen, no text is cut off or misses a glyph, no two texts of one screen or dialog
// overlap, and a toast covers no button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/engine/net/LoopbackServer.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"
#include "tests/support/WindowShape.h"

namespace {

namespace fs = std::filesystem;

const char* const kMenu = "UIEngine/windows/zemlo_mainwindow";
const char* const kPuzzle = "UIEngine/windows/zemlo_gamewindow";
const char* const kYes = "UIEngine/message/messageBox/panel/btn1";

// Served names: characters the shipped texts never use, a long one, and Latin-1.
const char* const kServedCn = "龙腾虎跃：四季花园探险记豪华版";
const char* const kServedHant = "龍騰虎躍：四季花園探險記豪華版";
const char* const kServedEn = "Crème Brûlée Café: Seasons of Wonder Deluxe";

using test::Shape;

using test::ReadText;

struct Item {
  std::string path, kind, text;
  float x = 0, y = 0, w = 0, h = 0;
  bool cut = false, missing = false, clipped = false;
};

std::vector<Item> UiOf(const nlohmann::json& dump) {
  std::vector<Item> out;
  if (!dump.contains("ui")) return out;
  for (const auto& e : dump["ui"]) {
    Item it;
    it.path = e.value("path", "");
    it.kind = e.value("kind", "");
    it.text = e.value("text", "");
    const auto& r = e["rect"];
    it.x = r[0].get<float>(), it.y = r[1].get<float>(), it.w = r[2].get<float>(), it.h = r[3].get<float>();
    it.cut = e.value("cut", false);
    it.missing = e.value("missingGlyph", false);
    it.clipped = e.value("clipped", false);
    out.push_back(std::move(it));
  }
  return out;
}

// The screen or dialog an item belongs to: the first three parts of its path.
std::string Group(const std::string& path) {
  std::size_t at = 0;
  for (int i = 0; i < 3 && at != std::string::npos; ++i) at = path.find('/', at + 1);
  return path.substr(0, at);
}

bool InSettings(const std::string& path) { return path.find("zemlo_mainwindow/setting/") != std::string::npos; }

float Overlap(float a0, float a1, float b0, float b1) { return std::min(a1, b1) - std::max(a0, b0); }

class LayoutTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(test::GameBinary())) << "the game binary is missing: build every target";
    dir_ = test::MakeTempDir("layout");
    // The cross-promotion catalogue: three games for the main page.
    const std::string doc = Catalogue();
    server_.http.Get("/table/Android/Google/InterpolateNew.txt",
                     [doc](const httplib::Request&, httplib::Response& res) { res.set_content(doc, "text/plain"); });
    server_.Start();
    // The shipped resources with a settings file that points at the server.
    const fs::path src = test::SourceResources();
    fs::create_directories(dir_ / "res");
    for (const auto& entry : fs::directory_iterator(src))
      if (entry.path().filename() != "settings.json")
        fs::create_directory_symlink(entry.path(), dir_ / "res" / entry.path().filename());
    nlohmann::json settings = nlohmann::json::parse(ReadText(src / "settings.json"));
    settings["crossPromotion"]["baseUrl"] = server_.Base() + "/";
    std::ofstream(dir_ / "res" / "settings.json") << settings.dump(2);
  }
  void TearDown() override {
    server_.Stop();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  static std::string Catalogue() {
    nlohmann::json list = nlohmann::json::array();
    const char* cn[] = {kServedCn, "鳳梨酥", "星空"};
    const char* hant[] = {kServedHant, "鳳梨酥", "星空"};
    const char* en[] = {kServedEn, "Piñata Party", "Stars"};
    for (int i = 0; i < 3; ++i)
      list.push_back({{"id", 2001 + i},
                      {"weight", 10},
                      {"cn", cn[i]},
                      {"hant", hant[i]},
                      {"en", en[i]},
                      {"state", i == 0 ? 1 : 0},
                      {"web", "https://example.com/app"},
                      {"web_and", "https://example.com/app"},
                      {"filterApp", R"({"listInt":[]})"},
                      {"pos", R"({"listInt":[2]})"}});
    return nlohmann::json{{"list", list}}.dump();
  }

  // A dump and its name, taken after `wait` seconds.
  void Snap(std::vector<std::string>& lines, const std::string& name, double wait) {
    std::ostringstream w;
    w << "wait " << wait;
    lines.push_back(w.str());
    lines.push_back("dump " + (dir_ / (name + ".json")).string());
    snaps_.push_back(name);
  }

  // Runs a script through the game at the test's shape; extra arguments after the usual ones.
  // `size` overrides the shape's window size ("WxH").
  void Run(const std::vector<std::string>& lines, const std::string& tag, const std::vector<std::string>& extra,
           const std::string& size = "") {
    const Shape s = GetParam();
    std::vector<std::string> args = {"--headless",  "--draw-only-shots",
                                     "--size",      size.empty() ? std::to_string(s.w) + "x" + std::to_string(s.h) : size,
                                     "--lang",      s.lang,
                                     "--resources", (dir_ / "res").string(),
                                     "--data-dir",  (dir_ / ("data-" + tag)).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::RunResult r = test::PlayScript(dir_ / (tag + ".txt"), lines, args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }

  nlohmann::json Dump(const std::string& name) const {
    const nlohmann::json j = test::ReadDump(dir_ / (name + ".json"));
    return j.is_discarded() ? nlohmann::json::object() : j;
  }

  // The layout rules on one dump; each fault names the dump and the items.
  void Check(const std::string& name) {
    SCOPED_TRACE(name);
    const Shape s = GetParam();
    const std::vector<Item> ui = UiOf(Dump(name));
    ASSERT_FALSE(ui.empty()) << name << ": no ui list";
    const float tol = 1.5f;
    for (const Item& a : ui) {
      if (a.kind == "image" || a.clipped) continue;
      EXPECT_TRUE(a.x >= -tol && a.y >= -tol && a.x + a.w <= s.w + tol && a.y + a.h <= s.h + tol)
          << name << ": " << a.kind << " " << a.path << " '" << a.text << "' leaves the screen at [" << a.x << ", "
          << a.y << ", " << a.w << ", " << a.h << "]";
      if (a.kind != "text") continue;
      EXPECT_FALSE(a.cut) << name << ": text cut off: " << a.path << " '" << a.text << "'";
      EXPECT_FALSE(a.missing) << name << ": missing glyphs: " << a.path << " '" << a.text << "'";
    }
    for (std::size_t i = 0; i < ui.size(); ++i) {
      const Item& a = ui[i];
      if (a.kind != "text" || a.clipped) continue;
      const bool toast = a.path.find("messageTip") != std::string::npos;
      for (std::size_t j = 0; j < ui.size(); ++j) {
        const Item& b = ui[j];
        if (j == i || b.clipped) continue;
        const float ox = Overlap(a.x, a.x + a.w, b.x, b.x + b.w), oy = Overlap(a.y, a.y + a.h, b.y, b.y + b.h);
        if (ox <= 2 || oy <= 2) continue;
        // Two texts of one screen; a shadow copy of the same string is meant to lie under it. The
        // menu's settings panel lies over the menu behind its dimmed backdrop, hiding what is under it.
        if (j > i && b.kind == "text" && a.text != b.text && Group(a.path) == Group(b.path) &&
            InSettings(a.path) == InSettings(b.path))
          ADD_FAILURE() << name << ": texts overlap: " << a.path << " '" << a.text << "' and " << b.path << " '"
                        << b.text << "'";
        if (toast && b.kind == "button" && Group(b.path) != Group(a.path))
          ADD_FAILURE() << name << ": the toast '" << a.text << "' covers the button " << b.path;
      }
    }
  }

  // Columns of a grid on screen: the distinct left edges of its cells.
  int Columns(const std::string& name, const std::string& cellPath) const {
    std::set<int> lefts;
    for (const Item& i : UiOf(Dump(name)))
      if (i.kind == "button" || i.kind == "image")
        if (const auto at = i.path.find(cellPath); at != std::string::npos) {
          const std::string rest = i.path.substr(at + cellPath.size());
          if (rest.empty() || (rest[0] == '[' && rest.find('/') == std::string::npos))
            lefts.insert(static_cast<int>(std::lround(i.x)));
        }
    return static_cast<int>(lefts.size());
  }

  // The smallest height, as a share of the window's, of the dump's items of `kind` whose path holds
  // `part` (or, with `exact`, is it); 0 when there is none.
  float HeightShare(const std::string& name, const std::string& part, const std::string& kind, int windowH,
                    bool exact = false) const {
    float least = 0;
    for (const Item& i : UiOf(Dump(name))) {
      const bool match = exact ? i.path == part : i.path.find(part) != std::string::npos;
      if (match && (kind.empty() || i.kind == kind) && i.h > 0 && (least == 0 || i.h < least)) least = i.h;
    }
    return least / static_cast<float>(windowH);
  }

  bool Has(const std::string& name, const std::string& pathPart, const std::string& text = "") const {
    for (const Item& i : UiOf(Dump(name)))
      if (i.path.find(pathPart) != std::string::npos && (text.empty() || i.text == text)) return true;
    return false;
  }

  fs::path dir_;
  test::LoopbackServer server_;
  std::vector<std::string> snaps_;
};

// The first levels of the shipped catalogue, with the drag-car lines that solve each.
struct Levels {
  std::string catalogue;
  std::vector<std::vector<std::string>> solutions;
};
Levels FirstLevels(int n) {
  const nlohmann::json all = nlohmann::json::parse(ReadText(test::SourceResources() / "Models" / "models.txt"));
  Levels out;
  nlohmann::json cps = nlohmann::json::array();
  for (int i = 0; i < n; ++i) {
    const auto& cp = all["cps"][static_cast<std::size_t>(i)];
    cps.push_back(cp);
    std::vector<std::string> moves;
    for (const auto& st : cp["steps"])
      moves.push_back("drag-car " + std::to_string(st["index"].get<int>()) + " " +
                      std::to_string(st["targetX"].get<int>()) + " " + std::to_string(st["targetY"].get<int>()));
    out.solutions.push_back(moves);
  }
  out.catalogue = nlohmann::json{{"cps", cps}}.dump();
  return out;
}

TEST_P(LayoutTest, EveryScreenAndDialogFitsTheWindow) {
  const std::string lang = GetParam().lang;
  const std::string served = lang == "zh-CN" ? kServedCn : lang == "zh-TW" ? kServedHant : kServedEn;
  const Levels levels = FirstLevels(4);

  // The shipped catalogue: screens, the first level with its hint, the advert on the second.
  std::vector<std::string> a;
  a.push_back("wait 1");
  a.push_back("wait-net");  // the served catalogue is in before the screens are looked at
  Snap(a, "menu", 1.0);
  a.push_back(std::string("tap-ui ") + kMenu + "/menu/set");
  Snap(a, "settings", 1.0);
  a.push_back(std::string("tap-ui ") + kMenu + "/setting/fit/panel/btnAbout");
  Snap(a, "about", 1.0);
  a.push_back("key back");
  a.push_back("wait 1");
  a.push_back(std::string("tap-ui ") + kMenu + "/setting/fit/panel/btnMore");
  Snap(a, "more", 1.5);
  a.push_back("key back");
  a.push_back("wait 1");
  a.push_back(std::string("tap-ui ") + kMenu + "/setting/fit/panel/btnClose");
  a.push_back("wait 1");
  a.push_back(std::string("tap-ui ") + kMenu + "/menu/rank");
  Snap(a, "leaderboard", 1.0);
  a.push_back("key back");
  a.push_back("wait 1");
  a.push_back(std::string("tap-ui ") + kMenu + "/btn_start");
  Snap(a, "levels", 1.5);
  // A pack's tab: the grid moves to the pack and the strip to the tab; back and Start again, to the top.
  a.push_back("tap-ui UIEngine/windows/zemlo_cpwindow/packs/sv/list/pack2");
  Snap(a, "levels-pack", 0.5);
  a.push_back("key back");
  a.push_back("wait 1");
  a.push_back(std::string("tap-ui ") + kMenu + "/btn_start");
  a.push_back("wait 1.5");
  a.push_back("tap-ui UIEngine/windows/zemlo_cpwindow/sv/gird/item");
  Snap(a, "puzzle-hint", 1.5);
  for (const auto& m : levels.solutions[0]) a.push_back(m);
  Snap(a, "celebration", 0.5);
  Snap(a, "win-dialog", 2.5);
  a.push_back(std::string("tap-ui ") + kYes);
  Snap(a, "puzzle", 1.5);
  // The first two hints are paid with the first-launch coin and the one the first level's three stars
  // earned (a move off each ends it), the third with an advert.
  for (int i = 0; i < 2; ++i) {
    a.push_back(std::string("tap-ui ") + kPuzzle + "/btn_tip");
    a.push_back("wait 1");
    a.push_back(i == 0 ? "drag-car 1 2 1" : "drag-car 1 2 0");
    a.push_back("wait 0.5");
  }
  a.push_back(std::string("tap-ui ") + kPuzzle + "/btn_tip");
  Snap(a, "advert", 0.5);
  Run(a, "screens", {});
  if (HasFatalFailure()) return;
  for (const auto& s : snaps_) Check(s);
  // Each step reached its screen.
  EXPECT_TRUE(Has("about", "zemlo_aboutuswindow"));
  EXPECT_TRUE(Has("settings", "/setting/fit/panel"));
  EXPECT_TRUE(Has("leaderboard", "zemlo_rankwindow/panel/note"));
  EXPECT_TRUE(Has("more", "zemlo_morewindow/sv/gird/item", served)) << "more games shows the served entries";
  EXPECT_TRUE(Has("levels", "zemlo_cpwindow/sv/gird/item[9]"));
  EXPECT_TRUE(Has("levels", "zemlo_cpwindow/packs/sv/list/pack0/name"));
  EXPECT_TRUE(Has("levels", "zemlo_cpwindow/stars_total/Text", "0 / 3,009"));
  EXPECT_EQ(Dump("levels-pack")["game"]["levelSelect"].value("pack", -1), 2) << "the tab's pack is lit";
  EXPECT_TRUE(Has("levels-pack", "zemlo_cpwindow/packs/sv/list/pack2/name"));
  EXPECT_TRUE(Has("puzzle-hint", "zemlo_gamewindow/game"));
  EXPECT_TRUE(Has("celebration", "zemlo_gamewindow/eff/banner"));
  EXPECT_TRUE(Has("win-dialog", "messageBox/panel/btn1"));
  EXPECT_TRUE(Has("win-dialog", "messageBox/panel/earned/stars/s2")) << "the win dialog shows its stars";
  // The puzzle's round buttons stand apart from each other and from the board.
  {
    SCOPED_TRACE("puzzle");
    const char* buttons[] = {"btn_restart", "btn_undo", "btn_redo", "btn_tip"};
    std::vector<Item> found;
    for (const char* b : buttons) {
      const std::string path = std::string(kPuzzle) + "/" + b;
      for (const Item& i : UiOf(Dump("puzzle")))
        if (i.kind == "button" && i.path == path) found.push_back(i);
    }
    ASSERT_EQ(found.size(), std::size(buttons)) << "every round button is on the puzzle screen";
    Item board;
    for (const Item& i : UiOf(Dump("puzzle")))
      if (i.path == std::string(kPuzzle) + "/game/backdrop") board = i;
    for (std::size_t i = 0; i < found.size(); ++i) {
      const Item& a = found[i];
      auto apart = [](const Item& p, const Item& q) {
        return Overlap(p.x, p.x + p.w, q.x, q.x + q.w) <= 0.5f || Overlap(p.y, p.y + p.h, q.y, q.y + q.h) <= 0.5f;
      };
      EXPECT_GT(board.w, 0) << "the board is on the puzzle screen";
      EXPECT_TRUE(apart(a, board)) << a.path << " lies on the board";
      for (std::size_t j = i + 1; j < found.size(); ++j)
        EXPECT_TRUE(apart(a, found[j])) << a.path << " and " << found[j].path << " overlap";
    }
    // A window wider than tall gives the board most of its height, the bar and buttons beside it.
    const Shape s = GetParam();
    if (s.w > s.h) {
      EXPECT_GE(board.h / static_cast<float>(s.h), 0.75f) << "the board is " << board.h << " px of " << s.h;
      for (const Item& a : found)
        EXPECT_TRUE(a.x >= board.x + board.w || a.x + a.w <= board.x) << a.path << " is not beside the board";
    }
  }
  EXPECT_TRUE(Has("advert", "AdOverlay"));
  // Wide windows use their room: more level columns and more game cards side by side; a phone
  // keeps its four columns and one card a row.
  const Shape shape = GetParam();
  const bool wide = shape.w >= shape.h * 3 / 2;
  const int levelColumns = Columns("levels", "zemlo_cpwindow/sv/gird/item");
  if (wide) {
    EXPECT_GT(levelColumns, 4);
  } else if (shape.w < shape.h) {
    EXPECT_EQ(levelColumns, 4);
  }
  const int cards = Columns("more", "zemlo_morewindow/sv/gird/item");
  if (wide) {
    EXPECT_GT(cards, 1);
  } else if (shape.w < shape.h) {
    EXPECT_EQ(cards, 1);
  }

  // Wider than tall: the level names are at least as tall a share of the window as on a 720 x 1280
  // phone, and the win dialog's panel takes about the share it takes there.
  if (shape.w > shape.h) {
    std::vector<std::string> p;
    p.push_back("wait 1.5");
    p.push_back(std::string("tap-ui ") + kMenu + "/btn_start");
    p.push_back("wait 1.5");
    p.push_back("dump " + (dir_ / "phone-levels.json").string());
    p.push_back("tap-ui UIEngine/windows/zemlo_cpwindow/sv/gird/item");
    p.push_back("wait 1.5");
    for (const auto& m : levels.solutions[0]) p.push_back(m);
    p.push_back("wait 3");
    p.push_back("dump " + (dir_ / "phone-win.json").string());
    Run(p, "phone", {}, "720x1280");
    if (HasFatalFailure()) return;
    const char* const label = "zemlo_cpwindow/sv/gird/item";
    const float phoneLabel = HeightShare("phone-levels", label, "text", 1280);
    const float wideLabel = HeightShare("levels", label, "text", shape.h);
    // The cells fill the width, edge to edge but for a margin.
    float left = static_cast<float>(shape.w), right = 0;
    for (const Item& i : UiOf(Dump("levels")))
      if (const auto at = i.path.find(label); at != std::string::npos && i.kind == "button") {
        const std::string rest = i.path.substr(at + std::string(label).size());
        if (rest.empty() || (rest[0] == '[' && rest.find('/') == std::string::npos))
          left = std::min(left, i.x), right = std::max(right, i.x + i.w);
      }
    EXPECT_GE(right - left, 0.9f * static_cast<float>(shape.w)) << "the cells span " << left << " to " << right;
    ASSERT_GT(phoneLabel, 0) << "the phone's level select shows its names";
    EXPECT_GE(wideLabel, phoneLabel) << "a level name is " << wideLabel * shape.h << " px of " << shape.h;
    const std::string panel = "UIEngine/message/messageBox/panel";
    const float phonePanel = HeightShare("phone-win", panel, "", 1280, true);
    const float widePanel = HeightShare("win-dialog", panel, "", shape.h, true);
    ASSERT_GT(phonePanel, 0) << "the phone's win dialog is up";
    EXPECT_NEAR(widePanel, phonePanel, 0.1f * phonePanel) << "the dialog scales with the window";
  }

  // Four levels in a row: the rating prompt and the toast after the last.
  snaps_.clear();
  { std::ofstream(dir_ / "four.json") << levels.catalogue; }
  std::vector<std::string> b;
  b.push_back("wait 1.5");
  b.push_back(std::string("tap-ui ") + kMenu + "/btn_start");
  b.push_back("wait 1.5");
  b.push_back("tap-ui UIEngine/windows/zemlo_cpwindow/sv/gird/item");
  b.push_back("wait 1.5");
  for (std::size_t i = 0; i < levels.solutions.size(); ++i) {
    for (const auto& m : levels.solutions[i]) b.push_back(m);
    b.push_back("wait 3");
    // The last level's dialog has no next level: it offers the daily puzzle instead.
    if (i + 1 == levels.solutions.size()) Snap(b, "last-dialog", 0);
    b.push_back(std::string("tap-ui ") + kYes);
    if (i + 1 < levels.solutions.size()) b.push_back("wait 1.5");
  }
  Snap(b, "last-level", 0.4);
  // With this seed the rating prompt comes up after the last level (the prompt rolls dice).
  Run(b, "four", {"--catalogue", (dir_ / "four.json").string(), "--seed", "1"});
  if (HasFatalFailure()) return;
  for (const auto& s : snaps_) Check(s);
  EXPECT_TRUE(Has("last-dialog", "messageBox/panel/btn1")) << "the cleared-every-level dialog";
  EXPECT_TRUE(Has("last-level", "StarUI/panel")) << "the rating prompt";
}

// The daily puzzle: the menu's button with its line, the day's board on the puzzle screen, and its
// win dialog, on a date whose board is short to play.
TEST_P(LayoutTest, DailyPuzzleFitsTheWindow) {
  const nlohmann::json pool = nlohmann::json::parse(ReadText(test::SourceResources() / "Models" / "daily.txt"));
  // 2027-01-03 plays the pool's third board.
  std::vector<std::string> lines;
  lines.push_back("wait 1");
  Snap(lines, "daily-menu", 0.5);
  lines.push_back(std::string("tap-ui ") + kMenu + "/btn_daily");
  Snap(lines, "daily", 2.5);
  for (const auto& st : pool["cps"][2]["steps"]) {
    lines.push_back("drag-car " + std::to_string(st["index"].get<int>()) + " " +
                    std::to_string(st["targetX"].get<int>()) + " " + std::to_string(st["targetY"].get<int>()));
    lines.push_back("wait 0.5");
  }
  Snap(lines, "daily-win", 3.0);
  Run(lines, "daily", {"--today", "2027-01-03"});
  if (HasFatalFailure()) return;
  for (const auto& s : snaps_) Check(s);
  EXPECT_TRUE(Has("daily-menu", "zemlo_mainwindow/btn_daily/info"));
  EXPECT_TRUE(Has("daily", "zemlo_gamewindow/game"));
  EXPECT_TRUE(Has("daily-win", "messageBox/panel/btn1"));
}

// The level editor: empty, its code pad with a refused code's reason, a board read from a code
// with its par and code, the player's levels, and the hardest board's question.
TEST_P(LayoutTest, LevelEditorFitsTheWindow) {
  const std::string editor = "UIEngine/windows/zemlo_editorwindow/content/";
  const std::string code = "A4M5DJX4MRT";
  std::vector<std::string> lines;
  lines.push_back("wait 1");
  lines.push_back(std::string("tap-ui ") + kMenu + "/btn_editor");
  Snap(lines, "editor", 1.5);
  lines.push_back("tap-ui " + editor + "btn_enter");
  for (char c : std::string("A4M5DJX4MR2")) lines.push_back("tap-ui " + editor + "pad/key_" + c);
  lines.push_back("tap-ui " + editor + "pad/btn_ok");
  Snap(lines, "editor-pad", 0.3);
  lines.push_back("tap-ui " + editor + "pad/key_del");
  lines.push_back("tap-ui " + editor + "pad/key_T");
  lines.push_back("tap-ui " + editor + "pad/btn_ok");
  Snap(lines, "editor-board", 0.5);
  lines.push_back("tap-ui " + editor + "btn_list");
  Snap(lines, "editor-list", 0.3);
  lines.push_back("tap-ui " + editor + "levels/btn_close");
  lines.push_back("tap-ui " + editor + "btn_hardest");
  Snap(lines, "editor-hardest", 0.5);
  Run(lines, "editor", {});
  if (HasFatalFailure()) return;
  for (const auto& s : snaps_) Check(s);
  EXPECT_TRUE(Has("editor", "zemlo_editorwindow/content/board"));
  EXPECT_TRUE(Has("editor-pad", "zemlo_editorwindow/content/pad/notice"));
  EXPECT_TRUE(Has("editor-board", "zemlo_editorwindow/content/code", code));
  EXPECT_TRUE(Has("editor-list", "zemlo_editorwindow/content/levels/row0/name"));
  EXPECT_TRUE(Has("editor-hardest", "messageBox/panel/btn1"));
}

// The toasts a player's data folder can bring up at start-up, over the menu: a damaged store set
// aside, and a store that cannot be written. Each is shown whole, in the language's own words.
TEST_P(LayoutTest, StoreToastsFitOverTheMenu) {
  const std::string lang = GetParam().lang;
  const nlohmann::json table = nlohmann::json::parse(ReadText(test::SourceResources() / "table" / "Language.json"));
  auto words = [&](const std::string& key) {
    for (const auto& row : table["list"])
      if (row.value("key", "") == key) return lang == "zh-CN" ? key : row.value(lang == "zh-TW" ? "hant" : "en", "");
    ADD_FAILURE() << "no row for " << key;
    return std::string();
  };
  const struct {
    const char* tag;
    const char* key;
  } cases[] = {
      {"damaged", "存档无法读取，已另行保留"},
      {"unwritable", "无法保存进度，本次进度不会保留"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const fs::path data = dir_ / (std::string("data-") + c.tag);
    fs::create_directories(data);
    if (std::string(c.tag) == "damaged") {
      std::ofstream(data / "store.db", std::ios::binary) << std::string(4096, '\x5a');
    } else {
      fs::create_directories(data / "store.db");  // a folder: nothing can be written there
    }
    snaps_.clear();
    std::vector<std::string> lines;
    Snap(lines, std::string("menu-") + c.tag, 1.0);
    Run(lines, c.tag, {});
    if (HasFatalFailure()) return;
    Check(snaps_.front());
    EXPECT_TRUE(Has(snaps_.front(), "message/messageTip/txt", words(c.key))) << "the toast says " << words(c.key);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, LayoutTest,
    ::testing::Values(Shape{720, 1280, "en"}, Shape{720, 1280, "zh-CN"}, Shape{720, 1280, "zh-TW"},
                      Shape{1080, 2340, "en"}, Shape{1080, 2340, "zh-CN"}, Shape{1080, 2340, "zh-TW"},
                      Shape{1280, 720, "en"}, Shape{1280, 720, "zh-CN"}, Shape{1280, 720, "zh-TW"},
                      Shape{1920, 1080, "en"}, Shape{1920, 1080, "zh-CN"}, Shape{1920, 1080, "zh-TW"},
                      Shape{2560, 1080, "en"}, Shape{2560, 1080, "zh-CN"}, Shape{2560, 1080, "zh-TW"},
                      Shape{1024, 1024, "en"}, Shape{1024, 1024, "zh-CN"}, Shape{1024, 1024, "zh-TW"}),
    test::ShapeName);

}  // namespace
