#include "game/screens/Zemlo_GameWindow.h"

#include <algorithm>
#include <array>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Text.h"
#include "game/outside/AdsManager.h"
#include "game/puzzle/Car.h"
#include "game/puzzle/CarManager.h"
#include "game/puzzle/DailyPuzzle.h"
#include "game/puzzle/EmojiComponent.h"
#include "game/puzzle/GameTipBtn.h"
#include "game/puzzle/GridManager.h"
#include "game/puzzle/HintShop.h"
#include "game/puzzle/LevelAttempt.h"
#include "game/puzzle/LvlNamesList.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/ZemloGame.h"
#include "game/puzzle/ZemloScriptHooks.h"
#include "game/puzzle/Zemlo_TipManager.h"
#include "game/screens/BetweenLevels.h"
#include "game/screens/Zemlo_CPWindow.h"
#include "game/screens/Zemlo_WinEffect.h"
#include "game/services/LanguageManager.h"
#include "game/services/MoneyManager.h"
#include "game/services/SoundManager.h"
#include "game/shell/GameStateDump.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/input/UtilsUGUI.h"
#include "game/ui/message/MessageBox.h"
#include "game/ui/message/MessageBoxManager.h"
#include "game/ui/transition/WindowTransformManager.h"
#include "game/ui/window/UIManager.h"

namespace {
constexpr float kToastSeconds = 1.5f;
constexpr float kDialogDelay = 2.0f;
constexpr float kEmojiSeconds = 2.0f;

// The puzzle screen's layout, in design units (a 720 x 1280 design space; y up from the centre).
namespace layout {
constexpr float kDesignWidth = 720.0f;
constexpr float kDesignHeight = 1280.0f;
constexpr float kWideChrome = 0.72f;     // the bar and buttons' scale in a wide window
constexpr float kTopBarHeight = 128.0f;  // when the bar has no size of its own
constexpr float kCloseX = 70.0f;         // the close button from the bar's top-left
constexpr float kCloseY = -62.0f;
constexpr float kBoardSide = 560.0f;        // the board prefab with its frame
constexpr float kGoalHeight = 70.0f;        // the goal line under the board
constexpr float kButtonRowHeight = 200.0f;  // a round button and its caption
constexpr float kWideSideColumn = 170.0f;   // room for the buttons on each side of the board
constexpr float kPhoneSideRoom = 24.0f;
constexpr float kMargin = 16.0f;
constexpr float kMinBoardScale = 0.3f;
constexpr float kWideBannerDrop = 6.0f;  // the win banner over the board's top edge
constexpr float kWideBannerScale = 0.62f;
constexpr float kGoalRise = 6.0f;
constexpr float kWideEdgeToButton = 90.0f;    // a side button's centre from the screen's edge at most
constexpr float kWideBoardToButton = 110.0f;  // and from the board's edge
constexpr float kWideRestartAboveUndo = 122.0f;
constexpr float kWideUndoBelow = 75.0f;  // undo under restart on the left, redo under hint on the right
constexpr float kWideButtonRise = 16.0f;
constexpr float kPhoneButtonDrop = 72.0f;       // the button row's centre below the goal line
constexpr float kPhoneButtonsOfThree = 210.0f;  // restart and hint either side of undo
constexpr float kPhoneButtonsOfTwo = 130.0f;
constexpr float kPhoneButtonsOfFourOuter = 252.0f;  // restart, undo, redo, hint
constexpr float kPhoneButtonsOfFourInner = 84.0f;
constexpr float kTopBarIntroRise = 40.0f;  // the bar starts this far above the screen
// A window wider than tall: the board fills most of the height on one side, and a column of the
// phone's width beside it holds the bar at its top and the goal line and the button row at its foot.
constexpr float kLandscapeBoardShare = 0.82f;  // of the design height, the board with its frame
constexpr float kLandscapeColumn = 720.0f;
constexpr float kLandscapeGap = 48.0f;          // between the board and the column, at least
constexpr float kLandscapeButtonFoot = 118.0f;  // a round button's centre above its caption's foot
constexpr float kLandscapeGoalAbove = 118.0f;   // the goal line's centre above the button row's
}  // namespace layout

std::string Tr(const std::string& key) { return LanguageManager::inst().GetTxt(key); }

// A translated text with its "{0}", "{1}" filled in.
std::string TrFormat(const std::string& key, int a, int b = 0) {
  std::string t = Tr(key);
  const std::pair<const char*, int> args[] = {{"{0}", a}, {"{1}", b}};
  for (const auto& [mark, value] : args)
    if (auto at = t.find(mark); at != std::string::npos) t.replace(at, 3, std::to_string(value));
  return t;
}
}  // namespace

