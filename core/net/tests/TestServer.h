// A real HTTP(S) server on 127.0.0.1 for the client tests: the Python script
// in tests/data, on a port the system picks, ended when the object goes.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace plv::test {

class CTestServer {
public:
    // With a certificate and its key the server speaks TLS.
    explicit CTestServer(const std::string& cert = "", const std::string& key = "") {
        // Loopback must never be sent through a proxy the environment names.
        for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            ::unsetenv(name);
        int in[2], out[2];
        if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], 0);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        std::string script = std::string(PLV_TEST_DATA) + "/http_server.py";
        // Debian's interpreter directly: a wrapper found first on the PATH may
        // take seconds to start.
        const char* python = ::access("/usr/bin/python3", X_OK) == 0 ? "/usr/bin/python3" : "python3";
        std::vector<std::string> args = {python, script};
        if (!cert.empty()) args.insert(args.end(), {"--cert", cert, "--key", key});
        std::vector<char*> argv;
        for (std::string& arg : args) argv.push_back(arg.data());
        argv.push_back(nullptr);
        int spawned = ::posix_spawnp(&pid, python, &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input = in[1];
        if (spawned != 0) {
            ::close(out[0]);
            throw std::runtime_error("python3 could not be started");
        }
        std::string line;
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(out[0]);
        if (line.empty()) throw std::runtime_error("the test server did not start");
        port = std::stoi(line);
    }

    ~CTestServer() {
        ::close(input);
        // Closing its input ends the server; a handler still asleep must not
        // hold the test up.
        for (int i = 0; i < 200; ++i) {
            if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
    }

    CTestServer(const CTestServer&) = delete;
    CTestServer& operator=(const CTestServer&) = delete;

    std::string url(const std::string& path, const std::string& scheme = "http") const {
        return scheme + "://127.0.0.1:" + std::to_string(port) + path;
    }

private:
    pid_t pid = 0;
    int input = -1;
    int port = 0;
};

}  // namespace plv::test
