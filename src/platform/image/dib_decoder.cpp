// Our own reader of BMP files and packed device-independent bitmaps. Every
// header field is checked against the block before a pixel is read, since
// packed bitmaps arrive from other programs through the clipboard.
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "platform/image/decoders.h"

namespace platform {
namespace {

constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr size_t kFileHeaderSize = 14;

uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

struct DibHeader {
    size_t headerSize = 0;
    bool core = false;  // the old 12-byte header with 3-byte colours
    bool os2 = false;   // OS/2 2.x: 16 to 64 bytes, fields past the size left out
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = kRgb;
    uint32_t sizeImage = 0;
    uint32_t colorsUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0};  // red, green, blue, alpha
    size_t tableOffset = 0;            // colours start here, after any masks
    size_t tableEntries = 0;           // the palette
    uint64_t skippedEntries = 0;       // a colour table a true-colour picture may carry
    size_t entrySize = 4;
};

bool IsWindowsHeader(size_t size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

bool IsOs2Header(size_t size) {
    return size >= 16 && size <= 64 && !IsWindowsHeader(size);
}

bool ParseHeader(std::span<const uint8_t> block, DibHeader& h) {
    if (block.size() < 4) {
        return false;
    }
    const uint8_t* p = block.data();
    h.headerSize = U32(p);
    if (h.headerSize != 12 && !IsWindowsHeader(h.headerSize) && !IsOs2Header(h.headerSize)) {
        return false;
    }
    if (block.size() < h.headerSize) {
        return false;
    }
    h.os2 = IsOs2Header(h.headerSize);
    // An OS/2 2.x header holds the fields of the Windows one as far as it
    // reaches; the ones it leaves out are zero.
    auto field = [&](size_t at) { return at + 4 <= h.headerSize ? U32(p + at) : 0; };
    int planes = 0;
    if (h.headerSize == 12) {
        h.core = true;
        h.entrySize = 3;
        h.width = U16(p + 4);
        h.height = U16(p + 6);
        planes = U16(p + 8);
        h.bitCount = U16(p + 10);
    } else {
        h.width = static_cast<int32_t>(U32(p + 4));
        h.height = static_cast<int32_t>(U32(p + 8));
        planes = U16(p + 12);
        h.bitCount = U16(p + 14);
        h.compression = field(16);
        h.sizeImage = field(20);
        h.colorsUsed = field(32);
    }
    if (planes != 1 || h.width <= 0 || h.height == 0) {
        return false;
    }
    if (h.height < 0) {
        h.topDown = true;
        h.height = -h.height;
    }
    switch (h.bitCount) {
        case 1:
        case 4:
        case 8:
        case 16:
        case 24:
        case 32:
            break;
        default:
            return false;
    }
    // OS/2 has no bit fields (its 3 is Huffman coding and 4 RLE24, which we
    // do not read), rows only from the bottom up and RGB colours only.
    if (h.os2 && (h.compression == kBitFields || (h.headerSize >= 46 && U16(p + 44) != 0) ||
                  (h.headerSize >= 60 && U32(p + 56) != 0))) {
        return false;
    }
    const bool compressionFits =
        h.compression == kRgb || (h.compression == kRle8 && h.bitCount == 8 && !h.topDown) ||
        (h.compression == kRle4 && h.bitCount == 4 && !h.topDown) ||
        (h.compression == kBitFields && (h.bitCount == 16 || h.bitCount == 32));
    if (!compressionFits) {
        return false;
    }

    h.tableOffset = h.headerSize;
    if (!h.os2 && h.headerSize >= 52) {
        for (int i = 0; i < 3; ++i) {
            h.masks[i] = U32(p + 40 + 4 * i);
        }
    }
    if (!h.os2 && h.headerSize >= 56) {
        h.masks[3] = U32(p + 52);
    }
    if (h.compression == kBitFields && h.headerSize == 40) {
        if (block.size() < h.headerSize + 12) {
            return false;
        }
        for (int i = 0; i < 3; ++i) {
            h.masks[i] = U32(p + 40 + 4 * i);
        }
        h.tableOffset += 12;
    }

    // The colours used size the palette of a palette picture; a true-colour
    // picture may carry that many colours as a hint, which we skip.
    if (h.bitCount <= 8) {
        const size_t fullTable = size_t{1} << h.bitCount;
        h.tableEntries = h.colorsUsed != 0 ? h.colorsUsed : fullTable;
        if (h.tableEntries > fullTable) {
            return false;
        }
    } else {
        h.skippedEntries = h.colorsUsed;
    }
    return h.tableOffset + h.tableEntries * h.entrySize <= block.size();
}

// Where the rows start when nothing says: right after the colours.
uint64_t PackedOffset(const DibHeader& h) {
    return h.tableOffset + (h.tableEntries + h.skippedEntries) * h.entrySize;
}

// Where one colour channel sits in a 16 or 32 bit pixel.
struct Channel {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    uint8_t Extract(uint32_t pixel) const {
        if (bits == 0) {
            return 0;
        }
        const uint32_t v = (pixel & mask) >> shift;
        if (bits >= 8) {
            return static_cast<uint8_t>(v >> (bits - 8));
        }
        const uint32_t max = (1u << bits) - 1;
        return static_cast<uint8_t>((v * 255 + max / 2) / max);
    }
};

bool MakeChannel(uint32_t mask, int bitCount, Channel& c) {
    c = Channel{};
    if (mask == 0) {
        return true;
    }
    if (bitCount == 16 && mask > 0xFFFF) {
        return false;
    }
    c.mask = mask;
    c.shift = std::countr_zero(mask);
    const uint32_t shifted = mask >> c.shift;
    if ((shifted & (shifted + 1)) != 0) {
        return false;  // bits of a channel must be contiguous
    }
    c.bits = std::popcount(mask);
    return true;
}

bool DecodeMasked(const DibHeader& h, const uint8_t* pixels, size_t stride, Image& out,
                  DecodeMemory& memory) {
    uint32_t masks[4] = {h.masks[0], h.masks[1], h.masks[2], h.masks[3]};
    if (h.compression == kRgb) {
        // Plain 16 and 32 bit rows have a fixed layout and no alpha.
        if (h.bitCount == 16) {
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        } else {
            masks[0] = 0xFF0000, masks[1] = 0xFF00, masks[2] = 0xFF;
        }
        masks[3] = 0;
    }
    Channel red, green, blue, alpha;
    if (!MakeChannel(masks[0], h.bitCount, red) || !MakeChannel(masks[1], h.bitCount, green) ||
        !MakeChannel(masks[2], h.bitCount, blue) || !MakeChannel(masks[3], h.bitCount, alpha)) {
        return false;
    }
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);
    if (!CreateCounted(out, memory, width, height, 24, h.bitCount)) {
        return false;
    }
    if (alpha.bits > 0 && !CreateAlphaCounted(out, memory)) {
        out.Clear();
        return false;
    }
    const int bytesPerPixel = h.bitCount / 8;
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + stride * static_cast<size_t>(h.topDown ? y : height - 1 - y);
        uint8_t* dst = out.Row(y);
        uint8_t* dstAlpha = alpha.bits > 0 ? out.AlphaRow(y) : nullptr;
        for (int x = 0; x < width; ++x, src += bytesPerPixel, dst += 3) {
            const uint32_t pixel = bytesPerPixel == 2 ? U16(src) : U32(src);
            dst[0] = blue.Extract(pixel);
            dst[1] = green.Extract(pixel);
            dst[2] = red.Extract(pixel);
            if (dstAlpha) {
                dstAlpha[x] = alpha.Extract(pixel);
            }
        }
    }
    // Many writers leave the alpha byte at zero and mean no alpha at all.
    if (out.HasAlpha() && (out.AlphaIsAll(0) || out.AlphaIsAll(255))) {
        out.DropAlpha();
    }
    return true;
}

