/*
 * Turns a layout file's JSON text into a shared record, with one template doing the work for both
 * the obstacle and the enemy layouts.
 */
#include "core/config/data_resource_loader.h"

namespace {

template <class T>
std::shared_ptr<T> LoadLayout(const std::string& path) {
    std::optional<std::string> text = StreamingAssetsReader::Read(path);
    if (!text) return nullptr;
    try {
        qf::Json json = qf::ParseJson(*text);
        // A JSON null counts as no layout and gives null, like an unreadable file, while an array
        // or a number throws.
        if (json.is_null()) return nullptr;
        if (!json.is_object()) throw qf::JsonError("expected one JSON object");
        auto layout = std::make_shared<T>();
        qf::ReadJson(json, *layout);
        return layout;
    } catch (const qf::JsonError& e) {
        throw qf::JsonError(path + ": " + e.what());
    }
}

}  // namespace

std::shared_ptr<BarrierInfo> DataResourceLoader::LoadObstacleData(std::string_view fileName) {
    return LoadLayout<BarrierInfo>(ObstaclePath(fileName));
}

std::shared_ptr<LineInfo> DataResourceLoader::LoadEnemyData(std::string_view fileName) {
    return LoadLayout<LineInfo>(EnemyPath(fileName));
}
