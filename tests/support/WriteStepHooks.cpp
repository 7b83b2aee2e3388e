/*
 * Defines the C library's file calls in the test program itself, so its calls land here first.
 * Each looks up the real function once, runs the pending act, then passes arguments and result
 * through unchanged. The rename and link calls share one act, which the first of them uses up.
 */
#include "WriteStepHooks.h"

#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>
#include <utility>

namespace write_step_hooks {

std::atomic<int> renames{0};
std::function<void()> atNextSync;
std::function<void()> atNextNaming;

} // namespace write_step_hooks

namespace {

// Emptied before it runs, so an act that itself syncs or renames does not start itself again.
void Run(std::function<void()>& act) {
    if (const std::function<void()> now = std::exchange(act, nullptr)) {
        now();
    }
}

// RTLD_NEXT skips this program's own definitions, which would otherwise call themselves endlessly.
template <typename Function> Function* Real(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" int fsync(int fd) {
    static auto* const real = Real<int(int)>("fsync");
    Run(write_step_hooks::atNextSync);
    return real(fd);
}

extern "C" int rename(const char* from, const char* to) noexcept {
    static auto* const real = Real<int(const char*, const char*)>("rename");
    // An act that throws here ends the program, as the function is noexcept.
    Run(write_step_hooks::atNextNaming);
    // Counted before the real call, so failed renames count too.
    ++write_step_hooks::renames;
    return real(from, to);
}

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) noexcept {
    static auto* const real = Real<int(int, const char*, int, const char*, unsigned)>("renameat2");
    Run(write_step_hooks::atNextNaming);
    ++write_step_hooks::renames;
    return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int linkat(int fromFolder, const char* from, int toFolder, const char* to,
                      int flags) noexcept {
    static auto* const real = Real<int(int, const char*, int, const char*, int)>("linkat");
    Run(write_step_hooks::atNextNaming);
    return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int link(const char* from, const char* to) noexcept {
    static auto* const real = Real<int(const char*, const char*)>("link");
    Run(write_step_hooks::atNextNaming);
    return real(from, to);
}
