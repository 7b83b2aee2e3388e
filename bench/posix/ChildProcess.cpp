#include "ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

[[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + " failed: " + std::strerror(errno));
}

bool WriteAll(int fd, const std::string& bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written < 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

/// In the child after fork: stdin from the pipe, stdout and stderr to /dev/null, then exec.
[[noreturn]] void StartProgram(int stdinFd, const std::string& program,
                               const std::vector<std::string>& args) {
    const int null = open("/dev/null", O_WRONLY);
    if (null < 0 || dup2(stdinFd, STDIN_FILENO) < 0 || dup2(null, STDOUT_FILENO) < 0 ||
        dup2(null, STDERR_FILENO) < 0) {
        _exit(127);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

} // namespace

ChildCost RunChild(const std::string& program, const std::vector<std::string>& args,
                   const std::function<void(const StdinWriter&)>& feed) {
    // fork rather than vfork or posix_spawn: a child that shares this process's memory until exec
    // inherits its peak as ru_maxrss, a forked one only the little it has resident when forking.
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        Fail("pipe2");
    }
    std::signal(SIGPIPE, SIG_IGN);
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        Fail("fork");
    }
    if (pid == 0) {
        StartProgram(pipeFds[0], program, args);
    }
    close(pipeFds[0]);
    feed([fd = pipeFds[1]](const std::string& bytes) { return WriteAll(fd, bytes); });
    close(pipeFds[1]);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            Fail("wait4");
        }
    }
    ChildCost cost;
    cost.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    cost.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux gives ru_maxrss in KiB.
    cost.peakRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return cost;
}