Zemlo_GameWindow::Phase Zemlo_GameWindow::phase() const {
  // Won and the dialog are the level's won state as this screen shows it.
  if (phase_ == Phase::Playing && game && game->IsWon()) return winBox_ ? Phase::Dialog : Phase::Won;
  return phase_;
}

const char* Zemlo_GameWindow::PhaseName(Phase p) {
  switch (p) {
    case Phase::Hidden:
      return "hidden";
    case Phase::Intro:
      return "intro";
    case Phase::Playing:
      return "playing";
    case Phase::Won:
      return "won";
    case Phase::Dialog:
      return "dialog";
  }
  return "hidden";
}

void Zemlo_GameWindow::ReLoad() { PreloadTemplate(UIPath()); }

void Zemlo_GameWindow::DoInit() {
  Zemlo_GameWindowAutoProduce::DoInit();
  eff = BindChild("eff");
  tipBtnCom = btn_tip ? btn_tip->gameObject()->GetComponent<GameTipBtn>() : nullptr;
  // The background cells must match the geometry the cars are placed with.
  if (game && game->gridManager) allWH = game->gridManager->allWH;
  SetActive(unit.get(), false);
  if (car_parent && game) CarManager::inst().Init(car_parent->transform(), game.get());

  eng::Ref<Zemlo_GameWindow> self(this);
  if (game)
    game->resetCar = [self] {
      if (self) self->ResetCar();
    };
  if (btn_close)
    btn_close->OnClick = [self](eng::GameObject*) {
      if (self) self->Close();
    };
  if (btn_restart)
    btn_restart->OnClick = [self](eng::GameObject*) {
      if (!self || !self->game) return;
      // A replay from the start drops the win that was waiting for its dialog.
      self->CancelInvoke(self->winCall_);
      self->winCall_ = 0;
      self->SetActive(self->eff.get(), false);
      self->ClearWinText();
      self->TellHintKept();
      self->game->RestartGame();
    };
  if (btn_tip)
    btn_tip->OnClick = [self](eng::GameObject*) {
      if (self) self->BuyTip();
    };
  if (btn_undo)
    btn_undo->OnClick = [self](eng::GameObject*) {
      if (self && self->game) self->game->Undo();
    };
  if (btn_redo)
    btn_redo->OnClick = [self](eng::GameObject*) {
      if (self && self->game) self->game->Redo();
    };
  AdsManager::inst().OnVedioAdsEvent += [self](const std::string& result, int videoType) {
    if (self && result == "finished" && videoType == HintShop::kVideoType) self->OnVideoReward();
  };
  if (btn_tip_tw)
    btn_tip_tw->SetOnFinished([self] {
      if (self) self->PlayStart();
    });
  if (game) {
    // The dump's puzzle keys and the script's play actions follow this screen's game.
    ZemloRegisterStateDump(game.get());
    game->OnOver = [self] {
      if (self) self->OnWin();
    };
    // The top bar and the undo button follow play as it changes.
    game->OnPlayChanged += [self] {
      if (self && self->isShowing) self->FreshPlayState();
    };
  }
  MoneyManager::inst().OnMoneyChange += [self](MoneyManager::MoneyType, int) {
    if (self) self->FreshMoney();
  };

  GameStateDump::Set("puzzleScreen", [self](nlohmann::json& v) {
    v = nlohmann::json::object();
    v["phase"] = self ? PhaseName(self->phase()) : "none";
    v["showing"] = self && self->isShowing;
    v["title"] = self && self->cp_txt ? self->cp_txt->text : "";
    v["tipCount"] = self && self->tip_count ? self->tip_count->text : "";
    v["help"] = self && self->isHelp;
    v["stats"] = self && self->stats_txt ? self->stats_txt->text : "";
    v["undoEnabled"] = self && self->btn_undo && self->btn_undo->interactable;
    v["redoEnabled"] = self && self->btn_redo && self->btn_redo->interactable;
    v["winText"] = self ? self->winText_ : "";
    v["winLines"] = self ? self->winLines_ : std::vector<std::string>{};
    v["winStars"] = self ? self->winStars_ : -1;
  });
}

void Zemlo_GameWindow::ShowCp(int cpInd, bool _isHelp, bool helpExit) {
  daily_ = false;
  own_ = false;
  isHelp = _isHelp;
  isHelpExit = helpExit;
  curCpIndex = cpInd;
  if (game) {
    // The help tutorial's win is not the player's.
    game->recordWins = !(isHelp && isHelpExit);
    game->Init(cpInd);
  }
  Show();
}

