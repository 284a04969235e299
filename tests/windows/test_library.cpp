// The library the launcher loads: the simulator, the tests and their entry point.
// Lean: the full header defines `interface`, a name the simulator uses.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "sim/scenario.h"
#include "tests/windows/later_run.h"

extern "C" __declspec(dllexport) int __cdecl sigilward_run_tests(int argc, char** argv) {
    // The build knows Sigilward.dll by its Unix path; Wine's loader wants it as a Windows one.
    const char* chosen = std::getenv("SIGILWARD_PLUGIN");
    if (chosen == nullptr || *chosen == '\0') {
        char full[MAX_PATH] = {};
        if (GetFullPathNameA(sim::pluginPath().c_str(), MAX_PATH, full, nullptr) != 0)
            _putenv_s("SIGILWARD_PLUGIN", full);
    }
    if (argc >= 2 && std::strcmp(argv[1], laterRunFlag) == 0)
        return runLaterGame(argc - 2, argv + 2);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
