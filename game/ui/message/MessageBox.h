#pragma once
// A pooled two-button dialog. Each button runs its action for the current showing, then closes the
// box; the box goes back to the pool "messageBox" when its disappear tween ends (at once without one).
// A box may also tell what was earned (the win dialog): a row of stars and lines under the title,
// for which the panel grows upwards while its body and buttons stay where they are.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
class Image;
class RectTransform;
class Sprite;
class Text;
}
class KelButton;
class TweenInOutComponent;

class MessageBox : public eng::Component {
 public:
  static constexpr const char* PoolKey = "messageBox";

  std::function<void()> leftFunc;
  std::function<void()> rightFunc;
  eng::Ref<KelButton> btn1;
  eng::Ref<KelButton> btn2;
  eng::Ref<eng::Text> txt1;
  eng::Ref<eng::Text> txt2;
  eng::Ref<eng::Text> contentTxt;
  eng::Ref<eng::Text> titleTxt;
  eng::Ref<TweenInOutComponent> tween;
  // The window that was on top when the box was shown (for the state dump; not serialized).
  std::string ownerWindow;

  // What was earned, off unless ShowEarned asks for it: `earned` (a child of `panel`, anchored to its
  // top) holds the row of stars and the lines, each a child of its own, stacked from its top in
  // order; the panel grows by what they take less `earnedOverlap`, the room the plain box keeps free
  // between its title and its body.
  eng::Ref<eng::RectTransform> panel;
  eng::Ref<eng::RectTransform> earned;
  eng::Ref<eng::RectTransform> starRow;
  std::vector<eng::Ref<eng::Image>> stars;
  std::shared_ptr<eng::Sprite> starOn;
  std::shared_ptr<eng::Sprite> starOff;
  std::vector<eng::Ref<eng::Text>> earnedLines;
  float earnedOverlap = 0;

  // A label left out (nullopt) shows the translation of "是" (left) or "否" (right); "" stays empty.
  void Show(const std::string& title, const std::string& content, std::function<void()> _leftFunc,
            std::function<void()> _rightFuc, std::optional<std::string> leftTxt, std::optional<std::string> rightTxt);
  void Hide();
  // Whether the box is up for the player: shown and not on its way out.
  bool IsUp() const;
  // After Show: `lit` of the stars lit (a negative count shows no row) and the lines, one a line of
  // the template; an empty line takes no room.
  void ShowEarned(int lit, const std::vector<std::string>& lines);
  // The stars lit in the row on show, or -1 without one (for the state dump).
  int EarnedStars() const { return earnedStars_; }

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  void ReturnToPool();
  bool closing_ = false;
  // Back to the plain box: no earned part, the panel at its template size.
  void HideEarned();

  bool panelKept_ = false;
  float panelHeight_ = 0;
  float panelY_ = 0;
  int earnedStars_ = -1;
};
