// Text contrast through the real game binary: a script walks the menu, the settings panel, more games,
// the about screen, the level select (before and after a win), the puzzle screen, the win
// celebration and dialog and the daily puzzle's screen, at a tall and a wide window in each language, taking a state
// dump and a screenshot at each. For every text of the screen on top, the WCAG contrast ratio between the text's colour
// and what is drawn behind its glyphs in the screenshot must reach 4.5:1 for body text and 3:1 for large text.
//
// What is behind a text: the pixels of its rect that are not its own colour and lie within a few
// pixels of a glyph pixel, the median of them by luminance. Measured next to the glyphs, a shadow
// or outline copy of the text drawn under it counts as the backdrop where it lies behind them, and
// a backing plate counts as it should; a bright picture elsewhere in a wide rect does not.
//
// Large text is what WCAG calls large and this game draws bold: a heading (a window's or dialog's
// title, the level name in the top bar) or a button's label, at 24 px or more on a 720 x 1280
// screen (scaled with the window as the layout is). Every other text is body text, whatever its
// size: the stats line, the goal line, the win dialog's lines and question, level labels, list
// names, the settings' captions, the about texts, the daily button's line, a pack tab's star count.
//
// Texts of the screen on top only: a message box when one is up, else the top window of the dump's
// "window"; within it, texts drawn before a graphic that covers the whole screen (a panel's dimmer)
// lie under that graphic and do not count. A text faded below half its alpha is on its way in or
// out (or an inactive control, which WCAG exempts) and does not count either.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/assets/Texture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameRun.h"
#include "tests/support/WindowShape.h"

namespace {

namespace fs = std::filesystem;

const char* const kMenu = "UIEngine/windows/zemlo_mainwindow";
const char* const kPuzzle = "UIEngine/windows/zemlo_gamewindow";
const char* const kMessage = "UIEngine/message/";

struct Rgb {
  double r = 0, g = 0, b = 0;
};

double Channel(double v) {
  v /= 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}
double Luminance(const Rgb& c) { return 0.2126 * Channel(c.r) + 0.7152 * Channel(c.g) + 0.0722 * Channel(c.b); }
double Ratio(const Rgb& a, const Rgb& b) {
  double la = Luminance(a), lb = Luminance(b);
  if (la < lb) std::swap(la, lb);
  return (la + 0.05) / (lb + 0.05);
}
double Distance(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

struct Shot {
  int w = 0, h = 0;
  const std::uint8_t* px = nullptr;
  Rgb At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4;
    return {static_cast<double>(px[i]), static_cast<double>(px[i + 1]), static_cast<double>(px[i + 2])};
  }
};

Rgb MedianByLuminance(std::vector<Rgb> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end(),
                   [](const Rgb& a, const Rgb& b) { return Luminance(a) < Luminance(b); });
  return v[v.size() / 2];
}

struct Measure {
  bool found = false;  // glyph pixels and pixels behind them were both in the rect
  Rgb text, backdrop;
  double ratio = 0;
};

// The text's colour as drawn (its alpha over the backdrop) against the median of the pixels that
// lie within `ring` pixels of its glyphs and are not of its colour.
Measure Contrast(const Shot& shot, const float rect[4], const Rgb& colour, double alpha) {
  const int x0 = std::max(0, static_cast<int>(std::floor(rect[0]))),
            y0 = std::max(0, static_cast<int>(std::floor(rect[1])));
  const int x1 = std::min(shot.w, static_cast<int>(std::ceil(rect[0] + rect[2])));
  const int y1 = std::min(shot.h, static_cast<int>(std::ceil(rect[1] + rect[3])));
  Measure m;
  if (x1 - x0 < 2 || y1 - y0 < 2) return m;
  constexpr double kNear = 120;  // summed channel difference still read as the text's own colour
  constexpr int kRing = 3;
  // A first backdrop from the whole rect gives the drawn colour of a translucent text.
  std::vector<Rgb> far;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Distance(shot.At(x, y), colour) > kNear) far.push_back(shot.At(x, y));
  if (far.empty()) return m;
  Rgb drawn = colour;
  if (alpha < 1) {
    const Rgb bg = MedianByLuminance(far);
    drawn = {colour.r * alpha + bg.r * (1 - alpha), colour.g * alpha + bg.g * (1 - alpha),
             colour.b * alpha + bg.b * (1 - alpha)};
  }
  const int w = x1 - x0, h = y1 - y0;
  std::vector<char> glyph(static_cast<std::size_t>(w * h));
  bool any = false;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (Distance(shot.At(x, y), drawn) <= kNear / 2)
        glyph[static_cast<std::size_t>((y - y0) * w + (x - x0))] = 1, any = true;
  if (!any) return m;
  std::vector<Rgb> behind;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Rgb p = shot.At(x, y);
      if (Distance(p, drawn) <= kNear) continue;
      bool near = false;
      for (int dy = -kRing; dy <= kRing && !near; ++dy)
        for (int dx = -kRing; dx <= kRing && !near; ++dx) {
          const int gx = x - x0 + dx, gy = y - y0 + dy;
          near = gx >= 0 && gy >= 0 && gx < w && gy < h && glyph[static_cast<std::size_t>(gy * w + gx)];
        }
      if (near) behind.push_back(p);
    }
  if (behind.empty()) return m;
  m.found = true;
  m.text = drawn;
  m.backdrop = MedianByLuminance(behind);
  m.ratio = Ratio(drawn, m.backdrop);
  return m;
}

