/*
 * Runs the about screen: closing it, copying the contact text and filling in the coin rule. The
 * prices and rewards come from HintShop and StarCoins, so the text follows those constants.
 */
#include "game/screens/Zemlo_AboutUsWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/puzzle/HintShop.h"
#include "game/services/LanguageManager.h"
#include "game/services/StarCoins.h"
#include "game/ui/input/UtilsUGUI.h"
#include "game/ui/message/MessageBoxManager.h"

ENG_REGISTER_COMPONENT(Zemlo_AboutUsWindow)

void Zemlo_AboutUsWindow::DoInit() {
  // The base class goes first, ahead of the button handlers set below.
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
  // Empty text, as when the contact object or its Text is not found, skips the clipboard and gives
  // the failure message.
  const bool copied = !text.empty() && eng::Device().SetClipboardText(text);
  MessageBoxManager::inst().ShowMessageTip(LanguageManager::inst().GetTxt(copied ? "复制成功" : "复制失败"), 1);
}

void Zemlo_AboutUsWindow::DoPauseKey() { HideByTransform({}, WindowTransformManager::TransformType::LeftToRight); }

std::string Zemlo_AboutUsWindow::CoinRuleText() {
  std::string t =
      LanguageManager::inst().GetTxt("金币用于购买提示（每次{0}枚）。每关首次获得三颗星奖励{1}枚，每日谜题完成奖励{2}枚。");
  const int amounts[] = {HintShop::kPrice, StarCoins::kThreeStarCoins, StarCoins::kDailyCoins};
  // The text is translated before its marks are filled, so a translation may put {0}, {1} and {2}
  // in another order. At i = 1 the first "{1}" becomes kThreeStarCoins; a mark the translation
  // lacks is skipped.
  for (int i = 0; i < 3; ++i) {
    const std::string mark = "{" + std::to_string(i) + "}";
    if (const auto at = t.find(mark); at != std::string::npos) t.replace(at, mark.size(), std::to_string(amounts[i]));
  }
  return t;
}

// Built again at each show, so the rule appears in the language set by then.
void Zemlo_AboutUsWindow::DoShow() {
  if (eng::GameObject* rule = BindChild("panel/coinRule"))
    UtilsUGUI::SetText(rule->GetComponent<eng::Text>(), CoinRuleText());
}
