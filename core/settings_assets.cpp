/*
 * Turns resource paths into file paths under one process-wide root and loads JSON documents and
 * sound clips from there. Paths are built at the time of the call, so a new root affects later
 * loads only.
 */
#include "core/settings_assets.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/errors.h"
#include "engine/log.h"

namespace {
// Built on first use, so static initialisers elsewhere can call it.
std::string& RootRef() {
    static std::string root = std::string(QF_SOURCE_DIR) + "/assets";
    return root;
}
}  // namespace

void SettingsAssets::SetRoot(std::string root) { RootRef() = std::move(root); }
const std::string& SettingsAssets::Root() { return RootRef(); }

std::string SettingsAssets::FullPath(std::string_view resourcePath, std::string_view extension) {
    std::string p = RootRef();
    p.append("/").append(resourcePath).append(extension);
    return p;
}

std::optional<qf::Json> SettingsAssets::LoadJson(std::string_view resourcePath) {
    std::string path = FullPath(resourcePath, ".json");
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Drops a leading UTF-8 byte order mark so that the parser sees only JSON text.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    try {
        qf::Json json = qf::ParseJson(text);
        // A document holding just null counts as an absent asset.
        if (json.is_null()) return std::nullopt;
        return json;
    } catch (const qf::JsonError& e) {
        throw qf::JsonError("asset '" + std::string(resourcePath) + "': " + e.what());
    }
}

qf::AudioClipRef SettingsAssets::LoadClip(std::string_view resourcePath) {
    // Returns before the warning, so an empty path stays silent.
    if (resourcePath.empty()) return nullptr;
    std::string path = FullPath(resourcePath, ".wav");
    std::error_code ec;
    // With the error code, a file system error reads as a missing file instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        qf::Log::Warning("sound clip missing: " + std::string(resourcePath));
        return nullptr;
    }
    return qf::AudioClip::LoadWav(path);
}

// Copies the old root before the body replaces it; nested scopes must end in reverse order to
// restore it.
ScopedSettingsRoot::ScopedSettingsRoot(std::string root) : previous_(SettingsAssets::Root()) {
    SettingsAssets::SetRoot(std::move(root));
}
ScopedSettingsRoot::~ScopedSettingsRoot() { SettingsAssets::SetRoot(previous_); }
