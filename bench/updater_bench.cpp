// Brisko2 carrying out an update of many small files against the loopback
// HTTPS server: the time of the whole run, Brisko2's own share of it with
// the server's left out, and how many connections it took.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

#include "bench_run.h"
#include "servers/loopback_server.h"

namespace fs = std::filesystem;
using testservers::Reply;

namespace {

// The processor time, user and system, that process `pid` has taken so far.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat(std::istreambuf_iterator<char>(in), {});
    // The fields after the program's name, which may hold blanks: state is
    // the first of them, utime and stime the 12th and 13th.
    std::istringstream fields(stat.substr(stat.rfind(')') + 1));
    std::string field;
    double ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i >= 12) {
            ticks += std::stod(field);
        }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main(int argc, char** argv) {
    const int files = argc > 1 ? std::atoi(argv[1]) : 1000;
    const fs::path root = fs::temp_directory_path() / "plakato-updater-bench";
    fs::remove_all(root);
    fs::create_directories(root / "app");
    fs::create_directories(root / "tmp");
    fs::copy_file(PLAKATO_BIN_DIR "/Brisko2", root / "app" / "Brisko2");
    // A product to start again afterwards; its name chooses the Plakato
    // profile.
    fs::copy_file("/bin/true", root / "app" / "Plakato");

    testservers::LoopbackServer server;
    testservers::Routes routes;
    std::string script;
    for (int i = 0; i < files; ++i) {
        const std::string name = "f" + std::to_string(i) + ".dat";
        script += "#replace:\"" + name + "\" \"" + name + "\"\r\n";
        std::string object = "/plakato/autoupdate/";
        object += name;
        routes[object] = {Reply(200, std::string(1000, static_cast<char>('a' + i % 26)))};
    }
    routes["/plakato/autoupdate/autoupdate.script"] = {Reply(200, script)};
    server.SetRoutes(routes);
    server.ExportHookEnvironment();
    setenv("TMPDIR", (root / "tmp").c_str(), 1);
    setenv("PLAKATO_TEST_WAIT_MS", "0", 1);
    setenv("PLAKATO_TEST_BOX_ANSWERS", "", 1);
    setenv("PLAKATO_TEST_BOX_LOG", (root / "boxes").c_str(), 1);

    double brisko2Cpu = 0;
    double serverCpu = CpuSeconds(server.Pid());
    const double seconds = bench::BestOf(1, [&] {
        return bench::Run({(root / "app" / "Brisko2").string(), "/do-some-magic"}, nullptr,
                          &brisko2Cpu);
    });
    serverCpu = CpuSeconds(server.Pid()) - serverCpu;
    int installed = 0;
    for (int i = 0; i < files; ++i) {
        installed += fs::exists(root / "app" / ("f" + std::to_string(i) + ".dat")) ? 1 : 0;
    }
    std::set<std::string> peers;
    size_t requests = 0;
    for (const testservers::LoggedRequest& request : server.Requests()) {
        peers.insert(request.Header("X-Loopback-Peer").value_or(""));
        ++requests;
    }
    // Brisko2 waits while the server works on each request: the run less
    // the server's processor time is Brisko2's own, its waits included.
    std::printf(
        "Brisko2, %d replace lines of 1000 bytes: %.2f s, of which the server's processor "
        "time %.2f s; without it %.2f s, Brisko2's own processor time %.2f s; %d installed, "
        "%zu requests over %zu connections (goal for 1000: under 10 s)\n",
        files, seconds, serverCpu, seconds - serverCpu, brisko2Cpu, installed, requests,
        peers.size());
    if (installed != files) {
        std::ifstream boxes(root / "boxes");
        std::printf("boxes shown:\n%s\n",
                    std::string(std::istreambuf_iterator<char>(boxes), {}).c_str());
        return 1;
    }
    fs::remove_all(root);
    return 0;
}
