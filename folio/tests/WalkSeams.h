#pragma once

#include <functional>
#include <string>

// What the stand-ins of the file system's calls (SaveSwapTest.cpp) do to the walks of a save for the
// tests that ask.
namespace walkseams {

// Runs with the path of each folder a walk is about to open to list it (by opendir, or by openat
// from the folder that holds it): where another user acts, at the step where it matters.
extern std::function<void(const std::string& folder)> beforeOpeningFolder;
// Every hard link fails with this error, as where the system refuses to link; 0 for none.
extern int linksRefusedWith;

} // namespace walkseams
