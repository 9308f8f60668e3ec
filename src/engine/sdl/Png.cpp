/*
 * Builds a PNG in memory from RGBA pixels and can save it to disk. Pixels pass through filtered,
 * which puts a filter number before each row, then through one zlib call, and chunk frames the
 * packed bytes between a header and an end mark. The functions share no state; each appends to or
 * returns a vector, and an empty vector signals failure to WritePng.
 */
#include "engine/sdl/Png.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace engine::sdl {
namespace {

// Most significant byte first, as PNG wants: 0x01020304 is appended as 01 02 03 04.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length counts the data alone, while the CRC also covers the four type bytes, so start is
// taken after the length is written.
void chunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    put32(out, static_cast<uint32_t>(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data, data + size);
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
    put32(out, static_cast<uint32_t>(crc));
}

// Ties go to a, then b, then c; a decoder repeats this choice, so the order must stay. With a=10,
// b=20, c=12, p is 18, the distances are 8, 2 and 6, and b wins.
uint8_t paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<uint8_t>(a);
    return static_cast<uint8_t>(pb <= pc ? b : c);
}

// Each row with the filter that leaves the smallest differences (the usual heuristic):
// flat table areas then compress to almost nothing.
std::vector<uint8_t> filtered(const uint8_t* rgba, int width, int height) {
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> out;
    out.reserve((stride + 1) * height);
    std::vector<uint8_t> candidate[5];
    for (auto& c : candidate) c.resize(stride);
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rgba + y * stride;
        const uint8_t* up = y > 0 ? row - stride : nullptr;
        long best = -1;
        int chosen = 0;
        for (int f = 0; f < 5; ++f) {
            long cost = 0;
            for (size_t i = 0; i < stride; ++i) {
                // Four bytes back is the same channel of the pixel to the left; neighbours outside
                // the picture count as 0.
                const int a = i >= 4 ? row[i - 4] : 0;
                const int b = up ? up[i] : 0;
                const int c = up && i >= 4 ? up[i - 4] : 0;
                int predicted = 0;
                switch (f) {
                    case 1: predicted = a; break;
                    case 2: predicted = b; break;
                    case 3: predicted = (a + b) / 2; break;
                    case 4: predicted = paeth(a, b, c); break;
                    default: break;
                }
                // Wraps modulo 256, and cost reads the byte as signed: 3 - 5 is stored as 254 and
                // costs 2.
                const auto v = static_cast<uint8_t>(row[i] - predicted);
                candidate[f][i] = v;
                cost += v < 128 ? v : 256 - v;
            }
            if (best < 0 || cost < best) {
                best = cost;
                chosen = f;
            }
        }
        out.push_back(static_cast<uint8_t>(chosen));
        out.insert(out.end(), candidate[chosen].begin(), candidate[chosen].end());
    }
    return out;
}

}  // namespace

std::vector<uint8_t> EncodePng(const uint8_t* rgba, int width, int height) {
    if (!rgba || width <= 0 || height <= 0) return {};
    const std::vector<uint8_t> raw = filtered(rgba, width, height);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    // packedSize goes in as the capacity and comes back as the length used, so IDAT takes it
    // rather than packed.size().
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        return {};
    }
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(width));
    put32(header, static_cast<uint32_t>(height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, filters, no interlace
    chunk(out, "IHDR", header.data(), header.size());
    chunk(out, "IDAT", packed.data(), packedSize);
    chunk(out, "IEND", nullptr, 0);
    return out;
}

bool WritePng(const std::string& path, const uint8_t* rgba, int width, int height) {
    const std::vector<uint8_t> file = EncodePng(rgba, width, height);
    // Checked before opening, since "wb" would truncate an existing file.
    if (file.empty()) return false;
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    // Flushing here brings out late write errors; the result of the deleter's fclose is lost.
    return std::fwrite(file.data(), 1, file.size(), f.get()) == file.size() &&
           std::fflush(f.get()) == 0;
}

}  // namespace engine::sdl
