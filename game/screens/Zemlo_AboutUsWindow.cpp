#include "game/screens/Zemlo_AboutUsWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/services/LanguageManager.h"
#include "game/ui/message/MessageBoxManager.h"

ENG_REGISTER_COMPONENT(Zemlo_AboutUsWindow)

void Zemlo_AboutUsWindow::DoInit() {
  Zemlo_AboutUsWindowAutoProduce::DoInit();
  if (btn_close) {
    btn_close->OnClick = [this](eng::GameObject*) {
      HideByTransform({}, WindowTransformManager::TransformType::LeftToRight);
    };
  }
  if (btn_pic) btn_pic->OnClick = [this](eng::GameObject*) { CopyWeChat(); };
  if (btn_copy) btn_copy->OnClick = [this](eng::GameObject*) { CopyWeChat(); };
}

void Zemlo_AboutUsWindow::CopyWeChat() {
  // What the screen shows as the way to reach us is what goes on the clipboard.
  std::string text;
  if (eng::GameObject* contact = gameObject()->FindChild("panel/contact"))
    if (const eng::Text* t = contact->GetComponent<eng::Text>()) text = t->text;
  const bool copied = !text.empty() && eng::Device().SetClipboardText(text);
  MessageBoxManager::inst().ShowMessageTip(LanguageManager::inst().GetTxt(copied ? "复制成功" : "复制失败"), 1);
}

void Zemlo_AboutUsWindow::DoPauseKey() { HideByTransform({}, WindowTransformManager::TransformType::LeftToRight); }
