/*
 * Turns the argument list into an Options record plus an error string, and supplies the help text
 * and the fallback folders. ParseCommandLine walks the arguments once, stops at the first error
 * and returns before filling in defaults, so a failed result may have empty folder fields. The
 * save folder fallback reads the environment through a replaceable function, while the data and
 * assets fallback starts from the running executable's path. Paths given as options are stored
 * without checking that they exist.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace qf::app {

namespace {

// A variable set to the empty string counts as unset, so HOME="" falls through to the next
// fallback instead of giving a path that starts at "/.local".
std::optional<std::string> RealGetEnv(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return std::nullopt;
    return std::string(v);
}

// The whole text must be consumed: "1e3" gives 1000, but "1.5s" stops at the "s" and is refused.
// "inf" and "nan" do parse, so isfinite has to turn them away. On failure `out` is left alone.
bool ParseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod reports overflow through errno but never clears it, so an older error would otherwise
    // reject a good number.
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

bool ParseSeed(const std::string& text, uint32_t& out) {
    // Ten digits reach at most 9999999999, so `v` cannot overflow before the UINT32_MAX test;
    // 4294967296 passes the loop and fails there. Leading zeros count towards the ten.
    if (text.empty() || text.size() > 10) return false;
    uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > UINT32_MAX) return false;
    out = static_cast<uint32_t>(v);
    return true;
}

}  // namespace

std::string HelpText() {
    return "Usage: quillfray [options]\n"
           "\n"
           "  --help               show this text and exit\n"
           "  --version            print the version and exit\n"
           "  --headless           run the frame loop without a window\n"
           "  --seconds S          run S seconds of game time, then quit as on SIGTERM (default: until quit)\n"
           "  --fast               do not sleep between frames; every frame advances 1/60 s of game time\n"
           "  --data DIR           application data folder (default: the installed or source-tree data/)\n"
           "  --assets DIR         resources folder (default: the installed or source-tree assets/)\n"
           "  --save-dir DIR       where the save lives (default: $QUILLFRAY_SAVE_DIR, else\n"
           "                       $XDG_DATA_HOME/quillfray, else ~/.local/share/quillfray)\n"
           "  --log FILE           also append every log line to FILE\n"
           "  --analytics-log FILE  also append every analytics event to FILE as a JSON line\n"
           "  --now \"yyyy-MM-dd HH:mm:ss\"  start the wall clock at this local time (reproducible runs)\n"
           "  --seed N             seed of the random source (0..4294967295)\n"
           "  --input FILE         replay the timed pointer and key events of FILE (JSON lines, see README)\n";
}

std::string DefaultSaveDir(std::optional<std::string> (*getEnv)(const char*)) {
    if (!getEnv) getEnv = RealGetEnv;
    if (auto dir = getEnv("QUILLFRAY_SAVE_DIR")) return *dir;
    if (auto xdg = getEnv("XDG_DATA_HOME")) return *xdg + "/quillfray";
    if (auto home = getEnv("HOME")) return *home + "/.local/share/quillfray";
    // With none of the three variables set, the folder is relative to the working directory.
    return ".quillfray-save";
}

std::string DefaultResourceDir(const std::string& name) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error_code overload keeps an unreadable link from throwing; the source-tree path is used
    // instead. For /usr/bin/quillfray the two parent steps give /usr, and "data" is then looked
    // for in /usr/share/quillfray/data.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Installed layout: <prefix>/bin/quillfray with <prefix>/share/quillfray/<name>.
        fs::path installed = exe.parent_path().parent_path() / "share" / "quillfray" / name;
        if (fs::is_directory(installed, ec)) return installed.string();
    }
    // QF_SOURCE_DIR is fixed at build time and the result is not tested here; RunGame checks that
    // the folder exists.
    return std::string(QF_SOURCE_DIR) + "/" + name;
}

ParseResult ParseCommandLine(const std::vector<std::string>& args, std::optional<std::string> (*getEnv)(const char*)) {
    ParseResult r;
    Options& o = r.options;
    bool saveDirGiven = false;
    // Moves the caller's index onto the value, so the loop's own ++i then lands on the next
    // option. The value is taken whatever it looks like: "--log --fast" logs to a file named
    // "--fast".
    auto need = [&](size_t& i, const std::string& flag) -> const std::string* {
        if (i + 1 >= args.size()) {
            r.error = flag + " needs a value";
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size() && r.error.empty(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else if (a == "--headless")
            o.headless = true;
        else if (a == "--fast")
            o.fast = true;
        else if (a == "--seconds") {
            if (auto v = need(i, a)) {
                double s;
                if (ParseSeconds(*v, s))
                    o.seconds = s;
                else
                    r.error = "--seconds needs a number of seconds (0 or more), got '" + *v + "'";
            }
        } else if (a == "--data") {
            if (auto v = need(i, a)) o.dataDir = *v;
        } else if (a == "--assets") {
            if (auto v = need(i, a)) o.assetsDir = *v;
        } else if (a == "--save-dir") {
            if (auto v = need(i, a)) {
                o.saveDir = *v;
                // A flag, not an empty test, so an explicit empty --save-dir is kept, whereas an
                // empty --data or --assets gets the default below.
                saveDirGiven = true;
            }
        } else if (a == "--log") {
            if (auto v = need(i, a)) o.logFile = *v;
        } else if (a == "--analytics-log") {
            if (auto v = need(i, a)) o.analyticsLog = *v;
        } else if (a == "--now") {
            if (auto v = need(i, a)) o.now = *v;  // checked by the wall clock's parser at start-up
        } else if (a == "--input") {
            if (auto v = need(i, a)) o.inputFile = *v;
        } else if (a == "--seed") {
            if (auto v = need(i, a)) {
                uint32_t s;
                if (ParseSeed(*v, s))
                    o.seed = s;
                else
                    r.error = "--seed needs a whole number from 0 to 4294967295, got '" + *v + "'";
            }
        } else {
            r.error = "unknown option '" + a + "' (see --help)";
        }
    }
    if (!r.error.empty()) return r;
    if (!saveDirGiven) o.saveDir = DefaultSaveDir(getEnv);
    if (o.dataDir.empty()) o.dataDir = DefaultResourceDir("data");
    if (o.assetsDir.empty()) o.assetsDir = DefaultResourceDir("assets");
    return r;
}

}  // namespace qf::app
