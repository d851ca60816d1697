#include "platform/image/exif_orientation.h"

#include <cstring>

namespace platform {
namespace {

constexpr uint8_t kExifMark[6] = {'E', 'x', 'i', 'f', 0, 0};
constexpr uint16_t kOrientationTag = 0x0112;
constexpr uint16_t kShortType = 3;
constexpr size_t kEntryBytes = 12;

// Numbers of the TIFF block in its own byte order; every read is checked
// by the caller against the block's size first.
struct TiffBlock {
    std::span<const uint8_t> bytes;
    bool bigEndian = false;

    uint16_t U16(size_t at) const {
        const uint8_t* p = bytes.data() + at;
        return static_cast<uint16_t>(bigEndian ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8));
    }
    uint32_t U32(size_t at) const {
        const uint32_t hi = U16(at);
        const uint32_t lo = U16(at + 2);
        return bigEndian ? (hi << 16) | lo : (lo << 16) | hi;
    }
};

}  // namespace

int ExifOrientation(std::span<const uint8_t> segment) {
    if (segment.size() < sizeof kExifMark + 8 ||
        std::memcmp(segment.data(), kExifMark, sizeof kExifMark) != 0) {
        return 1;
    }
    TiffBlock tiff{segment.subspan(sizeof kExifMark)};
    const uint8_t* head = tiff.bytes.data();
    if (head[0] == 'M' && head[1] == 'M') {
        tiff.bigEndian = true;
    } else if (head[0] != 'I' || head[1] != 'I') {
        return 1;
    }
    if (tiff.U16(2) != 42) {
        return 1;
    }
    // Sizes stay in 64 bits: the offsets come from the file.
    const uint64_t size = tiff.bytes.size();
    const uint64_t directory = tiff.U32(4);
    if (directory < 8 || directory + 2 > size) {
        return 1;
    }
    const uint64_t entries = tiff.U16(static_cast<size_t>(directory));
    const uint64_t first = directory + 2;
    if (first + entries * kEntryBytes > size) {
        return 1;
    }
    for (uint64_t i = 0; i < entries; ++i) {
        const size_t entry = static_cast<size_t>(first + i * kEntryBytes);
        if (tiff.U16(entry) != kOrientationTag) {
            continue;
        }
        if (tiff.U16(entry + 2) != kShortType || tiff.U32(entry + 4) != 1) {
            return 1;
        }
        const int value = tiff.U16(entry + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

}  // namespace platform
