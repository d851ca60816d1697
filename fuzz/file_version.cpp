// The version-note reader over arbitrary file contents.
#include <cstring>

#include "platform/process/file_version.h"

// The read callback refuses any range reaching past the input. Comparing length with size -
// offset, once offset <= size holds, cannot overflow the way offset + length could.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto read = [&](uint64_t offset, uint64_t length, char* out) {
        if (offset > size || length > size - offset) {
            return false;
        }
        std::memcpy(out, data + offset, length);
        return true;
    };
    platform::ParseFileVersion(size, read);
    return 0;
}
