#pragma once
// Static UI helpers: pointer callbacks bound through the listener, size conversions between screen
// pixels and the design space, null-tolerant setters for texts and pictures, tween playback.
#include <functional>
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "game/ui/input/UIEventTriggerListener.h"

namespace eng {
class Component;
class GameObject;
class Image;
class RawImage;
class Text;
class Sprite;
class Texture;
class Tweener;
}  // namespace eng

class UtilsUGUI {
 public:
  using VoidDelegate = UIEventTriggerListener::VoidDelegate;
  using Vector2Delegate = UIEventTriggerListener::Vector2Delegate;

  // Design-space units to screen pixels and back; the ratio is taken first, then the product.
  static glm::vec2 UISizeToScreen(const glm::vec2& ui);
  static glm::vec2 ScreenSizeToUI(const glm::vec2& screen);

  static void SetText(eng::Text* text, const std::string& txt);
  static void SetText(eng::Text* text, const char* txt);  // null writes ""
  static void SetText(eng::Text* text, int txt);
  static void SetSprite(eng::Image* image, std::shared_ptr<eng::Sprite> sprite);
  static void SetTexture(eng::RawImage* image, std::shared_ptr<eng::Texture> texture);

  // Enables tw, resets it to its start and plays it (in reverse with isBack).
  static void PlayTween(eng::Tweener* tw, bool isBack = false);
  static void AddTweenFinishEvent(eng::Tweener* tw, std::function<void(eng::Tweener*)> finish);
  static void AddTweenFinishEvent(eng::Tweener* tw, std::function<void()> finish);
  static void SetTweenFinishEvent(eng::Tweener* tw, std::function<void()> finish);
  static void SetTweenFinishEvent(eng::Tweener* tw, std::function<void(eng::Tweener*)> finish);
  static void SetTweenFinishNull(eng::Tweener* tw);

  // Set* replace the listener's callback; Add* append to it.
  static void SetOnClick(eng::GameObject* go, VoidDelegate callBack);
  static void SetOnClick(eng::Component* com, VoidDelegate callBack);
  static void AddOnClick(eng::GameObject* go, VoidDelegate callBack);
  static void AddOnClick(eng::Component* com, VoidDelegate callBack);
  static void SetOnDrag(eng::GameObject* go, Vector2Delegate callBack);
  static void SetOnDragStart(eng::GameObject* go, VoidDelegate callBack);
  static void SetOnDragEnd(eng::GameObject* go, Vector2Delegate callBack);
};
