// Prefab JSON: any text builds a template tree or fails with one error line; a tree that loads can
// be dumped.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/PrefabIO.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  static eng::Engine engine;  // components look their engine up while they are made
  int errors = 0;
  const int id = eng::Log::Subscribe([&](const eng::LogEntry& e) { errors += e.type == eng::LogType::Error; });
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<eng::GameObject> root = eng::ParsePrefab(text, "fuzz.prefab.json");
  eng::Log::Unsubscribe(id);
  if (root == nullptr) {
    FUZZ_CHECK(errors == 1, std::to_string(errors));
    return 0;
  }
  FUZZ_CHECK(eng::DumpObjectTree(root.get()).is_object());
  return 0;
}
