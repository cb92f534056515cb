#pragma once
// The level select: every level of the catalogue in a scrolling grid, each cell showing the level's
// name and whether it is passed, the next one to play ("new") or still locked. A tap on an open
// level opens the puzzle screen on it and closes this screen at once, so leaving the puzzle screen
// lands on the main menu. The close button and the back key slide back to the menu.
#include <map>
#include <memory>
#include <string>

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

 protected:
  void ReLoad() override { PreloadTemplate(UIPath()); }
  void DoInit() override;
  void DoShow() override;

 private:
  static std::string UIPath() { return "UI/zemlo_cpwindow"; }
  void OnInitItem(ListItem* item);
  void OnDisplayItem(ListItem* item);
  void OnClickLevel(int i);
  // Level i's name in the current language.
  static std::string NameOf(int i);
  // The font size for names of cells whose largest size is maxSize: the same for every cell.
  int NameSize(const eng::Text* txt, int maxSize);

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