Rgb ParseColour(const std::string& hex, double& alpha) {
  auto byte = [&](int at) {
    return static_cast<double>(std::strtol(hex.substr(static_cast<std::size_t>(at), 2).c_str(), nullptr, 16));
  };
  alpha = hex.size() >= 9 ? byte(7) / 255.0 : 1.0;
  return {byte(1), byte(3), byte(5)};
}

bool StartsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

using test::Shape;

class ContrastTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::is_regular_file(test::GameBinary())) << "the game binary is missing: build every target";
    dir_ = test::MakeTempDir("contrast");
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  void Snap(std::vector<std::string>& lines, const std::string& name, double wait) {
    std::ostringstream w;
    w << "wait " << wait;
    lines.push_back(w.str());
    lines.push_back("dump " + (dir_ / (name + ".json")).string());
    lines.push_back("shot " + (dir_ / (name + ".png")).string());
    snaps_.push_back(name);
  }

  void Run(const std::vector<std::string>& lines, const std::string& tag, const std::vector<std::string>& extra) {
    const Shape s = GetParam();
    std::vector<std::string> args = {"--headless", "--draw-only-shots",
                                     "--size",     std::to_string(s.w) + "x" + std::to_string(s.h),
                                     "--lang",     s.lang,
                                     "--data-dir", (dir_ / ("data-" + tag)).string()};
    args.insert(args.end(), extra.begin(), extra.end());
    const test::RunResult r = test::PlayScript(dir_ / (tag + ".txt"), lines, args);
    ASSERT_EQ(r.exitCode, 0) << r.output;
  }

  // Every text of the top screen in one snap against its backdrop; returns how many were measured.
  int Check(const std::string& name) {
    SCOPED_TRACE(name);
    const Shape s = GetParam();
    const nlohmann::json dump = test::ReadDump(dir_ / (name + ".json"));
    auto picture = eng::Texture::LoadFile(dir_ / (name + ".png"));
    if (dump.is_discarded() || !dump.contains("ui") || !picture) {
      ADD_FAILURE() << name << ": no dump or no screenshot";
      return 0;
    }
    const Shot shot{picture->width(), picture->height(), picture->pixels().data()};
    const auto& ui = dump["ui"];
    bool message = false;
    for (const auto& e : ui) message = message || StartsWith(e.value("path", ""), kMessage);
    const std::string top =
        message ? std::string(kMessage)
                : "UIEngine/windows/" +
                      Lower(dump.value("game", nlohmann::json::object()).value("window", std::string())) + "/";
    // Texts drawn before the last whole-screen graphic of the top screen lie under it.
    std::size_t from = 0;
    for (std::size_t i = 0; i < ui.size(); ++i) {
      const auto& e = ui[i];
      const auto r = e["rect"].get<std::vector<float>>();
      if (e.value("kind", "") != "text" && StartsWith(e.value("path", ""), top) && r[0] <= 0.5f && r[1] <= 0.5f &&
          r[0] + r[2] >= s.w - 0.5f && r[1] + r[3] >= s.h - 0.5f)
        from = i;
    }
    std::vector<std::string> buttons;
    for (const auto& e : ui)
      if (e.value("kind", "") == "button") buttons.push_back(e.value("path", "") + "/");
    const double scale = std::min(s.w / 720.0, s.h / 1280.0);
    int measured = 0;
    for (std::size_t i = from; i < ui.size(); ++i) {
      const auto& e = ui[i];
      const std::string path = e.value("path", "");
      if (e.value("kind", "") != "text" || !StartsWith(path, top) || !e.contains("color")) continue;
      const std::string last = path.substr(path.rfind('/') + 1);
      if (last == "shade") continue;  // the shadow copy is part of the backdrop
      double alpha = 1;
      const Rgb colour = ParseColour(e.value("color", std::string("#000000ff")), alpha);
      if (alpha < 0.5) continue;
      bool onButton = false;
      for (const auto& b : buttons) onButton = onButton || StartsWith(path, b);
      const bool heading = last == "title" || last == "cp_txt";
      const bool label = onButton && (last == "label" || last == "caption" || last == "name");
      const bool large = (heading || label) && e.value("fontPixels", 0.0) >= 24 * scale - 0.01;
      const double need = large ? 3.0 : 4.5;
      const auto r = e["rect"].get<std::vector<float>>();
      const float rect[4] = {r[0], r[1], r[2], r[3]};
      const Measure m = Contrast(shot, rect, colour, alpha);
      if (!m.found) continue;
      ++measured;
      EXPECT_GE(m.ratio, need) << name << ": '" << e.value("text", "") << "' (" << path << ", "
                               << e.value("fontPixels", 0.0) << " px, " << (large ? "large" : "body") << ") is "
                               << e.value("color", "") << " on rgb(" << m.backdrop.r << ", " << m.backdrop.g << ", "
                               << m.backdrop.b << "): " << m.ratio << ":1";
    }
    return measured;
  }

  fs::path dir_;
  std::vector<std::string> snaps_;
};