void Zemlo_GameWindow::ShowDaily() {
  const int day = DailyPuzzle::Today();
  const CarDataList* board = DailyPuzzle::inst().BoardOf(day);
  if (!board) {
    eng::Log::Error("no daily puzzle for " + DailyPool::FormatDay(day));
    return;
  }
  daily_ = true;
  own_ = false;
  dailyDay_ = day;
  isHelp = false;
  isHelpExit = false;
  curCpIndex = -1;
  if (game) {
    game->recordWins = true;
    game->InitBoard(*board, [day](int, int) { DailyPuzzle::inst().RecordSolve(day); });
  }
  Show();
}

void Zemlo_GameWindow::ShowBoard(const CarDataList& level, const std::string& title,
                                 std::function<void(int, int)> recordWin) {
  daily_ = false;
  own_ = true;
  ownTitle_ = title;
  isHelp = false;
  isHelpExit = false;
  curCpIndex = -1;
  if (game) {
    game->recordWins = true;
    game->InitBoard(level, std::move(recordWin));
  }
  Show();
}

bool Zemlo_GameWindow::LayoutLevel() {
  ClearWinText();
  if (!game || !game->curCp) return false;
  unitWH = static_cast<float>(allWH) / static_cast<float>(game->curCp->wh);
  if (bg) bg->cellSize = {unitWH, unitWH};
  ResetCar();
  return true;
}

void Zemlo_GameWindow::DoShow() {
  // Another user of the car manager (the menu's traffic) may have pointed it elsewhere.
  if (car_parent && game) CarManager::inst().Init(car_parent->transform(), game.get());
  CancelInvoke(winCall_);
  SetActive(eff.get(), false);
  if (game && game->tipManager) game->tipManager->HideTip();
  FitLayout();
  LayoutLevel();
  UtilsUGUI::PlayTween(btn_close_tw.get());
  UtilsUGUI::PlayTween(btn_restart_tw.get());
  UtilsUGUI::PlayTween(btn_tip_tw.get());
  UtilsUGUI::PlayTween(btn_undo_tw.get());
  UtilsUGUI::PlayTween(btn_redo_tw.get());
  UtilsUGUI::PlayTween(top_tw.get());
  phase_ = Phase::Intro;
  if (!introBlocking_) {
    WindowTransformManager::inst().BeginBlock();
    introBlocking_ = true;
  }
  FreshMoney();
  FreshPlayState();
  AdsManager::inst().ShowBanner(AdsManager::AdsType::Admob);
  // Without the hint button's tween there is no intro to wait for.
  if (!btn_tip_tw) PlayStart();
}

void Zemlo_GameWindow::EndIntroBlock() {
  if (!introBlocking_) return;
  introBlocking_ = false;
  WindowTransformManager::inst().EndBlock();
}

void Zemlo_GameWindow::PlayStart() {
  EndIntroBlock();
  if (!isShowing) return;  // left with the back key during the intro
  SetActive(eff.get(), false);
  phase_ = Phase::Playing;
  if (!game) return;
  game->StartGame();
  if (isHelp) game->ShowTip();
}

void Zemlo_GameWindow::ResetCar() {
  CarManager::inst().ReturnPools();
  if (daily_) {
    SetText(cp_txt.get(), Tr("每日挑战"));
  } else if (own_) {
    SetText(cp_txt.get(), ownTitle_);
  } else if (const LvlNames* row = LvlNamesList::inst().Get(curCpIndex)) {
    const bool cn = LanguageManager::inst().languageType() == LanguageManager::LanguageType::CN;
    SetText(cp_txt.get(), cn ? row->cn : row->en);
  } else if (game && game->curCp) {
    SetText(cp_txt.get(), TrFormat("第{0}关", curCpIndex + 1));  // past the end of the names table
  }
  if (game && game->curCp) CarManager::inst().SpawnLevel(*game->curCp);
}

void Zemlo_GameWindow::FreshMoney() {
  const int m = MoneyManager::inst().GetMoney(MoneyManager::MoneyType::Money1);
  const std::string shown = m >= 100 ? std::string("99+") : std::to_string(m);
  SetText(tip_count.get(), shown);
  SetText(coin_txt.get(), shown);
  if (tipBtnCom) tipBtnCom->Fresh(game && game->HintKept());
}

