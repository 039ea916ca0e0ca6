// Runs the real executable headless, the way a player's machine or CI would.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/content/kv_store.h"

namespace fs = std::filesystem;

namespace {

struct RunResult {
    int exitCode = -1;
    std::string stderrText;
};

class TempDir {
public:
    explicit TempDir(const std::string& tag) {
        path_ = fs::temp_directory_path() / ("qf_app_" + tag + "_" + std::to_string(::getpid()));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs quillfray with `args`, stdout discarded, stderr captured.
RunResult RunGameProcess(const std::vector<std::string>& args, const fs::path& errFile) {
    pid_t pid = fork();
    if (pid == 0) {
        FILE* devnull = std::fopen("/dev/null", "w");
        FILE* err = std::fopen(errFile.c_str(), "w");
        if (devnull) dup2(fileno(devnull), 1);
        if (err) dup2(fileno(err), 2);
        std::vector<char*> argv;
        std::string exe = QF_EXECUTABLE;
        argv.push_back(exe.data());
        std::vector<std::string> copy = args;
        for (auto& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.stderrText = ReadFile(errFile);
    return r;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream ss(text);
    for (std::string line; std::getline(ss, line);) out.push_back(line);
    return out;
}

const std::string kFixtureData = std::string(QF_TEST_FIXTURES) + "/data";

}  // namespace

// On the small fixture folder and on the data the game ships.
TEST(HeadlessRun, StartsUpLoadsTheMainSceneAndQuitsCleanly) {
    for (const std::string& dataDir : {kFixtureData, std::string(QF_SOURCE_DIR) + "/data"}) {
        SCOPED_TRACE(dataDir);
        TempDir dir("ok");
        fs::path log = dir.path() / "run.log";
        auto r = RunGameProcess(
            {"--headless", "--fast", "--seconds", "5", "--log", log.string(), "--data", dataDir, "--save-dir",
             (dir.path() / "save").string(), "--now", "2026-03-01 10:00:00", "--seed", "7"},
            dir.path() / "err.txt");
        ASSERT_EQ(r.exitCode, 0) << r.stderrText;

        std::vector<std::string> expected = {"[info] scene loaded: GameLoad", "[info] 图集资源加载成功",
                                             "[info] 数据加载成功",           "[info] 特效管理器初始化成功",
                                             "[info] 计时器管理器启动",       "[info] 音效加载成功"};
        if (QF_DEBUG_BUILD) expected.push_back("[info] debug模式已开启");
        expected.push_back("[info] scene loaded: DemoMain");
        auto lines = Lines(ReadFile(log));
        // The start-up's lines in order among the ad kit's, and nothing worse than information.
        std::vector<std::string> seen;
        for (const auto& line : lines)
            if (std::find(expected.begin(), expected.end(), line) != expected.end()) seen.push_back(line);
        EXPECT_EQ(seen, expected);
        for (const auto& line : lines) EXPECT_EQ(line.rfind("[info] ", 0), 0u) << line;
        // The ad kit starts with the facade and loads the shipped rewarded slot through the desktop fake.
        const std::vector<std::string> kit = {
            "[info] [VeltoMob] VeltoMob 2.6 started on object VeltoMob",
            "[info] CompositeAnalytics.Add: AnalyticsDataRangers",
            "[info] CompositeAdReport add: TrackingIOAdReport",
            "[info] [VeltoAds] Init ads with provider TouTiao, autoload: True",
            "[info] [VeltoAds] Creating a rewarded video for ad id placeholder-rewarded-0",
            "[info] [VeltoAds] Loading rewarded video for ad id placeholder-rewarded-0",
            "[info] [VeltoAds] No configuration server set",
            "[info] [VeltoAds] Rewarded video ad for ad id placeholder-rewarded-0 loaded"};
        std::vector<std::string> kitSeen;
        for (const auto& line : lines)
            if (std::find(kit.begin(), kit.end(), line) != kit.end()) kitSeen.push_back(line);
        EXPECT_EQ(kitSeen, kit);
        // No key of the deployment is ever logged.
        for (const auto& line : lines) EXPECT_EQ(line.find("placeholder-app-key"), std::string::npos) << line;
        ASSERT_TRUE(fs::exists(dir.path() / "save" / "save.db"));

        // What a first run leaves in the save: Infantry unlocked (item 10000 in both item tables), the shop's four
        // cycle timers, and the timer snapshot of the focus loss at quit.
        qf::SqliteKeyValueStore save((dir.path() / "save" / "save.db").string());
        EXPECT_EQ(save.GetInt("SoldierUnlockPercentage_10000", 0), 1);
        qf::Json cycles = qf::ParseJson(save.GetString("LocalTimeSaver").value_or(std::string("{}")));
        for (const char* key : {"普通士兵抽奖", "普通英雄抽奖", "看广告兑换金币", "金币广告激励"})
            EXPECT_TRUE(cycles.contains(key)) << key;
        EXPECT_EQ(cycles.size(), 4u);
        for (const char* key : {"StopTime", "RemainingTimer", "CumulativeTimer"}) EXPECT_TRUE(save.HasKey(key)) << key;
        save.Close();
    }
}

// The analytics events of a ten-second run on a fixed clock, as the desktop fake writes them.
TEST(HeadlessRun, AnalyticsLogHoldsTheRunsEventsInOrder) {
    TempDir dir("analytics");
    fs::path log = dir.path() / "run.log", analytics = dir.path() / "analytics.jsonl";
    auto r = RunGameProcess(
        {"--headless", "--fast", "--seconds", "10", "--now", "2024-05-01 10:00:00", "--log", log.string(),
         "--analytics-log", analytics.string(), "--save-dir", (dir.path() / "save").string()},
        dir.path() / "err.txt");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(ReadFile(log).find("[error]"), std::string::npos);
    EXPECT_EQ(
        Lines(ReadFile(analytics)),
        (std::vector<std::string>{
            R"({"event":"app_enter","args":[]})",
            R"({"event":"ad_send","args":["ad_type:RewardedVideo","code_id:placeholder-rewarded-0","ad_code:","rewardAdId:"]})",
            // A fresh save opens the tutorial's first dialog.
            R"({"event":"user_guide","args":["guide_id:GuideStep_10101","guide_name:GuideStep_10101"]})",
            R"({"event":"reyun_activation","args":[]})", R"({"event":"play_session","args":["duration:6"]})"}));
}

std::string DeeplyNested(int levels) {
    return R"({"1": )" + std::string(levels, '[') + std::string(levels, ']') + R"(, "2": 0})";
}

// A table that cannot be used stops the start-up: the run exits non-zero and its last line, on stderr and in the
// log file, is the one failure line naming the step; nothing is reported after it.
TEST(HeadlessRun, FailedStartUpEndsWithOneFailureLine) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& data)> damage;
        size_t stderrLines;  // the failure line, after the reader's own line for a file it cannot read
    };
    const Case cases[] = {
        {"a missing table", [](const fs::path& data) { fs::remove(data / fs::u8path("Configs/士兵表.json")); }, 2},
        {"a table nested too deep",
         [](const fs::path& data) {
             std::ofstream(data / fs::u8path("Configs/综合配置表.json"), std::ios::binary) << DeeplyNested(100000);
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir("fail");
        fs::path data = dir.path() / "data";
        fs::copy(kFixtureData, data, fs::copy_options::recursive);
        c.damage(data);
        fs::path log = dir.path() / "run.log";
        auto r = RunGameProcess({"--headless", "--fast", "--seconds", "5", "--log", log.string(), "--data",
                                 data.string(), "--save-dir", (dir.path() / "save").string()},
                                dir.path() / "err.txt");
        EXPECT_EQ(r.exitCode, 1);
        auto lines = Lines(r.stderrText);
        ASSERT_EQ(lines.size(), c.stderrLines) << r.stderrText;
        EXPECT_EQ(lines.back().rfind("[error] start-up failed at ConfigData.Initialize: ", 0), 0u) << lines.back();
        auto logged = Lines(ReadFile(log));
        ASSERT_FALSE(logged.empty());
        EXPECT_EQ(logged.back(), lines.back());
        EXPECT_EQ(std::count(logged.begin(), logged.end(), lines.back()), 1);
    }
}

// A stored document nested too deep is set aside like any unreadable one, and the run starts.
TEST(HeadlessRun, AStoredDocumentNestedTooDeepIsSetAside) {
    TempDir dir("deepsave");
    fs::path save = dir.path() / "save";
    fs::create_directories(save);
    const std::string deep = DeeplyNested(100000);
    {
        qf::SqliteKeyValueStore store((save / "save.db").string());
        store.SetString("LocalTimeSaver", deep);
        store.Close();
    }
    auto r =
        RunGameProcess({"--headless", "--fast", "--seconds", "5", "--data", kFixtureData, "--save-dir", save.string()},
                       dir.path() / "err.txt");
    ASSERT_EQ(r.exitCode, 0) << r.stderrText;
    EXPECT_EQ(Lines(r.stderrText),
              std::vector<std::string>{"[error] LocalTimeSaver: stored value unreadable, reset to default"});
    qf::SqliteKeyValueStore store((save / "save.db").string());
    EXPECT_EQ(store.GetString("LocalTimeSaver.corrupt"), deep);
    EXPECT_EQ(qf::ParseJson(store.GetString("LocalTimeSaver").value_or("{}")).size(), 4u) << "the shop's timers, anew";
    store.Close();
}

TEST(HeadlessRun, MissingDataFolderIsOneClearLine) {
    TempDir dir("nodata");
    auto r = RunGameProcess(
        {"--headless", "--data", (dir.path() / "absent").string(), "--save-dir", (dir.path() / "s").string()},
        dir.path() / "err.txt");
    EXPECT_NE(r.exitCode, 0);
    EXPECT_EQ(Lines(r.stderrText).size(), 1u);
    EXPECT_NE(r.stderrText.find("data folder not found"), std::string::npos);
}

// SIGTERM quits the way leaving the game would: focus lost first (the timers' snapshot is written), then quit.
TEST(HeadlessRun, SigtermLosesFocusThenQuits) {
    TempDir dir("term");
    fs::path log = dir.path() / "run.log";
    fs::path save = dir.path() / "save";
    pid_t pid = fork();
    if (pid == 0) {
        FILE* devnull = std::fopen("/dev/null", "w");
        if (devnull) {
            dup2(fileno(devnull), 1);
            dup2(fileno(devnull), 2);
        }
        std::string exe = QF_EXECUTABLE;
        std::vector<std::string> args = {exe,      "--headless", "--fast",     "--log",      log.string(),
                                         "--data", kFixtureData, "--save-dir", save.string()};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        _exit(127);
    }
    // Wait (bounded) until the main scene is up, then ask the process to end.
    bool up = false;
    for (int i = 0; i < 600 && !up; ++i) {
        up = ReadFile(log).find("scene loaded: DemoMain") != std::string::npos;
        if (!up) usleep(50 * 1000);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(up);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The snapshot written on focus loss is in the save.
    FILE* p = popen(
        ("sqlite3 '" + (save / "save.db").string() + "' \"select count(*) from kv where key='StopTime'\"").c_str(),
        "r");
    ASSERT_NE(p, nullptr);
    char buf[32] = {};
    std::fgets(buf, sizeof buf, p);
    pclose(p);
    EXPECT_EQ(std::string(buf), "1\n");
}
