/*
 * Fills a text element when it wakes and again when the language changes, both through ApplyText.
 * Depending on useSelfContent the wording comes from the component's own strings or from
 * LanguageManager.
 */
#include "game/services/KelLanguageComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/services/LanguageManager.h"
#include "game/shell/EventDispatcher.h"
#include "game/shell/EventKey.h"

ENG_REGISTER_COMPONENT(KelLanguageComponent)

void KelLanguageComponent::Fields(eng::FieldVisitor& v) {
  eng::Component::Fields(v);
  v("key", key);
  v("useSelfContent", useSelfContent);
  v("en", en);
  v("hant", hant);
  v("txt", txt);
}

void KelLanguageComponent::Awake() {
  ApplyText();
  EventDispatcher::inst().AddEvent(EventKey::OnLanguageChange, {this, &KelLanguageComponent::OnLanguageChange});
  registered_ = true;
}

void KelLanguageComponent::OnDestroy() {
  // The flag skips removal for a component that never woke, and exists() avoids calling on a
  // dispatcher that is already gone.
  if (registered_ && EventDispatcher::exists())
    EventDispatcher::inst().RemoveEvent(EventKey::OnLanguageChange, {this, &KelLanguageComponent::OnLanguageChange});
  registered_ = false;
}

void KelLanguageComponent::OnLanguageChange(const std::any&) { ApplyText(); }

void KelLanguageComponent::ApplyText() {
  // Without an assigned txt, the text on the same object is used and remembered.
  if (!txt) txt = GetComponent<eng::Text>();
  eng::Text* text = txt.get();
  if (useSelfContent) {
    // Reads the language as it is, without initialising the manager (EN before Init).
    const auto type = LanguageManager::exists() ? LanguageManager::inst().languageType() : LanguageManager::LanguageType::EN;
    const std::string* value = nullptr;
    switch (type) {
      case LanguageManager::LanguageType::EN: value = &en; break;
      case LanguageManager::LanguageType::HANT: value = &hant; break;
      // key doubles as the Simplified Chinese wording, so there is no separate field for it.
      case LanguageManager::LanguageType::CN: value = &key; break;
    }
    if (value != nullptr && text != nullptr) text->text = *value;
    return;
  }
  LanguageManager& lm = LanguageManager::inst();
  // Must come before GetTxt, since the overload with a type doesn't build the map itself. Repeated
  // calls return at once.
  lm.Init();
  const std::string value = lm.GetTxt(key, lm.languageType());
  if (text != nullptr) text->text = value;
}