void Zemlo_GameWindow::BuyTip() {
  if (!game) return;
  const HintShop::Sale sale = HintShop::Buy(*game);
  if (sale == HintShop::Sale::NoVideo)
    MessageBoxManager::inst().ShowMessageTip(Tr("当前没有可用视频广告，请稍后再试！"), kToastSeconds);
  // The reward pays for a hint on this level only.
  if (sale == HintShop::Sale::Video) videoLevel_ = game->curCp ? LevelAttempt::Key(*game->curCp) : std::string();
}

void Zemlo_GameWindow::OnVideoReward() {
  const bool sameLevel = game && game->curCp && LevelAttempt::Key(*game->curCp) == videoLevel_;
  videoLevel_.clear();
  if (!HintShop::Reward(game.get(), isShowing && sameLevel))
    MessageBoxManager::inst().ShowMessageTip(Tr("提示已无法显示，视频奖励换成了1枚金币。"), kToastSeconds);
}

void Zemlo_GameWindow::TellHintKept() {
  if (game && game->PaidHintOnShow())
    MessageBoxManager::inst().ShowMessageTip(Tr("提示已为本关保留，下次免费。"), kToastSeconds);
}

void Zemlo_GameWindow::OnWin() {
  if (isHelp && isHelpExit) {
    Exit();
    return;
  }
  ShowWinText();
  if (Car* mainCar = CarManager::inst().GetMainCar(); mainCar && mainCar->emoji) {
    const int r = eng::Random::Range(0, 10);
    mainCar->emoji->Show(r < 6 ? 1 : 0, kEmojiSeconds);
  }
  SetActive(eff.get(), true);
  SoundManager::inst()->PlaySe(SoundClassify::SeType::Win);
  eng::Ref<Zemlo_GameWindow> self(this);
  winCall_ = Invoke(kDialogDelay, [self] {
    if (self) self->showMsgBox();
  });
}

void Zemlo_GameWindow::ClearWinText() {
  winText_.clear();
  winLines_.clear();
  winStars_ = -1;
}

void Zemlo_GameWindow::ShowWinText() {
  ClearWinText();
  if (!game || !game->LastWin()) return;
  const ZemloGame::WinResult& win = *game->LastWin();
  winStars_ = win.stars;
  // One line each, in the dialog's order: the moves against par, then how they stand against the
  // level's best, why the stars were held to one, and the coins the win earned. A line that does
  // not apply is left empty and takes no room.
  winLines_.push_back(TrFormat(win.moves == 1 ? "1步，最少{1}步" : "{0}步，最少{1}步", win.moves, win.par));
  if (win.firstClear)
    winLines_.push_back(Tr("首次通关！"));
  else if (win.newBest)
    winLines_.push_back(Tr("新纪录！"));
  else if (win.best > 0)
    winLines_.push_back(TrFormat(win.best == 1 ? "最佳纪录：1步" : "最佳纪录：{0}步", win.best));
  else
    winLines_.emplace_back();
  winLines_.push_back(win.hintCapped ? Tr("使用了提示，本次最多一颗星") : std::string());
  winLines_.push_back(win.coins <= 0 ? std::string()
                      : win.coins == 1 ? Tr("首次三星，获得1枚金币！")
                                       : TrFormat("首次三星，获得{0}枚金币！", win.coins));
  for (const std::string& line : winLines_) {
    if (line.empty()) continue;
    if (!winText_.empty()) winText_ += "\n";
    winText_ += line;
  }
}

std::string Zemlo_GameWindow::StatsText() const {
  if (!game || !game->curCp) return {};
  std::string t = TrFormat("步数 {0}", game->MoveCount()) + "   " + TrFormat("最少 {0}", game->Par());
  if (const int best = ModelManager::inst().GetBest(curCpIndex); best > 0) t += "   " + TrFormat("最佳 {0}", best);
  if (daily_) t = DailyPool::FormatDay(dailyDay_) + "   " + t;
  // While a hint is on show: the moves from here to the goal along it.
  if (const int left = game->tipManager ? game->tipManager->MovesLeft() : -1; left >= 0)
    t += "   " + TrFormat("剩余 {0}", left);
  return t;
}

