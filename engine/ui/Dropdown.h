#pragma once
// A minimal drop-down: a list of option strings, the selected value, a caption showing it, and an
// item template. Clicking it opens a copy of `templ` (an inactive child laid out as the list should
// look, holding one item whose label is itemText) at the top of the canvas, with one item per
// option and a full-screen blocker behind it; clicking an item selects it, clicking elsewhere closes.
#include <string>
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace eng {

class RectTransform;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler {
 public:
  void Fields(FieldVisitor& v) override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  Ref<RectTransform> templ;
  Ref<Text> captionText;
  Ref<Text> itemText;
  std::vector<std::string> options;

  UIEvent<int> onValueChanged;

  int value() const { return value_; }
  // Selects an option (clamped to the list) and raises onValueChanged when it changed.
  void SetValue(int v);
  void SetValueWithoutNotify(int v);
  void SetOptions(std::vector<std::string> texts);
  void AddOptions(const std::vector<std::string>& texts);
  void ClearOptions();
  // Shows the selected option's text in the caption.
  void RefreshShownValue();

  void Show();
  void Hide();
  bool IsExpanded() const { return list_.get() != nullptr; }
  // The open list, for tests and for styling from code.
  GameObject* list() const { return list_.get(); }

  void OnPointerClick(PointerEventData& e) override;

 private:
  void Set(int v, bool notify);
  int value_ = 0;
  Ref<GameObject> list_;
  Ref<GameObject> blocker_;
};

}  // namespace eng
