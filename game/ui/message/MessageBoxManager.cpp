/*
 * Puts dialogs and toasts on show under one parent. Init has to run first, since it supplies the
 * parent and the templates that the pool is given. The order of the parent's children is the
 * front-to-back order: each showing moves its object to the end, and FrontBox searches from there,
 * which decides the box PressDefault acts on.
 */
#include "game/ui/message/MessageBoxManager.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "game/services/AssetsManager.h"
#include "game/shell/GameObjectPoolManager.h"
#include "game/shell/GameStateDump.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/message/MessageBox.h"
#include "game/ui/message/MessageTip.h"
#include "game/ui/window/Window.h"
#include "game/ui/window/WindowManager.h"

void MessageBoxManager::Init(eng::Transform* _parent) {
  parent = _parent;
  boxSource = AssetsManager::inst().LoadObject(BoxPath, false);
  boxNoBtnSource = AssetsManager::inst().LoadObject(TipPath, false);
  // The boxes up now and the window each was shown over, for scripts and tests.
  GameStateDump::Set("messageBoxes", [](nlohmann::json& v) {
    // An empty array is written before the parent is looked up, so the entry keeps its type when
    // there is nothing to list. Boxes still playing their disappear tween are listed too, as the
    // test is on the active object and not on IsUp.
    v = nlohmann::json::array();
    eng::Transform* under = MessageBoxManager::exists() ? MessageBoxManager::inst().parent.get() : nullptr;
    if (under == nullptr) return;
    for (int i = 0; i < under->childCount(); ++i) {
      eng::GameObject* go = under->GetChild(i)->gameObject();
      MessageBox* box = go->activeInHierarchy() ? go->GetComponent<MessageBox>() : nullptr;
      if (box == nullptr) continue;
      nlohmann::json entry = {{"over", box->ownerWindow}};
      if (box->EarnedStars() >= 0) entry["stars"] = box->EarnedStars();
      v.push_back(std::move(entry));
    }
  });
}

MessageBox* MessageBoxManager::ShowMessageBox(const std::string& title, const std::string& content,
                                              std::function<void()> _leftFunc, std::function<void()> _rightFuc,
                                              std::optional<std::string> leftTxt, std::optional<std::string> rightTxt) {
  GameObjectPoolManager* pool = GameObjectPoolManager::inst();
  if (pool == nullptr) return nullptr;
  eng::GameObject* go = pool->GetGameObjectFromPool(boxSource.get(), MessageBox::PoolKey, parent.get());
  if (go == nullptr) return nullptr;
  MessageBox* box = go->GetComponent<MessageBox>();
  if (box == nullptr) return nullptr;
  // The newest box is in front, also when a parked one (which may sit behind a box still up) is reused.
  go->transform()->SetAsLastSibling();
  Window* top = WindowManager::exists() ? WindowManager::inst().topWindow() : nullptr;
  // typeid on the dereferenced pointer gives the window's actual class and not the Window base.
  // The name is taken at this moment and does not follow later changes of the top window.
  box->ownerWindow = top ? eng::BareName(eng::TypeNameOf(typeid(*top))) : std::string();
  box->Show(title, content, std::move(_leftFunc), std::move(_rightFuc), std::move(leftTxt), std::move(rightTxt));
  return box;
}

// Toasts share the parent but have no MessageBox, and closing boxes fail IsUp; both are passed
// over. With the children box A, closing box B and a toast, the search from the end returns A.
MessageBox* MessageBoxManager::FrontBox() const {
  eng::Transform* p = parent.get();
  if (p == nullptr) return nullptr;
  for (int i = p->childCount() - 1; i >= 0; --i)
    if (eng::Transform* child = p->GetChild(i))
      if (MessageBox* box = child->gameObject()->GetComponent<MessageBox>(); box && box->IsUp()) return box;
  return nullptr;
}

bool MessageBoxManager::PressDefault() {
  MessageBox* box = FrontBox();
  if (box == nullptr) return false;
  // A missing or inactive first button is not pressed, yet the result is still true: it tells that
  // a box is up, not that something was pressed.
  if (KelButton* b = box->btn1.get(); b && b->gameObject()->activeInHierarchy()) b->Press();
  return true;
}

void MessageBoxManager::ShowMessageTip(const std::string& content, float second) {
  // Written as a negation so that NaN is refused along with zero and negative times; second <= 0
  // would let NaN through.
  if (!(second > 0)) {
    eng::Log::Error("ShowMessageTip needs a positive time, got " + std::to_string(second));
    return;
  }
  GameObjectPoolManager* pool = GameObjectPoolManager::inst();
  if (pool == nullptr) return;
  eng::GameObject* go = pool->GetGameObjectFromPool(boxNoBtnSource.get(), MessageTip::PoolKey, parent.get());
  if (go == nullptr) return;
  MessageTip* tip = go->GetComponent<MessageTip>();
  if (tip == nullptr) return;
  go->transform()->SetAsLastSibling();
  tip->ShowMessageTip(content, second);
}
