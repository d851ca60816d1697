#pragma once

#include <string>

namespace platform {

// The full path of the running program, from /proc/self/exe; empty when the
// system cannot tell.
std::wstring GetExecutablePath();

}  // namespace platform