void Zemlo_GameWindow::FreshPlayState() {
  // The line is rebuilt only when something it shows has changed, not every frame.
  const bool loaded = game && game->curCp;
  const std::array<int, 6> key{loaded ? 1 : 0, loaded ? game->MoveCount() : 0, curCpIndex,
                               loaded ? ModelManager::inst().GetBest(curCpIndex) : 0,
                               static_cast<int>(LanguageManager::inst().languageType()),
                               loaded && game->tipManager ? game->tipManager->MovesLeft() : -1};
  if (key != shownStatsKey_) {
    shownStatsKey_ = key;
    const std::string stats = StatsText();
    if (stats != shownStats_) {
      shownStats_ = stats;
      SetText(stats_txt.get(), stats);
    }
  }
  if (tipBtnCom) tipBtnCom->Fresh(game && game->HintKept());
  const int undo = game && game->CanUndo() ? 1 : 0;
  if (undo != shownUndo_ && btn_undo) {
    shownUndo_ = undo;
    btn_undo->interactable = undo == 1;
  }
  const int redo = game && game->CanRedo() ? 1 : 0;
  if (redo != shownRedo_ && btn_redo) {
    shownRedo_ = redo;
    btn_redo->interactable = redo == 1;
  }
}

void Zemlo_GameWindow::showMsgBox() {
  winCall_ = 0;
  if (daily_) {
    ShowDailyBox();
    return;
  }
  if (own_) {
    ShowOwnBox();
    return;
  }
  if (ModelManager::inst().IsPassAllCp(curCpIndex + 1)) {
    ShowLastLevelBox();
    return;
  }
  eng::Ref<Zemlo_GameWindow> self(this);
  winBox_ = MessageBoxManager::inst().ShowMessageBox(
      Tr("真棒!"), Tr("闯关成功，是否进入下一关卡?"),
      [self] {
        if (!self) return;
        self->winBox_ = nullptr;
        self->NextLevel();
      },
      [self] {
        if (!self) return;
        self->winBox_ = nullptr;
        self->Leave();
      });
  // The stars and lines of what the win earned, over the question.
  if (winBox_ && winStars_ >= 0) winBox_->ShowEarned(winStars_, winLines_);
}

void Zemlo_GameWindow::ShowLastLevelBox() {
  // There is no next level: the catalogue is cleared. The dialog offers the day's puzzle (when the
  // game has one) and the level select, to play a level again for more stars.
  enum class Then { Daily, LevelSelect, Menu };
  eng::Ref<Zemlo_GameWindow> self(this);
  const auto leaveFor = [self](Then then) {
    return [self, then] {
      if (!self) return;
      self->winBox_ = nullptr;
      BetweenLevels::After(self->curCpIndex);
      self->Exit();
      if (then == Then::Daily)
        self->ShowDaily();
      else if (Zemlo_CPWindow* cp = then == Then::LevelSelect ? Zemlo_CPWindow::inst() : nullptr)
        cp->ShowByTransform();
    };
  };
  const bool daily = DailyPuzzle::exists() && DailyPuzzle::inst().BoardOf(DailyPuzzle::Today()) != nullptr;
  winBox_ = MessageBoxManager::inst().ShowMessageBox(
      Tr("真棒!"), Tr("你已通关所有关卡！"), leaveFor(daily ? Then::Daily : Then::LevelSelect),
      leaveFor(daily ? Then::LevelSelect : Then::Menu), Tr(daily ? "每日挑战" : "选择关卡"),
      Tr(daily ? "选择关卡" : "返回菜单"));
  if (winBox_ && winStars_ >= 0) winBox_->ShowEarned(winStars_, winLines_);
}

void Zemlo_GameWindow::ShowDailyBox() {
  std::string body = Tr("今日挑战完成！");
  if (!winText_.empty()) body += "\n" + winText_;
  body += "\n" + TrFormat("连续{0}天", DailyPuzzle::inst().StreakOn(dailyDay_));
  ShowLeaveOrReplayBox(body, Tr("返回菜单"), false);
}

void Zemlo_GameWindow::ShowOwnBox() { ShowLeaveOrReplayBox(Tr("闯关成功！"), Tr("返回"), true); }

void Zemlo_GameWindow::ShowLeaveOrReplayBox(const std::string& body, const std::string& leave, bool earned) {
  eng::Ref<Zemlo_GameWindow> self(this);
  winBox_ = MessageBoxManager::inst().ShowMessageBox(
      Tr("真棒!"), body,
      [self] {
        if (!self) return;
        self->winBox_ = nullptr;
        self->Exit();
      },
      [self] {
        if (!self || !self->game) return;
        self->winBox_ = nullptr;
        self->SetActive(self->eff.get(), false);
        self->ClearWinText();
        self->game->RestartGame();
      },
      leave, Tr("再玩一次"));
  if (earned && winBox_ && winStars_ >= 0) winBox_->ShowEarned(winStars_, winLines_);
}

