// The nav-mesh bake: Recast rasterises the walkable geometry tile by tile into tile-cache layers.
#include "engine/navigation/bake.h"

#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/base/errors.h"
#include "engine/navigation/nav_world.h"
#include "engine/object/object.h"
#include "engine/physics/collider.h"

namespace qf {

// Appends 8 corners and 12 triangles. Indices are offset by the vertices already present, so
// several shapes can share one geometry.
void NavGeometry::AddBox(Vector3 c, Quaternion q, Vector3 h) {
    const int base = static_cast<int>(vertices.size());
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of the corner number choose the positive side on x, y and z: corner 5 is
        // (+x, -y, +z).
        Vector3 l{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        vertices.push_back(c + q * l);
    }
    // Faces as corner bits; each wound so its normal points outward (Recast reads walkable tops by winding).
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (auto& f : faces) {
        Vector3 a = vertices[base + f[0]], b = vertices[base + f[1]], d = vertices[base + f[2]];
        Vector3 centre = (a + d) * 0.5f;
        Vector3 n = Vector3::Cross(b - a, d - a);
        // The normal is tested against the direction from the box centre to the face. For the +y
        // face 2, 3, 7, 6 the cross product points down, so its triangles become 2, 7, 3 and 2, 6,
        // 7.
        bool flip = Vector3::Dot(n, centre - c) < 0;
        int t[2][3] = {{f[0], f[1], f[2]}, {f[0], f[2], f[3]}};
        for (auto& tri : t) {
            if (flip) std::swap(tri[1], tri[2]);
            for (int k : tri) triangles.push_back(base + k);
        }
    }
}

// Collider types other than box and mesh are skipped without an error, so the result may be empty,
// which BakeNavMesh rejects.
NavGeometry CollectWalkableGeometry(const Object& root, uint32_t layers) {
    NavGeometry g;
    for (Collider* c : root.FindAllInChildren<Collider>()) {
        if (!c->enabled() || c->isTrigger()) continue;
        const Object& o = c->object();
        if (!Layers::Contains(layers, o.layer())) continue;
        Vector3 s = o.lossyScale();
        // Half extents must stay positive under a mirrored scale: size 2 at scale -3 gives a half
        // extent of 3.
        Vector3 as{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
        if (auto* box = dynamic_cast<BoxCollider*>(c)) {
            g.AddBox(o.TransformPoint(box->center()), o.rotation(), Vector3::Scale(as, box->size()) * 0.5f);
        } else if (auto* mesh = dynamic_cast<MeshCollider*>(c)) {
            // Taken before the mesh's vertices are added, because its triangle indices count from
            // its own first vertex.
            const int base = static_cast<int>(g.vertices.size());
            for (Vector3 v : mesh->vertices()) g.vertices.push_back(o.TransformPoint(v + mesh->center()));
            for (int32_t i : mesh->triangles()) g.triangles.push_back(base + i);
        }
    }
    return g;
}

namespace {
// One deleter serves all three Recast types by overload, so a throw midway through a tile still
// frees what was allocated.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcHeightfieldLayerSet* p) const { rcFreeHeightfieldLayerSet(p); }
};
}  // namespace

// Checks the input, then runs the Recast steps for each tile and gathers the encoded layers. Any
// failing step throws, so no partial tile set is returned.
std::vector<uint8_t> BakeNavMesh(const NavGeometry& geo, const NavBakeSettings& s) {
    if (geo.vertices.empty() || geo.triangles.size() < 3 || geo.triangles.size() % 3 != 0)
        throw ArgumentError("nav bake: no walkable geometry");
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || s.tileSize < 8 || s.tileSize > 255 || !(s.agentRadius >= 0) ||
        !(s.agentHeight > 0))
        throw ArgumentError("nav bake: bad settings");
    std::vector<float> verts;
    verts.reserve(geo.vertices.size() * 3);
    // Starts inverted so that the first vertex replaces both bounds.
    float bmin[3] = {1e30f, 1e30f, 1e30f}, bmax[3] = {-1e30f, -1e30f, -1e30f};
    for (Vector3 v : geo.vertices) {
        if (!v.IsFinite()) throw ArgumentError("nav bake: non-finite vertex");
        float p[3] = {v.x, v.y, v.z};
        for (int i = 0; i < 3; ++i) {
            verts.push_back(p[i]);
            bmin[i] = std::min(bmin[i], p[i]);
            bmax[i] = std::max(bmax[i], p[i]);
        }
    }
    const int nverts = static_cast<int>(geo.vertices.size());
    // Recast reads vertices through these indices without a range check, so a bad one has to be
    // stopped here.
    for (int32_t i : geo.triangles)
        if (i < 0 || i >= nverts) throw ArgumentError("nav bake: triangle index outside the vertex list");
    const int ntris = static_cast<int>(geo.triangles.size() / 3);

    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Sizes become whole cells, rounded against the agent: height and radius up, climb down. The
    // defaults give 20 cells of height, 4 of climb and 2 of radius.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = s.tileSize;
    // Each tile is rasterised with a margin of neighbouring geometry, so erosion at its edge sees
    // what lies beyond. With the defaults the border is 5 cells and the grid 48 + 2 * 5 = 58 cells
    // wide.
    cfg.borderSize = cfg.walkableRadius + 3;
    cfg.width = cfg.tileSize + cfg.borderSize * 2;
    cfg.height = cfg.tileSize + cfg.borderSize * 2;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    int gw = 0, gh = 0;
    rcCalcGridSize(bmin, bmax, cfg.cs, &gw, &gh);
    // Rounds up so that a partly filled tile is still baked: 100 cells at 48 per tile give (100 +
    // 47) / 48 = 3 tiles.
    const int tw = (gw + s.tileSize - 1) / s.tileSize;
    const int th = (gh + s.tileSize - 1) / s.tileSize;
    const float tcs = s.tileSize * cfg.cs;

