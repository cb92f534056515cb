#pragma once
// A text resource (.txt, .json, .csv, .bytes): its bytes as a string.
#include <string>

#include "engine/core/Asset.h"

namespace eng {

class TextAsset : public Asset {
 public:
  explicit TextAsset(std::string text = {}) : text_(std::move(text)) {}
  AssetKind kind() const override { return AssetKind::Text; }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace eng
