/*
 * Reads the finished frame in a coroutine and hands it to the share manager, whose outcomes Init
 * routes back into two counters.
 */
#include "game/outside/ShareManagerDriver.h"

#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/platform/Renderer.h"
#include "game/outside/ShareManager.h"
#include "game/shell/ThreadAsynManager.h"

namespace {

// The text is taken by value, so the coroutine keeps its own copy while it waits.
eng::Routine ScreenshotRoutine(std::string text) {
  co_await eng::EndOfFrame{};
  eng::Renderer* renderer = eng::CurrentRenderer();
  if (renderer == nullptr) {
    eng::Log::Error("share: nothing is drawn, no screenshot");
    co_return;
  }
  // The frame comes back as RGBA; the shared picture is RGB, so the alpha is made opaque.
  auto image = std::make_unique<eng::Texture>(renderer->width(), renderer->height());
  if (!renderer->ReadPixels(*image)) {
    eng::Log::Error("share: the last frame could not be read");
    co_return;
  }
  std::uint8_t* p = image->data();
  // Alpha is the fourth byte of each pixel, so the loop touches bytes 3, 7, 11 and so on.
  for (std::size_t i = 3; i < image->pixels().size(); i += 4) p[i] = 255;
  image->Touch();
  if (ShareManager* share = ShareManager::inst()) share->NativeShare(text, image.get());
  image.reset();
}

}  // namespace

void ShareManagerDriver::Init() {
  // Set before the lookup, so it tells that Init ran, not that handlers were installed.
  blnInitNativeShare = true;
  ShareManager* share = ShareManager::inst();
  if (share == nullptr) return;
  // Replaces any earlier handler and captures this, so the driver has to outlive it.
  share->onShareSuccess = [this](const std::string& r) { OnShareSuccess(r); };
  share->onShareCancel = [this](const std::string& r) { OnShareCancel(r); };
}

void ShareManagerDriver::ShareWithNative() {
  if (ThreadAsynManager* host = ThreadAsynManager::inst()) host->StartCoroutine(ScreenshotRoutine(shareDefaultText));
}

void ShareManagerDriver::OnShareSuccess(const std::string&) { ++successCount; }
void ShareManagerDriver::OnShareCancel(const std::string&) { ++cancelCount; }
