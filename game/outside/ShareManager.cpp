/*
 * Passes a native share outcome, with its result text, to the success or cancel callback its owner
 * has set; the share call itself ends at a log line.
 */
#include "game/outside/ShareManager.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "game/shell/UtilsEvent.h"

ENG_REGISTER_COMPONENT(ShareManager)

void ShareManager::NativeShare(const std::string& text, const eng::Texture* texture) {
  (void)text;
  (void)texture;
  eng::Log::Info("NativeShare");
}

void ShareManager::OnNativeShareSuccess(const std::string& result) { UtilsEvent::Excute(onShareSuccess, result); }

void ShareManager::OnNativeShareCancel(const std::string& result) { UtilsEvent::Excute(onShareCancel, result); }
