#include "platform/image/image_input.h"

#include <algorithm>
#include <cstring>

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

}  // namespace platform
