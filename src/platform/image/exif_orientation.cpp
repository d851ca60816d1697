/*
 * Reads the EXIF orientation from JPEG bytes without decoding the picture. JpegOrientation walks
 * the marker segments up to the first scan and passes each APP1 payload to ExifOrientation.
 * ExifOrientation checks the Exif mark and the TIFF header, then scans the first directory's
 * 12-byte entries for tag 0x0112. Every offset that comes from the file is bounds-checked before
 * TiffBlock reads through it, and bad or missing data yields 1.
 */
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

    // Joins two bytes in the block's order: bytes 12 34 give 0x1234 in big-endian and 0x3412 in
    // little-endian.
    uint16_t U16(size_t at) const {
        const uint8_t* p = bytes.data() + at;
        return static_cast<uint16_t>(bigEndian ? (p[0] << 8) | p[1] : p[0] | (p[1] << 8));
    }
    uint32_t U32(size_t at) const {
        const uint32_t hi = U16(at);
        const uint32_t lo = U16(at + 2);
        // In little-endian the first pair read is the low half: bytes 08 00 00 00 give U16s of 8
        // and 0, so the result is 8.
        return bigEndian ? (hi << 16) | lo : (lo << 16) | hi;
    }
};

}  // namespace

int ExifOrientation(std::span<const uint8_t> segment) {
    // The six-byte mark and the eight-byte TIFF header (byte order, 42, directory offset) must
    // both fit before any read.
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
    // entries is at most 65535, so the product cannot overflow 64 bits, and this one check covers
    // every entry read in the loop.
    if (first + entries * kEntryBytes > size) {
        return 1;
    }
    for (uint64_t i = 0; i < entries; ++i) {
        const size_t entry = static_cast<size_t>(first + i * kEntryBytes);
        if (tiff.U16(entry) != kOrientationTag) {
            continue;
        }
        // An orientation that is not a single SHORT counts as damaged, not skipped.
        if (tiff.U16(entry + 2) != kShortType || tiff.U32(entry + 4) != 1) {
            return 1;
        }
        const int value = tiff.U16(entry + 8);
        return value >= 1 && value <= 8 ? value : 1;
    }
    return 1;
}

int JpegOrientation(std::span<const uint8_t> file) {
    constexpr uint8_t kApp1 = 0xE1;
    constexpr uint8_t kStartOfScan = 0xDA;
    constexpr uint8_t kEnd = 0xD9;
    if (file.size() < 2 || file[0] != 0xFF || file[1] != 0xD8) {
        return 1;
    }
    size_t at = 2;
    while (at + 2 <= file.size()) {
        if (file[at] != 0xFF) {
            return 1;  // not a marker where one must be
        }
        const uint8_t marker = file[at + 1];
        if (marker == 0xFF) {
            ++at;  // a fill byte before the marker
            continue;
        }
        at += 2;
        if (marker == kStartOfScan || marker == kEnd) {
            return 1;
        }
        // TEM and RST0 to RST7 carry no length, so only their two marker bytes are passed.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            continue;  // markers without a length
        }
        if (at + 2 > file.size()) {
            return 1;
        }
        const size_t length = (size_t{file[at]} << 8) | file[at + 1];
        // The length counts its own two bytes, so a value below 2 is invalid, and it must fit in
        // what is left of the file.
        if (length < 2 || length > file.size() - at) {
            return 1;
        }
        if (marker == kApp1) {
            const int orientation = ExifOrientation(file.subspan(at + 2, length - 2));
            // A result of 1 keeps the search going, so an APP1 segment that is not EXIF does not
            // hide a later one.
            if (orientation != 1) {
                return orientation;
            }
        }
        at += length;
    }
    return 1;
}

}  // namespace platform
