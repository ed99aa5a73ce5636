#pragma once
// The folder a test process works in. ScratchDir makes it an empty folder of its own, apart from
// the scratch folder a test writes its models and their files into, as a planner's program started
// from a menu or another folder works elsewhere than the model; nothing may be written there.
#include <filesystem>
#include <string>
#include <vector>

// The current folder.
std::filesystem::path WorkingFolder();
// The names of what stands in the current folder (sorted; empty when nothing was written there).
std::vector<std::string> WorkingFolderEntries();
