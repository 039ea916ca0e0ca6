#pragma once
// Command-line options of the quillfray executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qf::app {

struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool fast = false;               // no sleeping between frames; fixed 1/60 s of game time per frame
    std::optional<double> seconds;   // game seconds to run, then quit as the system would
    std::string dataDir;             // application data folder (read-only)
    std::string assetsDir;           // resources
    std::string saveDir;             // where the key-value store lives
    std::string logFile;             // every log line is also appended here
    std::string analyticsLog;        // every analytics custom event is also appended here, one JSON line each
    std::optional<std::string> now;  // "yyyy-MM-dd HH:mm:ss": start the wall clock here
    std::optional<uint32_t> seed;    // seed of the random source
    std::string inputFile;           // scripted input to replay (JSON lines), empty for none
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is valid
};

// Parses argv[1..]; `env` lookups (QUILLFRAY_SAVE_DIR, XDG_DATA_HOME, HOME) come through `getEnv` so tests can fake
// them.
ParseResult ParseCommandLine(const std::vector<std::string>& args,
                             std::optional<std::string> (*getEnv)(const char*) = nullptr);

std::string HelpText();

// The save folder when no flag names one: QUILLFRAY_SAVE_DIR, else $XDG_DATA_HOME/quillfray, else
// ~/.local/share/quillfray.
std::string DefaultSaveDir(std::optional<std::string> (*getEnv)(const char*));

// The data or assets folder next to the executable's install location or in the source tree.
std::string DefaultResourceDir(const std::string& name);

}  // namespace qf::app
