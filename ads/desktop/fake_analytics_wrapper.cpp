/*
 * Registers a Java class whose static methods do nothing, except for CustomEvent, which appends a
 * JSON line to an optional log file. SetAnalyticsLogFile opens or closes that file, and
 * WriteCustomEvent uses it under the same mutex, so the file can be switched while events arrive.
 */
#include "ads/desktop/fake_analytics_wrapper.h"

#include <fstream>
#include <memory>
#include <mutex>

#include "engine/base/errors.h"
#include "engine/base/json.h"
#include "engine/platform/java_bridge.h"

namespace {

struct AnalyticsLog {
    std::mutex mutex;
    std::unique_ptr<std::ofstream> file;
};

// A function-local static is built on first use, so the log is ready however early a caller needs
// it.
AnalyticsLog& Out() {
    static AnalyticsLog log;
    return log;
}

class FakeAnalyticsInstance : public qf::JavaFakeInstance {
public:
    // Only static methods exist on this class.
    bool Call(const std::string&, const qf::JavaArgs&) override { return false; }
};

void WriteCustomEvent(const qf::JavaArgs& args) {
    std::lock_guard<std::mutex> guard(Out().mutex);
    // Without a log file the event is dropped here.
    if (!Out().file) return;
    qf::Json line = qf::Json::object();
    // No arguments at all give a null event, while a null first argument gives an empty string.
    line["event"] = args.empty() ? qf::Json() : qf::Json(args[0].AsString().value_or(""));
    // Stays JSON null unless the second argument is a string array, so an absent array differs
    // from an empty one, which is written as [].
    qf::Json list;
    if (args.size() > 1)
        if (const auto& a = args[1].AsStringArray()) list = qf::Json(*a);
    line["args"] = list;
    *Out().file << qf::DumpJson(line) << '\n';
    Out().file->flush();
}

}  // namespace

void RegisterFakeAnalyticsWrapper() {
    auto nothing = [](const qf::JavaArgs&) {};
    qf::JavaDesktop::RegisterClass(kDataRangersJavaClass, [] { return std::make_shared<FakeAnalyticsInstance>(); },
                                   {{"Init", nothing},
                                    {"StartLevel", nothing},
                                    {"FinishLevel", nothing},
                                    {"FailLevel", nothing},
                                    {"CustomEvent", &WriteCustomEvent},
                                    {"ReportRegister", nothing},
                                    {"ReportPurchase", nothing}});
}

void SetAnalyticsLogFile(const std::string& path) {
    std::lock_guard<std::mutex> guard(Out().mutex);
    // The old file is closed before the new one is tried, so a failed open leaves logging off.
    // Append mode keeps the lines already in the file.
    Out().file.reset();
    if (path.empty()) return;
    auto f = std::make_unique<std::ofstream>(path, std::ios::app);
    if (!*f) throw qf::IOError("cannot open the analytics log: " + path);
    Out().file = std::move(f);
}
