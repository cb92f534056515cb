// The puzzle screen drawn headless by the real renderer, on a tall phone and in a wide window, in
// each language, while playing, during the win celebration and with the win dialog up. Writes
// zemlo-shots/puzzle_<case>.png under the temporary folder for a person to look at, and checks
// that the board, the title bar and the buttons are on screen and nothing overlaps off its edges,
// and that the win banner and the win dialog fit the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/Texture.h"
#include "engine/backend/render/SdlRenderer.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenPosition.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIDump.h"
#include "engine/ui/UIRenderer.h"
#include "game/puzzle/ZemloGame.h"
#include "game/screens/Zemlo_GameWindow.h"
#include "game/services/LanguageManager.h"
#include "game/ui/input/KelButton.h"
#include "tests/game/screens/Zemlo_GameWindowFixture.h"

namespace {

enum class Moment { Playing, Celebration, Dialog };

struct ShotCase {
  const char* name;
  int width;
  int height;
  LanguageManager::LanguageType lang;
  int level;
  Moment moment;
  int coins = 0;
};

class Zemlo_GameWindowScreenshotTest : public test::GameWindowTest, public ::testing::WithParamInterface<ShotCase> {
 protected:
  void SetUp() override { SetUpScreen(GetParam().width, GetParam().height); }

  // The object's rectangle in screen pixels (origin bottom-left).
  eng::Rect ScreenRect(eng::GameObject* go) const {
    eng::Canvas* canvas = eng::Canvas::RootOf(go);
    const auto corners = go->rectTransform()->GetWorldCorners();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& c : corners) {
      const glm::vec2 p = canvas->WorldToScreenPoint(c);
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

TEST_P(Zemlo_GameWindowScreenshotTest, Draws) {
  const ShotCase& c = GetParam();
  auto renderer = eng::SdlRenderer::Offscreen(c.width, c.height);
  ASSERT_NE(renderer, nullptr);
  LanguageManager::inst().languageType(c.lang);
  SetCoins(c.coins);
  Open(c.level);
  if (c.moment != Moment::Playing) {
    PlaySolution();
    // A board shrunk for a short window does not follow the finger one to one (see the disabled
    // play test below); the picture of the win does not depend on how it was reached.
    if (win_->game->status != KelGame::GameStatus::Over) win_->game->Win();
    RunSeconds(c.moment == Moment::Celebration ? 0.8 : 2.6);
  }

  renderer->BeginFrame(eng::Color{0, 0, 0, 1});
  eng::UIRenderer::Render(*renderer);
  renderer->EndFrame();
  const auto dir = std::filesystem::temp_directory_path() / "zemlo-shots";
  std::filesystem::create_directories(dir);
  EXPECT_TRUE(eng::SaveScreenshot(*renderer, dir / (std::string("puzzle_") + c.name + ".png")));

  // Everything the player needs is inside the screen, and the board does not run under the bar
  // or the buttons.
  const eng::Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
  const eng::Rect board = ScreenRect(win_->game->gameObject());
  const eng::Rect bar = ScreenRect(win_->top_tw->gameObject());
  for (eng::GameObject* go : {win_->game->gameObject(), win_->top_tw->gameObject(), win_->btn_close->gameObject(),
                              win_->btn_restart->gameObject(), win_->btn_tip->gameObject()}) {
    const eng::Rect r = ScreenRect(go);
    EXPECT_GE(r.xMin(), screen.xMin() - 1) << go->name();
    EXPECT_LE(r.xMax(), screen.xMax() + 1) << go->name();
    EXPECT_GE(r.yMin(), screen.yMin() - 1) << go->name();
    EXPECT_LE(r.yMax(), screen.yMax() + 1) << go->name();
  }
  // Below the bar on a phone; beside it in a window wider than tall.
  EXPECT_TRUE(board.yMax() <= bar.yMin() + 1 || board.xMax() <= bar.xMin() + 1 || board.xMin() >= bar.xMax() - 1)
      << "the board runs under the bar";
  for (eng::GameObject* go : {win_->btn_restart->gameObject(), win_->btn_tip->gameObject()}) {
    const eng::Rect r = ScreenRect(go);
    const bool apart =
        r.xMax() <= board.xMin() || r.xMin() >= board.xMax() || r.yMax() <= board.yMin() || r.yMin() >= board.yMax();
    EXPECT_TRUE(apart) << go->name();
  }
  EXPECT_GT(board.width, 0.4f * std::min(c.width, c.height));
  // The win banner and the dialog (its title banner, message and buttons) lie inside the screen and
  // their texts are whole, as the state dump's ui list reports them (top-left pixels).
  if (c.moment != Moment::Playing) {
    const char* part = c.moment == Moment::Dialog ? "messageBox/panel" : "eff/banner";
    int seen = 0;
    for (const auto& e : eng::DumpUi()) {
      const std::string path = e["path"];
      if (path.find(part) == std::string::npos) continue;
      ++seen;
      const auto r = e["rect"].get<std::vector<float>>();
      EXPECT_TRUE(r[0] >= -1 && r[1] >= -1 && r[0] + r[2] <= c.width + 1 && r[1] + r[3] <= c.height + 1)
          << path << " leaves the screen: " << e["rect"].dump();
      EXPECT_FALSE(e.value("cut", false)) << path << " is cut off";
    }
    EXPECT_GT(seen, 0) << "nothing of " << part << " on screen";
  }
  std::vector<std::string> errors;
  for (const auto& e : log_->Errors())
    if (e.find("ad loaded") == std::string::npos) errors.push_back(e);  // the ad SDK's own status lines
  EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
}

// The board in a 1280 x 800 window is drawn at about 0.6 of its design size; a drag of the red car
// across two cells must still take it there, although the car's local units are not design units.
class Zemlo_GameWindowWideTest : public test::GameWindowTest {
 protected:
  void SetUp() override { SetUpScreen(1280, 800); }
};

TEST_F(Zemlo_GameWindowWideTest, DragsFollowTheFinger) {
  Open(0);
  PlaySolution();
  EXPECT_EQ(win_->game->status, KelGame::GameStatus::Over);
}

using L = LanguageManager::LanguageType;
INSTANTIATE_TEST_SUITE_P(Screens, Zemlo_GameWindowScreenshotTest,
                         ::testing::Values(ShotCase{"phone_en", 720, 1280, L::EN, 0, Moment::Playing},
                                           ShotCase{"phone_zh_CN", 720, 1280, L::CN, 20, Moment::Playing},
                                           ShotCase{"phone_zh_TW", 720, 1280, L::HANT, 120, Moment::Playing, 120},
                                           ShotCase{"phone_win", 720, 1280, L::EN, 0, Moment::Celebration},
                                           ShotCase{"phone_dialog_zh_CN", 720, 1280, L::CN, 0, Moment::Dialog},
                                           ShotCase{"tall_en", 1080, 2340, L::EN, 60, Moment::Playing},
                                           ShotCase{"wide_en", 1280, 800, L::EN, 0, Moment::Playing},
                                           ShotCase{"wide_zh_CN", 1280, 800, L::CN, 150, Moment::Playing, 7},
                                           ShotCase{"wide_win", 1280, 800, L::EN, 0, Moment::Celebration},
                                           ShotCase{"wide_dialog", 1280, 800, L::EN, 0, Moment::Dialog}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
