/*
 * Switches an element between its template placement and a wide one. Awake, OnEnable and Update
 * all go through Apply, which saves the template's values before its first change and then writes
 * only when the choice flips.
 */
#include "game/screens/ZemloWideLayout.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"

ENG_REGISTER_COMPONENT(ZemloWideLayout)

void ZemloWideLayout::Fields(eng::FieldVisitor& v) {
  Component::Fields(v);
  v("minAspect", minAspect);
  v("wideAnchorMin", wideAnchorMin);
  v("wideAnchorMax", wideAnchorMax);
  v("widePosition", widePosition);
  v("wideSize", wideSize);
  v("wideScale", wideScale);
}

void ZemloWideLayout::Awake() { Apply(); }

void ZemloWideLayout::OnEnable() { Apply(); }

void ZemloWideLayout::Update() { Apply(); }

void ZemloWideLayout::Remember() {
  eng::RectTransform* rt = gameObject()->rectTransform();
  // Saved once only: a later read could take the wide values for the template's own.
  if (rt == nullptr || remembered_) return;
  anchorMin_ = rt->anchorMin();
  anchorMax_ = rt->anchorMax();
  position_ = rt->anchoredPosition();
  size_ = rt->sizeDelta();
  scale_ = rt->localScale().x;
  remembered_ = true;
}

bool ZemloWideLayout::Apply() {
  eng::RectTransform* rt = gameObject()->rectTransform();
  if (rt == nullptr) return false;
  Remember();
  const glm::vec2 parent = rt->parentSize();
  // A parent without height counts as narrow. With minAspect 1, a parent of 720 by 450 is wide and
  // one of 720 by 1280 is not.
  const int wide = parent.y > 0 && parent.x >= parent.y * minAspect ? 1 : 0;
  // wide_ starts at -1, which matches neither answer, so the first pass gets through and writes.
  if (wide == wide_) return wide == 1;
  wide_ = wide;
  const float s = wide ? wideScale : scale_;
  rt->SetAnchors(wide ? wideAnchorMin : anchorMin_, wide ? wideAnchorMax : anchorMax_);
  rt->SetAnchoredPosition(wide ? widePosition : position_);
  rt->SetSizeDelta(wide ? wideSize : size_);
  rt->SetLocalScale({s, s, 1});
  return wide == 1;
}