void Zemlo_GameWindow::NextLevel() {
  BetweenLevels::After(curCpIndex);
  if (ModelManager::inst().IsPassAllCp(curCpIndex + 1)) {
    MessageBoxManager::inst().ShowMessageTip(Tr("恭喜,你已通关所有关卡!!"), kToastSeconds);
    Exit();
    return;
  }
  curCpIndex += 1;
  if (game) {
    game->Init(curCpIndex);
    if (game->tipManager) game->tipManager->HideTip();
  }
  LayoutLevel();
  SetActive(eff.get(), false);
  phase_ = Phase::Playing;
  if (game) game->StartGame();
}

void Zemlo_GameWindow::Leave() {
  BetweenLevels::After(curCpIndex);
  Exit();
}

void Zemlo_GameWindow::Exit() {
  // A dialog still waiting on its delay would open over the menu; it goes with the screen.
  CancelInvoke(winCall_);
  winCall_ = 0;
  CloseWinBox();
  EndIntroBlock();
  TellHintKept();
  if (game) game->status = KelGame::GameStatus::UnStart;
  // A hint on show ends with the visit (a paid one stays open for the level).
  if (game && game->tipManager) game->tipManager->HideTip();
  phase_ = Phase::Hidden;
  Hide();
}

void Zemlo_GameWindow::DoHide() { AdsManager::inst().HideBanner(AdsManager::AdsType::Admob); }

void Zemlo_GameWindow::DoPauseKey() { Close(); }

void Zemlo_GameWindow::Close() {
  if (phase() == Phase::Dialog && !daily_ && !own_) {
    Leave();
    return;
  }
  Exit();
}

void Zemlo_GameWindow::CloseWinBox() {
  MessageBox* box = winBox_.get();
  winBox_ = nullptr;
  if (box && box->gameObject()->activeInHierarchy()) box->Hide();
}

void Zemlo_GameWindow::DoScreenSizeChange() { FitLayout(); }

