/*
 * Builds the version line, adding the commit only when one is set.
 */
#include "app/Version.h"

#include "ZemloVersion.h"

std::string VersionText() {
  std::string text = std::string("zemlo ") + ZEMLO_VERSION;
  if (*ZEMLO_GIT_COMMIT != '\0') text += std::string(" (commit ") + ZEMLO_GIT_COMMIT + ")";
  return text;
}
