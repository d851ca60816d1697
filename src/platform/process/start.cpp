/*
 * Starts a program detached in a session of its own, in one of two ways. Without a user it uses
 * posix_spawn with a cleared signal mask, a default SIGXFSZ and a chdir action, and passes our own
 * environment. With a user from ElevatingUser it forks instead. The child takes that user's
 * groups, gid and uid, changes folder and execs with the prepared environment, and reports a
 * failed step back over a close-on-exec pipe. Neither path waits for the program; the caller gets
 * only its pid.
 */
#include "platform/process/start.h"

#include <errno.h>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace platform {
namespace {

// The pointers point into `texts`, which must outlive the result unchanged. The final nullptr ends
// the array, as execve and posix_spawn need.
std::vector<char*> NullTerminated(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) {
        pointers.push_back(t.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

void SetError(std::string* error, const std::string& program, int code) {
    if (error) {
        *error = program + ": " + std::strerror(code);
    }
}

// Copies a variable only when it is set in our environment; a set but empty value is still copied.
void CopyVariable(const char* name, std::vector<std::string>* environment) {
    if (const char* value = std::getenv(name)) {
        environment->push_back(std::string(name) + "=" + value);
    }
}

bool IsFolderOwnedBy(const std::string& path, uid_t uid) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == uid;
}

// Runs as the child of fork(): only async-signal-safe calls until exec.
[[noreturn]] void BecomeUserAndExec(const UserIdentity& user, const char* program, char** argv,
                                    char** envp, const char* folder, int reportFd) {
    int code = 0;
    // Groups and gid are changed while still root, before setuid drops the right to change them.
    // The errno of the first failing step is reported, and nothing after that step runs.
    if (setsid() < 0 || setgroups(user.groups.size(), user.groups.data()) != 0 ||
        setgid(user.gid) != 0 || setuid(user.uid) != 0 || chdir(folder) != 0) {
        code = errno;
    } else {
        // Undo the signal mask and dispositions we may have set up.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        signal(SIGXFSZ, SIG_DFL);
        execve(program, argv, envp);
        code = errno;
    }
    // Sends errno to the parent before exiting with 127; after a successful execve the
    // close-on-exec pipe closes without a word.
    ssize_t ignored = write(reportFd, &code, sizeof code);
    (void)ignored;
    _exit(127);
}

std::optional<pid_t> StartAsUser(const std::string& program, std::vector<std::string>& argv,
                                 const std::string& folder, const UserIdentity& user,
                                 std::string* error) {
    std::vector<std::string> environment = user.environment;
    // Built before fork, so the child only uses arrays already prepared.
    std::vector<char*> argp = NullTerminated(argv);
    std::vector<char*> envp = NullTerminated(environment);
    // The child tells us through this pipe when it could not start the
    // program; a successful exec closes it without a word.
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        SetError(error, program, errno);
        return std::nullopt;
    }
    pid_t pid = fork();
    if (pid < 0) {
        int code = errno;
        close(report[0]);
        close(report[1]);
        SetError(error, program, code);
        return std::nullopt;
    }
    if (pid == 0) {
        close(report[0]);
        BecomeUserAndExec(user, program.c_str(), argp.data(), envp.data(), folder.c_str(),
                          report[1]);
    }
    // The parent must close its copy of the write end, or the read below would never see end of
    // file after a successful exec.
    close(report[1]);
    int code = 0;
    ssize_t n;
    // Retried when a signal interrupts it. A full code means the child failed; zero bytes mean
    // exec succeeded.
    do {
        n = read(report[0], &code, sizeof code);
    } while (n < 0 && errno == EINTR);
    close(report[0]);
    if (n == static_cast<ssize_t>(sizeof code)) {
        SetError(error, program, code);
        return std::nullopt;
    }
    return pid;
}

}  // namespace

