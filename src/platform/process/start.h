// Starting another program: always with an argument vector, never through a
// shell, in a session of its own, without waiting for it to end.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The user a started program runs as, when it is not the one we run as.
struct UserIdentity {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;
    // The whole environment of the started program, "NAME=value" each.
    std::vector<std::string> environment;
};

// The user who asked for our elevation through pkexec, with that user's
// home, name and display. Empty unless we run as root with a PKEXEC_UID of an
// ordinary user that the system knows.
std::optional<UserIdentity> ElevatingUser();

// Starts `program` (an absolute path) with `arguments` as argv[1..] in a new
// session, its working folder `folder`. With `user` it runs as that user, else
// as we do with our environment. Returns the process id, or nothing with
// `error` (when given) set to a text for the user.
std::optional<pid_t> StartProgram(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& folder, const UserIdentity* user = nullptr,
                                  std::string* error = nullptr);

}  // namespace platform
