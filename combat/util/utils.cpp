/*
 * Implements the combat helpers for collider boxes, layer numbers, collision exclusion, text
 * digests and the blob shadow. The digest path runs from GenerateMD5 through AsciiBytes, which
 * flattens UTF-8 to one byte per character, into Md5, where Update collects 64-byte blocks, Block
 * mixes each into the state and Final closes the message. An Md5 object serves one message,
 * because the padding in Final changes its state.
 */
#include "combat/util/utils.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

qf::Bounds DimensionUtils::GetBounds(const qf::Object& object) {
    qf::Bounds bounds;
    bool any = false;
    for (auto* c : object.FindAllInChildren<qf::Collider>()) {
        if (c->isTrigger()) continue;
        // The first solid collider replaces the default box instead of being merged into it.
        // Merging would stretch the result to the origin: a collider spanning 10 to 12 on x would
        // give 0 to 12.
        if (!any) {
            bounds = c->bounds();
            any = true;
        } else {
            bounds.Encapsulate(c->bounds());
        }
    }
    return bounds;
}

int LayerMaskUtils::GetValue(uint32_t mask) {
    if (mask < 32) return static_cast<int>(mask);
    // 256 has only bit 8 set and gives 8. A mask of several layers gives no usable layer: 768
    // (bits 8 and 9) has a logarithm of about 9.58 and rounds to 10.
    return static_cast<int>(std::nearbyint(std::log2(static_cast<double>(mask))));
}

void ColliderIgnore::IgnoreColliders(qf::Object& a, qf::Object& b) {
    // Both lists are taken now, so colliders added to either hierarchy later are not covered until
    // this is called again. Three colliders against four make twelve pairs.
    auto as = a.FindAllInChildren<qf::Collider>(true);
    auto bs = b.FindAllInChildren<qf::Collider>(true);
    for (auto* x : as)
        for (auto* y : bs) qf::Physics::IgnorePair(*x, *y);
}

namespace {

// RFC 1321.
class Md5 {
public:
    void Update(const uint8_t* data, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            // A full block is hashed at once and used_ returns to 0, so this index stays below 64
            // and the input may arrive in pieces of any size.
            buffer_[used_++] = data[i];
            if (used_ == 64) {
                Block(buffer_.data());
                used_ = 0;
            }
        }
        bits_ += static_cast<uint64_t>(n) * 8;
    }
    std::array<uint8_t, 16> Final() {
        // Saved before padding, because the Update calls below add the padding to bits_ as well.
        uint64_t bits = bits_;
        uint8_t pad = 0x80;
        // One 0x80 byte, then zeros until 56 bytes of a block are filled, which leaves 8 for the
        // length. With 60 bytes pending, the marker makes 61, three zeros finish that block and 56
        // more start the next.
        Update(&pad, 1);
        uint8_t zero = 0;
        while (used_ != 56) Update(&zero, 1);
        uint8_t len[8];
        for (int i = 0; i < 8; ++i) len[i] = static_cast<uint8_t>(bits >> (8 * i));
        Update(len, 8);
        std::array<uint8_t, 16> out{};
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) out[static_cast<size_t>(i * 4 + j)] = static_cast<uint8_t>(h_[i] >> (8 * j));
        return out;
    }

private:
    // c must lie in 1 to 31, since shifting a 32-bit value by 32 is undefined; the table S holds 4
    // to 23.
    static uint32_t Rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }
    void Block(const uint8_t* p) {
        static constexpr uint32_t K[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static constexpr int S[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                      5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                      4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                      6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t m[16];
        // Assembling the words byte by byte in little-endian order keeps the digest independent of
        // the host's byte order.
        for (int i = 0; i < 16; ++i)
            m[i] = static_cast<uint32_t>(p[i * 4]) | static_cast<uint32_t>(p[i * 4 + 1]) << 8 |
                   static_cast<uint32_t>(p[i * 4 + 2]) << 16 | static_cast<uint32_t>(p[i * 4 + 3]) << 24;
        uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3];
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            // Each run of 16 steps has its own mixing function and visits all 16 message words in
            // its own order; step 17, for example, takes word (5 * 17 + 1) % 16 = 6.
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            uint32_t next = d;
            d = c;
            c = b;
            b = b + Rotl(a + f + K[i] + m[g], S[i]);
            a = next;
        }
        h_[0] += a;
        h_[1] += b;
        h_[2] += c;
        h_[3] += d;
    }
    uint32_t h_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    std::array<uint8_t, 64> buffer_{};
    size_t used_ = 0;
    uint64_t bits_ = 0;
};

// Characters of UTF-8 text as ASCII bytes: a character outside ASCII (a lead byte and its continuation bytes, or a
// stray byte) becomes one '?'.
std::vector<uint8_t> AsciiBytes(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        auto b = static_cast<uint8_t>(text[i]);
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        // Only genuine continuation bytes are consumed, so a cut-off sequence does not swallow its
        // neighbour: E2 82 41 becomes '?' followed by 'A'.
        size_t j = i + 1;
        while (j < text.size() && j < i + len && (static_cast<uint8_t>(text[j]) & 0xC0) == 0x80) ++j;
        out.push_back('?');
        i = j;
    }
    return out;
}

}  // namespace

std::string MD5Tools::GenerateMD5(std::string_view utf8Text) {
    std::vector<uint8_t> bytes = AsciiBytes(utf8Text);
    Md5 md5;
    md5.Update(bytes.data(), bytes.size());
    auto digest = md5.Final();
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) {
        out.push_back(kHex[b >> 4]);
        out.push_back(kHex[b & 15]);
    }
    return out;
}

void CastShadow::Cast() {
    qf::Object* t = target.tryGet();
    if (!t) return;
    qf::RayHit hit;
    // The ray starts one unit above the target, so a target standing exactly on the surface still
    // finds the ground beneath it.
    qf::Ray ray(t->position() + qf::Vector3::up(), qf::Vector3::down());
    if (qf::Physics::CastRay(ray, hit, 100, ground)) {
        if (auto* s = shadow.tryGet()) s->SetEnabled(true);
        object().SetPosition(hit.point + qf::Vector3::up() * offset);
    } else {
        // Without ground in reach only the drawer is switched off; the object keeps its last
        // position, and the next hit shows it again.
        if (auto* s = shadow.tryGet()) s->SetEnabled(false);
    }
}
