#pragma once
// Windows that write every hook and callback into a journal, "Name.Hook", for order tests.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/ui/list/KelPanel.h"
#include "game/ui/window/Window.h"

namespace test {

class RecordingWindow : public Window {
 public:
  std::vector<std::string>* journal = nullptr;
  // Set before the component is added, so DoInit can be recorded too.
  static inline std::vector<std::string>* pendingJournal = nullptr;

  RecordingWindow() : journal(pendingJournal) {}
  void Note(const std::string& what) {
    if (journal) journal->push_back(objectName() + "." + what);
  }

 protected:
  void DoInit() override {
    Note("DoInit");
    OnShow = [this] { Note("OnShow"); };
    OnHide = [this] { Note("OnHide"); };
    OnTop = [this] { Note("OnTop"); };
  }
  void DoShow() override { Note("DoShow"); }
  void DoHide() override { Note("DoHide"); }
  void DoTop() override { Note("DoTop"); }
};

class SubRecordingWindow : public RecordingWindow {};

// A window object with its content panel under parent, as a template would give it.
template <class W>
W* MakeWindow(const std::string& name, eng::GameObject* parent, std::vector<std::string>& journal) {
  auto* go = eng::GameObject::Create(name, parent ? parent->transform() : nullptr, true);
  go->AddComponent<KelPanel>();
  RecordingWindow::pendingJournal = &journal;
  W* w = go->AddComponent<W>();
  RecordingWindow::pendingJournal = nullptr;
  return w;
}

}  // namespace test
