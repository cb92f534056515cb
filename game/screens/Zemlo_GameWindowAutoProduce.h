#pragma once
// Binder of the puzzle screen ("zemlo_gamewindow"): the board nested as child "game", the title bar
// "top" and the round buttons with their intro tweens.
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "game/ui/window/Window.h"

namespace eng {
class GridLayoutGroup;
class Image;
class Text;
class TweenPosition;
class TweenScale;
}  // namespace eng
class KelButton;
class ZemloGame;

class Zemlo_GameWindowAutoProduce : public Window {
 public:
  eng::Ref<ZemloGame> game;
  eng::Ref<eng::GridLayoutGroup> bg;  // the board's background cells
  eng::Ref<eng::GameObject> unit;     // template of one background cell
  eng::Ref<eng::GameObject> exit;     // exit marker
  eng::Ref<eng::Image> right1;        // frame pieces beside the exit
  eng::Ref<eng::Image> right2;
  eng::Ref<eng::GameObject> car_parent;
  eng::Ref<eng::GameObject> tip2;
  eng::Ref<eng::GameObject> tip3;
  eng::Ref<KelButton> btn_close;
  eng::Ref<eng::TweenScale> btn_close_tw;
  eng::Ref<KelButton> btn_tip;
  eng::Ref<eng::TweenScale> btn_tip_tw;
  eng::Ref<eng::Text> tip_count;
  eng::Ref<KelButton> btn_restart;
  eng::Ref<eng::TweenScale> btn_restart_tw;
  eng::Ref<eng::TweenPosition> top_tw;
  eng::Ref<eng::Text> cp_txt;
  eng::Ref<eng::Text> coin_txt;  // the wallet in the title bar
  eng::Ref<eng::RectTransform> screen_bg;
  eng::Ref<eng::Text> stats_txt;  // moves, par and best under the title
  eng::Ref<KelButton> btn_undo;
  eng::Ref<eng::TweenScale> btn_undo_tw;
  eng::Ref<KelButton> btn_redo;
  eng::Ref<eng::TweenScale> btn_redo_tw;

 protected:
  void DoInit() override;
};
