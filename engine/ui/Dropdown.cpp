/*
 * Keeps a selected index into a list of strings and shows that option in a caption. A left click
 * toggles a list built from the template: Show puts a blocker and then a copy of the template
 * under the root canvas and wires a button on each row, and Hide destroys both. The value setters
 * go through Set, which clamps, refreshes the caption and then notifies if asked. The Ref to the
 * open list doubles as the expanded state.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

namespace eng {

void Dropdown::Fields(FieldVisitor& v) {
  Selectable::Fields(v);
  v("template", templ);
  v("captionText", captionText);
  v("itemText", itemText);
  v("options", options);
  v("value", value_);
}

void Dropdown::Start() {
  if (RectTransform* t = templ.get()) t->gameObject()->SetActive(false);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  // The open list hangs under the canvas, not under this object, so it would stay on screen if it
  // were not closed here.
  Selectable::OnDisable();
  Hide();
}

void Dropdown::OnDestroy() { Hide(); }

void Dropdown::Set(int v, bool notify) {
  // With three options, 7 becomes 2 and -1 becomes 0; an empty list gives 0. The caption is
  // refreshed even when the index stays the same, because the text behind it may have changed.
  v = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
  const bool changed = v != value_;
  value_ = v;
  RefreshShownValue();
  if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::SetValue(int v) { Set(v, true); }
void Dropdown::SetValueWithoutNotify(int v) { Set(v, false); }

void Dropdown::SetOptions(std::vector<std::string> texts) {
  options = std::move(texts);
  // Clamps the old index to the new list without raising onValueChanged, even if the index moves.
  Set(value_, false);
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  options.insert(options.end(), texts.begin(), texts.end());
  // Appending leaves existing indices valid, but the caption needs this when the list was empty
  // before.
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.get())
    caption->text = value_ >= 0 && value_ < static_cast<int>(options.size()) ? options[value_] : std::string();
}

void Dropdown::OnPointerClick(PointerEventData& e) {
  if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
  if (IsExpanded())
    Hide();
  else
    Show();
}

namespace {
// The path from root down to go ("" for root itself); go must lie in root's subtree.
std::string PathBelow(const GameObject* root, const GameObject* go) {
  std::string path;
  for (const GameObject* g = go; g && g != root; g = g->parent())
    path = path.empty() ? g->name() : g->name() + "/" + path;
  return path;
}
}  // namespace

void Dropdown::Show() {
  if (IsExpanded() || !isActiveAndEnabled() || !IsInteractable()) return;
  RectTransform* t = templ.get();
  Canvas* canvas = Canvas::RootOf(gameObject());
  if (t == nullptr || canvas == nullptr) return;
  Transform* top = canvas->transform();

  // Behind the list, in front of everything else: a click there closes the list.
  GameObject* blocker = GameObject::Create("Blocker", top, true);
  blocker->rectTransform()->StretchToParent();
  blocker->AddComponent<Image>()->color = Color::Clear();
  // The listeners hold a Ref rather than a bare pointer, so a click that arrives after the
  // dropdown is destroyed does nothing.
  Ref<Dropdown> self = this;
  auto* blockerButton = blocker->AddComponent<Button>();
  blockerButton->transition = Selectable::Transition::None;
  blockerButton->onClick.AddListener([self] {
    if (self) self->Hide();
  });
  blocker_ = blocker;

  // Size, position and scale come from the template in its own place, since the copy gets a
  // different parent. Centre anchors make the size delta the full size, independent of the canvas.
  const glm::vec2 size = t->rect().size();
  const glm::vec3 worldPos = t->position();
  GameObject* list = Instantiate(t->gameObject(), top, false);
  list->SetName("Dropdown List");
  RectTransform* lr = list->rectTransform();
  lr->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  lr->SetSizeDelta(size);
  lr->SetLocalScale(t->lossyScale());
  lr->SetPosition(worldPos);
  list->SetActive(true);
  list_ = list;

  Text* label = nullptr;
  if (Text* it = itemText.get(); it && it->transform()->IsChildOf(t)) {
    GameObject* found = list->FindChild(PathBelow(t->gameObject(), it->gameObject()));
    label = found ? found->GetComponent<Text>() : nullptr;
  }
  if (label == nullptr) return;
  // The label's parent is the row to repeat, unless that is the list itself; then the label alone
  // is the row.
  GameObject* item = label->gameObject()->parent() != list ? label->gameObject()->parent() : label->gameObject();
  GameObject* itemParent = item->parent();
  const std::string labelPath = PathBelow(item, label->gameObject());
  RectTransform* ir = item->rectTransform();
  const float itemHeight = ir ? ir->rect().height : 0;
  const glm::vec2 basePos = ir ? ir->anchoredPosition() : glm::vec2(0, 0);
  const bool laidOut = itemParent->GetComponent<LayoutGroup>() != nullptr;

  for (int i = 0; i < static_cast<int>(options.size()); ++i) {
    GameObject* row = i == 0 ? item : Instantiate(item, itemParent->transform(), false);
    row->SetName("Item " + std::to_string(i));
    if (GameObject* l = row->FindChild(labelPath))
      if (Text* txt = l->GetComponent<Text>()) txt->text = options[i];
    // Without a layout group the rows are stacked by hand: with height 40 and a first row at y =
    // -10, row 2 sits at -90.
    if (!laidOut && row->rectTransform())
      row->rectTransform()->SetAnchoredPosition(basePos - glm::vec2(0, itemHeight * static_cast<float>(i)));
    Button* b = row->GetComponent<Button>();
    if (b == nullptr) b = row->AddComponent<Button>();
    b->onClick.AddListener([self, i] {
      if (!self) return;
      self->SetValue(i);
      self->Hide();
    });
  }
  // With no options the template's item would otherwise show its placeholder text.
  if (options.empty()) item->SetActive(false);
  // An item container of its own (a scrolled content) grows to hold every row.
  if (itemParent != list && !laidOut)
    if (RectTransform* cr = itemParent->rectTransform())
      cr->SetSizeWithCurrentAnchors(1, itemHeight * static_cast<float>(std::max<std::size_t>(options.size(), 1)));
}

void Dropdown::Hide() {
  // Does nothing when no list is open. Resetting the Refs makes IsExpanded false at once, so Show
  // can run again straight away.
  if (GameObject* l = list_.get()) Destroy(l);
  if (GameObject* b = blocker_.get()) Destroy(b);
  list_.Reset();
  blocker_.Reset();
}

ENG_REGISTER_COMPONENT(Dropdown)

}  // namespace eng