// Run-length encoded rows, bottom line first. Pixels the data skips keep
// index 0. Data that ends before the end-of-picture mark and before the
// last line is a damaged file.
bool DecodeRle(const DibHeader& h, std::span<const uint8_t> data, Image& out) {
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);
    const bool four = h.compression == kRle4;
    std::memset(out.Row(0), 0, out.Stride() * static_cast<size_t>(height));
    int x = 0;
    int line = 0;
    size_t i = 0;
    // Pixels past the right edge are dropped; x stops there so that long
    // runs cannot carry it past any bound.
    auto put = [&](int index) {
        if (x < width) {
            out.SetIndex(x, height - 1 - line, index);
            ++x;
        }
    };
    while (line < height) {
        if (i + 2 > data.size()) {
            return false;
        }
        const int count = data[i];
        const int value = data[i + 1];
        i += 2;
        if (count > 0) {
            // Pixels past the right edge are dropped, so the run stops
            // there: its cost stays within the picture's pixels.
            const int run = std::min(count, width - x);
            for (int k = 0; k < run; ++k) {
                put(four ? ((k & 1) ? (value & 0x0F) : (value >> 4)) : value);
            }
        } else if (value == 0) {
            x = 0;
            ++line;
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (i + 2 > data.size()) {
                return false;
            }
            x = std::min(width, x + data[i]);
            line += data[i + 1];
            i += 2;
        } else {
            const size_t bytes = four ? (static_cast<size_t>(value) + 1) / 2 : value;
            if (i + bytes > data.size()) {
                return false;
            }
            for (int k = 0; k < value; ++k) {
                const uint8_t b = data[i + (four ? k / 2 : k)];
                put(four ? ((k & 1) ? (b & 0x0F) : (b >> 4)) : b);
            }
            i += (bytes + 1) & ~size_t{1};  // absolute runs keep word alignment
        }
    }
    return true;
}

