/*
 * Lists the apps meant for the main page, fetching them anew on each show; the close button and
 * the back key leave by the same transition.
 */
#include "game/screens/Zemlo_MoreWindow.h"

#include "engine/core/ComponentRegistry.h"
#include "game/outside/InterpolateNewMgr.h"

ENG_REGISTER_COMPONENT(Zemlo_MoreWindow)

void Zemlo_MoreWindow::DoInit() {
  Zemlo_MoreWindowAutoProduce::DoInit();
  Bind(noApps, "noApps");
  if (btn_close) {
    btn_close->OnClick = [this](eng::GameObject*) {
      HideByTransform({}, WindowTransformManager::TransformType::LeftToRight);
    };
  }
}

void Zemlo_MoreWindow::DoShow() {
  const auto list = InterpolateNewMgr::inst().GetAppList(InterpolateNewMgr::PosType::MainPage);
  SetActive(noApps.get(), list.empty());
  // An empty list is handed over too, alongside the noApps notice.
  if (sv) sv->SetData(list);
}

void Zemlo_MoreWindow::DoPauseKey() { HideByTransform({}, WindowTransformManager::TransformType::LeftToRight); }
