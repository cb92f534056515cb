#pragma once
// Names of the process-wide events (EventDispatcher keys); each text equals its name.
class EventKey {
 public:
  static constexpr const char* OnMoneyChange = "OnMoneyChange";
  static constexpr const char* OnItemCountChange = "OnItemCountChange";
  static constexpr const char* OnUseItem = "OnUseItem";
  static constexpr const char* CheckTaskCanComplete = "CheckTaskCanComplete";
  static constexpr const char* NotifyTaskComplete = "NotifyTaskComplete";
  static constexpr const char* OnLanguageChange = "OnLanguageChange";
};
