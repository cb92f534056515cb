#pragma once
// Native share sheet facade, on the scene object "ShareManager". NativeShare only logs; the two
// receivers are where a native share service reports its outcome.
#include <functional>
#include <memory>
#include <string>

#include "game/shell/SingerMonoObject.h"

namespace eng {
class Texture;
}

class ShareManager : public SingerMonoObject<ShareManager> {
 public:
  using OnShareSuccess = std::function<void(const std::string& result)>;
  using OnShareCancel = std::function<void(const std::string& result)>;
  OnShareSuccess onShareSuccess;
  OnShareCancel onShareCancel;

  // Logs "NativeShare"; nothing is shared. The image is only borrowed for the call.
  void NativeShare(const std::string& text, const eng::Texture* texture);
  void OnNativeShareSuccess(const std::string& result);
  void OnNativeShareCancel(const std::string& result);
};
