#include "engine/assets/StateDump.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <system_error>
#include <vector>

#include "engine/assets/PrefabIO.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/UIDump.h"

namespace eng {

namespace {
struct Writers {
  std::vector<std::pair<int, StateWriter>> list;
  int next = 1;
};
Writers& W() {
  static Writers w;
  static const bool reg = [] {
    RegisterProcessReset([] { W().list.clear(); });
    return true;
  }();
  (void)reg;
  return w;
}
}  // namespace

int AddStateWriter(StateWriter writer) {
  auto& w = W();
  w.list.emplace_back(w.next, std::move(writer));
  return w.next++;
}

void RemoveStateWriter(int id) {
  auto& l = W().list;
  for (auto it = l.begin(); it != l.end(); ++it)
    if (it->first == id) {
      l.erase(it);
      return;
    }
}

namespace {

// The dump, its scene left an empty list when withScene is false.
nlohmann::json DumpState(bool withScene) {
  nlohmann::json d = nlohmann::json::object();
  d["frame"] = Time::frameCount();
  d["time"] = Time::time();
  nlohmann::json scene = nlohmann::json::array();
  if (Engine* e = Engine::Current(); e != nullptr && withScene)
    for (const auto& root : e->scene().roots())
      if (!root->destroyed()) scene.push_back(DumpObjectTree(root.get()));
  d["scene"] = std::move(scene);
  d["ui"] = DumpUi();
  // Copy: a writer may add or remove writers.
  auto writers = W().list;
  for (auto& [id, fn] : writers) fn(d);
  return d;
}

// DumpState().dump(2), the scene written one object at a time (a large scene's tree is megabytes).
void WriteState(std::ostream& out) {
  const nlohmann::json d = DumpState(false);
  out << "{\n";
  for (auto it = d.begin(); it != d.end();) {
    out << "  " << nlohmann::json(it.key()).dump() << ": ";
    std::vector<const GameObject*> roots;
    if (it.key() == "scene")
      if (Engine* e = Engine::Current())
        for (const auto& root : e->scene().roots())
          if (!root->destroyed()) roots.push_back(root.get());
    if (roots.empty()) {
      WriteIndented(out, *it, 1);
    } else {
      for (std::size_t i = 0; i < roots.size(); ++i) {
        out << (i == 0 ? "[\n    " : ",\n    ");
        WriteObjectTree(out, roots[i], 2);
      }
      out << "\n  ]";
    }
    out << (++it == d.end() ? "\n" : ",\n");
  }
  out << '}';
}

}  // namespace

nlohmann::json DumpState() { return DumpState(true); }

bool WriteStateDump(const std::filesystem::path& file) {
  // Written beside the file and then renamed over it, so that a reader (a test watching for the
  // file, a tester's tool) never sees half a dump, even when the game is killed while writing.
  std::filesystem::path part = file;
  part += ".part";
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    if (!out) {
      Log::Error("cannot write the state dump " + file.string());
      return false;
    }
    // Written as it is made: neither the text of a large scene nor its whole tree is held.
    WriteState(out);
    out << '\n';
    out.close();
    if (!out) {
      Log::Error("cannot write the state dump " + file.string());
      std::error_code ignored;
      std::filesystem::remove(part, ignored);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(part, file, error);
  if (error) {
    Log::Error("cannot write the state dump " + file.string() + ": " + error.message());
    std::filesystem::remove(part, error);
    return false;
  }
  return true;
}

}  // namespace eng
