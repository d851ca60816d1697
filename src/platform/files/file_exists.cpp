/*
 * Answers whether stat succeeds on the UTF-8 form of the path; a path NativePath refuses answers
 * false.
 */
#include "platform/files/file_exists.h"

#include <sys/stat.h>

#include "platform/files/native_path.h"

bool FileExists(std::wstring_view path) {
    const auto native = platform::NativePath(path);
    struct stat info;
    return native && stat(native->c_str(), &info) == 0;
}
