/*
 * Checks how ParseCommandLine turns arguments and environment lookups into options or an error
 * text. EnvScope installs a map of variables and FakeEnv reads it as the lookup function, so the
 * machine's own environment plays no part. Each test sets up its scope before parsing, and an
 * empty error means success.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <map>

using qf::app::ParseCommandLine;

namespace {

std::map<std::string, std::string>* gEnv = nullptr;

// An unset name gives nullopt, not an empty string.
std::optional<std::string> FakeEnv(const char* name) {
    if (!gEnv) return std::nullopt;
    auto it = gEnv->find(name);
    if (it == gEnv->end()) return std::nullopt;
    return it->second;
}

// gEnv points into this object, so scopes must not be copied or nested: the destructor clears the
// pointer and does not restore an earlier one.
struct EnvScope {
    std::map<std::string, std::string> vars;
    explicit EnvScope(std::map<std::string, std::string> v) : vars(std::move(v)) { gEnv = &vars; }
    ~EnvScope() { gEnv = nullptr; }
};

}  // namespace

TEST(CommandLine, ParsesEveryFlag) {
    EnvScope env({});
    auto r = ParseCommandLine({"--headless", "--fast", "--seconds", "2.5", "--data", "d", "--assets", "a", "--save-dir",
                               "s", "--log", "l.txt", "--now", "2026-01-02 03:04:05", "--seed", "42"},
                              FakeEnv);
    // Stops here on a failed parse, because the optional values below are dereferenced.
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.options.headless);
    EXPECT_TRUE(r.options.fast);
    EXPECT_DOUBLE_EQ(*r.options.seconds, 2.5);
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_EQ(r.options.assetsDir, "a");
    EXPECT_EQ(r.options.saveDir, "s");
    EXPECT_EQ(r.options.logFile, "l.txt");
    EXPECT_EQ(*r.options.now, "2026-01-02 03:04:05");
    EXPECT_EQ(*r.options.seed, 42u);
}

TEST(CommandLine, SaveDirPrecedence) {
    struct Case {
        std::map<std::string, std::string> env;
        std::vector<std::string> args;
        std::string expected;
    };
    // Each row adds a stronger source. HOME and XDG_DATA_HOME get a quillfray folder appended,
    // while QUILLFRAY_SAVE_DIR and the flag are used as given.
    const Case cases[] = {
        {{{"HOME", "/h"}}, {}, "/h/.local/share/quillfray"},
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "/x"}}, {}, "/x/quillfray"},
        {{{"HOME", "/h"}, {"XDG_DATA_HOME", "/x"}, {"QUILLFRAY_SAVE_DIR", "/q"}}, {}, "/q"},
        {{{"QUILLFRAY_SAVE_DIR", "/q"}}, {"--save-dir", "/flag"}, "/flag"},
    };
    for (const auto& c : cases) {
        EnvScope env(c.env);
        auto r = ParseCommandLine(c.args, FakeEnv);
        ASSERT_EQ(r.error, "");
        EXPECT_EQ(r.options.saveDir, c.expected);
    }
}

TEST(CommandLine, RejectsBadInput) {
    EnvScope env({});
    // 4294967296 is 2^32, one above the largest 32-bit seed. "1x" starts with a valid number, so
    // the whole text must be consumed.
    const std::vector<std::vector<std::string>> bad = {
        {"--seconds"},    {"--seconds", "abc"},     {"--seconds", "-1"}, {"--seconds", "nan"},
        {"--seed", "-3"}, {"--seed", "4294967296"}, {"--seed", "1x"},    {"--bogus"},
    };
    for (const auto& args : bad) {
        auto r = ParseCommandLine(args, FakeEnv);
        EXPECT_FALSE(r.error.empty()) << args[0] << (args.size() > 1 ? " " + args[1] : "");
    }
}
