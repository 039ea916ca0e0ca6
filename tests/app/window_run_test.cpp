// The executable without --headless: a window where there is a display, a warning and a headless run where there
// is none.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/xvfb.h"

namespace fs = std::filesystem;

namespace {

struct WindowedRun {
    int exitCode = -1;
    std::vector<std::string> errLines;
    std::vector<std::string> logLines;
};

std::vector<std::string> ReadLines(const fs::path& p) {
    std::ifstream in(p);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Runs quillfray for five fast game seconds (the start-up reaches the main scene) with the environment changed as given ("NAME" unsets, "NAME=v" sets).
WindowedRun RunWindowed(const std::string& tag, const std::vector<std::string>& env) {
    const fs::path dir = fs::temp_directory_path() / ("qf_window_" + tag + "_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path err = dir / "err.txt", log = dir / "run.log";
    pid_t pid = fork();
    if (pid == 0) {
        for (const auto& e : env) {
            auto eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        FILE* devnull = std::fopen("/dev/null", "w");
        FILE* errFile = std::fopen(err.c_str(), "w");
        if (devnull) dup2(fileno(devnull), 1);
        if (errFile) dup2(fileno(errFile), 2);
        std::string exe = QF_EXECUTABLE;
        std::vector<std::string> args = {exe,
                                         "--fast",
                                         "--seconds",
                                         "5",
                                         "--log",
                                         log.string(),
                                         "--data",
                                         std::string(QF_TEST_FIXTURES) + "/data",
                                         "--save-dir",
                                         (dir / "save").string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    WindowedRun r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.errLines = ReadLines(err);
    r.logLines = ReadLines(log);
    fs::remove_all(dir);
    return r;
}

int CountStartingWith(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const auto& l : lines) n += l.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

}  // namespace

TEST(WindowRun, WithoutADisplaySaysSoInOneWarningLineAndRunsHeadless) {
    // No display named; a display named that is not there; a driver that shows nothing.
    for (const char* driver : {"SDL_VIDEODRIVER", "SDL_VIDEODRIVER=x11", "SDL_VIDEODRIVER=dummy"}) {
        SCOPED_TRACE(driver);
        // SDL's video start keeps a few allocations even when it fails; the leak check is not about them.
        WindowedRun r = RunWindowed("nodisplay", {"DISPLAY", "WAYLAND_DISPLAY", driver, "ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_EQ(r.exitCode, 0);
        EXPECT_EQ(CountStartingWith(r.errLines, "[warning] cannot open the window"), 1);
        EXPECT_EQ(CountStartingWith(r.errLines, "[warning] "), 1);
        EXPECT_EQ(CountStartingWith(r.logLines, "[warning] "), 1);
        EXPECT_TRUE(Contains(r.logLines, "[info] scene loaded: DemoMain"));
    }
}

TEST(WindowRun, WithADisplayOpensTheWindowAndRunsTheGameInIt) {
    qf::test::XvfbServer xvfb;
    ASSERT_TRUE(xvfb.ok()) << xvfb.error();
    // The GL driver keeps allocations for the life of the process; the leak check is not about them.
    WindowedRun r = RunWindowed("display", {"ASAN_OPTIONS=detect_leaks=0"});
    ASSERT_EQ(r.exitCode, 0);
    EXPECT_EQ(CountStartingWith(r.logLines, "[warning] "), 0);
    EXPECT_TRUE(Contains(r.logLines, "[info] scene loaded: DemoMain"));
}
