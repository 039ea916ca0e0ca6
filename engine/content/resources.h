#pragma once
// Resources: immutable assets addressed by a path without extension under the assets root ("Configs/GameConfig"
// is <root>/Configs/GameConfig.json). Each file is one JSON document {"type": KIND, ...}; the format is in
// engine/README.md. Loaded assets are cached; since they never change, the cache is invisible.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/json.h"
#include "engine/base/math.h"

namespace qf {

class Asset {
public:
    virtual ~Asset() = default;
    // The file name without extension ("Gray" for "Materials/Gray").
    const std::string& name() const { return name_; }
    // The resource path ("Materials/Gray").
    const std::string& path() const { return path_; }
    // The document's "type".
    const std::string& kind() const { return kind_; }

private:
    friend struct AssetAccess;
    std::string name_, path_, kind_;
};

// Typed plain data read from {"type": NAME, "fields": {...}} through the class's Describe(V&) field list.
// OnEnabled runs when the asset is first loaded, OnDisabled when the world is reset or the application quits.
class Settings : public Asset {
public:
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
};

// Borders of a sliced sprite, in pixels from each edge (the corners keep their size, the middle stretches).
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
};

struct Sprite {
    std::string name;
    Rect rect;  // pixels in the atlas texture
    const class SpriteAtlas* atlas = nullptr;
    SpriteBorder border;
};

// {"type":"SpriteAtlas","texture":"Textures/Card.png","sprites":{"name":[x,y,w,h],...}}; an entry may carry the
// borders of a sliced image: [x, y, w, h, left, bottom, right, top].
class SpriteAtlas : public Asset {
public:
    const std::string& texture() const { return texture_; }
    // Null when the atlas has no sprite of that name.
    const Sprite* GetSprite(std::string_view name) const;
    const std::vector<Sprite>& sprites() const { return sprites_; }

private:
    friend struct AssetAccess;
    std::string texture_;
    std::vector<Sprite> sprites_;
};

// {"type":"Material","shader":"ui/gray","floats":{"_Radius":1},"vectors":{"_Center":[0,0,0,0]},
//  "colors":{"_BaseColor":[1,1,1,1]},"textures":{"_MainTex":"Textures/x.png"}}
// A loaded material is shared and read-only; Copy() gives an instance to change.
// A texture slot holds either a file path (decoded lazily by the render layer) or a texture object made at run time.
class Texture;  // engine/render/texture.h

class Material : public Asset {
public:
    struct Vec4 {
        float x = 0, y = 0, z = 0, w = 0;
        friend bool operator==(const Vec4&, const Vec4&) = default;
    };
    const std::string& shader() const { return shader_; }
    bool HasProperty(std::string_view name) const;
    // 0 / zero / clear / "" when absent.
    float GetFloat(std::string_view name) const;
    Vec4 GetVector(std::string_view name) const;
    Color GetColor(std::string_view name) const;
    // The slot's file path; "" for an object slot.
    std::string GetTexture(std::string_view name) const;
    // The slot's texture: the object set at run time, else its path decoded by the installed texture loader
    // (null without one, for an absent slot or a file that does not load).
    std::shared_ptr<const Texture> GetTextureObject(std::string_view name) const;
    void SetFloat(std::string_view name, float v);
    void SetVector(std::string_view name, Vec4 v);
    void SetColor(std::string_view name, Color c);
    // A path or an object replaces whatever the slot held.
    void SetTexture(std::string_view name, std::string texture);
    void SetTexture(std::string_view name, std::shared_ptr<const Texture> texture);
    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    // How path slots become textures (the render layer installs its loader).
    using TextureLoader = std::shared_ptr<const Texture> (*)(std::string_view file);
    static void SetTextureLoader(TextureLoader loader);

private:
    friend struct AssetAccess;
    std::string shader_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Vec4, std::less<>> vectors_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, std::string, std::less<>> textures_;
    std::map<std::string, std::shared_ptr<const Texture>, std::less<>> textureObjects_;
};

// {"type":"AudioClip","file":"Audio/click.ogg","length":0.25}
class AudioClip : public Asset {
public:
    const std::string& file() const { return file_; }
    float length() const { return length_; }

private:
    friend struct AssetAccess;
    std::string file_;
    float length_ = 0;
};

class Template;

class Resources {
public:
    // The assets root; the default is "assets". Clears the cache.
    static void SetRoot(std::string root);
    static const std::string& root();

    // Null when no such asset exists or it is of another kind. A file that exists but does not parse or validate
    // throws JsonError naming the path. Paths leaving the assets root ("..", absolute) count as absent, with an
    // error log.
    template <class T>
    static std::shared_ptr<const T> Load(std::string_view path) {
        return std::dynamic_pointer_cast<const T>(LoadAsset(path));
    }
    // Every asset of kind T in the folder and its subfolders, sorted by relative path.
    template <class T>
    static std::vector<std::shared_ptr<const T>> LoadAll(std::string_view folder) {
        std::vector<std::shared_ptr<const T>> out;
        for (auto& a : LoadFolder(folder))
            if (auto t = std::dynamic_pointer_cast<const T>(a)) out.push_back(std::move(t));
        return out;
    }
    static std::shared_ptr<const Asset> LoadAsset(std::string_view path);
    static std::vector<std::shared_ptr<const Asset>> LoadFolder(std::string_view folder);
    static bool Exists(std::string_view path);
    // Parses an asset from text (tests and tools); `path` names it in errors.
    static std::shared_ptr<const Asset> FromText(std::string_view text, std::string_view path);

    // A file under the assets root by a relative path with its extension ("Textures/Card.png"), by the rules of
    // resource paths; none when the path is empty, absolute or leaves the root. The file need not exist.
    static std::optional<std::filesystem::path> FilePath(std::string_view relative);

    // Registers a top-level asset kind: `factory` gets the parsed document and the asset path, checks its own
    // members (JsonError naming the path) and may load other assets; the kernel names and caches the result. A
    // path that ends up loading itself is a JsonError. Built-in kinds cannot be replaced (ArgumentError).
    using KindFactory = std::function<std::shared_ptr<Asset>(const Json& doc, const std::string& path)>;
    static void RegisterKind(std::string typeName, KindFactory factory);

    // Registers a settings class under its "type" name.
    template <class T>
    static void RegisterSettings(std::string typeName);

    // Drops the cache (OnDisabled on loaded settings).
    static void ClearCache();

    using SettingsFactory = std::function<std::shared_ptr<Settings>(const Json& fields, const std::string& path)>;
    static void RegisterSettingsFactory(std::string typeName, SettingsFactory factory);
};

}  // namespace qf
