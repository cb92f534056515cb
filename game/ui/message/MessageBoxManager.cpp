#include "game/ui/message/MessageBoxManager.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/services/AssetsManager.h"
#include "game/shell/GameObjectPoolManager.h"
#include "game/ui/message/MessageBox.h"
#include "game/ui/message/MessageTip.h"

void MessageBoxManager::Init(eng::Transform* _parent) {
  parent = _parent;
  boxSource = AssetsManager::inst().LoadObject(BoxPath, false);
  boxNoBtnSource = AssetsManager::inst().LoadObject(TipPath, false);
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
  box->Show(title, content, std::move(_leftFunc), std::move(_rightFuc), std::move(leftTxt), std::move(rightTxt));
  return box;
}

void MessageBoxManager::ShowMessageTip(const std::string& content, float second) {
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
