// The resource cache: paths under the assets root, loading by kind, folders and loaded settings.
#include "engine/content/resources.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "engine/base/errors.h"
#include "engine/base/isolate.h"
#include "engine/base/log.h"
#include "engine/content/asset_reader.h"
#include "engine/content/scene.h"
#include "engine/content/template.h"

namespace qf {

namespace fs = std::filesystem;

namespace {

// The one state behind all static Resources functions. Nothing locks it, so calls from several
// threads must not overlap.
struct ResourceState {
    std::string root = "assets";
    std::map<std::string, std::shared_ptr<const Asset>, std::less<>> cache;
    // Kept apart from the cache because FromText also enables settings that never enter the cache,
    // and they need their OnDisabled too.
    std::vector<std::shared_ptr<Settings>> enabledSettings;  // in load order
    std::map<std::string, Resources::SettingsFactory, std::less<>> settings;
    std::map<std::string, Resources::KindFactory, std::less<>> kinds;
    std::vector<std::string> loading;  // paths being loaded, outermost first
};

// Must list the same names as the fixed branches in FromText. Those are tried first, so a factory
// registered under such a name would never run.
bool BuiltInKind(std::string_view kind) {
    return kind == "Template" || kind == "Scene" || kind == "SpriteAtlas" || kind == "Material" ||
           kind == "AudioClip";
}

ResourceState& St() {
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static auto* s = new ResourceState();
    return *s;
}

// A relative path of names, no "..", no "." and nothing absolute.
bool SafeRelative(std::string_view p, bool allowEmpty) {
    if (p.empty()) return allowEmpty;
    if (p.front() == '/' || p.find('\\') != std::string_view::npos || p.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    // start may equal the size after a trailing slash; the last, empty part is then still looked
    // at, and substr stays within its range.
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part =
            p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // Whole parts are compared, so "a/../b" is refused while "a..b" is an ordinary name.
        if (part == ".." || part == ".") return false;
        // Refuses the empty part in "a//b". The one after the final slash of "a/" gets through,
        // which is why FilePath tests for a trailing slash itself.
        if (part.empty() && slash != std::string_view::npos && !(allowEmpty && slash == p.size() - 1)) return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

std::optional<std::string> ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    std::string text = ss.str();
    // Drops a leading UTF-8 byte order mark, so that parsing starts at the document itself.
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    return text;
}
}  // namespace

using detail::Bad;
using detail::CheckKeys;

// ======================= resources =======================

void Resources::SetRoot(std::string root) {
    // Cache keys do not contain the root, so old entries would answer for the new one. Clearing
    // first also lets OnDisabled hooks still see the old root.
    ClearCache();
    St().root = std::move(root);
}
const std::string& Resources::root() {
    return St().root;
}

std::optional<fs::path> Resources::FilePath(std::string_view relative) {
    // SafeRelative refuses the empty path first, which makes back() valid.
    if (!SafeRelative(relative, false) || relative.back() == '/') return std::nullopt;
    return fs::path(St().root) / std::string(relative);
}

void Resources::RegisterKind(std::string typeName, KindFactory factory) {
    if (BuiltInKind(typeName)) throw ArgumentError("RegisterKind: \"" + typeName + "\" is a built-in asset kind");
    if (!factory) throw ArgumentError("RegisterKind: no factory for \"" + typeName + "\"");
    // Registering a name again replaces its factory; assets already cached stay as they are.
    St().kinds[std::move(typeName)] = std::move(factory);
}

void Resources::RegisterSettingsFactory(std::string typeName, SettingsFactory factory) {
    // FromText looks among the kinds first, so a name registered both ways is read as a kind.
    St().settings[std::move(typeName)] = std::move(factory);
}

// Builds a new asset on each call and does not cache it; LoadAsset does that. Built-in kinds are
// tried first, then registered kinds, then settings.
std::shared_ptr<const Asset> Resources::FromText(std::string_view text, std::string_view pathView) {
    std::string path(pathView);
    Json j;
    try {
        j = ParseJson(text);
    } catch (const JsonError& e) {
        Bad(path, e.what());
    }
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
        Bad(path, "expected an object with a \"type\"");
    std::string kind = j["type"].get<std::string>();
    std::shared_ptr<Asset> asset;
    if (kind == "Template")
        asset = AssetAccess::MakeTemplate(j, path);
    else if (kind == "Scene")
        asset = AssetAccess::MakeScene(j, path);
    else if (kind == "SpriteAtlas")
        asset = AssetAccess::Atlas(j, path);
    else if (kind == "Material")
        asset = AssetAccess::MakeMaterial(j, path);
    else if (kind == "AudioClip")
        asset = AssetAccess::Clip(j, path);
    else if (auto k = St().kinds.find(kind); k != St().kinds.end()) {
        asset = k->second(j, path);
        if (!asset) Bad(path, "the \"" + kind + "\" reader gave no asset");
    } else if (auto it = St().settings.find(kind); it != St().settings.end()) {
        CheckKeys(j, {"type", "fields"}, path);
        // A document without "fields" is read as one with an empty object.
        Json fields = j.value("fields", Json::object());
        if (!fields.is_object()) Bad(path + ".fields", "expected an object");
        auto s = it->second(fields, path);
        AssetAccess::Name(*s, path, kind);
        // Listed before the hook runs, so the next ClearCache reaches it whatever OnEnabled does.
        St().enabledSettings.push_back(s);
        // During LoadAsset the path is still in loading here, so a hook that loads its own asset
        // gets the "loads itself" error.
        detail::Isolated([&] { s->OnEnabled(); });
        return s;
    } else {
        // asset is still null on this branch, so the code below relies on Bad not returning.
        Bad(path, "unknown asset type \"" + kind + "\"");
    }
    AssetAccess::Name(*asset, path, kind);
    return asset;
}

bool Resources::Exists(std::string_view path) {
    if (!SafeRelative(path, false)) return false;
    std::error_code ec;
    // Only looks for the file: true does not mean that it parses or has a known type.
    return fs::is_regular_file(fs::path(St().root) / (std::string(path) + ".json"), ec);
}

std::shared_ptr<const Asset> Resources::LoadAsset(std::string_view pathView) {
    auto& st = St();
    // A hit needs no path check, since only paths that passed it are ever stored.
    if (auto it = st.cache.find(pathView); it != st.cache.end()) return it->second;
    if (!SafeRelative(pathView, false)) {
        Log::Error("resource path outside the assets folder: " + std::string(pathView));
        return nullptr;
    }
    std::string path(pathView);
    // An asset that (through the assets it loads) loads itself would recurse without end.
    if (std::find(st.loading.begin(), st.loading.end(), path) != st.loading.end()) {
        // If A loads B and B loads A, loading holds A and B, and the message reads "A -> B -> A".
        std::string chain;
        for (auto& p : st.loading) chain += p + " -> ";
        Bad(path, "loads itself (" + chain + path + ")");
    }
    auto text = ReadFile(fs::path(st.root) / (path + ".json"));
    // A missing file is not remembered, so one created later is found by the next call.
    if (!text) return nullptr;
    st.loading.push_back(path);
    std::shared_ptr<const Asset> asset;
    try {
        asset = FromText(*text, path);
    } catch (...) {
        // Without this, a failed load would leave its path behind and the next attempt would be
        // reported as loading itself.
        st.loading.pop_back();
        throw;
    }
    st.loading.pop_back();
    st.cache[path] = asset;
    return asset;
}

std::vector<std::shared_ptr<const Asset>> Resources::LoadFolder(std::string_view folderView) {
    std::vector<std::shared_ptr<const Asset>> out;
    std::string folder(folderView);
    while (!folder.empty() && folder.back() == '/') folder.pop_back();
    // After the trailing slashes are stripped, both "" and "/" are empty and mean the whole root.
    if (!folder.empty() && !SafeRelative(folder, false)) {
        Log::Error("resource path outside the assets folder: " + folder);
        return out;
    }
    fs::path base = fs::path(St().root);
    fs::path dir = folder.empty() ? base : base / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return out;
    std::vector<std::string> paths;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        fs::path rel = fs::relative(it->path(), base, ec);
        if (ec) continue;
        // Turns <root>/Configs/A.json into "Configs/A", with forward slashes on every platform, so
        // the result matches the cache keys of LoadAsset.
        std::string r = rel.replace_extension().generic_string();
        paths.push_back(r);
    }
    // Directory iteration has no fixed order; sorting makes the load order, and with it the order
    // of OnEnabled calls, repeatable.
    std::sort(paths.begin(), paths.end());
    // A file that fails to parse throws out of the whole call; assets loaded before it stay
    // cached.
    for (auto& p : paths)
        if (auto a = LoadAsset(p)) out.push_back(std::move(a));
    return out;
}

void Resources::ClearCache() {
    auto& st = St();
    // Moved to a local list because a hook may load settings, which would add to enabledSettings
    // during the loop.
    auto settings = std::move(st.enabledSettings);
    st.enabledSettings.clear();
    for (auto& s : settings) detail::Isolated([&] { s->OnDisabled(); });
    // Cleared after the hooks, which can still get cached assets. Assets that callers hold live on
    // through their shared pointers.
    st.cache.clear();
}

}  // namespace qf
