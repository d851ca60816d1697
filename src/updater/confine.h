// Where a script line may reach: local paths stay inside the updater's
// folder, server objects stay under the product's base path.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The local path (UTF-8, without "." or ".." segments) that `path` names when
// it lies inside `appFolder`: a relative path counts from `appFolder`, and a
// symbolic link on the way that leads out of the folder makes it outside.
// Nothing for a path outside, the folder itself, or a path holding a NUL.
std::optional<std::string> ConfineLocalPath(const std::wstring& appFolder, std::wstring_view path);

// True for a relative object name below the base path: not empty, no leading
// "/", no ".." segment, no scheme, no backslash or control character.
bool IsServerObjectName(std::wstring_view name);