    rcContext ctx(false);
    std::vector<std::vector<uint8_t>> tiles;
    std::vector<unsigned char> areas(ntris);
    for (int ty = 0; ty < th; ++ty) {
        for (int tx = 0; tx < tw; ++tx) {
            // With the defaults a tile spans 9.6 units and the border 1, so tile 1 covers 8.6 to
            // 20.2 from the origin on x.
            cfg.bmin[0] = bmin[0] + tx * tcs - cfg.borderSize * cfg.cs;
            cfg.bmin[1] = bmin[1];
            cfg.bmin[2] = bmin[2] + ty * tcs - cfg.borderSize * cfg.cs;
            cfg.bmax[0] = bmin[0] + (tx + 1) * tcs + cfg.borderSize * cfg.cs;
            cfg.bmax[1] = bmax[1];
            cfg.bmax[2] = bmin[2] + (ty + 1) * tcs + cfg.borderSize * cfg.cs;
            std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
            if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
                throw ArgumentError("nav bake: out of memory");
            // The marking call only sets triangles that are flat enough and leaves the others
            // alone, so steep ones stay at 0, which is unwalkable.
            std::fill(areas.begin(), areas.end(), 0);
            rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nverts, geo.triangles.data(), ntris,
                                    areas.data());
            if (!rcRasterizeTriangles(&ctx, verts.data(), nverts, geo.triangles.data(), areas.data(), ntris, *solid,
                                      cfg.walkableClimb))
                throw ArgumentError("nav bake: rasterisation failed");
            // This filter can turn spans walkable again, while the next two only clear them. Run
            // later, it could restore ledges or low spaces already ruled out.
            rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
            rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
            rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
            std::unique_ptr<rcCompactHeightfield, HeightfieldDeleter> chf(rcAllocCompactHeightfield());
            if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
                throw ArgumentError("nav bake: compact heightfield failed");
            // Pulls the walkable area in by the agent's radius, so a path for its centre keeps its
            // body clear of walls and edges.
            if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) throw ArgumentError("nav bake: erosion failed");
            std::unique_ptr<rcHeightfieldLayerSet, HeightfieldDeleter> lset(rcAllocHeightfieldLayerSet());
            if (!lset || !rcBuildHeightfieldLayers(&ctx, *chf, cfg.borderSize, cfg.walkableHeight, *lset))
                throw ArgumentError("nav bake: layer build failed");
            // A tile may yield several layers, such as a floor and a bridge above it, or none
            // where nothing is walkable.
            for (int i = 0; i < lset->nlayers; ++i) {
                const rcHeightfieldLayer& l = lset->layers[i];
                // The layer's arrays belong to lset and are freed at the end of this tile, so only
                // the encoded bytes are kept.
                auto bytes = detail::EncodeTileLayer(tx, ty, i, l.bmin, l.bmax, l.width, l.height, l.minx, l.maxx,
                                                     l.miny, l.maxy, l.hmin, l.hmax, l.heights, l.areas, l.cons);
                if (bytes.empty()) throw ArgumentError("nav bake: tile layer encoding failed");
                tiles.push_back(std::move(bytes));
            }
        }
    }
    detail::TileSetParams p;
    p.orig[0] = bmin[0];
    p.orig[1] = bmin[1];
    p.orig[2] = bmin[2];
    p.cs = cfg.cs;
    p.ch = cfg.ch;
    // Tile size without the border. The agent sizes below are in world units, not the cell counts
    // held in cfg.
    p.width = s.tileSize;
    p.height = s.tileSize;
    p.walkableHeight = s.agentHeight;
    p.walkableRadius = s.agentRadius;
    p.walkableClimb = s.agentMaxClimb;
    p.maxSimplificationError = cfg.maxSimplificationError;
    // Room for several layers per tile.
    int maxTiles = 1;
    while (maxTiles < tw * th * 4) maxTiles <<= 1;
    // A power of two with four slots per grid tile: 3 by 2 tiles need 24, which becomes 32.
    p.maxTiles = maxTiles;
    p.maxObstacles = s.maxObstacles;
    p.tileWidth = tcs;
    p.tileHeight = tcs;
    int tileBits = 0;
    while ((1 << tileBits) < maxTiles) ++tileBits;
    // Tile and polygon numbers share 22 bits of a 32-bit Detour reference, with polygons capped at
    // 16. 32 tiles use 5 bits, and the 17 left are cut to 16, giving 65536 polygons; 1024 tiles
    // leave 12 bits, or 4096.
    p.maxPolys = 1 << std::min(22 - tileBits, 16);
    p.tilesX = tw;
    p.tilesZ = th;
    return detail::WriteTileSet(p, tiles);
}

}  // namespace qf
