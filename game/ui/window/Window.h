#pragma once
// Base of every screen: a full-screen panel made from a template on first use and kept for the
// rest of the run. Show/Hide move it on and off the window stack; the hooks run in this order:
//   Show: DoTop, OnTop, DoShow, OnShow        Hide: new top's DoTop and OnTop, then DoHide, OnHide
// Screens derive in two levels: an AutoProduce binder that looks children up by path in DoInit,
// and the screen class that wires their callbacks and holds the single instance (Produce).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "game/ui/transition/WindowTransformManager.h"

namespace eng {
class Image;
class RawImage;
class Text;
class Sprite;
class Texture;
}  // namespace eng
class KelPanel;

class Window : public eng::Component {
 public:
  using Callback = std::function<void()>;
  using ClickCallback = std::function<void(eng::GameObject*)>;

  Callback OnShow;
  Callback OnHide;
  Callback OnTop;
  eng::Ref<KelPanel> contentPanel;
  bool isShowing = false;

  // The back key was pressed while this window was on top.
  virtual void DoPauseKey();
  // A desktop key other than back reached this window on top (no dialog was up): page and arrow
  // keys, Home and End scroll the window's first scroll view that shows; Enter does nothing here.
  virtual void DoNavigationKey(eng::KeyInput key);
  // The screen changed size while this window was in the stack (UIManager has the new design
  // size): lay out again what depends on it. Nothing by default.
  virtual void DoScreenSizeChange() {}

  bool isTop() const;
  void HideByTransform(Callback onEnd = {},
                       WindowTransformManager::TransformType type = WindowTransformManager::TransformType::LeftToRight);
  void ShowByTransform(Callback onEnd = {},
                       WindowTransformManager::TransformType type = WindowTransformManager::TransformType::LeftToRight);
  void Hide();
  void Show();
  // Re-runs the top hook (DoTop, then OnTop).
  void NotifyOnTop();

  void SetActive(eng::GameObject* go, bool active);
  void SetOnClick(eng::Component* com, ClickCallback callBack);
  void SetOnClick(eng::GameObject* go, ClickCallback callBack);
  void SetSprite(eng::Image* image, std::shared_ptr<eng::Sprite> sprite);
  void SetText(eng::Text* text, int value);
  void SetText(eng::Text* text, const std::string& value);
  void SetTexture(eng::RawImage* image, std::shared_ptr<eng::Texture> texture);

  void Fields(eng::FieldVisitor& v) override;

 protected:
  virtual void ReLoad() {}
  virtual void DoInit() {}
  virtual void DoShow() {}
  virtual void DoHide() {}
  virtual void DoTop() {}

  void Awake() override;

  // Binding for AutoProduce classes. A missing path is an error line naming the template and the
  // path, and leaves the field empty; a child without the component leaves it empty silently.
  eng::GameObject* BindChild(const std::string& path);
  void Bind(eng::Ref<eng::GameObject>& field, const std::string& path) { field = BindChild(path); }
  template <class C>
  void Bind(eng::Ref<C>& field, const std::string& path) {
    eng::GameObject* go = BindChild(path);
    field = go ? go->GetComponent<C>() : nullptr;
  }
  // The template this window was made from (its object's name).
  const std::string& templateName() const { return objectName(); }

  // Per-screen singleton, add-component pattern: the stored instance while it lives, else a copy of
  // the template uiPath under the window root with a new T added to it.
  template <class T>
  static T* Produce(eng::Ref<T>& instance, const std::string& uiPath) {
    if (instance) return instance.get();
    eng::GameObject* go = InstantiateTemplate(uiPath);
    if (go == nullptr) return nullptr;
    T* w = go->AddComponent<T>();
    w->InitOnce();
    instance = w;
    return w;
  }
  // Template-component pattern: the T the template already carries, with its references.
  template <class T>
  static T* ProduceFromTemplate(eng::Ref<T>& instance, const std::string& uiPath) {
    if (instance) return instance.get();
    eng::GameObject* go = InstantiateTemplate(uiPath);
    if (go == nullptr) return nullptr;
    T* w = go->GetComponent<T>();
    if (w == nullptr) {
      LogMissingComponent(uiPath);
      return nullptr;
    }
    w->InitOnce();
    instance = w;
    return w;
  }
  // Preload through the asset loader without instantiating (ReLoad of the screens).
  static void PreloadTemplate(const std::string& uiPath);

 private:
  static eng::GameObject* InstantiateTemplate(const std::string& uiPath);
  static void LogMissingComponent(const std::string& uiPath);
  // The creation step, once: contentPanel, then DoInit. Runs from Awake, or from Produce when the
  // template left its object inactive (Awake then waits for activation).
  void InitOnce();
  bool inited_ = false;
};
