// qf_navbake: bakes the walkable geometry of templates into a nav-mesh tile set, or checks a committed one.
//   qf_navbake --assets DIR --template PATH [--template PATH ...] (--out FILE | --check FILE)
//              [--layers MASK] [--cell-size M] [--tile-size CELLS] [--agent-radius M] [--agent-height M]
// The templates are instantiated at their own placement; their enabled solid box and mesh colliders on the given
// layers are the walkable geometry.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/content/resources.h"
#include "engine/content/template.h"
#include "engine/frame/testing.h"
#include "engine/navigation/bake.h"
#include "engine/object/object.h"
#include "engine/world_modules.h"

namespace {

// The returned 2 goes straight back through main's return, which keeps a bad command line apart
// from status 1, used for failed loads, bakes, comparisons and writes.
int Usage(const std::string& why) {
    std::fprintf(stderr, "qf_navbake: %s\n", why.c_str());
    std::fprintf(stderr,
                 "usage: qf_navbake --assets DIR --template PATH [--template PATH ...] (--out FILE | --check FILE)\n"
                 "                  [--layers MASK] [--cell-size M] [--tile-size CELLS] [--agent-radius M]\n"
                 "                  [--agent-height M]\n");
    return 2;
}

// strtof stops at the first character it cannot use, so the test of *end refuses "0.3m". An empty
// string needs its own test because end then already points at the terminator. Infinity, NaN and
// an overflowing number such as "1e99" fail isfinite, and zero or less is refused too. The setting
// passed as out is written only on success.
bool ParseFloat(const std::string& s, float& out) {
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    if (s.empty() || *end != 0 || !std::isfinite(v) || v <= 0) return false;
    out = v;
    return true;
}

// Base 0 lets the text choose its radix: "16", "0x10" and "020" give the same value. strtoul
// itself accepts a leading minus and negates in unsigned arithmetic, so a string that starts with
// one is refused here.
bool ParseUnsigned(const std::string& s, unsigned long& out) {
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str(), &end, 0);
    if (s.empty() || *end != 0 || s[0] == '-') return false;
    out = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string assets, out, check;
    std::vector<std::string> templates;
    uint32_t layers = ~0u;
    qf::NavBakeSettings settings;
    // Arguments are read in pairs, and i is advanced inside the loop to take the value. The check
    // for a value comes before the name is looked at, so an unknown option in last place is
    // reported as a missing value. A repeated --template adds to the list, while other repeated
    // options replace the earlier value.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (i + 1 >= args.size()) return Usage("missing value after " + a);
        const std::string& v = args[++i];
        unsigned long n = 0;
        if (a == "--assets") {
            assets = v;
        } else if (a == "--template") {
            templates.push_back(v);
        } else if (a == "--out") {
            out = v;
        } else if (a == "--check") {
            check = v;
        } else if (a == "--layers") {
            // Where unsigned long has 64 bits, the range test stops the cast below from dropping
            // high bits: 0x100000001 would otherwise become layer mask 1.
            if (!ParseUnsigned(v, n) || n > 0xffffffffUL) return Usage("bad --layers " + v);
            layers = static_cast<uint32_t>(n);
        } else if (a == "--cell-size") {
            if (!ParseFloat(v, settings.cellSize)) return Usage("bad --cell-size " + v);
        } else if (a == "--tile-size") {
            // The range, 8 to 255 with both ends allowed, is tested on the unsigned value, so the
            // narrowing to int cannot change it.
            if (!ParseUnsigned(v, n) || n < 8 || n > 255) return Usage("bad --tile-size " + v);
            settings.tileSize = static_cast<int>(n);
        } else if (a == "--agent-radius") {
            if (!ParseFloat(v, settings.agentRadius)) return Usage("bad --agent-radius " + v);
        } else if (a == "--agent-height") {
            if (!ParseFloat(v, settings.agentHeight)) return Usage("bad --agent-height " + v);
        } else {
            return Usage("unknown option " + a);
        }
    }
    if (assets.empty() || templates.empty()) return Usage("--assets and at least one --template are needed");
    // Equal emptiness means that both options were given or neither was, so one comparison refuses
    // both cases.
    if (out.empty() == check.empty()) return Usage("give exactly one of --out and --check");

    // Declared outside the try block because it outlives the world and the loaded templates, which
    // are gone by the time the bytes are compared or written.
    std::vector<uint8_t> bytes;
    try {
        qf::InstallWorldModules();
        // The root has to be set before the first Load, since template paths are looked up under
        // it.
        qf::Resources::SetRoot(assets);
        qf::TestWorld world;
        qf::NavGeometry all;
        for (const std::string& path : templates) {
            auto t = qf::Resources::Load<qf::Template>(path);
            if (!t) {
                std::fprintf(stderr, "qf_navbake: no template \"%s\" under %s\n", path.c_str(), assets.c_str());
                return 1;
            }
            qf::Object& root = qf::Instantiate(*t);
            qf::NavGeometry g = qf::CollectWalkableGeometry(root, layers);
            // A template's triangle indices count from its own first vertex, so they are shifted
            // by the vertices gathered before it. The count must be taken before the insert. If
            // the first template brought 8 vertices, the second one's triangle 0, 1, 2 becomes 8,
            // 9, 10.
            const int base = static_cast<int>(all.vertices.size());
            all.vertices.insert(all.vertices.end(), g.vertices.begin(), g.vertices.end());
            for (int32_t k : g.triangles) all.triangles.push_back(base + k);
        }
        // Baked once after the loop, so the templates share one tile set rather than getting one
        // apiece.
        bytes = qf::BakeNavMesh(all, settings);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "qf_navbake: %s\n", qf::ExceptionText(e).c_str());
        return 1;
    }
    if (!check.empty()) {
        std::ifstream in(check, std::ios::binary);
        std::vector<uint8_t> committed((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The iterators read the stream's buffer directly and leave the stream state as the open
        // left it. A file that did not open is therefore reported here, while an empty but
        // readable one goes on to the comparison and counts as different.
        if (!in.good() && committed.empty()) {
            std::fprintf(stderr, "qf_navbake: cannot read %s\n", check.c_str());
            return 1;
        }
        // The comparison is byte for byte, so a check has to be run with the same templates, in
        // the same order, and the same settings as the bake that wrote the file.
        if (committed != bytes) {
            std::fprintf(stderr, "qf_navbake: %s differs from a fresh bake; re-run with --out\n", check.c_str());
            return 1;
        }
        std::printf("qf_navbake: %s matches (%zu bytes)\n", check.c_str(), bytes.size());
        return 0;
    }
    std::ofstream o(out, std::ios::binary | std::ios::trunc);
    o.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // This also catches a failed open, because writing to a stream that did not open leaves it
    // failed.
    if (!o) {
        std::fprintf(stderr, "qf_navbake: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("qf_navbake: wrote %s (%zu bytes)\n", out.c_str(), bytes.size());
    return 0;
}
