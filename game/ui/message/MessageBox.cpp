#include "game/ui/message/MessageBox.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Text.h"
#include "game/services/LanguageManager.h"
#include "game/shell/GameObjectPoolManager.h"
#include "game/shell/UtilsEvent.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/input/UtilsUGUI.h"
#include "game/ui/message/TweenInOutComponent.h"

ENG_REGISTER_COMPONENT(MessageBox)

void MessageBox::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("btn1", btn1);
  v("btn2", btn2);
  v("txt1", txt1);
  v("txt2", txt2);
  v("contentTxt", contentTxt);
  v("titleTxt", titleTxt);
  v("tween", tween);
}

void MessageBox::Awake() {
  // The actions are read at the click, so a pooled box always runs those of its current showing.
  if (btn1)
    btn1->OnClick = [this](eng::GameObject*) {
      UtilsEvent::Excute(leftFunc);
      Hide();
    };
  if (btn2)
    btn2->OnClick = [this](eng::GameObject*) {
      UtilsEvent::Excute(rightFunc);
      Hide();
    };
  if (tween) tween->OnTweenOutEvent = [this] { ReturnToPool(); };
}

void MessageBox::Show(const std::string& title, const std::string& content, std::function<void()> _leftFunc,
                      std::function<void()> _rightFuc, std::optional<std::string> leftTxt,
                      std::optional<std::string> rightTxt) {
  leftFunc = std::move(_leftFunc);
  rightFunc = std::move(_rightFuc);
  if (!leftTxt) {
    LanguageManager::inst().Init();
    leftTxt = LanguageManager::inst().GetTxt("是", LanguageManager::inst().languageType());
  }
  if (!rightTxt) {
    LanguageManager::inst().Init();
    rightTxt = LanguageManager::inst().GetTxt("否", LanguageManager::inst().languageType());
  }
  UtilsUGUI::SetText(txt1.get(), *leftTxt);
  UtilsUGUI::SetText(txt2.get(), *rightTxt);
  UtilsUGUI::SetText(contentTxt.get(), content);
  UtilsUGUI::SetText(titleTxt.get(), title);
  closing_ = false;
  gameObject()->SetActive(true);
  if (tween) tween->PlayTweenIn();
}

bool MessageBox::IsUp() const { return !closing_ && gameObject()->activeInHierarchy(); }

void MessageBox::Hide() {
  closing_ = true;
  if (tween) {
    tween->PlayTweenOut();
    return;
  }
  ReturnToPool();
}

void MessageBox::ReturnToPool() {
  if (GameObjectPoolManager* pool = GameObjectPoolManager::inst()) pool->ReturnGameObjectPool(gameObject(), PoolKey);
}
