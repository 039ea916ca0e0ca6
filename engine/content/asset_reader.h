#pragma once
// Reading asset files: the checks and helpers shared by the asset kinds, templates and the cache (engine sources
// only).
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/math.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"

namespace qf {

// Builds the asset kinds from their parsed JSON (friend of the asset classes).
struct AssetAccess {
    static void Name(Asset& a, const std::string& path, const std::string& kind) {
        a.path_ = path;
        auto slash = path.find_last_of('/');
        a.name_ = slash == std::string::npos ? path : path.substr(slash + 1);
        a.kind_ = kind;
    }
    static std::shared_ptr<SpriteAtlas> Atlas(const Json& j, const std::string& path);
    static std::shared_ptr<Material> MakeMaterial(const Json& j, const std::string& path);
    static std::shared_ptr<AudioClip> Clip(const Json& j, const std::string& path);
    static std::shared_ptr<Template> MakeTemplate(const Json& j, const std::string& path);
    static std::shared_ptr<SceneAsset> MakeScene(const Json& j, const std::string& path);
};

namespace detail {

// Throws JsonError "<path>: <what>".
[[noreturn]] void Bad(const std::string& path, const std::string& what);
// [x, y, z], or `def` when absent (null).
Vector3 ReadVec3(const Json& j, const std::string& path, Vector3 def);
// A load error for any member not in `allowed`.
void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& path);
// The OBJ at a "/"-separated child path of names ("" the root); null when there is none.
const Json* JsonFind(const Json& root, const std::string& path);
// Checks one OBJ and its children; collects $ref targets for the tree check.
void ValidateObject(const Json& obj, const std::string& path, std::vector<TemplateReader::RefTarget>& refs);

}  // namespace detail
}  // namespace qf