// The colour table that ParseHeader found within `block`.
void SetDibPalette(std::span<const uint8_t> block, const DibHeader& h, Image& out) {
    if (h.bitCount <= 8) {
        const uint8_t* table = block.data() + h.tableOffset;
        for (size_t i = 0; i < h.tableEntries; ++i, table += h.entrySize) {
            out.Palette()[i] = PaletteColor{table[0], table[1], table[2]};
        }
    }
}

// Decodes the bitmap whose header starts `block` and whose pixel rows start
// at `pixelOffset` within it.
bool DecodeDib(std::span<const uint8_t> block, const DibHeader& h, size_t pixelOffset, Image& out,
               DecodeMemory& memory) {
    if (!PixelBlockFits(h.width, h.height, h.bitCount) || pixelOffset > block.size()) {
        return false;
    }
    const std::span<const uint8_t> data = block.subspan(pixelOffset);
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);

    const bool rle = h.compression == kRle4 || h.compression == kRle8;
    if (rle) {
        if (!CreateCounted(out, memory, width, height, h.bitCount)) {
            return false;
        }
    } else {
        // Each stored row is padded to four bytes.
        const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
        if (stride * static_cast<uint64_t>(h.height) > data.size()) {
            return false;
        }
        if (h.bitCount == 16 || h.bitCount == 32) {
            if (!DecodeMasked(h, data.data(), stride, out, memory)) {
                out.Clear();
                return false;
            }
            return true;
        }
        if (!CreateCounted(out, memory, width, height, h.bitCount)) {
            return false;
        }
        const size_t rowBytes = RowBytes(width, h.bitCount);
        for (int y = 0; y < height; ++y) {
            const size_t from = stride * static_cast<size_t>(h.topDown ? y : height - 1 - y);
            std::memcpy(out.Row(y), data.data() + from, rowBytes);
        }
    }

    SetDibPalette(block, h, out);
    if (rle) {
        const size_t size =
            h.sizeImage != 0 && h.sizeImage < data.size() ? h.sizeImage : data.size();
        if (!DecodeRle(h, data.first(size), out)) {
            out.Clear();
            return false;
        }
    }
    return true;
}

