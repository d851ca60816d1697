// Finding a file by a name whose A-Z case may differ from the name on disk,
// as on systems whose file names ignore case.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// `path` when it exists as written; else the entry of its folder whose name
// equals the last part of `path` with A-Z case ignored (the first in byte
// order when several do); else nothing. The folder itself is taken as
// written.
std::optional<std::wstring> FindFileIgnoringCase(std::wstring_view path);
