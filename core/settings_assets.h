#pragma once
// Settings assets: JSON documents in the resources folder, reached by resource path ("Configs/GameConfig" is the
// file "<resources>/Configs/GameConfig.json"). A reference from one asset to another is the other's resource path,
// resolved when it is asked for. Sound clips are "<resources>/<path>.wav".
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio.h"
#include "engine/json.h"

class SettingsAssets {
public:
    static void SetRoot(std::string root);
    static const std::string& Root();
    static std::string FullPath(std::string_view resourcePath, std::string_view extension);

    // Nothing when no asset is at the path; JsonError (naming the path) when the document is not valid.
    static std::optional<qf::Json> LoadJson(std::string_view resourcePath);

    // The asset read as T through its Describe fields; null when no asset is at the path.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view resourcePath) {
        auto json = LoadJson(resourcePath);
        if (!json) return nullptr;
        auto asset = std::make_shared<T>();
        try {
            qf::ReadJson(*json, *asset);
        } catch (const qf::JsonError& e) {
            throw qf::JsonError("asset '" + std::string(resourcePath) + "': " + e.what());
        }
        return asset;
    }

    // Null when the path is empty or no clip is there (logged as a warning).
    static qf::AudioClipRef LoadClip(std::string_view resourcePath);
};

// RAII for tests: points the resources folder elsewhere for the scope's lifetime.
class ScopedSettingsRoot {
public:
    explicit ScopedSettingsRoot(std::string root);
    ~ScopedSettingsRoot();
    ScopedSettingsRoot(const ScopedSettingsRoot&) = delete;
    ScopedSettingsRoot& operator=(const ScopedSettingsRoot&) = delete;

private:
    std::string previous_;
};
