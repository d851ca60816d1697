/*
 * Builds page image streams that carry a PNG's compressed rows or a whole JPEG by pointing at the
 * file rather than copying it. PngRowsOf and JpegFileOf check that the format can be embedded as
 * it is and that it matches the decoded Image. They then record the byte ranges, each with a
 * CRC-32, in a FileBytes, together with the FileIdentity taken when the file was opened. At write
 * time FileBytes reopens the path, requires the same identity, streams the ranges to the sink and
 * fails the page when a checksum differs.
 */
#include "platform/image/file_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace platform {

// Copies device, inode, size and change time from fstat on the open descriptor; on failure
// identity is left untouched.
bool IdentityOf(int fd, FileIdentity& identity) {
    struct stat st {};
    if (fstat(fd, &st) != 0)
        return false;
    identity = {st.st_dev, st.st_ino, st.st_size, st.st_ctim};
    return true;
}

namespace {

// Size of the read buffer: a 1 MiB range takes four pread calls.
constexpr size_t kPiece = 256 * 1024;

// Byte ranges of a file, each with the CRC-32 of `prefix` and its bytes.
class FileBytes final : public PageImageStream {
  public:
    // Each chunk is a file range with its expected CRC. prefix is fed into each chunk's CRC but is
    // never written.
    FileBytes(std::string path, FileIdentity opened, std::vector<InputChunk> chunks,
              std::string prefix, int width, int height, std::string entries)
        : path_(std::move(path)),
          opened_(opened),
          chunks_(std::move(chunks)),
          prefix_(std::move(prefix)),
          width_(width),
          height_(height),
          entries_(std::move(entries)) {
        for (const InputChunk& c : chunks_)
            length_ += c.length;
    }

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    std::string Entries() const override { return entries_; }
    uint64_t Length() const override { return length_; }

    // Checks by path, so a file that was removed, replaced or changed since it was opened reports
    // false.
    bool Available() const override {
        struct stat st {};
        if (stat(path_.c_str(), &st) != 0)
            return false;
        return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_ctim} == opened_;
    }

    // The file is opened by path and its identity is then checked on the descriptor in WriteFrom,
    // so the bytes read come from the very file that was checked even if the path is swapped in
    // between.
    bool Write(const Out& out) const override {
        const int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        const bool ok = WriteFrom(fd, out);
        close(fd);
        return ok;
    }

  private:
    bool WriteFrom(int fd, const Out& out) const {
        FileIdentity now;
        if (!IdentityOf(fd, now) || !(now == opened_))
            return false;
        std::vector<uint8_t> piece(kPiece);
        for (const InputChunk& c : chunks_) {
            // Each chunk's CRC starts fresh over prefix_ and then its data. With "IDAT" this
            // matches how a PNG chunk's CRC covers the chunk type and then its data.
            uLong crc = crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef*>(prefix_.data()),
                              static_cast<uInt>(prefix_.size()));
            uint64_t at = c.offset;
            uint64_t left = c.length;
            while (left > 0) {
                const size_t want = static_cast<size_t>(std::min<uint64_t>(kPiece, left));
                // Short reads are taken as they come. A result of 0 means the file ended before
                // the chunk did.
                const ssize_t got = pread(fd, piece.data(), want, static_cast<off_t>(at));
                if (got <= 0)
                    return false;
                crc = crc32(crc, piece.data(), static_cast<uInt>(got));
                // Bytes reach out before the chunk's CRC is known, so a mismatch fails the page
                // after part of it has already been written.
                if (!out(piece.data(), static_cast<size_t>(got)))
                    return false;
                at += static_cast<uint64_t>(got);
                left -= static_cast<uint64_t>(got);
            }
            // What was written is what was read, or the page fails.
            if (static_cast<uint32_t>(crc) != c.crc)
                return false;
        }
        return true;
    }

    std::string path_;
    FileIdentity opened_;
    std::vector<InputChunk> chunks_;
    std::string prefix_;
    int width_;
    int height_;
    std::string entries_;
    uint64_t length_ = 0;
};

// Two uppercase hex digits, for example 200 gives "C8".
std::string Hex(uint8_t v) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[v >> 4], digits[v & 15]};
}

}  // namespace

std::shared_ptr<const PageImageStream> PngRowsOf(std::FILE* file, const std::string& path,
                                                 const FileIdentity& opened, const Image& decoded,
                                                 std::vector<InputChunk> stream) {
    // Without an alpha plane or a transparent colour the rows alone are the
    // picture, whatever tRNS the file has.
    if (!file || stream.empty() || !decoded.HasPixels() || decoded.HasAlpha() ||
        decoded.TransparentIndex() >= 0)
        return nullptr;
    const int fd = fileno(file);
    // The signature and the header chunk, which the decoder checked.
    uint8_t head[33];
    // The 33 bytes are 8 of signature, the IHDR length and type (8), its 13 data bytes and a
    // 4-byte CRC. Width, height, depth, colour type and interlace sit at offsets 16, 20, 24, 25
    // and 28.
    if (pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head) ||
        Big32(head + 8) != 13 || !std::equal(head + 12, head + 16, "IHDR"))
        return nullptr;
    const int width = static_cast<int>(Big32(head + 16));
    const int height = static_cast<int>(Big32(head + 20));
    const int depth = head[24];
    const int colorType = head[25];
    const int interlace = head[28];
    if (depth != 8 || interlace != 0 || width != decoded.Width() || height != decoded.Height())
        return nullptr;
    // Predictor 15 lets the reader undo PNG's per-row filters, so the IDAT data passes unchanged,
    // with Colors 1 or 3 and Columns equal to the width.
    const std::string predictor = " /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors ";
    const std::string rest = " /BitsPerComponent 8 /Columns " + std::to_string(width) + " >>";
    std::string entries;
    switch (colorType) {
        case 0:  // grey: the decoded picture's palette is the ramp
            if (decoded.Depth() != 8)
                return nullptr;
            entries = "/ColorSpace /DeviceGray /BitsPerComponent 8" + predictor + "1" + rest;
            break;
        case 2:
            if (decoded.Depth() != 24)
                return nullptr;
            entries = "/ColorSpace /DeviceRGB /BitsPerComponent 8" + predictor + "3" + rest;
            break;
        case 3: {
            if (decoded.Depth() != 8)
                return nullptr;
            std::string lookup;
            // The indexed space declares 255 as its highest index, so all 256 entries are written
            // (1536 hex digits). Entries past the palette's size are default PaletteColor values.
            for (int i = 0; i < 256; ++i) {
                const PaletteColor c = i < static_cast<int>(decoded.Palette().size())
                                           ? decoded.Palette()[i]
                                           : PaletteColor{};
                lookup += Hex(c.red) + Hex(c.green) + Hex(c.blue);
            }
            entries = "/ColorSpace [/Indexed /DeviceRGB 255 <" + lookup + ">] /BitsPerComponent 8" +
                      predictor + "1" + rest;
            break;
        }
        default:
            return nullptr;
    }
    return std::make_shared<FileBytes>(path, opened, std::move(stream), "IDAT", width, height,
                                       std::move(entries));
}

