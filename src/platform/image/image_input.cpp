/*
 * Serves a decoder's reads from a memory block or from a file read through a 64 KiB buffer. Read
 * copies from the bytes at hand, m_data[m_at .. m_end), and leaves the rest to ReadMore, which
 * refills or reads straight into the target. m_taken counts the bytes before m_data, so Position()
 * is m_taken + m_at whichever source is in use. A failed seek sets m_stuck, after which the file
 * yields only what is already buffered until Rewind seeks back to the position recorded at
 * construction.
 */
#include "platform/image/image_input.h"

#include <sys/types.h>

#include <algorithm>
#include <limits>

namespace platform {
namespace {

constexpr size_t kBufferBytes = 64 * 1024;

}  // namespace

ImageInput::ImageInput(std::FILE* file) : m_file(file) {
    const off_t start = file ? ftello(file) : -1;
    // ftello gives -1 on failure and the null case does too; both start at 0.
    m_start = start > 0 ? start : 0;
}

size_t ImageInput::ReadMore(uint8_t* to, size_t count) {
    // Called only when `count` exceeds what is at hand, so all of that is copied first.
    size_t copied = m_end - m_at;
    if (copied > 0) {
        std::memcpy(to, m_data + m_at, copied);
    }
    m_at = m_end;
    if (!m_file || m_stuck) {
        return copied;
    }
    // Large reads go straight to their target; small ones through the buffer.
    if (count - copied >= kBufferBytes) {
        const size_t got = std::fread(to + copied, 1, count - copied, m_file);
        m_taken += m_end + got;
        m_data = nullptr;
        m_at = m_end = 0;
        return copied + got;
    }
    if (m_buffer.empty()) {
        m_buffer.resize(kBufferBytes);
    }
    m_taken += m_end;
    m_data = m_buffer.data();
    m_at = 0;
    m_end = std::fread(m_buffer.data(), 1, m_buffer.size(), m_file);
    // A short or failed fread leaves m_end small or 0, so the caller gets fewer bytes than asked.
    const size_t more = std::min(count - copied, m_end);
    std::memcpy(to + copied, m_data, more);
    m_at = more;
    return copied + more;
}

bool ImageInput::Skip(uint64_t count) {
    if (count <= m_end - m_at) {
        m_at += static_cast<size_t>(count);
        return true;
    }
    const uint64_t beyond = count - (m_end - m_at);
    m_at = m_end;
    if (!m_file || m_stuck) {
        return false;  // past a block in memory, or a file stuck before
    }
    m_taken += m_end;
    m_data = nullptr;
    m_at = m_end = 0;
    // A distance beyond off_t cannot be sought. Either failure marks the file stuck, since its
    // position is then unknown.
    if (beyond > static_cast<uint64_t>(std::numeric_limits<off_t>::max()) ||
        fseeko(m_file, static_cast<off_t>(beyond), SEEK_CUR) != 0) {
        m_stuck = true;
        return false;
    }
    m_taken += beyond;
    return true;
}

bool ImageInput::Rewind() {
    if (m_file) {
        if (fseeko(m_file, static_cast<off_t>(m_start), SEEK_SET) != 0) {
            return false;
        }
        m_data = nullptr;
        m_at = m_end = 0;
        m_taken = 0;
        // Seeking to a known place makes the position known again, so a stuck file reads once
        // more.
        m_stuck = false;
        return true;
    }
    m_data = m_bytes.data();
    m_at = 0;
    m_end = m_bytes.size();
    m_taken = 0;
    return true;
}

}  // namespace platform
