/*
 * Fills the puzzle screen's component references by looking up child paths in its prefab. The
 * header only forward-declares most of these types, so the binding sits here, where they are
 * complete. An overriding DoInit has to call this one before it uses the fields.
 */
#include "game/screens/Zemlo_GameWindowAutoProduce.h"

#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/puzzle/ZemloGame.h"
#include "game/ui/input/KelButton.h"

// The board prefab names its pieces after what they are (grid/cells, grid/cellSource, cars, tips),
// so the board's fields are bound under those names.
void Zemlo_GameWindowAutoProduce::DoInit() {
  Bind(game, "game");
  Bind(bg, "game/grid/cells");
  Bind(unit, "game/grid/cellSource");
  Bind(exit, "game/grid/frame/exit");
  Bind(right1, "game/grid/frame/up");
  Bind(right2, "game/grid/frame/down");
  Bind(car_parent, "game/cars");
  Bind(tip2, "game/tips/tip2");
  Bind(tip3, "game/tips/tip3");
  Bind(btn_close, "btn_close");
  // Same path as the line above: the field's type picks the component, here the button's scale
  // tween.
  Bind(btn_close_tw, "btn_close");
  Bind(btn_tip, "btn_tip");
  Bind(btn_tip_tw, "btn_tip");
  // The path must match the prefab's node names to the letter, space and brackets included.
  Bind(tip_count, "btn_tip/Image (1)/Text");
  Bind(btn_restart, "btn_restart");
  Bind(btn_restart_tw, "btn_restart");
  Bind(top_tw, "top");
  Bind(cp_txt, "top/cp_txt");
  Bind(coin_txt, "top/coins/Text");
  Bind(screen_bg, "screen_bg");
  Bind(stats_txt, "top/stats");
  Bind(btn_undo, "btn_undo");
  Bind(btn_undo_tw, "btn_undo");
  Bind(btn_redo, "btn_redo");
  Bind(btn_redo_tw, "btn_redo");
}
