#pragma once
// The main menu: the first window of the run and the bottom of the window stack for good. Start
// opens the level select, help plays the first level with the automatic hint, rank and mark reach
// the leaderboard and the store page, set opens the settings panel (a child panel, not a window).
// The back key only closes the settings panel; it never closes the menu.
#include <string>

#include "game/screens/SettingConponent.h"
#include "game/screens/Zemlo_MainWindowAutoProduce.h"

class Zemlo_MainWindow : public Zemlo_MainWindowAutoProduce {
 public:
  static Zemlo_MainWindow* inst() { return Produce(instance_, UIPath()); }
  static bool exists() { return static_cast<bool>(instance_); }
  // The start-up's menu step: the back key's route to the top window, the dump's window keys, and
  // the menu shown.
  static void StartUp();

  eng::Ref<eng::GameObject> setting;
  eng::Ref<SettingConponent> setCom;

  void DoPauseKey() override;
  // The editor's button stands where the settings panel opens: it steps aside while the panel is up.
  void Update() override;
  // "开始游戏" before any progress, "继续游戏" from the first passed level on.
  void FreshStartLabel();
  // The daily button's line: today's date, the board's par (or that it is solved) and the streak.
  void FreshDailyLabel();
  eng::Ref<KelButton> btn_daily;
  eng::Ref<KelButton> btn_editor;  // opens the level editor

 protected:
  void ReLoad() override { PreloadTemplate(UIPath()); }
  void DoInit() override;
  void DoShow() override;

 private:
  static std::string UIPath() { return "UI/zemlo_mainwindow"; }
  void showSetting();
  void OpenHelp();
  void RateToShop();
  static inline eng::Ref<Zemlo_MainWindow> instance_;
};
