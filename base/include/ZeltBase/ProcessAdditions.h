#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pf {
class Bundle;
}

// Runs the program named by the first argument with the arguments, polling it once a second while
// the current run loop runs, for up to `timeout` seconds. Answers the child's exit status; -1 when a
// signal ended it or its end cannot be learned; the largest int when the time ran out with the child
// still running (it is left running); the smallest int when no child could be started. A timeout of
// 0 polls once; a negative or fractional one waits for the child's end. The child's process number
// is stored through `pid` when given, 0 when no child was started; an empty argument list starts
// nothing, answers 0 and stores nothing.
int forkAndExecWithArgs(const std::vector<std::string>& arguments, double timeout, int* pid = nullptr);
// Whether a process of that number exists and may be signalled. 0 and negative numbers, which name
// groups of processes, are never valid.
bool isPIDValid(int pid);

// The bundle's translation of the key, or `value` when the bundle has none (the platform's lookup
// would answer the key itself).
std::string zeltLocalizedStringForKey(
    const pf::Bundle&, std::string_view key, std::string_view value, std::string_view table);

// The contents of the platform's software-version file, whose path is the main bundle's translation
// of "/usr/lib/NextStep/software_version"; empty when it cannot be read.
std::string openstepVersion();
