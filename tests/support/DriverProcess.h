#pragma once
// Runs the real game binary headless (or with --driver) as a child process and talks to it in
// the driver's JSON lines: one request out, one answer back.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Json.h"

// The game the flow tests drive: this build's binary, or the program SWERVE_GAME names (the
// WebAssembly game under node, for one).
inline std::string GameBinary() {
  const char* other = std::getenv("SWERVE_GAME");
  return other && *other ? other : SWERVE_BINARY;
}

// For DriverProcess's inChild, when the game opens a window: Mesa unloads its driver when the
// game closes its window, and the leak check at exit could then not name what the driver keeps
// (see LeakSuppressions.cpp), so sanitizer builds leave it out for the game's process. The tests'
// own process still checks.
inline void NoLeakCheckAtExit() {
  const char* asan = std::getenv("ASAN_OPTIONS");
  setenv("ASAN_OPTIONS", (std::string(asan ? asan : "") + (asan && *asan ? ":" : "") + "detect_leaks=0").c_str(), 1);
}

class DriverProcess {
 public:
  // A fresh data folder is made when dataDir is empty; it is removed again at the end.
  // inChild runs in the game's process just before it starts (to set limits or drop rights).
  explicit DriverProcess(std::string dataDir = {}, unsigned seed = 1, std::vector<std::string> extraArgs = {},
                         std::function<void()> inChild = {}) {
    if (dataDir.empty()) {
      char pattern[] = "/tmp/swerve-flow-XXXXXX";
      if (!mkdtemp(pattern)) throw std::runtime_error("no temporary folder");
      dataDir = pattern;
      ownsDataDir = true;
    }
    this->dataDir = dataDir;
    std::vector<std::string> args = {GameBinary(), "--headless", "--data-dir", dataDir, "--seed", std::to_string(seed)};
    if (!extraArgs.empty() && extraArgs.front() == "--driver") args[1] = "--driver", extraArgs.erase(extraArgs.begin());
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("no pipe");
    pid = fork();
    if (pid == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[1]);
      close(fromChild[0]);
      if (inChild) inChild();
      std::vector<char*> argv;
      for (std::string& arg : args) argv.push_back(arg.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(toChild[0]);
    close(fromChild[1]);
    in = fdopen(toChild[1], "w");
    out = fdopen(fromChild[0], "r");
  }

  ~DriverProcess() {
    if (in) {
      std::fputs("{\"cmd\":\"quit\"}\n", in);
      std::fclose(in);
    }
    if (out) std::fclose(out);
    if (pid > 0) {
      int status = 0;
      waitpid(pid, &status, 0);
    }
    if (ownsDataDir) {
      std::error_code ignored;
      std::filesystem::remove_all(dataDir, ignored);
    }
  }

  DriverProcess(const DriverProcess&) = delete;
  DriverProcess& operator=(const DriverProcess&) = delete;

  // Sends one raw line and returns the answer line parsed (a null Json if the game closed).
  Json SendLine(const std::string& line) {
    std::fputs((line + "\n").c_str(), in);
    std::fflush(in);
    std::string answer;
    int c;
    while ((c = std::fgetc(out)) != EOF && c != '\n') answer.push_back(static_cast<char>(c));
    if (answer.empty()) return Json();
    return Json::parse(answer);
  }

  Json Send(const Json& request) { return SendLine(request.dump()); }

  // Sends a request that must succeed; fails the test with the game's error otherwise.
  Json Ok(const Json& request) {
    Json answer = Send(request);
    EXPECT_TRUE(answer.is_object() && answer.value("ok", false)) << request.dump() << " -> " << answer.dump();
    return answer;
  }

  const std::string& DataDir() const { return dataDir; }

  // Waits for the game to end by itself (its input stays open) and returns its exit status, or
  // -1 when it was ended by a signal.
  int WaitForExit() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    std::fclose(in);
    in = nullptr;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  std::string dataDir;
  bool ownsDataDir = false;
  pid_t pid = -1;
  FILE* in = nullptr;
  FILE* out = nullptr;
};
