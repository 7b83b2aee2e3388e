/* Another program using a file, for FileInUseOnWindows.sh. FileInUse MODE FILE SECONDS:
   keep            holds FILE open for reading as a viewer may, sharing reading and writing but
                   not deleting (so it may not be renamed either), for SECONDS;
   keep-deletable  the same, sharing deleting too;
   take            for SECONDS, creates a file at FILE (removed when closed) whenever nothing is
                   there.
   It says "ready" on stdout once it holds the file or watches for the name. */
#include <stdio.h>
#include <windows.h>

static const DWORD kAllSharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

static int Keep(const wchar_t* name, DWORD sharing, DWORD milliseconds) {
    HANDLE file = CreateFileW(name, GENERIC_READ, sharing, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "cannot open the file: error %lu\n", GetLastError());
        return 1;
    }
    puts("ready");
    fflush(stdout);
    Sleep(milliseconds);
    CloseHandle(file);
    return 0;
}

static int Take(const wchar_t* name, DWORD milliseconds) {
    const ULONGLONG until = GetTickCount64() + milliseconds;
    puts("ready");
    fflush(stdout);
    while (GetTickCount64() < until) {
        HANDLE file = CreateFileW(name, GENERIC_WRITE, kAllSharing, NULL, CREATE_NEW,
                                  FILE_FLAG_DELETE_ON_CLOSE, NULL);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
        }
    }
    return 0;
}

int wmain(int argc, wchar_t** argv) {
    const DWORD milliseconds = argc == 4 ? 1000 * (DWORD)_wtoi(argv[3]) : 0;
    if (argc == 4 && wcscmp(argv[1], L"keep") == 0) {
        return Keep(argv[2], FILE_SHARE_READ | FILE_SHARE_WRITE, milliseconds);
    }
    if (argc == 4 && wcscmp(argv[1], L"keep-deletable") == 0) {
        return Keep(argv[2], kAllSharing, milliseconds);
    }
    if (argc == 4 && wcscmp(argv[1], L"take") == 0) {
        return Take(argv[2], milliseconds);
    }
    fputs("usage: FileInUse keep|keep-deletable|take FILE SECONDS\n", stderr);
    return 2;
}
