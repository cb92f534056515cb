/*
 * Fills a board with the player's own results and hands the same numbers to the state dump. Read
 * gathers them afresh from the level model and the daily puzzle and keeps no copy, so DoShow and
 * the dump entry set up in DoInit each call it when they need values. The texts change in DoShow,
 * not while the window stays open.
 */
#include "game/screens/Zemlo_RankWindow.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/RectTransform.h"
#include "game/puzzle/DailyPuzzle.h"
#include "game/puzzle/LevelScore.h"
#include "game/puzzle/ModelManager.h"
#include "game/shell/GameStateDump.h"
#include "game/ui/input/UtilsUGUI.h"
#include "game/ui/transition/WindowTransformManager.h"

ENG_REGISTER_COMPONENT(Zemlo_RankWindow)

Zemlo_RankWindow::Results Zemlo_RankWindow::Read() {
  Results r;
  const ModelManager& model = ModelManager::inst();
  r.levels = static_cast<int>(model.Levels().size());
  // Only a mark of exactly 1 counts as passed; other values add nothing.
  for (int v : model.PassDatas()) r.passed += v == 1 ? 1 : 0;
  // Guards against more pass marks than levels: 12 marks for a catalogue of 10 count as 10.
  r.passed = std::min(r.passed, r.levels);
  r.stars = model.TotalStars();
  r.maxStars = r.levels * LevelScore::kMaxStars;
  r.streak = DailyPuzzle::inst().StreakOn(DailyPuzzle::Today());
  return r;
}

void Zemlo_RankWindow::DoInit() {
  Bind(btn_close, "btn_close");
  Bind(levelsValue, "panel/levels/value");
  Bind(starsValue, "panel/stars/value");
  Bind(streakValue, "panel/streak/value");
  Bind(levelsBar, "panel/levels/bar/fill");
  if (btn_close) {
    btn_close->OnClick = [this](eng::GameObject*) {
      HideByTransform({}, WindowTransformManager::TransformType::LeftToRight);
    };
  }
  // Scripts and tests read what the board shows from the state dump.
  eng::Ref<Zemlo_RankWindow> self(this);
  // The callback stays registered after this method returns, so it holds a Ref and tests it on
  // each run; a window that is gone or hidden dumps null.
  GameStateDump::Set("leaderboard", [self](nlohmann::json& v) {
    if (!self || !self->isShowing) {
      v = nullptr;
      return;
    }
    const Results r = Read();
    v = {{"passed", r.passed}, {"levels", r.levels}, {"stars", r.stars}, {"maxStars", r.maxStars}, {"streak", r.streak}};
  });
}

void Zemlo_RankWindow::DoShow() {
  const Results r = Read();
  UtilsUGUI::SetText(levelsValue.get(), std::to_string(r.passed) + " / " + std::to_string(r.levels));
  UtilsUGUI::SetText(starsValue.get(), std::to_string(r.stars) + " / " + std::to_string(r.maxStars));
  UtilsUGUI::SetText(streakValue.get(), r.streak);
  // The bar under the levels fills with the share passed.
  if (levelsBar) {
    // An empty catalogue gives 0 instead of a division by zero; 30 of 120 levels gives 0.25, which
    // becomes the fill's right anchor.
    const float share = r.levels > 0 ? static_cast<float>(r.passed) / static_cast<float>(r.levels) : 0.f;
    levelsBar->rectTransform()->SetAnchorMax({std::clamp(share, 0.f, 1.f), 1.f});
  }
}

void Zemlo_RankWindow::DoPauseKey() { HideByTransform({}, WindowTransformManager::TransformType::LeftToRight); }
