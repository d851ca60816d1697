// Where a decoder reads its bytes from: a block in memory or an open file.
// A file is read through a buffer of ours, a large piece at a time, so that
// decoders reading a byte or a chunk header at a time cost no locked call
// and no system call each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <vector>

namespace platform {

// The big-endian 32-bit number at `p`, as PNG chunks write their lengths,
// types and CRCs.
inline uint32_t Big32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// A run of the input's bytes that a decoder took as one piece of its data,
// and the CRC-32 the input gives for it.
struct InputChunk {
    uint64_t offset = 0;
    uint32_t length = 0;
    uint32_t crc = 0;
};

class ImageInput {
  public:
    explicit ImageInput(std::span<const uint8_t> bytes)
        : m_bytes(bytes), m_data(bytes.data()), m_end(bytes.size()) {}
    // Read from the file's position now.
    explicit ImageInput(std::FILE* file);

    // Copies up to `count` bytes; returns how many it copied. A read of no
    // bytes touches neither `to` nor the input (whose bytes may not be at
    // hand yet).
    size_t Read(void* to, size_t count) {
        if (count == 0) {
            return 0;
        }
        if (count <= m_end - m_at) {
            std::memcpy(to, m_data + m_at, count);
            m_at += count;
            return count;
        }
        return ReadMore(static_cast<uint8_t*>(to), count);
    }
    // Passes over `count` bytes without reading them where it can; false
    // when the input could not move, and it then ends there: no later read
    // gives bytes from the wrong place. True does not promise the bytes
    // were there: the next read finds out.
    bool Skip(uint64_t count);
    // Bytes taken from the input so far, skipped ones included.
    uint64_t Position() const { return m_taken + m_at; }
    // Back to where the input started; false when a file cannot go back.
    bool Rewind();

    std::FILE* File() const { return m_file; }
    std::span<const uint8_t> Bytes() const { return m_bytes; }

  private:
    size_t ReadMore(uint8_t* to, size_t count);

    std::span<const uint8_t> m_bytes;
    std::FILE* m_file = nullptr;
    int64_t m_start = 0;  // the file's position at the start
    std::vector<uint8_t> m_buffer;
    // The bytes at hand: m_data[m_at .. m_end); a file's buffer, or the
    // block in memory entire.
    const uint8_t* m_data = nullptr;
    size_t m_at = 0;
    size_t m_end = 0;
    uint64_t m_taken = 0;  // bytes before m_data's start
    bool m_stuck = false;  // a skip failed: where the file is, is unknown
};

}  // namespace platform
