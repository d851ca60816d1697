// Brisko2's own temporary files in the installation: made under names of
// their own, so that a run that was killed leaves nothing the next run
// cannot find and remove.
#pragma once

#include <string>
#include <string_view>

// What a private file is for; part of its name.
enum class PrivatePurpose { Staged, Aside };

// A new empty file in `folder` for `purpose`, open for writing (its
// descriptor in `fd`); its path, or empty with errno set.
std::string MakePrivateFile(const std::string& folder, PrivatePurpose purpose, int& fd);

// A name in `folder` for `purpose` that no file has yet; empty with errno set
// when none can be found.
std::string PrivateName(const std::string& folder, PrivatePurpose purpose);

// True for a name MakePrivateFile or PrivateName gives, and for the
// temporary files of our atomic writer but those of Plakato's settings and
// templates.
bool IsLeftoverName(std::string_view name);

// Removes every leftover file in `folder` and the folders below it, but
// those an update journal still names (it has not been resolved yet).
void RemoveLeftovers(const std::string& folder);
