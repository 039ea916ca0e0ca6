#include "ads/kit/velto_log.h"

#include "engine/base/log.h"
#include "engine/base/wall_clock.h"
#include "engine/frame/app.h"

std::string VeltoLog::Format(std::string_view tag, std::string_view message) {
    return qf::LocalDateTime::now().ToText() + " - VeltoMob / " + std::string(tag) + ": " + std::string(message);
}

// In the editor the level filters lines; this build is never the editor, so every line is written.
void VeltoLog::Log(std::string_view tag, std::string_view message) {
    if (qf::App::isEditorBuild() && _logLevel != VeltoLogLevel::DEBUG) return;
    qf::Log::Info(Format(tag, message));
}

void VeltoLog::LogWarning(std::string_view tag, std::string_view message) {
    if (qf::App::isEditorBuild() && _logLevel == VeltoLogLevel::ERROR) return;
    qf::Log::Warning(Format(tag, message));
}

void VeltoLog::LogError(std::string_view tag, std::string_view message) {
    qf::Log::Error(Format(tag, message));
}