// The input's length, when it has one: a block in memory or a regular file
// read from its start.
std::optional<uint64_t> InputSize(ImageInput& input) {
    if (!input.File()) {
        return input.Bytes().size();
    }
    struct stat status {};
    if (fstat(fileno(input.File()), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    return static_cast<uint64_t>(status.st_size);
}

// Appends the rest of the input to `bytes`, every byte counted.
bool ReadRest(ImageInput& input, DecodeMemory& memory, std::optional<uint64_t> size,
              std::vector<uint8_t>& bytes) {
    try {
        if (size && *size > bytes.size()) {
            if (!memory.Take(*size - bytes.size())) {
                return false;
            }
            bytes.reserve(static_cast<size_t>(*size));
        }
        uint64_t counted = std::max<uint64_t>(bytes.capacity(), size.value_or(0));
        uint8_t chunk[65536];
        for (size_t n; (n = input.Read(chunk, sizeof chunk)) > 0;) {
            // Input without a length, or a file that grew while it was read.
            if (bytes.size() + n > counted) {
                if (!memory.Take(bytes.size() + n - counted)) {
                    return false;
                }
                counted = bytes.size() + n;
            }
            bytes.insert(bytes.end(), chunk, chunk + n);
        }
        return !input.File() || !std::ferror(input.File());
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Reads an uncompressed palette or 24-bit bitmap's rows straight into the
// picture, one stored row at a time: holding the file beside its pixels
// would take the memory twice. `head` holds the file's first bytes, which
// may already hold the first rows.
bool StreamRows(ImageInput& input, const std::vector<uint8_t>& head, const DibHeader& h,
                uint64_t pixelStart, Image& out, DecodeMemory& memory) {
    const int width = static_cast<int>(h.width);
    const int height = static_cast<int>(h.height);
    const size_t stride = (static_cast<size_t>(width) * h.bitCount + 31) / 32 * 4;
    std::vector<uint8_t> row;
    try {
        if (!memory.Take(stride)) {
            return false;
        }
        row.resize(stride);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (!CreateCounted(out, memory, width, height, h.bitCount)) {
        return false;
    }
    uint64_t position = pixelStart;  // in the file
    auto next = [&](uint8_t* to, size_t count) {
        size_t done = 0;
        if (position < head.size()) {
            done = std::min<size_t>(count, head.size() - static_cast<size_t>(position));
            std::memcpy(to, head.data() + position, done);
        }
        done += input.Read(to + done, count - done);
        position += done;
        return done == count;
    };
    // Rows that start past what the head holds: skip to them.
    uint8_t chunk[65536];
    for (uint64_t skip = pixelStart > head.size() ? pixelStart - head.size() : 0; skip > 0;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(skip, sizeof chunk));
        if (input.Read(chunk, n) != n) {
            out.Clear();
            return false;
        }
        skip -= n;
    }
    const size_t rowBytes = RowBytes(width, h.bitCount);
    for (int i = 0; i < height; ++i) {
        if (!next(row.data(), stride)) {
            out.Clear();
            return false;
        }
        std::memcpy(out.Row(h.topDown ? i : height - 1 - i), row.data(), rowBytes);
    }
    return true;
}

}  // namespace

bool DecodePackedDib(std::span<const uint8_t> block, Image& out, DecodeMemory& memory) {
    DibHeader h;
    if (!ParseHeader(block, h) || PackedOffset(h) > block.size()) {
        return false;
    }
    return DecodeDib(block, h, static_cast<size_t>(PackedOffset(h)), out, memory);
}

bool DecodePackedDib(std::span<const uint8_t> block, Image& out) {
    DecodeMemory memory;
    return DecodePackedDib(block, out, memory);
}

bool DecodeBmp(ImageInput& input, Image& out, DecodeMemory& memory) {
    // The file header, the largest bitmap header, its masks and a full
    // colour table: everything before the rows.
    constexpr size_t kHeadBytes = kFileHeaderSize + 124 + 12 + 256 * 4;
    const std::optional<uint64_t> size = InputSize(input);
    std::vector<uint8_t> file(kHeadBytes);
    if (!memory.Take(kHeadBytes)) {
        return false;
    }
    file.resize(input.Read(file.data(), kHeadBytes));
    if (file.size() < kFileHeaderSize || file[0] != 'B' || file[1] != 'M') {
        return false;
    }
    DibHeader h;
    if (!ParseHeader(std::span<const uint8_t>(file).subspan(kFileHeaderSize), h)) {
        return false;
    }
    const uint32_t offBits = U32(file.data() + 10);
    // Some writers leave the offset at zero; their rows follow the colours.
    uint64_t pixelOffset = PackedOffset(h);
    if (offBits != 0) {
        if (offBits < kFileHeaderSize + h.tableOffset) {
            return false;
        }
        pixelOffset = offBits - kFileHeaderSize;
    }
    if (!PixelBlockFits(h.width, h.height, h.bitCount)) {
        return false;
    }
    // Plain palette and 24-bit rows go straight into the picture once the
    // file is known to hold them all.
    if (size && h.compression == kRgb && h.bitCount != 16 && h.bitCount != 32) {
        const uint64_t stride = (static_cast<uint64_t>(h.width) * h.bitCount + 31) / 32 * 4;
        const uint64_t pixelStart = kFileHeaderSize + pixelOffset;
        if (pixelStart > *size || stride * static_cast<uint64_t>(h.height) > *size - pixelStart) {
            return false;
        }
        if (!StreamRows(input, file, h, pixelStart, out, memory)) {
            return false;
        }
        SetDibPalette(std::span<const uint8_t>(file).subspan(kFileHeaderSize), h, out);
        return true;
    }
    // The rest, compressed or packed in other ways, is decoded from the
    // whole file.
    if (!ReadRest(input, memory, size, file)) {
        return false;
    }
    const std::span<const uint8_t> block = std::span<const uint8_t>(file).subspan(kFileHeaderSize);
    if (pixelOffset > block.size()) {
        return false;
    }
    return DecodeDib(block, h, static_cast<size_t>(pixelOffset), out, memory);
}

}  // namespace platform
