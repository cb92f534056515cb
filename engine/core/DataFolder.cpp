/*
 * Keeps one process-wide slot per hook; setting a hook replaces the previous one.
 */
#include "engine/core/DataFolder.h"

#include <utility>

namespace eng {

namespace {
// A function-local static is built at first use, so a hook can be set even during static
// initialisation.
std::function<void()>& WrittenHook() {
  static std::function<void()> hook;
  return hook;
}
std::function<bool()>& OursHook() {
  static std::function<bool()> hook;
  return hook;
}
}  // namespace

void DataFolderWritten() {
  if (WrittenHook()) WrittenHook()();
}
void SetDataFolderWrittenHook(std::function<void()> hook) { WrittenHook() = std::move(hook); }

bool DataFolderOurs() { return !OursHook() || OursHook()(); }
void SetDataFolderOursHook(std::function<bool()> hook) { OursHook() = std::move(hook); }

}  // namespace eng
