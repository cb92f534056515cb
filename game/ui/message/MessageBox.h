#pragma once
// A pooled two-button dialog. Each button runs its action for the current showing, then closes the
// box; the box goes back to the pool "messageBox" when its disappear tween ends (at once without one).
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace eng {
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

  // A label left out (nullopt) shows the translation of "是" (left) or "否" (right); "" stays empty.
  void Show(const std::string& title, const std::string& content, std::function<void()> _leftFunc,
            std::function<void()> _rightFuc, std::optional<std::string> leftTxt, std::optional<std::string> rightTxt);
  void Hide();
  // Whether the box is up for the player: shown and not on its way out.
  bool IsUp() const;

  void Fields(eng::FieldVisitor& v) override;
  void Awake() override;

 private:
  void ReturnToPool();
  bool closing_ = false;
};
