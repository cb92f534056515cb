/*
 * Wires the about screen's buttons. The close button and the back key run the same left-to-right
 * transform, and both copy buttons lead to the same toast.
 */
#include "game/screens/Zemlo_AboutUsWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "game/services/LanguageManager.h"
#include "game/ui/message/MessageBoxManager.h"

ENG_REGISTER_COMPONENT(Zemlo_AboutUsWindow)

void Zemlo_AboutUsWindow::DoInit() {
  // The base class binds the buttons, so it has to run before they are tested below.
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
  MessageBoxManager::inst().ShowMessageTip(LanguageManager::inst().GetTxt("复制成功"), 1);
}

void Zemlo_AboutUsWindow::DoPauseKey() { HideByTransform({}, WindowTransformManager::TransformType::LeftToRight); }
