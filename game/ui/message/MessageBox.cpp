/*
 * Runs a dialog through its showings: Awake wires the buttons and records the panel's template
 * size, Show fills in texts and actions and starts the appear tween, and Hide starts the way back
 * to the pool. Since the same object serves many showings, Show resets whatever the last one left
 * behind. ShowEarned must follow Show, which takes the earned part away again.
 */
#include "game/ui/message/MessageBox.h"

#include <algorithm>

#include "engine/assets/Sprite.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Image.h"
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
  v("panel", panel);
  v("earned", earned);
  v("starRow", starRow);
  v("stars", stars);
  v("starOn", starOn);
  v("starOff", starOff);
  v("earnedLines", earnedLines);
  v("earnedOverlap", earnedOverlap);
}

void MessageBox::Awake() {
  // The actions are read at the click, so a pooled box always runs those of its current showing.
  if (btn1)
    btn1->OnClick = [this](eng::GameObject*) {
      // The action runs before Hide, so the box has not gone back to the pool yet and IsUp can
      // still be true while it runs.
      UtilsEvent::Excute(leftFunc);
      Hide();
    };
  if (btn2)
    btn2->OnClick = [this](eng::GameObject*) {
      UtilsEvent::Excute(rightFunc);
      Hide();
    };
  if (tween) tween->OnTweenOutEvent = [this] { ReturnToPool(); };
  if (panel) {
    // Measured once, before ShowEarned can alter the panel; later sizes are computed from these
    // values and not from the current ones, so growth does not add up over showings.
    panelKept_ = true;
    panelHeight_ = panel->sizeDelta().y;
    panelY_ = panel->anchoredPosition().y;
  }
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
  // The previous Hide left this true, and IsUp would go on reporting the reused box as closed.
  closing_ = false;
  HideEarned();  // a pooled box may have told of a win before
  gameObject()->SetActive(true);
  if (tween) tween->PlayTweenIn();
}

bool MessageBox::IsUp() const { return !closing_ && gameObject()->activeInHierarchy(); }

void MessageBox::Hide() {
  // Set at the start of the disappear tween, so a box on its way out no longer counts as up
  // although its object is still active.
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

void MessageBox::HideEarned() {
  earnedStars_ = -1;
  if (earned) earned->gameObject()->SetActive(false);
  // Until Awake has measured the panel the kept height is 0, and applying it would flatten the
  // panel.
  if (panel && panelKept_) {
    panel->SetSizeDelta({panel->sizeDelta().x, panelHeight_});
    panel->SetAnchoredPosition({panel->anchoredPosition().x, panelY_});
  }
}

void MessageBox::ShowEarned(int lit, const std::vector<std::string>& lines) {
  if (!earned || !panel || !panelKept_) return;
  earned->gameObject()->SetActive(true);
  // Any negative count becomes -1, and a count above the number of stars is cut to it: 5 with 3
  // stars gives 3.
  earnedStars_ = lit < 0 ? -1 : std::min<int>(lit, static_cast<int>(stars.size()));
  // Each part in turn below the one before, centred on the earned block's width.
  float used = 0;
  auto place = [&used](eng::RectTransform* rt) {
    const float h = rt->sizeDelta().y;
    rt->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rt->SetAnchoredPosition({rt->anchoredPosition().x, -(used + h * 0.5f)});
    used += h;
  };
  if (starRow) {
    starRow->gameObject()->SetActive(earnedStars_ >= 0);
    if (earnedStars_ >= 0) place(starRow.get());
  }
  // The cast keeps the comparison signed; against an unsigned index, -1 would turn into a huge
  // number and light every star.
  for (std::size_t i = 0; i < stars.size(); ++i)
    UtilsUGUI::SetSprite(stars[i].get(), static_cast<int>(i) < earnedStars_ ? starOn : starOff);
  for (std::size_t i = 0; i < earnedLines.size(); ++i) {
    eng::Text* line = earnedLines[i].get();
    if (!line) continue;
    // Template lines without a matching text are emptied and hidden; texts beyond the template's
    // lines are not shown.
    const std::string text = i < lines.size() ? lines[i] : std::string();
    UtilsUGUI::SetText(line, text);
    line->gameObject()->SetActive(!text.empty());
    if (!text.empty()) place(line->gameObject()->rectTransform());
  }
  // The panel grows upwards: its bottom, and with it the body and the buttons, stays put.
  const float grow = std::max(0.0f, used - earnedOverlap);
  // With used 90 and an overlap of 40 the panel gets 50 higher and moves up 25, which holds the
  // bottom edge still for a centred pivot.
  panel->SetSizeDelta({panel->sizeDelta().x, panelHeight_ + grow});
  panel->SetAnchoredPosition({panel->anchoredPosition().x, panelY_ + grow * 0.5f});
}
