/*
 * Runs the life of a screen: creation from a template, one-time setup, showing and hiding through
 * the window stack, and default key handling. Show and Hide change the window's own state first,
 * then the stack, then call the hooks, so code reached from the stack already sees the new state.
 * The transition forms pass through WindowTransformManager and come back to Show and Hide. The
 * widget setters forward to UtilsUGUI.
 */
#include "game/ui/window/Window.h"

#include "engine/ui/ScrollRect.h"

#include "engine/assets/Prefab.h"
#include "engine/assets/Resources.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/services/AssetsManager.h"
#include "game/ui/input/UtilsUGUI.h"
#include "game/ui/list/KelPanel.h"
#include "game/ui/window/WindowManager.h"

ENG_REGISTER_COMPONENT(Window)

void Window::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("isShowing", isShowing);
}

void Window::Awake() { InitOnce(); }

void Window::InitOnce() {
  if (inited_) return;
  // Set before DoInit, so a nested call from there returns at once. contentPanel is filled first
  // so that DoInit can use it; it stays empty when the object carries no KelPanel.
  inited_ = true;
  contentPanel = GetComponent<KelPanel>();
  DoInit();
}

// By default the back key closes the window at once, without a slide. Override it for a screen
// that must stay or ask first.
void Window::DoPauseKey() { Hide(); }

void Window::DoNavigationKey(eng::KeyInput key) {
  using eng::KeyInput;
  // The screen's main list: the largest scroll view that shows.
  eng::ScrollRect* scroll = nullptr;
  float area = 0;
  for (eng::ScrollRect* s : gameObject()->GetComponentsInChildren<eng::ScrollRect>()) {
    if (!s->isActiveAndEnabled()) continue;
    const glm::vec2 size = s->viewSize();
    // The null test lets the first active view in even if its area is 0. On equal areas the
    // earlier one stays.
    if (scroll == nullptr || size.x * size.y > area) {
      scroll = s;
      area = size.x * size.y;
    }
  }
  if (scroll == nullptr) return;
  const glm::vec2 view = scroll->viewSize();
  // A page keeps a little of the last one in sight; an arrow moves a tenth of the view.
  constexpr float kPage = 0.9f;
  // For a view 1000 units high, a page moves 900 and leaves 100 of the previous page in sight.
  constexpr float kStep = eng::ScrollRect::kWheelStep;
  switch (key) {
    case KeyInput::PageUp: scroll->ScrollBy({0, view.y * kPage}); break;
    case KeyInput::PageDown: scroll->ScrollBy({0, -view.y * kPage}); break;
    case KeyInput::Up: scroll->ScrollBy({0, view.y * kStep}); break;
    case KeyInput::Down: scroll->ScrollBy({0, -view.y * kStep}); break;
    case KeyInput::Left: scroll->ScrollBy({-view.x * kStep, 0}); break;
    case KeyInput::Right: scroll->ScrollBy({view.x * kStep, 0}); break;
    // Vertical position 1 is the top and 0 the bottom, while horizontal 0 is the left edge. A view
    // that scrolls both ways is moved vertically.
    case KeyInput::Home:
      if (scroll->vertical) scroll->SetVerticalNormalizedPosition(1);
      else scroll->SetHorizontalNormalizedPosition(0);
      break;
    case KeyInput::End:
      if (scroll->vertical) scroll->SetVerticalNormalizedPosition(0);
      else scroll->SetHorizontalNormalizedPosition(1);
      break;
    default: break;
  }
}

bool Window::isTop() const { return WindowManager::inst().topWindow() == this; }

void Window::Show() {
  // An object the template left inactive has not had its Awake yet, so setup is made sure of
  // before the hooks run.
  InitOnce();
  isShowing = true;
  gameObject()->SetActive(true);
  WindowManager::inst().AddWindow(this);
  DoShow();
  if (OnShow) OnShow();
}

