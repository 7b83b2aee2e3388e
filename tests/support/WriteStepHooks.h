#pragma once

// Acts of another program between the steps of a write, for the test programs that link
// WriteStepHooks.cpp: it stands in for the C library's fsync and rename there (POSIX only).

#include <functional>

namespace write_step_hooks {

/// Done at the next sync of a file, in the middle of a write, after the new content is written.
extern std::function<void()> atNextSync;
/// Done right before the next rename, after every check of the write.
extern std::function<void()> atNextRename;

} // namespace write_step_hooks
