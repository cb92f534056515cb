#include "game/screens/Zemlo_MoreWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "game/outside/InterpolateNewComponent.h"
#include "game/outside/InterpolateNewMgr.h"
#include "game/outside/PromotionIcons.h"
#include "game/screens/MoreGameItem.h"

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

void Zemlo_MoreWindow::DoShow() {
  apps_ = InterpolateNewMgr::inst().GetAppList(InterpolateNewMgr::PosType::MainPage);
  SetActive(noApps.get(), apps_.empty());
  // Cells are recycled as the list scrolls: only the lines in view hold an item (and its icon).
  if (sv) sv->SetCount(static_cast<int>(apps_.size()));
}

void Zemlo_MoreWindow::DoHide() { PromotionIcons::Forget(); }

void Zemlo_MoreWindow::DoPauseKey() { HideByTransform({}, WindowTransformManager::TransformType::LeftToRight); }
