#include "game/screens/StarUI.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenScale.h"
#include "game/outside/StoreLinks.h"
#include "game/screens/StarItem.h"
#include "game/screens/StarManager.h"
#include "game/shell/GameSettings.h"
#include "game/shell/ProjectEntry.h"
#include "game/ui/input/KelButton.h"

ENG_REGISTER_COMPONENT(StarUI)

// The prompt is made (and hidden) at start-up, so that its first show costs nothing.
namespace {
// GoToAppStore of the running entry; before any entry runs, the build's own web link.
void GoToAppStore() {
  if (ProjectEntry* entry = ProjectEntry::Running()) {
    StoreLinks::GoToAppStore(*entry);
    return;
  }
  StoreLinks::RateToShop(ProjectEntry::AndroidPlatform::Google, GameSettings::values().googleAppLink, 0);
}
}  // namespace

void StarUI::Fields(eng::FieldVisitor& v) {
  Window::Fields(v);
  v("stars", stars);
  v("btnClose", btnClose);
  v("btnRate", btnRate);
  v("tw", tw);
}

void StarUI::DoInit() {
  eng::Ref<StarUI> self(this);
  if (btnClose)
    btnClose->OnClick = [self](eng::GameObject*) {
      if (self) self->Close();
    };
  if (btnRate)
    btnRate->OnClick = [self](eng::GameObject*) {
      if (!self) return;
      self->Close();
      GoToAppStore();
    };
  gameObject()->SetActive(false);
  for (std::size_t i = 0; i < stars.size(); ++i) {
    StarItem* star = stars[i].get();
    if (star == nullptr) continue;
    star->index = static_cast<int>(i);
    if (star->btn) {
      const int k = static_cast<int>(i);
      star->btn->OnClick = [self, k](eng::GameObject*) {
        if (self) self->OnStarClick(k);
      };
    }
  }
}

void StarUI::DoShow() {
  StarManager::inst().isShowed = true;
  eng::TweenScale* t = tw.get();
  if (t == nullptr) return;
  t->SetOnFinished(nullptr);
  t->from = glm::vec3(0, 0, 0);
  t->to = glm::vec3(1, 1, 1);
  t->PlayForward();
}

void StarUI::Close() {
  StarManager::inst().SetNoShowAny();
  eng::TweenScale* t = tw.get();
  if (t == nullptr) {
    Hide();
    return;
  }
  eng::Ref<StarUI> self(this);
  t->SetOnFinished([self] {
    if (self) self->Hide();
  });
  // The same 0 -> 1 range as the grow, played back: the prompt shrinks from where it stands to
  // nothing. (Swapping the ends and then reversing would jump to 0 and grow back to full size.)
  t->from = glm::vec3(0, 0, 0);
  t->to = glm::vec3(1, 1, 1);
  t->PlayReverse();
}

void StarUI::OnStarClick(int k) {
  for (std::size_t i = 0; i < stars.size(); ++i)
    if (StarItem* star = stars[i].get()) star->ShowLight(static_cast<int>(i) <= k);
}
