#pragma once

// Acts of another program between the steps of a write, for the test programs that link
// WriteStepHooks.cpp: it stands in for the C library's fsync, rename and link there (POSIX only).

#include <atomic>
#include <functional>

namespace write_step_hooks {

/// Done at the next sync of a file, in the middle of a write, after the new content is written.
extern std::function<void()> atNextSync;
/// How many renames the program has made.
extern std::atomic<int> renames;
/// Done right before the new file next takes a name (a rename or a link), after every check of
/// the write.
extern std::function<void()> atNextNaming;

} // namespace write_step_hooks