std::optional<UserIdentity> ElevatingUser() {
    const char* text = std::getenv("PKEXEC_UID");
    if (geteuid() != 0 || !text || !*text) {
        return std::nullopt;
    }
    unsigned long value = 0;
    const char* end = text + std::strlen(text);
    auto [last, ec] = std::from_chars(text, end, value);
    // The text must be digits only. 0 (root), the largest uid_t value and anything beyond uid_t
    // are refused.
    if (ec != std::errc() || last != end || value == 0 ||
        value > static_cast<unsigned long>(static_cast<uid_t>(-1) - 1)) {
        return std::nullopt;
    }
    struct passwd entry;
    struct passwd* found = nullptr;
    // getpwuid_r fails, and nothing is returned, when the entry does not fit in these 16384 bytes.
    std::vector<char> buffer(16384);
    if (getpwuid_r(static_cast<uid_t>(value), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        !found) {
        return std::nullopt;
    }

    UserIdentity user;
    user.uid = found->pw_uid;
    user.gid = found->pw_gid;
    int count = 64;
    user.groups.resize(count);
    // With more than 64 groups the first call fails and sets count to the number needed, so a
    // second call with that size follows. The final resize trims the vector to the real count.
    if (getgrouplist(found->pw_name, found->pw_gid, user.groups.data(), &count) < 0) {
        user.groups.resize(count);
        if (getgrouplist(found->pw_name, found->pw_gid, user.groups.data(), &count) < 0) {
            return std::nullopt;
        }
    }
    user.groups.resize(count);

    std::vector<std::string>& env = user.environment;
    env.push_back(std::string("HOME=") + found->pw_dir);
    env.push_back(std::string("USER=") + found->pw_name);
    env.push_back(std::string("LOGNAME=") + found->pw_name);
    // An empty login shell falls back to /bin/sh.
    env.push_back(std::string("SHELL=") + (*found->pw_shell ? found->pw_shell : "/bin/sh"));
    // A fixed PATH; our own PATH is not passed on.
    env.push_back("PATH=/usr/local/bin:/usr/bin:/bin");
    // pkexec hands a graphical program the display it was asked from.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "LANG", "LANGUAGE",
                             "LC_ALL", "LC_MESSAGES", "LC_CTYPE", "LC_NUMERIC"}) {
        CopyVariable(name, &env);
    }
    // The runtime folder, and the session bus in it, are passed only when that folder exists and
    // belongs to the user.
    std::string runtime = "/run/user/" + std::to_string(user.uid);
    if (IsFolderOwnedBy(runtime, user.uid)) {
        env.push_back("XDG_RUNTIME_DIR=" + runtime);
        if (access((runtime + "/bus").c_str(), F_OK) == 0) {
            env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + runtime + "/bus");
        }
    }
    return user;
}

std::optional<pid_t> StartProgram(const std::string& program,
                                  const std::vector<std::string>& arguments,
                                  const std::string& folder, const UserIdentity* user,
                                  std::string* error) {
    std::vector<std::string> argv;
    argv.push_back(program);
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    if (user) {
        // posix_spawn cannot change the user; fork and exec does.
        return StartAsUser(program, argv, folder, *user, error);
    }

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        SetError(error, program, ENOMEM);
        return std::nullopt;
    }
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        SetError(error, program, ENOMEM);
        return std::nullopt;
    }
    // An empty mask together with POSIX_SPAWN_SETSIGMASK leaves no signal blocked in the child.
    sigset_t none;
    sigemptyset(&none);
    // An ignored SIGXFSZ would pass on through exec: the program starts
    // with the default action, as if started from a shell.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGXFSZ);
    // Each step runs only if the one before it succeeded, so the first non-zero code is the one
    // reported.
    int code = posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    if (code == 0) {
        code = posix_spawnattr_setsigmask(&attributes, &none);
    }
    if (code == 0) {
        code = posix_spawnattr_setsigdefault(&attributes, &defaults);
    }
    if (code == 0) {
        code = posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    pid_t pid = 0;
    if (code == 0) {
        std::vector<char*> argp = NullTerminated(argv);
        code = posix_spawn(&pid, program.c_str(), &actions, &attributes, argp.data(), environ);
    }
    // Both objects are destroyed whether or not the spawn succeeded.
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (code != 0) {
        SetError(error, program, code);
        return std::nullopt;
    }
    return pid;
}

}  // namespace platform
