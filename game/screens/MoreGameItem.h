#pragma once
// One app in the more-games list: hands its catalogue entry to the entry component on the same
// item, which shows it and handles the install button.
#include "engine/core/GameObject.h"
#include "game/ui/list/ListItem.h"

class InterpolateNewComponent;

class MoreGameItem : public ListItem {
 public:
  eng::Ref<InterpolateNewComponent> interCom;

  void OnDisplay(const std::any& _data) override;
  void DoInit(ListView* view) override;

  void Fields(eng::FieldVisitor& v) override;
};
