/*
 * Cycles through the promotion rows by feeding the animation's end back into PlayNext. Each call
 * moves curIndex, points the animation at that row's pictures, sets the name in the current
 * language and restarts playback. The click handler reads the same curIndex, so a tap opens the
 * row on show.
 */
#include "game/ui/animation/InterpolateComponent.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/services/InterpolateList.h"
#include "game/services/LanguageManager.h"
#include "game/ui/animation/KelSpriteAnimationResources.h"
#include "game/ui/input/KelButton.h"
#include "game/ui/input/UtilsUGUI.h"

ENG_REGISTER_COMPONENT(InterpolateComponent)

void InterpolateComponent::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("btn", btn);
  v("ani", ani);
  v("txt", txt);
  v("curIndex", curIndex);
}

void InterpolateComponent::Awake() {
  if (btn) {
    btn->OnClick = [this](eng::GameObject*) {
      // The table is looked up at the tap, not when the handler is made. The range check covers an
      // empty table and a curIndex set out of range in the scene.
      const auto& rows = InterpolateList::inst().list;
      if (curIndex < 0 || curIndex >= static_cast<int>(rows.size())) return;
      eng::Device().OpenURL(rows[static_cast<std::size_t>(curIndex)].web_and);
    };
  }
  if (ani) ani->OnPlayCompeleted = [this] { PlayNext(); };
}

void InterpolateComponent::PlayNext() {
  const auto& rows = InterpolateList::inst().list;
  if (rows.empty()) {
    eng::Log::Error("table/Interpolate has no rows");
    return;
  }
  // Moves on before showing: with three rows and curIndex 0, successive calls show rows 1, 2 and
  // 0.
  ++curIndex;
  if (curIndex >= static_cast<int>(rows.size())) curIndex = 0;
  const Interpolate& row = rows[static_cast<std::size_t>(curIndex)];
  // Has to be set before ResetAndPlay, which loads frame 0 from this path.
  if (ani) ani->resources_path = "Sprite/" + std::to_string(row.id) + "/0";
  switch (LanguageManager::inst().languageType()) {
    case LanguageManager::LanguageType::HANT: UtilsUGUI::SetText(txt.get(), row.hant); break;
    case LanguageManager::LanguageType::CN: UtilsUGUI::SetText(txt.get(), row.cn); break;
    // Languages other than the two above show the English name.
    default: UtilsUGUI::SetText(txt.get(), row.en); break;
  }
  if (ani) ani->ResetAndPlay();
}
