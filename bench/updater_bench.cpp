// Brisko2 carrying out an update of many small files against the loopback
// HTTPS server: the time of the whole run, and how many connections it took.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "bench_run.h"
#include "servers/loopback_server.h"

namespace fs = std::filesystem;
using testservers::Reply;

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

    const double seconds = bench::BestOf(1, [&] {
        return bench::Run({(root / "app" / "Brisko2").string(), "/do-some-magic"});
    });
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
    std::printf(
        "Brisko2, %d replace lines of 1000 bytes: %.2f s, %d installed, %zu requests over "
        "%zu connections (goal for 1000: under 10 s)\n",
        files, seconds, installed, requests, peers.size());
    if (installed != files) {
        std::ifstream boxes(root / "boxes");
        std::printf("boxes shown:\n%s\n",
                    std::string(std::istreambuf_iterator<char>(boxes), {}).c_str());
        return 1;
    }
    fs::remove_all(root);
    return 0;
}
