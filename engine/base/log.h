#pragma once
// The engine's log: three levels, any number of sinks, texts passed through untouched (UTF-8).
// Thread-safe: sinks are called under one lock, in the order they were added. Writing a line never throws: an
// exception from a sink is swallowed (the other sinks still get the line), and a line logged from inside a sink is
// dropped rather than deadlocking.
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qf {

enum class LogLevel { Info, Warning, Error };

// "info", "warning", "error": the word that starts a line in the terminal and the log file ("[info] text").
const char* LogLevelWord(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

// Keeps every line in memory; tests install one and assert exact texts.
class CapturingLogSink : public LogSink {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    void Write(LogLevel level, std::string_view text) override;
    std::vector<Line> lines() const;
    std::vector<std::string> texts() const;
    // True when some line has exactly this text (and level, when given).
    bool Contains(std::string_view text) const;
    bool Contains(LogLevel level, std::string_view text) const;
    // True when some line contains this text as a substring.
    bool ContainsPart(std::string_view part) const;
    size_t Count(std::string_view text) const;
    size_t CountLevel(LogLevel level) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

// Writes "[level] text\n" to a stream (the terminal by default: info to stdout, the rest to stderr).
class ConsoleLogSink : public LogSink {
public:
    void Write(LogLevel level, std::string_view text) override;
};

// Appends "[level] text\n" to a file, flushed per line.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path);  // throws IOError when the file cannot be opened
    ~FileLogSink() override;
    void Write(LogLevel level, std::string_view text) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    // An error line with ExceptionText(e).
    static void Exception(const std::exception& e);
    static void Write(LogLevel level, std::string_view text);

    static void AddSink(std::shared_ptr<LogSink> sink);
    static void RemoveSink(const std::shared_ptr<LogSink>& sink);
    static void ClearSinks();
};

// ExceptionText of the exception being handled ("Exception: unknown exception" for one not derived from
// std::exception). Call it inside a catch block.
std::string CurrentExceptionText();
// An error line with CurrentExceptionText(): the one way an escaping exception is logged.
void LogCurrentException();

// Installs a capturing sink for the lifetime of the object (tests).
class ScopedLogCapture {
public:
    ScopedLogCapture();
    ~ScopedLogCapture();
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;
    CapturingLogSink& operator*() { return *sink_; }
    CapturingLogSink* operator->() { return sink_.get(); }

private:
    std::shared_ptr<CapturingLogSink> sink_;
};

}  // namespace qf