void Zemlo_GameWindow::FitLayout() {
  UIManager& ui = UIManager::inst();
  const float w = static_cast<float>(ui.ScreenWidth > 0 ? ui.ScreenWidth : layout::kDesignWidth);
  const float h = static_cast<float>(ui.ScreenHeight > 0 ? ui.ScreenHeight : layout::kDesignHeight);
  if (w > h && h >= layout::kDesignHeight) {
    FitLandscape(w, h);
    return;
  }
  // A canvas at least the design height tall holds the phone column; only a shorter one (a scaler
  // that keeps the design width on a landscape window) needs the side-by-side placement.
  const bool wide = w > h && h < layout::kDesignHeight;
  auto rectOf = [](auto& ref) -> eng::RectTransform* { return ref ? ref->gameObject()->rectTransform() : nullptr; };

  // A wide window has little height in design units: the bar and the buttons shrink with it.
  const float chrome = wide ? layout::kWideChrome : 1.0f;
  eng::RectTransform* top = rectOf(top_tw);
  const float topH = (top ? top->sizeDelta().y : layout::kTopBarHeight) * chrome;
  if (top) {
    top->SetAnchors({0, 1}, {1, 1});
    top->SetLocalScale({chrome, chrome, 1});
    top->SetSizeDelta({w / chrome - w, top->sizeDelta().y});
  }
  if (auto* close = rectOf(btn_close)) {
    close->SetAnchors({0, 1}, {0, 1});
    close->SetAnchoredPosition({layout::kCloseX * chrome, layout::kCloseY * chrome});
  }
  for (auto* tw : {btn_close_tw.get(), btn_restart_tw.get(), btn_tip_tw.get(), btn_undo_tw.get(), btn_redo_tw.get()})
    if (tw) tw->to = {chrome, chrome, 1};

  // The board keeps its design size on a phone (cars are drawn for it); only a window too short
  // for it shrinks it. On a phone the board, the goal line and the button row make one block,
  // centred below the bar; in a wide window the buttons stand beside the board.
  const float boardSide = layout::kBoardSide;
  const float goalH = layout::kGoalHeight;
  const float buttonsH = layout::kButtonRowHeight;
  const float below = wide ? 0.0f : goalH + buttonsH;
  const float sideRoom = wide ? 2.0f * layout::kWideSideColumn * chrome : layout::kPhoneSideRoom;
  const float regionTop = h * 0.5f - topH;
  const float regionBottom = -h * 0.5f + layout::kMargin;
  const float availH = regionTop - regionBottom - below - layout::kMargin;
  const float availW = w - sideRoom;
  const float scale = std::clamp(std::min(availH, availW) / boardSide, layout::kMinBoardScale, 1.0f);
  const float boardH = boardSide * scale;
  const float blockTop = (regionTop + regionBottom) * 0.5f + (boardH + below) * 0.5f;
  const float boardY = blockTop - boardH * 0.5f;
  if (game) {
    if (auto* rt = game->gameObject()->rectTransform()) {
      rt->SetAnchoredPosition({0, boardY});
      rt->SetLocalScale({scale, scale, 1});
    }
  }
  // The backdrop covers the screen without stretching; the rays turn around the board.
  if (screen_bg) {
    const float cover = std::max(w / layout::kDesignWidth, h / layout::kDesignHeight);
    screen_bg->SetSizeDelta({layout::kDesignWidth * cover, layout::kDesignHeight * cover});
  }
  if (eng::GameObject* back = BindChild("eff_back")) {
    back->rectTransform()->SetAnchoredPosition({0, boardY});
    back->rectTransform()->SetLocalScale({scale, scale, 1});
  }
  const float boardTop = boardY + boardSide * scale * 0.5f;
  if (eng::GameObject* banner = BindChild("eff/banner")) {
    // Between the bar and the board on a phone; over the board's top edge in a wide window.
    const float barBottom = h * 0.5f - topH;
    const float y = wide ? boardTop - layout::kWideBannerDrop : (barBottom + boardTop) * 0.5f;
    banner->rectTransform()->SetAnchoredPosition({0, y});
    if (auto* fx = eff ? eff->GetComponent<Zemlo_WinEffect>() : nullptr)
      fx->bannerScale = wide ? layout::kWideBannerScale : 1.0f;
  }
  if (eng::GameObject* goal = BindChild("goal")) {
    goal->SetActive(!wide);
    goal->rectTransform()->SetAnchoredPosition({0, boardY - boardH * 0.5f - goalH * 0.5f + layout::kGoalRise});
  }

  eng::RectTransform* restart = rectOf(btn_restart);
  eng::RectTransform* tip = rectOf(btn_tip);
  eng::RectTransform* undo = rectOf(btn_undo);
  eng::RectTransform* redo = rectOf(btn_redo);
  if (wide) {
    const float x = std::min(w * 0.5f - layout::kWideEdgeToButton * chrome,
                             boardSide * scale * 0.5f + layout::kWideBoardToButton * chrome);
    // Undo stands under restart on the left hand and redo under hint on the right, level with it; a
    // wide window is short, so each pair stays close.
    if (restart)
      restart->SetAnchoredPosition(
          {-x, undo ? boardY + layout::kWideRestartAboveUndo * chrome : boardY + layout::kWideButtonRise});
    if (tip)
      tip->SetAnchoredPosition(
          {x, redo ? boardY + layout::kWideRestartAboveUndo * chrome : boardY + layout::kWideButtonRise});
    if (undo) undo->SetAnchoredPosition({-x, boardY - layout::kWideUndoBelow * chrome});
    if (redo) redo->SetAnchoredPosition({x, boardY - layout::kWideUndoBelow * chrome});
  } else {
    const float y = boardY - boardH * 0.5f - goalH - layout::kPhoneButtonDrop;
    if (undo && redo) {
      // Four in the row: restart, undo and redo side by side in the middle, hint.
      if (restart) restart->SetAnchoredPosition({-layout::kPhoneButtonsOfFourOuter, y});
      undo->SetAnchoredPosition({-layout::kPhoneButtonsOfFourInner, y});
      redo->SetAnchoredPosition({layout::kPhoneButtonsOfFourInner, y});
      if (tip) tip->SetAnchoredPosition({layout::kPhoneButtonsOfFourOuter, y});
    } else {
      // Three buttons in the row: restart, undo in the middle, hint.
      if (restart) restart->SetAnchoredPosition({undo ? -layout::kPhoneButtonsOfThree : -layout::kPhoneButtonsOfTwo, y});
      if (tip) tip->SetAnchoredPosition({undo ? layout::kPhoneButtonsOfThree : layout::kPhoneButtonsOfTwo, y});
      if (undo) undo->SetAnchoredPosition({0, y});
    }
  }
  if (top && top_tw) {
    top->SetAnchoredPosition({0, 0});
    const glm::vec3 rest = top->localPosition();
    top_tw->to = rest;
    top_tw->from = rest + glm::vec3(0, topH + layout::kTopBarIntroRise, 0);
  }
}

