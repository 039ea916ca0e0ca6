/*
 * Sends log lines from anywhere in the process to a shared list of sinks. The level helpers and
 * the exception helpers all end in Log::Write, which walks the list under one process-wide mutex
 * while a per-thread flag marks that the walk is running. Sinks either keep lines in memory or
 * format them through WriteLine to a stream. Adding and removing sinks takes the same mutex, so
 * the list cannot change during a walk.
 */
#include "engine/base/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/errors.h"

namespace qf {

namespace {
// Never destroyed: destructors of other statics may still log at exit.
std::mutex& SinkMutex() {
    // Built on first use, so code that logs during static initialisation already finds a working
    // mutex.
    static auto* m = new std::mutex();
    return *m;
}
// Callers must hold SinkMutex while they use the returned list.
std::vector<std::shared_ptr<LogSink>>& Sinks() {
    static auto* sinks = new std::vector<std::shared_ptr<LogSink>>();
    return *sinks;
}
// Set while this thread is inside the sinks: a sink that logs gets its own line dropped instead of a deadlock.
thread_local bool t_writing = false;

// One line takes several stdio calls, so it is the lock held by Log::Write that keeps lines from
// different threads whole.
void WriteLine(FILE* out, LogLevel level, std::string_view text) {
    // fwrite keeps the text byte for byte (an embedded NUL included).
    std::fprintf(out, "[%s] ", LogLevelWord(level));
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}
}  // namespace

const char* LogLevelWord(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "info";
}

void CapturingLogSink::Write(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

// Returns a copy, so the caller can iterate while other threads keep logging.
std::vector<CapturingLogSink::Line> CapturingLogSink::lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
}

std::vector<std::string> CapturingLogSink::texts() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (auto& l : lines_) out.push_back(l.text);
    return out;
}

// Takes no lock itself: Count locks mutex_, and locking this non-recursive mutex twice would
// deadlock.
bool CapturingLogSink::Contains(std::string_view text) const {
    return Count(text) > 0;
}

bool CapturingLogSink::Contains(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level && l.text == text; });
}

// An empty part matches any stored line, yet the result is still false when nothing was captured.
bool CapturingLogSink::ContainsPart(std::string_view part) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.text.find(part) != std::string::npos; });
}

size_t CapturingLogSink::Count(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.text == text; }));
}

size_t CapturingLogSink::CountLevel(LogLevel level) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& l) { return l.level == level; }));
}

void CapturingLogSink::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void ConsoleLogSink::Write(LogLevel level, std::string_view text) {
    WriteLine(level == LogLevel::Info ? stdout : stderr, level, text);
}

struct FileLogSink::Impl {
    FILE* file = nullptr;
};

FileLogSink::FileLogSink(const std::string& path) : impl_(std::make_unique<Impl>()) {
    // Append mode keeps the lines of earlier runs.
    impl_->file = std::fopen(path.c_str(), "a");
    if (!impl_->file) throw IOError("cannot open log file: " + path);
}

FileLogSink::~FileLogSink() {
    if (impl_->file) std::fclose(impl_->file);
}

void FileLogSink::Write(LogLevel level, std::string_view text) {
    WriteLine(impl_->file, level, text);
}

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}
void Log::Exception(const std::exception& e) {
    Write(LogLevel::Error, ExceptionText(e));
}

std::string CurrentExceptionText() {
    std::exception_ptr current = std::current_exception();
    if (!current) return "Exception: no exception";
    try {
        // Rethrowing is the way to get from an exception_ptr back to a typed object that the
        // handlers below can tell apart.
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        return ExceptionText(e);
    } catch (...) {
        return "Exception: unknown exception";
    }
}

void LogCurrentException() {
    Log::Error(CurrentExceptionText());
}

void Log::Write(LogLevel level, std::string_view text) {
    // Logging never throws: it runs inside the engine's exception guards, and a failing sink must not silence the
    // others.
    if (t_writing) return;
    // The flag is tested before this lock, since a sink that logs is on a thread that already
    // holds it.
    std::lock_guard lock(SinkMutex());
    t_writing = true;
    for (auto& s : Sinks()) {
        try {
            s->Write(level, text);
        } catch (...) {
        }
    }
    t_writing = false;
}

void Log::AddSink(std::shared_ptr<LogSink> sink) {
    std::lock_guard lock(SinkMutex());
    Sinks().push_back(std::move(sink));
}

void Log::RemoveSink(const std::shared_ptr<LogSink>& sink) {
    std::lock_guard lock(SinkMutex());
    auto& s = Sinks();
    // Drops every entry holding this pointer, so a sink added twice is gone after one call. An
    // unknown sink changes nothing.
    s.erase(std::remove(s.begin(), s.end(), sink), s.end());
}

void Log::ClearSinks() {
    std::lock_guard lock(SinkMutex());
    Sinks().clear();
}

// The list and this object share ownership of the sink; sinks installed earlier go on receiving
// lines too.
ScopedLogCapture::ScopedLogCapture() : sink_(std::make_shared<CapturingLogSink>()) {
    Log::AddSink(sink_);
}
ScopedLogCapture::~ScopedLogCapture() {
    Log::RemoveSink(sink_);
}

}  // namespace qf
