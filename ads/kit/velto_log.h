#pragma once
// The kit's levelled logger: "<local time> - VeltoMob / <tag>: <message>". Outside the editor every call writes its
// line at its level.
#include <string>
#include <string_view>

enum class VeltoLogLevel { ERROR = 0, WARNING = 1, DEBUG = 2 };

class VeltoLog {
public:
    static void SetLogLevel(VeltoLogLevel level) { _logLevel = level; }
    static VeltoLogLevel logLevel() { return _logLevel; }
    static void Log(std::string_view tag, std::string_view message);
    static void LogWarning(std::string_view tag, std::string_view message);
    static void LogError(std::string_view tag, std::string_view message);
    static std::string Format(std::string_view tag, std::string_view message);
    static void ResetForTests() { _logLevel = VeltoLogLevel::ERROR; }

private:
    static inline VeltoLogLevel _logLevel = VeltoLogLevel::ERROR;
};
