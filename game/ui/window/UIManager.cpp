/*
 * Builds the UI root from its template, connects the window stack, transitions, message layer and
 * camera to it, and keeps the design-space size in step with the screen. Init stores the scaler's
 * reference size first, since FollowScreenSize passes it to ComputeDesignSize. Later size changes
 * arrive through the screen listener and reach the windows in the stack.
 */
#include "game/ui/window/UIManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/ui/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/services/AssetsManager.h"
#include "game/ui/message/MessageBoxManager.h"
#include "game/ui/transition/WindowTransformManager.h"
#include "game/ui/window/WindowManager.h"

void UIManager::Init() {
  // Root is set only once the template has loaded, so a call after a failed load tries again.
  if (root) return;
  eng::GameObject* go = AssetsManager::inst().LoadObject(RootPath, true);
  if (go == nullptr) {
    eng::Log::Error(std::string("UI root template missing: ") + RootPath);
    return;
  }
  root = go;
  scaler = go->GetComponent<eng::CanvasScaler>();
  go->DontDestroyOnLoad();
  eng::GameObject* windows = go->FindChild("windows");
  if (windows == nullptr) eng::Log::Error(std::string(RootPath) + " has no child windows");
  WindowManager::inst().parent = windows;
  if (scaler) {
    w = scaler->referenceResolution.x;
    h = scaler->referenceResolution.y;
  }
  // On the first pass ScreenWidth is still 0, so this sets the size and returns before touching
  // canvases or windows.
  FollowScreenSize();
  // A nonzero id means the listener is already registered. It looks the manager up at call time
  // instead of capturing this, so it does nothing once the manager is gone.
  if (sizeListener_ == 0)
    sizeListener_ = eng::Input::AddScreenSizeListener([](int, int) {
      if (UIManager::exists()) UIManager::inst().FollowScreenSize();
    });
  WindowTransformManager::inst().Init(go);
  eng::GameObject* message = go->FindChild("message");
  if (message == nullptr) eng::Log::Error(std::string(RootPath) + " has no child message");
  MessageBoxManager::inst().Init(message ? message->transform() : nullptr);
  eng::GameObject* camGo = eng::GameObject::Find("uicamera", true);
  eng::Camera* cam = camGo ? camGo->GetComponent<eng::Camera>() : nullptr;
  if (cam == nullptr) eng::Log::Error("No camera on a scene object named uicamera");
  if (auto* canvas = go->GetComponent<eng::Canvas>()) canvas->worldCamera = cam;
}

void UIManager::FollowScreenSize() {
  const glm::vec2 screen = eng::Canvas::ScreenSize();
  const bool expand = scaler && scaler->screenMatchMode == eng::CanvasScaler::ScreenMatchMode::Expand;
  const DesignSize size = ComputeDesignSize(scaler.get() != nullptr, scaler ? scaler->matchWidthOrHeight : 0.f, w, h,
                                            static_cast<int>(screen.x), static_cast<int>(screen.y), expand);
  const bool first = ScreenWidth == 0;
  // Different screens can give the same design size: with a 720x1280 reference kept by width,
  // 720x1280 and 1080x1920 both give 720x1280, and the windows are not laid out again.
  const bool changed = size.width != ScreenWidth || size.height != ScreenHeight;
  ScreenWidth = size.width;
  ScreenHeight = size.height;
  if (first) return;
  // The canvas would take the new size only at its next Update; pointers of this frame need it now.
  eng::Canvas::ForceUpdateCanvases();
  if (!changed) return;
  WindowManager& wm = WindowManager::inst();
  for (int i = 0; i < wm.WindowCount(); ++i)
    if (Window* win = wm.GetWindow(i)) win->DoScreenSizeChange();
}

UIManager::DesignSize UIManager::ComputeDesignSize(bool hasScaler, float match, float refWidth, float refHeight,
                                                   int screenWidth, int screenHeight, bool expand) {
  if (!hasScaler) return {screenWidth, screenHeight};
  const float sw = static_cast<float>(screenWidth);
  const float sh = static_cast<float>(screenHeight);
  // With a 720x1280 reference, a 1920x1080 screen compares 2.67 with 0.84, so match becomes 1 and
  // the height is kept.
  if (expand) match = sw / refWidth <= sh / refHeight ? 0.f : 1.f;
  if (match <= 0.5f) {
    // Pixels per design unit. For a 720x1280 reference on a 1080x2400 screen the ratio is 1.5 and
    // the result 720x1600; fractions are cut off.
    const float ratio = sw / refWidth;
    return {static_cast<int>(refWidth), static_cast<int>(sh / ratio)};
  }
  const float ratio = sh / refHeight;
  return {static_cast<int>(sw / ratio), static_cast<int>(refHeight)};
}
