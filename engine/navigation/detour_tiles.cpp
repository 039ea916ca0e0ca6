// Tile-set bytes: our container around Detour tile-cache layers (stored uncompressed).
#include <DetourTileCacheBuilder.h>

#include <cstring>

#include "engine/navigation/nav_world.h"

namespace qf::detail {

namespace {

// Turns a set of baked tiles into one flat byte buffer and back, and packs single tile-cache
// layers. EncodeTileLayer makes the bytes of one layer, WriteTileSet joins parameters and layers,
// and ReadTileSet splits them up again with bounds checks. Writer and reader share no field table,
// so both must list the fields in the same order. Layers are encoded with the same copying
// compressor that TileCompressor hands to the tile cache, and the two must stay matched.
constexpr char kMagic[4] = {'Q', 'F', 'N', 'V'};
constexpr uint32_t kVersion = 1;

struct Writer {
    std::vector<uint8_t> out;
    template <class T>
    void Put(T v) {
        // Keeps each field at 4 bytes; a size_t has to be cast to uint32_t first, or the reader's
        // 4-byte steps would not line up.
        static_assert(sizeof(T) == 4);
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
};

// Once a read would pass the end, ok turns false and Get returns zero without moving at, so a
// caller can read a whole run of fields and check ok once. It refers to the caller's bytes, which
// must outlive it.
struct Reader {
    const std::vector<uint8_t>& in;
    size_t at = 0;
    bool ok = true;
    template <class T>
    T Get() {
        T v{};
        if (at + 4 > in.size()) {
            ok = false;
            return v;
        }
        std::memcpy(&v, in.data() + at, 4);
        at += 4;
        return v;
    }
};

// Layers are stored as they are: the file stays simple and loading costs one copy.
struct PassThrough : dtTileCacheCompressor {
    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override {
        if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, bufferSize);
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, compressedSize);
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

}  // namespace

std::vector<uint8_t> WriteTileSet(const TileSetParams& p, const std::vector<std::vector<uint8_t>>& tiles) {
    Writer w;
    w.out.insert(w.out.end(), kMagic, kMagic + 4);
    w.Put(kVersion);
    for (float f : p.orig) w.Put(f);
    w.Put(p.cs);
    w.Put(p.ch);
    w.Put(p.width);
    w.Put(p.height);
    w.Put(p.walkableHeight);
    w.Put(p.walkableRadius);
    w.Put(p.walkableClimb);
    w.Put(p.maxSimplificationError);
    w.Put(p.maxTiles);
    w.Put(p.maxObstacles);
    w.Put(p.tileWidth);
    w.Put(p.tileHeight);
    w.Put(p.maxPolys);
    w.Put(p.tilesX);
    w.Put(p.tilesZ);
    // Everything up to and including this count takes 84 bytes: 4 of magic, 4 of version, 12 of
    // origin, 15 more fields and the count. A 10-byte tile then adds 14, with no padding.
    w.Put(static_cast<uint32_t>(tiles.size()));
    for (auto& t : tiles) {
        w.Put(static_cast<uint32_t>(t.size()));
        w.out.insert(w.out.end(), t.begin(), t.end());
    }
    return w.out;
}

bool ReadTileSet(const std::vector<uint8_t>& bytes, TileSetParams& p, std::vector<std::vector<uint8_t>>& tiles,
                 std::string& error) {
    if (bytes.size() < 8 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a nav-mesh tile set";
        return false;
    }
    Reader r{bytes, 4};
    if (r.Get<uint32_t>() != kVersion) {
        error = "unsupported nav-mesh tile set version";
        return false;
    }
    for (float& f : p.orig) f = r.Get<float>();
    p.cs = r.Get<float>();
    p.ch = r.Get<float>();
    p.width = r.Get<int32_t>();
    p.height = r.Get<int32_t>();
    p.walkableHeight = r.Get<float>();
    p.walkableRadius = r.Get<float>();
    p.walkableClimb = r.Get<float>();
    p.maxSimplificationError = r.Get<float>();
    p.maxTiles = r.Get<int32_t>();
    p.maxObstacles = r.Get<int32_t>();
    p.tileWidth = r.Get<float>();
    p.tileHeight = r.Get<float>();
    p.maxPolys = r.Get<int32_t>();
    p.tilesX = r.Get<int32_t>();
    p.tilesZ = r.Get<int32_t>();
    uint32_t n = r.Get<uint32_t>();
    tiles.clear();
    // n comes from the file, so nothing is reserved by it; a count that is too high ends the loop
    // at the first failed read.
    for (uint32_t i = 0; r.ok && i < n; ++i) {
        uint32_t size = r.Get<uint32_t>();
        // at never exceeds the buffer size, so the subtraction cannot wrap. With 100 bytes and at
        // at 60, a size of 50 is refused because only 40 remain.
        if (!r.ok || size > bytes.size() - r.at) {
            r.ok = false;
            break;
        }
        tiles.emplace_back(bytes.begin() + r.at, bytes.begin() + r.at + size);
        r.at += size;
    }
    // Bytes left over after the last tile are refused as well as missing ones. By now p and tiles
    // may already be overwritten, so they count only when the result is true.
    if (!r.ok || r.at != bytes.size() || p.cs <= 0 || p.ch <= 0 || p.width <= 0 || p.height <= 0 ||
        p.maxTiles <= 0 || p.tilesX <= 0 || p.tilesZ <= 0) {
        error = "truncated or inconsistent nav-mesh tile set";
        return false;
    }
    return true;
}

std::vector<uint8_t> EncodeTileLayer(int tx, int ty, int tlayer, const float* bmin, const float* bmax, int width,
                                     int height, int minx, int maxx, int miny, int maxy, int hmin, int hmax,
                                     const uint8_t* heights, const uint8_t* areas, const uint8_t* cons) {
    dtTileCacheLayerHeader header;
    std::memset(&header, 0, sizeof(header));  // padding too: the same input gives the same bytes
    header.magic = DT_TILECACHE_MAGIC;
    header.version = DT_TILECACHE_VERSION;
    header.tx = tx;
    header.ty = ty;
    header.tlayer = tlayer;
    std::memcpy(header.bmin, bmin, sizeof(header.bmin));
    std::memcpy(header.bmax, bmax, sizeof(header.bmax));
    // Width, height and the cell bounds get one byte each, so they must lie in 0 to 255; a width
    // of 300 would be stored as 44.
    header.width = static_cast<unsigned char>(width);
    header.height = static_cast<unsigned char>(height);
    header.minx = static_cast<unsigned char>(minx);
    header.maxx = static_cast<unsigned char>(maxx);
    header.miny = static_cast<unsigned char>(miny);
    header.maxy = static_cast<unsigned char>(maxy);
    header.hmin = static_cast<unsigned short>(hmin);
    header.hmax = static_cast<unsigned short>(hmax);
    PassThrough comp;
    unsigned char* data = nullptr;
    int size = 0;
    if (dtStatusFailed(dtBuildTileCacheLayer(&comp, &header, heights, areas, cons, &data, &size))) return {};
    std::vector<uint8_t> out(data, data + size);
    dtFree(data);
    return out;
}

// One instance can serve any number of tile caches because it holds no state. A cache keeps a
// pointer to it, hence the static.
dtTileCacheCompressor& TileCompressor() {
    static PassThrough c;
    return c;
}

}  // namespace qf::detail
