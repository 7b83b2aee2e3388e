#include "CommandLine.h"

#include <iostream>
#include <string>
#include <vector>

#ifdef _WIN32
#include "Utf8.h"

#include <cstdio>
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace {

/// Scripts compare the answers and --batch speaks JSON Lines, so the bytes must be those of every
/// other system: the C runtime's text mode would write "\r\n" for "\n" and end a request at Ctrl+Z.
void UseBinaryStandardStreams() {
    for (std::FILE* stream : {stdin, stdout, stderr}) {
        _setmode(_fileno(stream), _O_BINARY);
    }
}

/// Everything the program writes is UTF-8; a console window shows it as such while the program
/// runs and gets its own code page back at the end.
class Utf8Console {
public:
    Utf8Console() : previous_(GetConsoleOutputCP()) {
        if (previous_ != 0) {
            SetConsoleOutputCP(CP_UTF8);
        }
    }
    ~Utf8Console() {
        if (previous_ != 0) {
            SetConsoleOutputCP(previous_);
        }
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT previous_;
};

} // namespace

// Windows hands over the arguments in UTF-16 whatever the code page; the program takes them in
// UTF-8, as on every other system, so a file name or a field text arrives whole.
int wmain(int argc, wchar_t** argv) {
    UseBinaryStandardStreams();
    const Utf8Console console;
    std::ios::sync_with_stdio(false);
    std::vector<std::string> args;
    for (int at = 1; at < argc; ++at) {
        args.push_back(ToUtf8(std::u16string(argv[at], argv[at] + std::wcslen(argv[at]))));
    }
    return RunCommandLine(args, std::cin, std::cout, std::cerr);
}

#else

#include <csignal>

int main(int argc, char** argv) {
    // A reader that went away must end the run with status 3 and its reason, as a full disk does;
    // SIGPIPE would end it unseen, with no message and a status scripts do not expect.
    std::signal(SIGPIPE, SIG_IGN);
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCommandLine(args, std::cin, std::cout, std::cerr);
}

#endif
