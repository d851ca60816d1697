// A PNG's chunks and the zlib stream of its image data, taken apart and put
// together again, for tests that damage them.
#pragma once

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decode_helpers.h"

namespace image_fixtures {

// One chunk without its length and CRC, which ChunkBytes works out again.
struct Chunk {
    std::string type;
    std::string data;
};

inline std::vector<Chunk> Chunks(const std::string& png) {
    std::vector<Chunk> chunks;
    // Starts after the 8-byte signature. Each chunk has 12 bytes of framing: 4 of length, 4 of
    // type, then the data, then 4 of CRC. The loop stops once fewer than 12 bytes remain, and
    // substr shortens the data of a chunk whose length runs past the end.
    for (size_t at = 8; at + 12 <= png.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(png.data() + at);
        // The length is big-endian.
        const size_t length = size_t{p[0]} << 24 | size_t{p[1]} << 16 | size_t{p[2]} << 8 | p[3];
        chunks.push_back({png.substr(at + 4, 4), png.substr(at + 8, length)});
        at += 12 + length;
    }
    return chunks;
}

inline std::string ChunkBytes(const Chunk& c) {
    const std::string body = c.type + c.data;
    // The CRC covers the type and the data but not the length, as PNG requires.
    const uLong crc =
        crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()));
    return Be32(static_cast<uint32_t>(c.data.size())) + body + Be32(static_cast<uint32_t>(crc));
}

inline std::string Assemble(const std::vector<Chunk>& chunks) {
    std::string png = "\x89PNG\r\n\x1A\n";
    for (const Chunk& c : chunks) {
        png += ChunkBytes(c);
    }
    return png;
}

// Joins the data of every IDAT chunk in file order, because one zlib stream may be split across
// several chunks.
inline std::string ImageData(const std::string& png) {
    std::string data;
    for (const Chunk& c : Chunks(png)) {
        if (c.type == "IDAT") {
            data += c.data;
        }
    }
    return data;
}

inline std::string Inflate(const std::string& stream) {
    z_stream z{};
    EXPECT_EQ(inflateInit(&z), Z_OK);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    z.avail_in = static_cast<uInt>(stream.size());
    std::string raw;
    char out[65536];
    int ret = Z_OK;
    // Refills the 64 KiB output buffer for as long as inflate returns Z_OK. Any other result ends
    // the loop, and only Z_STREAM_END counts as a whole stream.
    while (ret == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = sizeof out;
        ret = inflate(&z, Z_NO_FLUSH);
        raw.append(out, sizeof out - z.avail_out);
    }
    EXPECT_EQ(ret, Z_STREAM_END);
    inflateEnd(&z);
    return raw;
}

// `raw` compressed, then `zeros` zero bytes more in the same stream.
inline std::string Deflate(const std::string& raw, size_t zeros = 0) {
    z_stream z{};
    EXPECT_EQ(deflateInit(&z, 9), Z_OK);
    std::string stream;
    char out[65536];
    // Feeds one piece of input and keeps draining output while deflate fills the whole buffer.
    // Spare room in the buffer means everything pending for this call has been taken.
    auto pump = [&](const char* data, size_t size, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
        z.avail_in = static_cast<uInt>(size);
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            stream.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    };
    pump(raw.data(), raw.size(), Z_NO_FLUSH);
    // Zeros go in as pieces of at most 1 MiB, so a huge count needs no buffer of its full size.
    // The stream can then inflate to far more than its own size.
    const std::string block(1 << 20, '\0');
    for (size_t left = zeros; left > 0;) {
        const size_t n = std::min(left, block.size());
        pump(block.data(), n, Z_NO_FLUSH);
        left -= n;
    }
    // Z_FINISH with no input flushes the rest and writes the end of the stream.
    pump(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    return stream;
}

// The PNG with its image data replaced by one IDAT chunk for each piece.
inline std::string WithImageDataIn(const std::string& png, const std::vector<std::string>& pieces) {
    std::vector<Chunk> chunks;
    // All pieces go where the first IDAT chunk stood, and later IDAT chunks are dropped. A PNG
    // with no IDAT gets no pieces at all.
    bool placed = false;
    for (Chunk& c : Chunks(png)) {
        if (c.type != "IDAT") {
            chunks.push_back(std::move(c));
        } else if (!placed) {
            for (const std::string& piece : pieces) {
                chunks.push_back({"IDAT", piece});
            }
            placed = true;
        }
    }
    return Assemble(chunks);
}

// The PNG with its image data replaced by one IDAT chunk holding `stream`.
inline std::string WithImageData(const std::string& png, const std::string& stream) {
    return WithImageDataIn(png, {stream});
}

// The PNG with a wrong CRC on its chunk number `n` (from 0) of `type`.
inline std::string WithWrongCrc(const std::string& png, const std::string& type, size_t n) {
    std::string out = png;
    size_t seen = 0;
    for (size_t at = 8; at + 12 <= out.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(out.data() + at);
        const size_t length = size_t{p[0]} << 24 | size_t{p[1]} << 16 | size_t{p[2]} << 8 | p[3];
        // Only chunks of the given type are counted, so n picks, for example, the second IDAT.
        if (out.compare(at + 4, 4, type) == 0 && seen++ == n) {
            // The CRC is the last 4 bytes of the chunk. Flipping the low bit of its final byte
            // makes it wrong.
            out[at + 8 + length + 3] ^= 0x01;
            return out;
        }
        at += 12 + length;
    }
    ADD_FAILURE() << "no chunk " << n << " of " << type;
    return out;
}

}  // namespace image_fixtures
