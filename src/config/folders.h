// The program's folders: where it lies, whether it counts as installed, and
// the user's documents folder that holds its data when it is.
#pragma once

#include <mutex>
#include <string>

// Guards the cached program folder, which the update check's worker thread
// asks for too.
extern std::mutex AppPathMutex;

// The folder of the running program, without a trailing "/". Filled once and
// never changed afterwards, so the reference stays valid.
const std::wstring& GetAppFolder();

// True when the program folder begins with the system installation root
// (/opt); a plain prefix test of texts folded in A-Z only.
bool IsInstalled();

// The user's documents folder (XDG), without a trailing "/"; its subfolder
// "Plakato" is created on the first call.
const std::wstring& GetDocumentsFolder();

#ifdef PLAKATO_TEST_HOOKS
// Lets tests place the program anywhere; an empty text restores the real one.
void SetAppFolderForTest(const std::wstring& folder);
#endif
