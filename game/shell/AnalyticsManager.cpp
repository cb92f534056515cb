/*
 * Discards both arguments, so a call leaves no state behind.
 */
#include "game/shell/AnalyticsManager.h"

void AnalyticsManager::SendAnalytics(AnalyticsType type, int value) {
  (void)type;
  (void)value;
}