void Window::Hide() {
  InitOnce();
  isShowing = false;
  gameObject()->SetActive(false);
  // Runs the new top window's hooks while this one is already inactive and marked as not showing,
  // and before its own DoHide.
  WindowManager::inst().RemoveWindow(this);
  DoHide();
  if (OnHide) OnHide();
}

void Window::NotifyOnTop() {
  DoTop();
  if (OnTop) OnTop();
}

void Window::ShowByTransform(Callback onEnd, WindowTransformManager::TransformType type) {
  WindowTransformManager::inst().PlayTransform(this, std::move(onEnd), type);
}

void Window::HideByTransform(Callback onEnd, WindowTransformManager::TransformType type) {
  WindowManager& wm = WindowManager::inst();
  const int count = wm.WindowCount();
  // The last index is the top, so count - 2 is the window beneath it; with three windows that is
  // index 1.
  Window* below = count >= 2 ? wm.GetWindow(count - 2) : nullptr;
  // Closing is played as the window below coming in. For a stack of A, B with B closing, A is
  // shown again and moves to the top, then B is hidden at the end. A therefore gets its show
  // hooks, and its top hooks run once more when B leaves the stack.
  if (isTop() && below != nullptr) {
    // The slide outlasts this call and the window may be destroyed meanwhile, so the end action
    // holds a Ref and tests it. onEnd runs either way, after the hide.
    eng::Ref<Window> self(this);
    WindowTransformManager::inst().PlayTransform(
        below,
        [self, onEnd = std::move(onEnd)] {
          if (self) self->Hide();
          if (onEnd) onEnd();
        },
        type);
    return;
  }
  // Not on top, or nothing beneath to bring in: hide directly and finish within this call.
  Hide();
  if (onEnd) onEnd();
}

void Window::SetActive(eng::GameObject* go, bool active) {
  if (go != nullptr && !go->destroyed()) go->SetActive(active);
}

void Window::SetOnClick(eng::Component* com, ClickCallback callBack) { UtilsUGUI::SetOnClick(com, std::move(callBack)); }
void Window::SetOnClick(eng::GameObject* go, ClickCallback callBack) { UtilsUGUI::SetOnClick(go, std::move(callBack)); }
void Window::SetSprite(eng::Image* image, std::shared_ptr<eng::Sprite> sprite) { UtilsUGUI::SetSprite(image, std::move(sprite)); }
void Window::SetText(eng::Text* text, int value) { UtilsUGUI::SetText(text, value); }
void Window::SetText(eng::Text* text, const std::string& value) { UtilsUGUI::SetText(text, value); }
void Window::SetTexture(eng::RawImage* image, std::shared_ptr<eng::Texture> texture) {
  UtilsUGUI::SetTexture(image, std::move(texture));
}

eng::GameObject* Window::BindChild(const std::string& path) {
  eng::GameObject* go = gameObject()->FindChild(path);
  if (go == nullptr) eng::Log::Error("Window template " + templateName() + " has no child " + path);
  return go;
}

eng::GameObject* Window::InstantiateTemplate(const std::string& uiPath) {
  auto prefab = eng::Resources::Load<eng::Prefab>(uiPath);
  if (!prefab || prefab->root() == nullptr) {
    eng::Log::Error("Window template not found: " + uiPath);
    return nullptr;
  }
  // Without a window root the copy is made with no parent.
  eng::GameObject* parent = WindowManager::inst().parent;
  eng::GameObject* go = eng::Instantiate(prefab->root(), parent ? parent->transform() : nullptr, false);
  if (go != nullptr) {
    // The object takes the last part of the path, so "a/b/shop" becomes "shop" and a path without
    // a slash is used whole. templateName() reads this name back for the messages about missing
    // children.
    const auto slash = uiPath.rfind('/');
    go->SetName(slash == std::string::npos ? uiPath : uiPath.substr(slash + 1));
  }
  return go;
}

void Window::PreloadTemplate(const std::string& uiPath) { AssetsManager::inst().LoadObject(uiPath, false); }

void Window::LogMissingComponent(const std::string& uiPath) {
  eng::Log::Error("Window template " + uiPath + " carries no window component");
}
