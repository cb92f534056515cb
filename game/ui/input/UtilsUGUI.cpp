/*
 * Applies small changes to UI objects that may be null or already destroyed: setters, tween calls
 * and pointer bindings check Live first and otherwise do nothing. The component overloads for
 * clicks go through the component's game object, so both forms write the same listener slot. The
 * size conversions stand apart and read the screen size and the UIManager design size on each
 * call.
 */
#include "game/ui/input/UtilsUGUI.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "game/shell/ReducedMotion.h"
#include "game/ui/window/UIManager.h"

namespace {
bool Live(const eng::Object* o) { return o != nullptr && !o->destroyed(); }

// Shared by every tween whose finished callbacks were cleared on purpose.
const std::function<void()>& NothingOnFinish() {
  static const std::function<void()> nothing = [] {};
  return nothing;
}
}  // namespace

glm::vec2 UtilsUGUI::UISizeToScreen(const glm::vec2& ui) {
  const glm::vec2 screen = eng::Canvas::ScreenSize();
  const UIManager& m = UIManager::inst();
  // Each axis has its own ratio: with a design width of 1000 on a 2000-pixel screen, 10 units
  // become 20 pixels.
  const float rx = screen.x / static_cast<float>(m.ScreenWidth);
  const float ry = screen.y / static_cast<float>(m.ScreenHeight);
  return {ui.x * rx, ui.y * ry};
}

glm::vec2 UtilsUGUI::ScreenSizeToUI(const glm::vec2& screen) {
  const glm::vec2 size = eng::Canvas::ScreenSize();
  const UIManager& m = UIManager::inst();
  const float rx = static_cast<float>(m.ScreenWidth) / size.x;
  const float ry = static_cast<float>(m.ScreenHeight) / size.y;
  return {screen.x * rx, screen.y * ry};
}

void UtilsUGUI::SetText(eng::Text* text, const std::string& txt) {
  if (Live(text)) text->text = txt;
}

// The explicit std::string selects the string overload; passing the pointer on would call this one
// again.
void UtilsUGUI::SetText(eng::Text* text, const char* txt) { SetText(text, std::string(txt ? txt : "")); }

void UtilsUGUI::SetText(eng::Text* text, int txt) { SetText(text, std::to_string(txt)); }

void UtilsUGUI::SetSprite(eng::Image* image, std::shared_ptr<eng::Sprite> sprite) {
  // A null sprite keeps the picture already shown, so this cannot clear an image.
  if (Live(image) && sprite) image->sprite = std::move(sprite);
}

void UtilsUGUI::SetTexture(eng::RawImage* image, std::shared_ptr<eng::Texture> texture) {
  if (Live(image) && texture) image->texture = std::move(texture);
}

void UtilsUGUI::PlayTween(eng::Tweener* tw, bool isBack) {
  if (!Live(tw)) return;
  tw->SetEnabled(true);
  ReducedMotion::Fit(tw);
  // Restart takes a forward flag, the opposite of isBack.
  tw->Restart(!isBack);
}

void UtilsUGUI::AddTweenFinishEvent(eng::Tweener* tw, std::function<void(eng::Tweener*)> finish) {
  if (!Live(tw) || !finish) return;
  // The callback keeps a Ref instead of the raw pointer, and asks it for the tween only when the
  // tween finishes.
  eng::Ref<eng::Tweener> self(tw);
  tw->AddOnFinished([self, finish = std::move(finish)] { finish(self.get()); });
}

void UtilsUGUI::AddTweenFinishEvent(eng::Tweener* tw, std::function<void()> finish) {
  if (Live(tw) && finish) tw->AddOnFinished(std::move(finish));
}

void UtilsUGUI::SetTweenFinishEvent(eng::Tweener* tw, std::function<void()> finish) {
  if (Live(tw)) tw->SetOnFinished(std::move(finish));
}

void UtilsUGUI::SetTweenFinishEvent(eng::Tweener* tw, std::function<void(eng::Tweener*)> finish) {
  if (!Live(tw)) return;
  // An empty function must be caught here: wrapped in the lambda below it would look set, and
  // calling it would throw std::bad_function_call.
  if (!finish) {
    tw->SetOnFinished(nullptr);
    return;
  }
  eng::Ref<eng::Tweener> self(tw);
  tw->SetOnFinished([self, finish = std::move(finish)] { finish(self.get()); });
}

void UtilsUGUI::SetTweenFinishNull(eng::Tweener* tw) {
  // Leaves a callback that can be called and does nothing, where SetTweenFinishEvent with an empty
  // function passes on an empty one.
  if (Live(tw)) tw->SetOnFinished(NothingOnFinish());
}

void UtilsUGUI::SetOnClick(eng::GameObject* go, VoidDelegate callBack) {
  // An empty callBack clears the slot, but Get still adds a listener to an object that had none.
  if (Live(go)) UIEventTriggerListener::Get(go)->onClick = std::move(callBack);
}

void UtilsUGUI::SetOnClick(eng::Component* com, VoidDelegate callBack) {
  if (Live(com)) SetOnClick(com->gameObject(), std::move(callBack));
}

void UtilsUGUI::AddOnClick(eng::GameObject* go, VoidDelegate callBack) {
  if (!Live(go)) return;
  UIEventTriggerListener* l = UIEventTriggerListener::Get(go);
  // After adding A and then B a click runs A, then B; a later SetOnClick with C leaves only C.
  l->onClick = UIEventTriggerListener::Combine(std::move(l->onClick), std::move(callBack));
}

void UtilsUGUI::AddOnClick(eng::Component* com, VoidDelegate callBack) {
  if (Live(com)) AddOnClick(com->gameObject(), std::move(callBack));
}

// Drag callbacks have no adding form here: a second call replaces the first.
void UtilsUGUI::SetOnDrag(eng::GameObject* go, Vector2Delegate callBack) {
  if (Live(go)) UIEventTriggerListener::Get(go)->onDrag = std::move(callBack);
}

void UtilsUGUI::SetOnDragStart(eng::GameObject* go, VoidDelegate callBack) {
  if (Live(go)) UIEventTriggerListener::Get(go)->onDragStart = std::move(callBack);
}

void UtilsUGUI::SetOnDragEnd(eng::GameObject* go, Vector2Delegate callBack) {
  if (Live(go)) UIEventTriggerListener::Get(go)->onDragEnd = std::move(callBack);
}
