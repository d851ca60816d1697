#include "platform/image/image_input.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

size_t ImageInput::Read(void* to, size_t count) {
    if (m_file) {
        return std::fread(to, 1, count, m_file);
    }
    const size_t n = std::min(count, m_bytes.size() - m_position);
    if (n > 0) {
        std::memcpy(to, m_bytes.data() + m_position, n);
    }
    m_position += n;
    return n;
}

bool ImageInput::ReadAll(std::vector<uint8_t>& bytes, size_t limit) {
    bytes.clear();
    uint8_t chunk[65536];
    for (;;) {
        const size_t n = Read(chunk, sizeof chunk);
        if (n == 0) {
            return !m_file || !std::ferror(m_file);
        }
        if (bytes.size() + n > limit) {
            return false;
        }
        try {
            bytes.insert(bytes.end(), chunk, chunk + n);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
}

}  // namespace platform
