#pragma once
// One entry of a ListView: a clone of the list's template that is handed a record to show, reports
// its clicks to the list, and keeps named slots for whatever the screen wants per item.
#include <any>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace eng {
class Button;
}
class ListView;

class ListItem : public eng::Component {
 public:
  std::function<void(ListItem* item, const std::any& data)> OnDisplayEvent;
  std::function<void(ListItem* item)> OnInitEvent;
  eng::Ref<eng::GameObject> beSelected;
  eng::Ref<eng::Button> clickObj;
  std::any data;
  eng::Ref<ListView> view;
  std::map<std::string, eng::Ref<eng::Object>> customObjs;
  // In a recycled list, the entry this cell shows now; -1 while it shows none.
  int entryIndex = -1;

  // A derived item calls this base first.
  virtual void OnDisplay(const std::any& data);
  // Once per clone, right after cloning.
  virtual void DoInit(ListView* view);

  void AddCustomObj(const std::string& key, eng::Object* obj);
  void RemoveCustomObj(const std::string& key);
  // The slot's object when it is a T; none for another type or a missing key.
  template <class T>
  T* GetCustomObj(const std::string& key) const {
    auto it = customObjs.find(key);
    return it == customObjs.end() ? nullptr : dynamic_cast<T*>(it->second.get());
  }
  // The record last displayed, when it is a T.
  template <class T>
  const T* GetData() const {
    return std::any_cast<T>(&data);
  }
  void SetBeSelected(bool flag);

  void Fields(eng::FieldVisitor& v) override;
};
