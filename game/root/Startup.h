#pragma once
// The game's start-up: one ordered list of steps, read top to bottom in Startup.cpp, that the
// game's entry runs once when the first scene wakes. No step is placed from anywhere else.
#include <functional>
#include <string>
#include <vector>

class ZemloEntry;

struct StartupStep {
  const char* name;
  void (*run)(ZemloEntry& entry);
};

// The steps, in the order they run.
const std::vector<StartupStep>& StartupList();
// Runs every step in order. A watcher (tests) hears each step's name just before it runs.
void RunStartup(ZemloEntry& entry);
void SetStartupWatcher(std::function<void(const std::string& step)> watcher);
// Runs one step by name; false when the list has none of that name.
bool RunStartupStep(const std::string& name, ZemloEntry& entry);
