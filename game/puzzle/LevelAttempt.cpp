/*
 * Packs an attempt's two flags into one stored int, under a key made from the level's board text,
 * so Load and Store need the same start layout to meet at one entry.
 */
#include "game/puzzle/LevelAttempt.h"

#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "game/puzzle/ModelManager.h"
#include "game/puzzle/model/BoardText.h"
#include "game/shell/GameSettings.h"

namespace {
constexpr int kCapped = 1;
constexpr int kHintKept = 2;
}  // namespace

std::string LevelAttempt::Key(const CarDataList& level) {
  const std::string custom = ModelManager::CatalogueOverride().empty() ? "" : "_custom";
  return GameSettings::Key("_attempt" + custom + "_" + BoardText::Format(level, "/"));
}

LevelAttempt::State LevelAttempt::Load(const CarDataList& level) {
  const int flags = eng::Engine::Get().store().GetInt(Key(level), 0);
  return State{(flags & kCapped) != 0, (flags & kHintKept) != 0};
}

void LevelAttempt::Store(const CarDataList& level, State state) {
  auto& store = eng::Engine::Get().store();
  // Capped alone gives 1, kept alone 2, both 3; 0 deletes the entry, which Load's default reads
  // back as the empty state.
  const int flags = (state.capped ? kCapped : 0) | (state.hintKept ? kHintKept : 0);
  if (flags == 0)
    store.DeleteKey(Key(level));
  else
    store.SetInt(Key(level), flags);
}
