// Starts a program again and again and measures the time from process start to its first painted
// window (the program says "painted" then) and its peak resident memory; prints the medians.
// Usage: startup_bench RUNS PROGRAM... (each program is a path; run under an X server).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Sample {
    double milliseconds = 0;
    double residentMegabytes = 0;
};

/// One start of program, or nothing when it did not report its first paint.
bool StartOnce(const char* program, Sample& sample) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    char* argv[] = {const_cast<char*>(program), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return false;
    }
    char buffer[16] = {};
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer - 1);
    const auto painted = std::chrono::steady_clock::now();
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    sample.milliseconds = std::chrono::duration<double, std::milli>(painted - start).count();
    sample.residentMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return got > 0 && std::string(buffer).starts_with("painted");
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench RUNS PROGRAM...\n");
        return 2;
    }
    const int runs = std::stoi(argv[1]);
    const int programs = argc - 2;
    std::vector<std::vector<double>> times(programs);
    std::vector<std::vector<double>> memory(programs);
    // Alternate the programs so that a busy moment of the machine hits all of them alike.
    for (int run = 0; run < runs; ++run) {
        for (int p = 0; p < programs; ++p) {
            Sample sample;
            if (!StartOnce(argv[2 + p], sample)) {
                std::fprintf(stderr, "%s did not report its first paint\n", argv[2 + p]);
                return 1;
            }
            times[p].push_back(sample.milliseconds);
            memory[p].push_back(sample.residentMegabytes);
        }
    }
    std::printf("%-40s %14s %14s %10s %10s\n", "program", "first paint ms", "peak RSS MiB",
                "time ratio", "RSS ratio");
    for (int p = 0; p < programs; ++p) {
        std::printf("%-40s %14.1f %14.1f %10.2f %10.2f\n", argv[2 + p], Median(times[p]),
                    Median(memory[p]), Median(times[p]) / Median(times[0]),
                    Median(memory[p]) / Median(memory[0]));
    }
    return 0;
}
