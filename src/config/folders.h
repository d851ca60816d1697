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

// The file the installation puts beside the programs; a build tree or a
// portable copy has none.
extern const wchar_t* const kInstallMarkerName;

// True when the program runs from an installation: its folder holds the
// install marker. An installed program keeps the user's data in the
// documents folder, a portable one beside itself.
bool IsInstalled();

// The user's documents folder (XDG), without a trailing "/"; its subfolder
// "Plakato" is created on the first call.
const std::wstring& GetDocumentsFolder();

#ifdef PLAKATO_TEST_HOOKS
// Lets tests place the program anywhere; an empty text restores the real one.
void SetAppFolderForTest(const std::wstring& folder);
#endif
