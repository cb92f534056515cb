#pragma once
// The level select: every level of the catalogue in a scrolling grid, each cell showing the level's
// name and whether it is passed, the next one to play ("new") or still locked. A tap on an open
// level opens the puzzle screen on it and closes this screen at once, so leaving the puzzle screen
// lands on the main menu. The close button and the back key slide back to the menu.
// The top bar shows the stars won against the most there are (three a level); the strip below
// the grid holds one tab per pack of the catalogue (LevelPacks) with its name and its stars. A tap
// on a tab brings the pack's first level to the top of the grid; the tab of the pack in view is
// lit as the grid scrolls. The screen opens at the player's next level, in its pack.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "game/puzzle/LevelPacks.h"
#include "game/screens/Zemlo_CPWindowAutoProduce.h"

namespace eng {
class Sprite;
class Text;
}  // namespace eng

class Zemlo_CPWindow : public Zemlo_CPWindowAutoProduce {
 public:
  static Zemlo_CPWindow* inst() { return Produce(instance_, UIPath()); }
  static bool exists() { return static_cast<bool>(instance_); }

  // The next level to play as of the last DoShow; -1 when every level is passed.
  int newCp = -1;

  // What a cell shows for level i under newCp.
  enum class CellState { Passed, New, Locked };
  static CellState StateOf(int i, int newCp);

  void DoPauseKey() override;
  void LateUpdate() override;
  void DoScreenSizeChange() override;

  // Slides in, opening at level `level`'s line and pack (the menu's Start passes NextLevel).
  void ShowAt(int level);
  // The level the screen opens at: the next one to play, else (every level passed) the first one
  // short of full stars, else the first.
  static int NextLevel();
  // The packs of the catalogue in use, as the strip shows them.
  const std::vector<LevelPack>& packs() const { return packs_; }
  // The pack whose tab is lit; -1 without packs.
  int currentPack() const { return curPack_; }
  // What the grid does on a tap of pack i's tab.
  void JumpToPack(int i);

 protected:
  void ReLoad() override { PreloadTemplate(UIPath()); }
  void DoInit() override;
  void DoShow() override;

 private:
  static std::string UIPath() { return "UI/zemlo_cpwindow"; }
  // Sizes the level cells for the window: the phone's cells in a tall one; in a wide one, cells
  // grown so that whole columns fill the width.
  void FitGrid();
  void OnInitItem(ListItem* item);
  void OnDisplayItem(ListItem* item);
  void OnClickLevel(int i);
  // Level i's name in the current language.
  static std::string NameOf(int i);
  // The font size for names of cells whose largest size is maxSize: the same for every cell.
  int NameSize(const eng::Text* txt, int maxSize);
  // Packs of the catalogue, made again when the catalogue is another.
  void MakePackTabs();
  // The names and stars of the packs for the progress and language now.
  void FreshPackTabs();
  // Sizes the strip for all the packs and makes the tab slots its width needs.
  void PlacePackTabs();
  struct PackTab {
    eng::Ref<eng::GameObject> go;  // named "pack<N>" after the pack it shows
    eng::Ref<eng::Image> bg;
    eng::Ref<eng::Text> name;
    eng::Ref<eng::Text> stars;
    int pack = -1;  // the pack shown; -1 to show again
  };
  // Slot t shows pack `pack`: place, texts and look.
  void ShowTab(PackTab& t, int pack);
  // Hands the slots the packs in the strip's view as it scrolls.
  void ShowTabsInView();
  // Lights tab i and scrolls the strip as little as brings it into view.
  void SelectPack(int i);
  float GridScrolled() const;

  std::vector<LevelPack> packs_;
  std::vector<std::string> packNames_;
  std::vector<std::string> packStars_;
  // The strip's last tab, after the packs: the player's own levels.
  int MyLevelsTab() const { return static_cast<int>(packs_.size()); }
  int TabCount() const { return static_cast<int>(packs_.size()) + 1; }
  std::string myLevelsName_;
  std::string myLevelsCount_;
  std::vector<PackTab> tabs_;  // slots: pack i lives in slot i mod their count
  std::pair<const void*, std::size_t> packsFor_{nullptr, 0};  // the catalogue the packs are of
  int curPack_ = -1;
  int focus_ = -1;          // the level ShowAt asked for, until DoShow uses it
  float followFrom_ = 0;    // grid scroll when the lit tab was last chosen
  float stripWidth_ = -1;   // strip width the slots were made for
  float gridWidth_ = -1;    // grid width the cells were sized for
  bool gridKept_ = false;   // the template's cell size, spacing and column cap below are kept
  glm::vec2 baseCell_{150, 150};
  glm::vec2 baseSpacing_{20, 24};
  int baseMaxColumns_ = 10;
  float stripAt_ = 0;       // strip scroll the slots were handed packs for (NaN: hand again)
  float tabLeft_ = 0;       // where the first tab starts in the strip's content
  float tabWidth_ = 0;
  std::shared_ptr<eng::Sprite> tabOn_;
  std::shared_ptr<eng::Sprite> tabOpen_;
  std::shared_ptr<eng::Sprite> tabLocked_;

  std::shared_ptr<eng::Sprite> cellPassed_;
  std::shared_ptr<eng::Sprite> cellNew_;
  std::shared_ptr<eng::Sprite> cellLocked_;
  std::shared_ptr<eng::Sprite> cellPlain_;  // a passed tile without stars of its own
  std::shared_ptr<eng::Sprite> starOn_;
  std::shared_ptr<eng::Sprite> starOff_;
  eng::Ref<eng::Text> totalStars_;
  std::pair<int, int> nameSizeFor_{-1, -1};  // level count and language of nameSizes_
  std::map<int, int> nameSizes_;             // by largest size
  static inline eng::Ref<Zemlo_CPWindow> instance_;
};
