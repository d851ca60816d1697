// Brisko2's folders and system texts. Paths use "/" and carry no trailing
// slash.
#pragma once

#include <string>
#include <string_view>

// The user's temp folder, created when missing, cached for the run.
std::wstring GetTempFolder();
// The temp folder the environment names: TMPDIR when it is an absolute path,
// else "/tmp", without its run of trailing slashes.
std::wstring TempFolderFromEnvironment();

// A new folder that only this user can enter, made under the temp folder
// the environment names; its path (UTF-8), or empty when none can be made.
std::string MakePrivateTempFolder();

// The folder of Brisko2's own executable, cached for the run.
std::wstring GetAppFolder();

// The text of `path` before its last "/", empty when it has none. The result
// is shared and stays valid only until the next call.
const std::wstring& GetFolderOfPath(std::wstring_view path);

// The system's English text for an errno value, "UNKNOWN ERROR" when it has
// none.
std::wstring GetSystemErrorText(int code);
