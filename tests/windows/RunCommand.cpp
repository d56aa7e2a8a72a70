// Runs a Windows command line as it is written, the way a deployment tool runs the
// QuietUninstallString of Add/Remove Programs, and waits for that program to end:
//   qt2914_wine_run "COMMAND LINE"
// Exit status: the program's own, or 255 when it could not be started.
#ifndef WIN32_LEAN_AND_MEAN
 #define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdio>
#include <string>

int wmain (int argc, wchar_t* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: qt2914_wine_run \"COMMAND LINE\"\n");
        return 2;
    }
    std::wstring commandLine (argv[1]); // CreateProcessW may write into it
    STARTUPINFOW startup { sizeof (startup) };
    PROCESS_INFORMATION process {};
    if (! CreateProcessW (nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
    {
        std::fprintf (stderr, "cannot start the command (error %lu)\n", GetLastError());
        return 255;
    }
    WaitForSingleObject (process.hProcess, INFINITE);
    DWORD status = 255;
    GetExitCodeProcess (process.hProcess, &status);
    CloseHandle (process.hThread);
    CloseHandle (process.hProcess);
    return (int) status;
}
