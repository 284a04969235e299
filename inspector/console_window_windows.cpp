/*
 * Waits for Enter only when this process is alone on its console and standard output is a console,
 * so redirected runs never wait.
 */
#include <windows.h>

#include <cstdio>

#include "inspector/console_window.h"

namespace tools {

void keepWindowOpenIfItIsOurOwn() {
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1) return;  // a prompt shares the window
    DWORD mode = 0;
    if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) == 0) return;  // redirected
    std::fputs("\nPress Enter to close this window.", stdout);
    std::fflush(stdout);
    std::getchar();
}

}  // namespace tools
