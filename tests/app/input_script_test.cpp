// The runner's scripted input: the file format, and a whole headless run whose scripted drag a component sees frame
// by frame.
#include "app/input_script.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_runner.h"
#include "engine/base/errors.h"
#include "engine/content/scene.h"
#include "engine/frame/time.h"
#include "engine/object/object.h"

namespace fs = std::filesystem;

namespace {

using K = qf::InputEvent::Kind;

// The script mixes what the parser has to accept: a comment, a blank line, a CRLF ending, leading
// spaces and a last line with no newline. A plain line gives one event and a drag several, so the
// checks go by index.
TEST(InputScript, LinesBecomeStampedEvents) {
    auto events = qf::app::ParseInputScript(
        "# a comment\n"
        "\n"
        "{\"frame\": 3, \"event\": \"pointer_down\", \"x\": 10, \"y\": 20.5}\r\n"
        "{\"time\": 1.5, \"event\": \"key_up\", \"key\": \"Escape\"}\n"
        "  {\"frame\": 4, \"event\": \"pointer_move\", \"x\": 1, \"y\": 2, \"button\": \"Secondary\"}\n"
        "{\"time\": 0, \"event\": \"wheel\", \"amount\": -2}\n"
        "{\"frame\": 9, \"event\": \"drag\", \"from\": [0, 0], \"to\": [20, 10], \"frames\": 2}\n"
        "{\"time\": 2, \"event\": \"drag\", \"from\": [0, 0], \"to\": [20, 10], \"frames\": 1}",
        "s.jsonl");
    // Four single events, then each drag as a press, one move per frame and a release. Two frames
    // make 4 events at indices 4 to 7, one frame makes 3 at indices 8 to 10. The checks below read
    // up to index 10, so a wrong count has to stop the test here.
    ASSERT_EQ(events.size(), 4u + 4u + 3u);
    EXPECT_FALSE(events[0].byTime);
    EXPECT_EQ(events[0].frame, 3);
    EXPECT_EQ(events[0].event.kind, K::PointerDown);
    EXPECT_EQ(events[0].event.position, qf::Vector2(10, 20.5f));
    EXPECT_EQ(events[0].event.button, qf::PointerButton::Primary);
    EXPECT_TRUE(events[1].byTime);
    EXPECT_EQ(events[1].time, 1.5);
    EXPECT_EQ(events[1].event.key, qf::Key::Escape);
    EXPECT_EQ(events[2].event.button, qf::PointerButton::Secondary);
    EXPECT_EQ(events[3].event.kind, K::Wheel);
    EXPECT_EQ(events[3].event.wheel, -2.0f);
    // A frame-stamped drag: press, two moves, release on frames 9..12.
    std::vector<K> kinds;
    std::vector<int64_t> frames;
    for (size_t i = 4; i < 8; ++i) {
        kinds.push_back(events[i].event.kind);
        // The stamp is a base frame plus an offset, and only their sum, the frame on which the
        // event is due, is pinned here.
        frames.push_back(events[i].frame + events[i].framesAfter);
    }
    EXPECT_EQ(kinds, (std::vector<K>{K::PointerDown, K::PointerMove, K::PointerMove, K::PointerUp}));
    EXPECT_EQ(frames, (std::vector<int64_t>{9, 10, 11, 12}));
    EXPECT_EQ(events[5].event.position, qf::Vector2(10, 5));
    // A time-stamped one counts frames from the frame that reaches its time.
    EXPECT_TRUE(events[10].byTime);
    // Index 10 is the release of the one-frame drag: press at offset 0, move at 1, release at 2.
    EXPECT_EQ(events[10].framesAfter, 2);
}

TEST(InputScript, FaultyLinesNameTheFileAndLine) {
    struct Case {
        const char* line;
        const char* error;
    } cases[] = {
        {"{\"frame\": 1, \"event\": \"pointer_down\", \"x\": 1}", "s:2: needs \"y\""},
        {"{\"event\": \"pointer_down\", \"x\": 1, \"y\": 1}", "s:2: needs exactly one of \"frame\" and \"time\""},
        {"{\"frame\": 1, \"time\": 1, \"event\": \"wheel\", \"amount\": 1}", "s:2: needs exactly one of"},
        {"{\"frame\": 0, \"event\": \"wheel\", \"amount\": 1}", "s:2: \"frame\" is out of range"},
        {"{\"frame\": 1.5, \"event\": \"wheel\", \"amount\": 1}", "s:2: \"frame\" must be a whole number"},
        {"{\"time\": -1, \"event\": \"wheel\", \"amount\": 1}", "s:2: \"time\" must be 0 or more"},
        {"{\"frame\": 1, \"event\": \"tap\"}", "s:2: unknown event \"tap\""},
        {"{\"frame\": 1, \"event\": \"key_down\", \"key\": \"Hyper\"}", "s:2: unknown key \"Hyper\""},
        {"{\"frame\": 1, \"event\": \"key_down\", \"key\": \"None\"}", "s:2: unknown key \"None\""},
        {"{\"frame\": 1, \"event\": \"pointer_up\", \"x\": 1, \"y\": 1, \"button\": \"Fourth\"}",
         "s:2: unknown button \"Fourth\""},
        {"{\"frame\": 1, \"event\": \"wheel\", \"amount\": 1, \"speed\": 2}", "s:2: unknown member \"speed\""},
        {"{\"frame\": 1, \"event\": \"drag\", \"from\": [1], \"to\": [1, 2], \"frames\": 2}",
         "s:2: \"from\" must be [x, y]"},
        {"{\"frame\": 1, \"event\": \"drag\", \"from\": [1, 1], \"to\": [1, 2], \"frames\": 0}",
         "s:2: \"frames\" is out of range"},
        {"{\"frame\": 1, \"event\": \"pointer_move\", \"x\": 1e60, \"y\": 1}", "s:2: \"x\" is out of range"},
        {"[1, 2]", "s:2: expected one JSON object per line"},
        {"{\"frame\": 1,", "s:2: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        std::string text = std::string("{\"frame\": 1, \"event\": \"wheel\", \"amount\": 1}\n") + c.line + "\n";
        try {
            qf::app::ParseInputScript(text, "s");
            ADD_FAILURE() << "no error";
        } catch (const qf::JsonError& e) {
            // rfind from position 0 can match only at the very start, so this checks a prefix and
            // leaves the rest of the message open.
            EXPECT_EQ(std::string(e.what()).rfind(c.error, 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(qf::app::LoadInputScript("/nonexistent/input.jsonl"), qf::IOError);
}

// ---- a whole run ----

std::string ReadFile(const fs::path& p) {
    // A file that cannot be opened reads as an empty string, which is how the faulty-script test
    // sees that no journal was written.
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Set before the fork, so the child finds the path in its copy of the parent's memory.
fs::path gJournal;

// Writes the pointer as the component sees it in each frame.
struct PointerJournal : qf::Component {
    // Opens, appends and closes on each call, so the line is in the file before the child leaves
    // through _exit, which runs no destructors.
    void OnUpdate() override {
        std::ofstream out(gJournal, std::ios::app);
        qf::Vector2 p = qf::Input::pointerPosition();
        // The flags are joined without separators: the frame of the press reads "3 PH 100,200",
        // and a frame with no flags keeps both spaces, as in "2  0,0".
        out << qf::Time::frameCount() << " " << (qf::Input::pointerPressed() ? "P" : "")
            << (qf::Input::pointerHeld() ? "H" : "") << (qf::Input::pointerReleased() ? "R" : "")
            << (qf::Input::BackPressed() ? "B" : "") << " " << p.x << "," << p.y << "\n";
    }
};

struct RunOutcome {
    int exitCode = -1;
    std::string journal, stderrText;
};

// Runs the runner in a child process (it owns the engine until it quits) with the given command line.
RunOutcome RunInChild(const fs::path& dir, const std::vector<std::string>& extraArgs) {
    gJournal = dir / "journal.txt";
    // The component appends, so without this the second run of the drag test would add its lines
    // to those of the first and the two journals would differ.
    fs::remove(gJournal);
    const fs::path err = dir / "err.txt";
    pid_t pid = fork();
    if (pid == 0) {
        FILE* devnull = std::fopen("/dev/null", "w");
        FILE* errFile = std::fopen(err.c_str(), "w");
        if (devnull) dup2(fileno(devnull), 1);
        if (errFile) dup2(fileno(errFile), 2);
        // At 1/60 s a frame, 0.3 game seconds are about 18 frames, more than the 10 journal lines
        // the drag test needs.
        std::vector<std::string> args = {"--headless", "--fast", "--seconds", "0.3", "--data",
                                         std::string(QF_TEST_FIXTURES) + "/data", "--assets",
                                         std::string(QF_TEST_FIXTURES) + "/engine_assets", "--save-dir",
                                         (dir / "save").string()};
        args.insert(args.end(), extraArgs.begin(), extraArgs.end());
        auto parsed = qf::app::ParseCommandLine(args);
        if (!parsed.error.empty()) {
            std::fprintf(stderr, "%s\n", parsed.error.c_str());
            // 3 tells a command line that did not parse from the 2 the tests expect for a bad
            // script. _exit keeps the child from running the test program's own exit handlers.
            _exit(3);
        }
        qf::app::GameHooks hooks;
        hooks.registerScenes = [] {
            qf::Scenes::Register("Probe", [] { qf::Object::Create("Probe").AddComponent<PointerJournal>(); });
        };
        hooks.firstScene = "Probe";
        int code = qf::app::RunGame(parsed.options, hooks);
        // _exit does not flush stdio buffers, so text still held there would be missing from the
        // error file.
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunOutcome r;
    // A child killed by a signal gives 128 plus the signal number, for example 139 for signal 11,
    // so a crash cannot pass for a normal exit with 0 or 2.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.journal = ReadFile(gJournal);
    r.stderrText = ReadFile(err);
    return r;
}

class InputScriptRun : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("qf_input_script_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path dir;
};

TEST_F(InputScriptRun, AScriptedDragReachesAComponentFrameByFrame) {
    // The temporary stream closes at the end of the statement, so the whole script is on disk
    // before the child starts. The drag covers 60 units on each axis in 3 frames, 20 a frame.
    std::ofstream(dir / "drag.jsonl") << "{\"frame\": 3, \"event\": \"drag\", \"from\": [100, 200], \"to\": [160, "
                                         "260], \"frames\": 3}\n"
                                         "# game time: frame 9 is the first to reach 0.15 s at 1/60 s a frame\n"
                                         "{\"time\": 0.15, \"event\": \"key_down\", \"key\": \"Escape\"}\n"
                                         "{\"time\": 0.15, \"event\": \"key_up\", \"key\": \"Escape\"}\n";
    auto run = RunInChild(dir, {"--input", (dir / "drag.jsonl").string()});
    ASSERT_EQ(run.exitCode, 0) << run.stderrText;
    std::vector<std::string> lines;
    std::stringstream ss(run.journal);
    for (std::string l; std::getline(ss, l);) lines.push_back(l);
    ASSERT_GE(lines.size(), 10u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 10),
              (std::vector<std::string>{"2  0,0", "3 PH 100,200", "4 H 120,220", "5 H 140,240", "6 H 160,260",
                                        "7 R 160,260", "8  160,260", "9 B 160,260", "10  160,260"}));

    // The same file gives the same run.
    auto again = RunInChild(dir, {"--input", (dir / "drag.jsonl").string()});
    EXPECT_EQ(again.journal, run.journal);
}

TEST_F(InputScriptRun, AFaultyScriptStopsTheStartWithOneLine) {
    // The first line is valid, so the empty journal below shows that the whole script is checked
    // before a frame runs, not line by line as events fall due.
    std::ofstream(dir / "bad.jsonl") << "{\"frame\": 3, \"event\": \"pointer_down\", \"x\": 1, \"y\": 1}\n"
                                        "{\"frame\": 4, \"event\": \"pointer_dowm\", \"x\": 1, \"y\": 1}\n";
    auto run = RunInChild(dir, {"--input", (dir / "bad.jsonl").string()});
    EXPECT_EQ(run.exitCode, 2);
    // Compared whole, so any extra output on stderr fails the test as well.
    EXPECT_EQ(run.stderrText,
              "quillfray: input script: " + (dir / "bad.jsonl").string() + ":2: unknown event \"pointer_dowm\"\n");
    EXPECT_TRUE(run.journal.empty()) << "no frame ran";

    auto missing = RunInChild(dir, {"--input", (dir / "absent.jsonl").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.stderrText.find("quillfray: input script: cannot read "), std::string::npos);
}

}  // namespace
