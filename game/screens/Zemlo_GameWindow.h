#pragma once
// The puzzle screen: shows one level played on the board under its child "game". It runs the
// buttons' intro behind the input-blocking overlay before play starts, sells hints for a coin or a
// rewarded video, turns the game's win (stored by the game before it is told) into the celebration
// and the "next level?" dialog, and leaves back to the menu. Its top bar follows play's events.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/screens/Zemlo_GameWindowAutoProduce.h"

class GameTipBtn;
struct CarDataList;
class MessageBox;

class Zemlo_GameWindow : public Zemlo_GameWindowAutoProduce {
 public:
  static Zemlo_GameWindow* inst() { return Produce(instance_, UIPath()); }
  static std::string UIPath() { return "UI/zemlo_gamewindow"; }

  int allWH = 480;   // side of the board's background, UI units (the board prefab's own value wins)
  float unitWH = 0;  // side of one background cell
  int space = 2;     // board spacing setting; kept for the template
  int curCpIndex = 0;
  bool isHelp = false;      // replay the level's hint as soon as play starts
  bool isHelpExit = false;  // with isHelp: leave at the win instead of offering the next level
  eng::Ref<GameTipBtn> tipBtnCom;
  eng::Ref<eng::GameObject> eff;

  // Opens the screen on level cpInd (zero-based).
  void ShowCp(int cpInd, bool _isHelp = false, bool helpExit = false);
  // Opens the screen on today's daily puzzle: played as a level, its win stored as the day solved
  // (never in the catalogue's progress), and its dialog goes back to the menu.
  void ShowDaily();
  bool IsDaily() const { return daily_; }
  // Opens the screen on a board of the player's own (made in the editor or received as a code),
  // played as a level under `title`; its win goes to `recordWin` (moves, stars), never to the
  // catalogue's progress, and its dialog goes back to the screen below.
  void ShowBoard(const CarDataList& level, const std::string& title, std::function<void(int, int)> recordWin);
  bool IsOwnBoard() const { return own_; }
  // Puts the current level's cars back at their start and refreshes the title.
  void ResetCar();
  void DoPauseKey() override;
  // The board, bar and buttons fit the new screen; the cars stay on their cells.
  void DoScreenSizeChange() override;

  // Where the visit stands, for tests and the state dump.
  enum class Phase { Hidden, Intro, Playing, Won, Dialog };
  Phase phase() const;
  static const char* PhaseName(Phase p);

  // The score line of the top bar ("Moves 3  Par 7  Best 5") and of the last win dialog.
  std::string StatsText() const;
  // What the last win dialog tells of the win, a line each: the moves against par, the best, the
  // hint's cap and the coins earned (the lines that apply); and the stars it shows (-1: none).
  const std::string& WinText() const { return winText_; }
  const std::vector<std::string>& WinLines() const { return winLines_; }
  int WinStars() const { return winStars_; }

 protected:
  void ReLoad() override;
  void DoInit() override;
  void DoShow() override;
  void DoHide() override;

 private:
  void Exit();
  // The close button and the back key: while the win dialog is up they answer it "no" (the screen
  // closes with its dialog); otherwise they just leave.
  void Close();
  void CloseWinBox();
  // A rewarded video finished: the hint, or its coin when the level is no longer in play here.
  void OnVideoReward();
  // Leaving or restarting during a paid hint keeps it for the level: the player is told so.
  void TellHintKept();
  void showMsgBox();
  void FreshMoney();

  void PlayStart();
  void BuyTip();
  void OnWin();
  void NextLevel();
  void Leave();
  // Sizes the background cells to the loaded level and respawns its cars; false without a level.
  bool LayoutLevel();
  // Fits the board and the buttons to the design space: a tall phone keeps the board between the
  // title bar and a bottom row of buttons; a window wider than tall gives the board most of the
  // height and puts the bar and the buttons beside it (FitLandscape).
  void FitLayout();
  // A window wider than tall (design units W x H): the board on the left, the bar and buttons beside it.
  void FitLandscape(float w, float h);
  void EndIntroBlock();
  // The dialog's line on how the win went (the game stored the win before telling of it).
  void ShowWinText();
  void ClearWinText();
  // The score line and the undo and redo buttons, as play stands; called when play changes.
  void FreshPlayState();

  // The daily's win dialog: its streak, back to the menu or the board again.
  void ShowDailyBox();
  // The win dialog of one of the player's own boards: its stars, back or the board again.
  void ShowOwnBox();
  // The two dialogs' common form: leave (the first button) or play the board again; `earned`
  // shows the stars and lines of the win above the body.
  void ShowLeaveOrReplayBox(const std::string& body, const std::string& leave, bool earned);
  // The win dialog of the catalogue's last level: no next level, the daily puzzle or the level select.
  void ShowLastLevelBox();

  bool daily_ = false;  // the board on show is the daily puzzle of dailyDay_
  bool own_ = false;    // the board on show is one of the player's own, titled ownTitle_
  std::string ownTitle_;
  int dailyDay_ = 0;
  Phase phase_ = Phase::Hidden;  // Hidden, Intro or Playing; Won and Dialog come from the level
  bool introBlocking_ = false;
  std::uint64_t winCall_ = 0;
  std::string winText_;
  std::vector<std::string> winLines_;
  int winStars_ = -1;
  std::string shownStats_;
  std::array<int, 6> shownStatsKey_{-1, -1, -1, -1, -1, -2};  // what shownStats_ was made from
  std::string videoLevel_;  // the level a rewarded video under way pays a hint for
  int shownUndo_ = -1;                                    // the undo button's last state: -1 unknown, 0 off, 1 on
  int shownRedo_ = -1;                                    // the same for redo
  eng::Ref<MessageBox> winBox_;                           // the "next level?" dialog while it is up
  static inline eng::Ref<Zemlo_GameWindow> instance_;
};
