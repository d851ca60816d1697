// Where a decoder reads its bytes from: a block in memory or an open file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

namespace platform {

class ImageInput {
  public:
    explicit ImageInput(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
    explicit ImageInput(std::FILE* file) : m_file(file) {}

    // Copies up to `count` bytes; returns how many it copied.
    size_t Read(void* to, size_t count);

    std::FILE* File() const { return m_file; }
    std::span<const uint8_t> Bytes() const { return m_bytes; }

  private:
    std::span<const uint8_t> m_bytes;
    std::FILE* m_file = nullptr;
    size_t m_position = 0;
};

}  // namespace platform
