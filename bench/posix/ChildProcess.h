#pragma once

// POSIX only: starts a program with a pipe on its stdin and reads back what the run cost.

#include <functional>
#include <string>
#include <vector>

/// What a child process cost, from its start to its exit.
struct ChildCost {
    /// The exit status, or -1 when a signal ended the process.
    int exitStatus = -1;
    double seconds = 0;
    /// Peak resident memory of the child alone, in MiB.
    double peakRssMiB = 0;
};

/// Writes bytes on the child's stdin; false when the child stopped reading.
using StdinWriter = std::function<bool(const std::string& bytes)>;

/// Runs program with args, stdout and stderr going to /dev/null, while feed writes its stdin;
/// stdin is closed when feed returns.
ChildCost RunChild(const std::string& program, const std::vector<std::string>& args,
                   const std::function<void(const StdinWriter&)>& feed);
