#pragma once
// Message boxes and toasts: pooled objects under the "message" layer of the UI root, above every
// window and outside the window stack (they never get the back key); any number may be up at once.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "game/shell/SingerObject.h"

class MessageBox;

class MessageBoxManager : public SingerObject<MessageBoxManager> {
 public:
  static constexpr const char* BoxPath = "UI/messageBox";
  static constexpr const char* TipPath = "UI/messageTip";

  eng::Ref<eng::Transform> parent;
  eng::Ref<eng::GameObject> boxSource;
  eng::Ref<eng::GameObject> boxNoBtnSource;

  // Keeps the parent and loads both templates (without making copies).
  void Init(eng::Transform* _parent);
  // The box now on show (its buttons close it), or null when none could be made.
  MessageBox* ShowMessageBox(const std::string& title, const std::string& content, std::function<void()> _leftFunc,
                             std::function<void()> _rightFuc = {}, std::optional<std::string> leftTxt = std::nullopt,
                             std::optional<std::string> rightTxt = std::nullopt);
  // The box in front of the others that is still up for the player; null when none is.
  MessageBox* FrontBox() const;
  // Enter or Space: the front box's first button (its default: yes, go on) is pressed as a tap on it
  // would press it. False when no box is up.
  bool PressDefault();
  // second must be positive; anything else is refused with an error line.
  void ShowMessageTip(const std::string& content, float second);
};