void Zemlo_GameWindow::FitLandscape(float w, float h) {
  auto rectOf = [](auto& ref) -> eng::RectTransform* { return ref ? ref->gameObject()->rectTransform() : nullptr; };
  // The board as tall as the share allows, narrower only where the column would not fit beside it.
  const float column = layout::kLandscapeColumn;
  const float boardSide = layout::kBoardSide;
  const float boardH = std::min(h * layout::kLandscapeBoardShare, w - column - 3.0f * layout::kLandscapeGap);
  const float scale = std::max(boardH / boardSide, layout::kMinBoardScale);
  const float side = boardSide * scale;
  // Board and column share the width's surplus: a third at each edge and a third between them.
  const float surplus = std::max(0.0f, w - side - column);
  const float gap = std::max(layout::kLandscapeGap, surplus / 3.0f);
  const float blockW = side + gap + column;
  const float boardX = -blockW * 0.5f + side * 0.5f;
  const float cx = blockW * 0.5f - column * 0.5f;
  const float boardY = 0.0f;
  const float colTop = boardY + side * 0.5f;
  const float colBottom = boardY - side * 0.5f;
  if (game) {
    if (auto* rt = game->gameObject()->rectTransform()) {
      rt->SetAnchoredPosition({boardX, boardY});
      rt->SetLocalScale({scale, scale, 1});
    }
  }
  if (screen_bg) {
    const float cover = std::max(w / layout::kDesignWidth, h / layout::kDesignHeight);
    screen_bg->SetSizeDelta({layout::kDesignWidth * cover, layout::kDesignHeight * cover});
  }
  if (eng::GameObject* back = BindChild("eff_back")) {
    back->rectTransform()->SetAnchoredPosition({boardX, boardY});
    back->rectTransform()->SetLocalScale({scale, scale, 1});
  }
  if (eng::GameObject* banner = BindChild("eff/banner")) {
    banner->rectTransform()->SetAnchoredPosition({boardX, colTop - layout::kWideBannerDrop});
    if (auto* fx = eff ? eff->GetComponent<Zemlo_WinEffect>() : nullptr) fx->bannerScale = 1.0f;
  }

  // The bar keeps its phone size at the column's top, the back button on its left end.
  eng::RectTransform* top = rectOf(top_tw);
  const float topH = top ? top->sizeDelta().y : layout::kTopBarHeight;
  if (top) {
    top->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    top->SetLocalScale({1, 1, 1});
    top->SetSizeDelta({column, top->sizeDelta().y});
    top->SetAnchoredPosition({cx, colTop});
  }
  if (auto* close = rectOf(btn_close)) {
    close->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    close->SetAnchoredPosition({cx - column * 0.5f + layout::kCloseX, colTop + layout::kCloseY});
  }
  for (auto* tw : {btn_close_tw.get(), btn_restart_tw.get(), btn_tip_tw.get(), btn_undo_tw.get(), btn_redo_tw.get()})
    if (tw) tw->to = {1, 1, 1};

  // The button row at the column's foot, level with the board's bottom edge; the goal line above it.
  const float y = colBottom + layout::kLandscapeButtonFoot;
  eng::RectTransform* restart = rectOf(btn_restart);
  eng::RectTransform* tip = rectOf(btn_tip);
  eng::RectTransform* undo = rectOf(btn_undo);
  eng::RectTransform* redo = rectOf(btn_redo);
  if (undo && redo) {
    if (restart) restart->SetAnchoredPosition({cx - layout::kPhoneButtonsOfFourOuter, y});
    undo->SetAnchoredPosition({cx - layout::kPhoneButtonsOfFourInner, y});
    redo->SetAnchoredPosition({cx + layout::kPhoneButtonsOfFourInner, y});
    if (tip) tip->SetAnchoredPosition({cx + layout::kPhoneButtonsOfFourOuter, y});
  } else {
    if (restart) restart->SetAnchoredPosition({cx + (undo ? -layout::kPhoneButtonsOfThree : -layout::kPhoneButtonsOfTwo), y});
    if (tip) tip->SetAnchoredPosition({cx + (undo ? layout::kPhoneButtonsOfThree : layout::kPhoneButtonsOfTwo), y});
    if (undo) undo->SetAnchoredPosition({cx, y});
  }
  if (eng::GameObject* goal = BindChild("goal")) {
    goal->SetActive(true);
    goal->rectTransform()->SetAnchoredPosition({cx, y + layout::kLandscapeGoalAbove});
  }
  if (top && top_tw) {
    const glm::vec3 rest = top->localPosition();
    top_tw->to = rest;
    // From above the screen's top edge, as on a phone.
    top_tw->from = rest + glm::vec3(0, h * 0.5f - (colTop - topH) + layout::kTopBarIntroRise, 0);
  }
}
