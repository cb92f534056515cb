#include "game/screens/Zemlo_MoreWindow.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "game/outside/InterpolateNewComponent.h"
#include "game/outside/InterpolateNewMgr.h"
#include "game/outside/PromotionIcons.h"
#include "game/screens/MoreGameItem.h"
#include "game/services/InterpolateList.h"

ENG_REGISTER_COMPONENT(Zemlo_MoreWindow)

void Zemlo_MoreWindow::DoInit() {
  Zemlo_MoreWindowAutoProduce::DoInit();
  Bind(noApps, "noApps");
  if (sv) {
    sv->OnDisplayItemEvent = [this](ListItem* item, const std::any&) {
      auto* cell = dynamic_cast<MoreGameItem*>(item);
      const int i = sv->GetItemIndex(item);
      if (cell == nullptr || !cell->interCom) return;
      if (i >= 0 && i < static_cast<int>(apps_.size()))
        cell->interCom->SetData(apps_[static_cast<std::size_t>(i)]);
      else
        cell->interCom->SetData(nullptr);
    };
  }
  if (btn_close) {
    btn_close->OnClick = [this](eng::GameObject*) {
      HideByTransform({}, WindowTransformManager::TransformType::LeftToRight);
    };
  }
}

std::vector<Kel::Extends::InterpolateNew> Zemlo_MoreWindow::Apps() {
  std::vector<Kel::Extends::InterpolateNew> apps =
      InterpolateNewMgr::inst().GetAppList(InterpolateNewMgr::PosType::MainPage);
  // The menu's promotion tile cycles the apps the game ships with; they are in this list too, after
  // the catalogue's, so the tile never names a game this screen does not have.
  for (const Interpolate& row : InterpolateList::inst().list) {
    const bool listed = std::any_of(apps.begin(), apps.end(), [&row](const Kel::Extends::InterpolateNew& a) {
      return a.id == row.id || (!row.web_and.empty() && a.web_and == row.web_and);
    });
    if (listed) continue;
    Kel::Extends::InterpolateNew app;
    app.id = row.id;
    app.web = row.web;
    app.web_and = row.web_and;
    app.cn = row.cn;
    app.en = row.en;
    app.hant = row.hant;
    app.pos.listInt = {static_cast<int>(InterpolateNewMgr::PosType::MainPage)};
    app.localIcon = "Sprite/" + std::to_string(row.id) + "/000";
    apps.push_back(std::move(app));
  }
  return apps;
}

void Zemlo_MoreWindow::DoShow() {
  apps_ = Apps();
  SetActive(noApps.get(), apps_.empty());
  // Cells are recycled as the list scrolls: only the lines in view hold an item (and its icon).
  if (sv) sv->SetCount(static_cast<int>(apps_.size()));
}

void Zemlo_MoreWindow::DoHide() { PromotionIcons::Forget(); }

void Zemlo_MoreWindow::DoPauseKey() { HideByTransform({}, WindowTransformManager::TransformType::LeftToRight); }
