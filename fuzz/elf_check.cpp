// The completeness check of downloaded programs over any bytes: it never
// reads outside them, and a file it accepts stays accepted with bytes added
// (nothing it checked lies beyond the end).
#include <string>

#include "updater/elf_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const ElfKind kind = NativeElfKind();
    if (IsCompleteElfBytes(bytes, kind)) {
        const std::string longer = std::string(bytes) + "tail";
        if (!IsCompleteElfBytes(longer, kind)) {
            __builtin_trap();
        }
    }
    return 0;
}
