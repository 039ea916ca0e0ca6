#pragma once
// Builds the paths of the configuration tables and layout files and maps their JSON text onto records.
#include <memory>
#include <string>
#include <string_view>

#include "core/config/layout_records.h"
#include "core/config/streaming_assets_reader.h"
#include "engine/base/errors.h"
#include "engine/base/json.h"

class DataResourceLoader {
public:
    static constexpr std::string_view kTypeName = "DataResourceLoader";

    static std::string ConfigPath(std::string_view fileName) { return "Configs/" + std::string(fileName) + ".json"; }
    static std::string ObstaclePath(std::string_view fileName) {
        return "Levels/LevelData/ObstacleData/" + std::string(fileName) + ".json";
    }
    static std::string EnemyPath(std::string_view fileName) {
        return "Levels/LevelData/EnemyData/" + std::string(fileName) + ".json";
    }

    // "Configs/<fileName>.json" as one JSON object from row key to record, rows in file order. IOError when the file
    // cannot be read (after the reader's log); JsonError naming the file and the field when the text does not fit.
    template <class V>
    static qf::OrderedMap<V> LoadConfigsData(std::string_view fileName) {
        const std::string path = ConfigPath(fileName);
        std::optional<std::string> text = StreamingAssetsReader::Read(path);
        if (!text) throw qf::IOError("cannot read " + path);
        try {
            qf::Json json = qf::ParseJson(*text);
            if (!json.is_object()) throw qf::JsonError("expected one JSON object of rows");
            return qf::FromJson<qf::OrderedMap<V>>(json);
        } catch (const qf::JsonError& e) {
            throw qf::JsonError(path + ": " + e.what());
        }
    }

    // The obstacle layout; null when the file cannot be read or holds no layout (null or blank text). JsonError
    // when the text does not fit.
    static std::shared_ptr<BarrierInfo> LoadObstacleData(std::string_view fileName);
    static std::shared_ptr<LineInfo> LoadEnemyData(std::string_view fileName);
};