namespace {

// The number of colour components of the JPEG's frame when a page may carry
// it as it is, else 0; `head` is the start of the file.
int PassableComponents(const std::vector<uint8_t>& b) {
    if (b.size() < 2 || b[0] != 0xFF || b[1] != 0xD8)
        return 0;
    size_t i = 2;  // after the start-of-image marker
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF)
            return 0;
        const uint8_t marker = b[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // The two length bytes follow the marker and count themselves; the loop needs four bytes
        // in hand to read them.
        const size_t length = (size_t{b[i + 2]} << 8) | b[i + 3];
        if (length < 2)
            return 0;
        // Covers SOF0 to SOF15 but leaves out C4, C8 and CC, which share that range without being
        // frame headers.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // Only C0 to C2, the Huffman-coded baseline, extended and progressive frames, pass.
            // b[i+4] is the sample precision and b[i+9] is the component count, which comes after
            // the height and width.
            if (marker > 0xC2 || length < 8 || i + 9 >= b.size() || b[i + 4] != 8)
                return 0;
            const int components = b[i + 9];
            return components == 1 || components == 3 ? components : 0;
        }
        if (marker == 0xDA)  // a scan before any frame
            return 0;
        i += 2 + length;
    }
    return 0;
}

// The segments before the frame header are read from at most this much of
// the file's start (EXIF, colour profiles and the like).
constexpr size_t kMaxJpegHead = 1u << 20;

}  // namespace

std::shared_ptr<const PageImageStream> JpegFileOf(std::FILE* file, const std::string& path,
                                                  const FileIdentity& opened,
                                                  const Image& decoded) {
    // The whole file becomes one chunk whose length is a uint32_t, so larger files are refused.
    if (!file || !decoded.HasPixels() || opened.size <= 0 ||
        static_cast<uint64_t>(opened.size) > 0xFFFFFFFFu)
        return nullptr;
    const int fd = fileno(file);
    // The frame header is searched for only in the first MiB, or in the whole file if it is
    // smaller.
    std::vector<uint8_t> head(std::min<size_t>(kMaxJpegHead, static_cast<size_t>(opened.size)));
    if (pread(fd, head.data(), head.size(), 0) != static_cast<ssize_t>(head.size()))
        return nullptr;
    const int components = PassableComponents(head);
    // One component must have decoded to depth 8 and three components to any other depth; for
    // example, a three-component frame decoded at depth 8 is refused.
    if (components == 0 || (components == 1) != (decoded.Depth() == 8))
        return nullptr;
    // The whole file is what the page will carry: as it was opened, or
    // the picture's own bytes are not kept.
    uLong crc = crc32(0, nullptr, 0);
    std::vector<uint8_t> piece(kPiece);
    for (uint64_t at = 0; at < static_cast<uint64_t>(opened.size);) {
        const size_t want = static_cast<size_t>(
            std::min<uint64_t>(kPiece, static_cast<uint64_t>(opened.size) - at));
        const ssize_t got = pread(fd, piece.data(), want, static_cast<off_t>(at));
        if (got <= 0)
            return nullptr;
        crc = crc32(crc, piece.data(), static_cast<uInt>(got));
        at += static_cast<uint64_t>(got);
    }
    FileIdentity after;
    // The identity is checked after the read, so a change made during the read moves the change
    // time and the CRC is discarded.
    if (!IdentityOf(fd, after) || !(after == opened))
        return nullptr;
    std::vector<InputChunk> whole{
        {0, static_cast<uint32_t>(opened.size), static_cast<uint32_t>(crc)}};
    return std::make_shared<FileBytes>(
        path, opened, std::move(whole), "", decoded.Width(), decoded.Height(),
        std::string(components == 1 ? "/ColorSpace /DeviceGray" : "/ColorSpace /DeviceRGB") +
            " /BitsPerComponent 8 /Filter /DCTDecode");
}

#ifdef PLAKATO_TEST_HOOKS
namespace {
// Empty until a test sets it, in which case DecodedFileHookForTests calls nothing.
std::function<void(const std::string&)> g_decodedFileHook;
}

void SetDecodedFileHookForTests(std::function<void(const std::string& path)> run) {
    g_decodedFileHook = std::move(run);
}

void DecodedFileHookForTests(const std::string& path) {
    if (g_decodedFileHook)
        g_decodedFileHook(path);
}
#endif

}  // namespace platform
