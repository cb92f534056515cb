#pragma once
// Shares a screenshot of the last drawn frame through the share manager.
#include <string>

#include "game/shell/SingerObject.h"

class ShareManagerDriver : public SingerObject<ShareManagerDriver> {
 public:
  bool blnInitNativeShare = false;
  std::string shareDefaultText;

  // Installs this driver's (empty) success and cancel handlers on the share manager.
  void Init();
  // Starts the screenshot routine on ThreadAsynManager: waits for the end of the frame, copies the
  // screen into an RGB image and hands it to ShareManager::NativeShare.
  void ShareWithNative();

  // How many outcomes reached the handlers (for diagnostics).
  int successCount = 0;
  int cancelCount = 0;

 private:
  void OnShareSuccess(const std::string& result);
  void OnShareCancel(const std::string& result);
};
