#pragma once
// The leaderboard screen where no platform game service is at hand: the player's own results, read
// from the progress store each time it is shown (levels passed of the catalogue, stars of the most
// there are, the daily puzzle's streak), with a line saying online boards come with the phone
// builds. The close button and the back key slide the menu back in.
#include <string>

#include "engine/ui/Text.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/window/Window.h"

class Zemlo_RankWindow : public Window {
 public:
  static Zemlo_RankWindow* inst() { return Produce(instance_, UIPath()); }
  static bool exists() { return static_cast<bool>(instance_); }

  eng::Ref<KelButton> btn_close;
  eng::Ref<eng::Text> levelsValue;
  eng::Ref<eng::Text> starsValue;
  eng::Ref<eng::Text> streakValue;
  eng::Ref<eng::GameObject> levelsBar;

  void DoPauseKey() override;

  // What the board shows, as the player's store holds it.
  struct Results {
    int passed = 0, levels = 0, stars = 0, maxStars = 0, streak = 0;
  };
  static Results Read();

 protected:
  void ReLoad() override { PreloadTemplate(UIPath()); }
  void DoInit() override;
  void DoShow() override;

 private:
  static std::string UIPath() { return "UI/zemlo_rankwindow"; }
  static inline eng::Ref<Zemlo_RankWindow> instance_;
};