// Level 1 of the shipped catalogue is one move: the red car to the exit.
std::vector<std::string> FirstLevelSolution() {
  const nlohmann::json all = nlohmann::json::parse(test::ReadText(test::SourceResources() / "Models" / "models.txt"));
  std::vector<std::string> moves;
  for (const auto& st : all["cps"][0]["steps"])
    moves.push_back("drag-car " + std::to_string(st["index"].get<int>()) + " " +
                    std::to_string(st["targetX"].get<int>()) + " " + std::to_string(st["targetY"].get<int>()));
  return moves;
}

TEST_P(ContrastTest, EveryTextStandsOutFromWhatIsBehindIt) {
  std::vector<std::string> a;
  a.push_back("wait 1");
  Snap(a, "menu", 1.0);
  a.push_back(std::string("tap-ui ") + kMenu + "/menu/set");
  Snap(a, "settings", 1.0);
  a.push_back(std::string("tap-ui ") + kMenu + "/setting/fit/panel/btnMore");
  Snap(a, "more", 1.5);
  a.push_back("key back");
  a.push_back("wait 1");
  a.push_back(std::string("tap-ui ") + kMenu + "/setting/fit/panel/btnClose");
  a.push_back("wait 1");
  a.push_back("show-window Zemlo_AboutUsWindow");
  Snap(a, "about", 1.0);
  a.push_back("key back");
  a.push_back("wait 1");
  a.push_back(std::string("tap-ui ") + kMenu + "/btn_start");
  Snap(a, "levels", 1.5);
  a.push_back("tap-ui UIEngine/windows/zemlo_cpwindow/sv/gird/item");
  Snap(a, "puzzle", 1.5);
  for (const auto& m : FirstLevelSolution()) a.push_back(m);
  Snap(a, "celebration", 0.5);
  Snap(a, "win-dialog", 2.5);
  // No: back to the level select, level 1 passed and level 2 the next.
  a.push_back("tap-ui UIEngine/message/messageBox/panel/btn2");
  a.push_back("wait 1.5");
  a.push_back(std::string("tap-ui ") + kMenu + "/btn_start");
  Snap(a, "levels-passed", 1.5);
  Run(a, "screens", {});
  if (HasFatalFailure()) return;

  // The daily puzzle of 2027-01-03 plays the pool's third board: its screen and its own win dialog.
  const nlohmann::json pool = nlohmann::json::parse(test::ReadText(test::SourceResources() / "Models" / "daily.txt"));
  std::vector<std::string> d;
  d.push_back("wait 1");
  d.push_back(std::string("tap-ui ") + kMenu + "/btn_daily");
  Snap(d, "daily", 2.5);
  for (const auto& st : pool["cps"][2]["steps"]) {
    d.push_back("drag-car " + std::to_string(st["index"].get<int>()) + " " + std::to_string(st["targetX"].get<int>()) +
                " " + std::to_string(st["targetY"].get<int>()));
    d.push_back("wait 0.5");
  }
  Snap(d, "daily-win", 3.0);
  Run(d, "daily", {"--today", "2027-01-03"});
  if (HasFatalFailure()) return;

  // The level editor.
  std::vector<std::string> e;
  e.push_back("wait 1");
  e.push_back(std::string("tap-ui ") + kMenu + "/btn_editor");
  Snap(e, "editor", 1.5);
  Run(e, "editor", {});
  if (HasFatalFailure()) return;

  for (const auto& s : snaps_) EXPECT_GT(Check(s), 0) << s << ": no text was measured";
  // Each step reached its screen.
  auto window = [&](const std::string& snap) {
    return test::GameOf(dir_ / (snap + ".json")).value("window", std::string());
  };
  EXPECT_EQ(window("editor"), "Zemlo_EditorWindow");
  EXPECT_EQ(window("about"), "Zemlo_AboutUsWindow");
  EXPECT_EQ(window("levels"), "Zemlo_CPWindow");
  EXPECT_EQ(window("puzzle"), "Zemlo_GameWindow");
  EXPECT_EQ(window("daily"), "Zemlo_GameWindow");
  EXPECT_FALSE(test::GameOf(dir_ / "daily-win.json").value("messageBoxes", nlohmann::json::array()).empty())
      << "the daily's win dialog is up";
}

INSTANTIATE_TEST_SUITE_P(Shapes, ContrastTest,
                         ::testing::Values(Shape{720, 1280, "zh-CN"}, Shape{720, 1280, "zh-TW"}, Shape{720, 1280, "en"},
                                           Shape{1280, 720, "zh-CN"}, Shape{1280, 720, "zh-TW"},
                                           Shape{1280, 720, "en"}),
                         test::ShapeName);

}  // namespace
