// A display of the test's own: an Xvfb on a free display number, so that
// real clicks and screenshots meet no other test's windows. GTK is started
// on it once per process. A test that needs another screen size or a window
// manager (openbox) asks for it with Configure before the first Get.
#pragma once

#include <fcntl.h>
#include <gtk/gtk.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

class PrivateDisplay {
  public:
    struct Screen {
        int width = 1280;
        int height = 1024;
        bool windowManager = false;
        friend bool operator==(const Screen&, const Screen&) = default;
    };

    // The screen the display will have; counts only before the first Get.
    static void Configure(const Screen& screen) { Wanted() = screen; }
    // The screen the display has (or will have).
    static const Screen& Configured() { return Wanted(); }

    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // The process's display: started at the first call; nullptr when Xvfb
    // or GTK could not start.
    static PrivateDisplay* Get() {
        static PrivateDisplay display;
        return display.ok_ ? &display : nullptr;
    }

    ~PrivateDisplay() {
        if (windowManager_ > 0) {
            kill(windowManager_, SIGTERM);
            waitpid(windowManager_, nullptr, 0);
        }
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }

    // Runs a tool (xdotool, import) on this display and waits for it; true
    // when it ended with 0.
    static bool Run(std::vector<std::string> args) {
        pid_t pid = Spawn(args, -1, 1);
        int status = 0;
        return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
               WEXITSTATUS(status) == 0;
    }

  private:
    static Screen& Wanted() {
        static Screen screen;
        return screen;
    }

    // Starts `args` with `silenced` (1 or 2) sent to /dev/null and `unused`
    // closed (when not -1); gives the process id, -1 when it did not start.
    static pid_t Spawn(std::vector<std::string>& args, int unused, int silenced,
                       bool silenceBoth = false) {
        std::vector<char*> argv;
        for (std::string& a : args) {
            argv.push_back(a.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (unused >= 0) {
            posix_spawn_file_actions_addclose(&actions, unused);
        }
        posix_spawn_file_actions_addopen(&actions, silenced, "/dev/null", O_WRONLY, 0);
        if (silenceBoth) {
            posix_spawn_file_actions_addopen(&actions, silenced == 1 ? 2 : 1, "/dev/null", O_WRONLY,
                                             0);
        }
        pid_t pid = -1;
        int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        return rc == 0 ? pid : -1;
    }

    PrivateDisplay() {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        // Xvfb picks a free number and writes it to the descriptor; the root
        // window is white, so that what the program draws stands out.
        std::string fd = std::to_string(fds[1]);
        const Screen& screen = Wanted();
        std::vector<std::string> args = {
            "Xvfb", "-displayfd",
            fd,     "-screen",
            "0",    std::to_string(screen.width) + "x" + std::to_string(screen.height) + "x24",
            "-dpi", "96",
            "-wr",  "-nolisten",
            "tcp"};
        pid_ = Spawn(args, fds[0], 2);
        close(fds[1]);
        std::string number;
        pollfd p{fds[0], POLLIN, 0};
        while (pid_ > 0 && poll(&p, 1, 90000) == 1) {
            char c;
            if (read(fds[0], &c, 1) != 1 || c == '\n') {
                break;
            }
            number += c;
        }
        close(fds[0]);
        if (number.empty()) {
            return;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("NO_AT_BRIDGE", "1", 1);
        if (screen.windowManager && !StartWindowManager()) {
            return;
        }
        gdk_set_allowed_backends("x11");
        ok_ = gtk_init_check(nullptr, nullptr);
    }

    // Openbox, running before GTK starts, so that GDK finds it at once.
    // Ready when it tells the desktops it manages (xdotool asks the root
    // window for them). An openbox that ended before it was ready (as one
    // started while the display still sets itself up may) is started again.
    bool StartWindowManager() {
        std::vector<std::string> args = {"openbox", "--sm-disable"};
        windowManager_ = Spawn(args, -1, 2, true);
        if (windowManager_ <= 0) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(windowManager_, nullptr, WNOHANG) == windowManager_) {
                windowManager_ = Spawn(args, -1, 2, true);
                if (windowManager_ <= 0) {
                    return false;
                }
            }
            std::vector<std::string> ask = {"xdotool", "get_num_desktops"};
            pid_t pid = Spawn(ask, -1, 1, true);
            int status = 0;
            if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                WEXITSTATUS(status) == 0) {
                return true;
            }
            usleep(10000);
        }
        return false;
    }

    pid_t pid_ = -1;
    pid_t windowManager_ = -1;
    bool ok_ = false;
};

}  // namespace test_support
