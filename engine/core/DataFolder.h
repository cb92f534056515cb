#pragma once
// What the place that keeps the data folder needs to hear from the store, and may decide for it.
// On a desktop the folder is a real directory and both are no-ops. In a browser the folder lives
// in memory and is copied to IndexedDB: the page copies it after every acknowledged write, and
// only one tab of a site may write it.
#include <functional>

namespace eng {

// Called after every write a store has made durable (each committed statement). Cheap: a host
// that copies the folder somewhere schedules the copy and returns.
void DataFolderWritten();
void SetDataFolderWrittenHook(std::function<void()> hook);

// Whether this process may write the data folder as far as its host knows; a store that may not
// works in memory, as when another copy of the game holds its file lock. True unless a host says.
bool DataFolderOurs();
void SetDataFolderOursHook(std::function<bool()> hook);

}  // namespace eng
