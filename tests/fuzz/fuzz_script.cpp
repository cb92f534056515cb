// Input scripts: a script is accepted whole or refused at a named line, and an accepted one plays
// its first frames without trouble.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/platform/Input.h"
#include "engine/platform/ScriptPlayer.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Quiet();
  const std::string text(reinterpret_cast<const char*>(data), size);
  eng::Input::SetScreenSize(720, 1280);
  eng::ScriptPlayer player;
  player.onDragCar = [](int, int, int) { return std::optional<eng::ScriptPlayer::DragPath>(); };
  if (!player.Parse(text, "fuzz")) {
    FUZZ_CHECK(player.error().rfind("fuzz:", 0) == 0, player.error());
    FUZZ_CHECK(player.commandCount() == 0);
    return 0;
  }
  FUZZ_CHECK(player.plannedFrames() >= 1);
  for (int frame = 0; frame < 300 && !player.finished(); ++frame) {
    player.Step();
    eng::Input::BeginFrame();
    eng::Input::TakePointers();
  }
  return 0;
}
