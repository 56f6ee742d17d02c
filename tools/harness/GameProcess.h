#pragma once
// The game binary as a child process spoken to in the driver's JSON lines, for the tools that
// play or break it from outside: crash-test and soak.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace harness {

using Json = nlohmann::json;

class GameProcess {
 public:
  // environment: "NAME=value" entries set for the game alone.
  GameProcess(const std::string& binary, const std::string& dataDir, unsigned seed, std::vector<std::string> environment = {}) {
    std::vector<std::string> args = {binary, "--headless", "--data-dir", dataDir, "--seed", std::to_string(seed)};
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0 || pipe(fromChild) != 0) throw std::runtime_error("no pipe");
    pid = fork();
    if (pid < 0) throw std::runtime_error("no fork");
    if (pid == 0) {
      dup2(toChild[0], 0);
      dup2(fromChild[1], 1);
      close(toChild[0]);
      close(toChild[1]);
      close(fromChild[0]);
      close(fromChild[1]);
      for (std::string& entry : environment) putenv(entry.data());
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

  ~GameProcess() {
    if (pid > 0) {
      if (in) std::fputs("{\"cmd\":\"quit\"}\n", in);
      Close();
      Wait();
    }
    Close();
  }

  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // Sends a line without waiting for its answer.
  void Post(const std::string& line) {
    std::fputs(line.c_str(), in);
    std::fputc('\n', in);
  }
  void FlushRequests() { std::fflush(in); }

  // The next answer line, or nothing once the game has gone.
  std::optional<std::string> ReadLine() {
    std::string line;
    int c;
    while ((c = std::fgetc(out)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    if (c == EOF && line.empty()) return std::nullopt;
    return line;
  }

  // Sends a request and waits for its answer; throws when the game has gone or refused it.
  Json Ok(const Json& request) {
    Post(request.dump());
    FlushRequests();
    const std::optional<std::string> line = ReadLine();
    if (!line) throw std::runtime_error("the game ended while answering " + request.dump());
    Json answer = Json::parse(*line);
    if (!answer.value("ok", false)) throw std::runtime_error(request.dump() + " -> " + *line);
    return answer;
  }

  // Ends the game at once, as a crash or the system would.
  void Kill() {
    if (pid > 0) ::kill(pid, SIGKILL);
  }
  // Waits for the game to end; true when it was killed by a signal.
  bool Wait() {
    if (pid <= 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFSIGNALED(status);
  }
  void CloseRequests() {
    if (in) std::fclose(in);
    in = nullptr;
  }
  pid_t Pid() const { return pid; }

  // Resident memory of the game in KiB, from the system's view of the process.
  long ResidentKib() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
      if (word == "VmRSS:") {
        long kib = 0;
        status >> kib;
        return kib;
      }
    }
    return -1;
  }

 private:
  void Close() {
    CloseRequests();
    if (out) std::fclose(out);
    out = nullptr;
  }

  pid_t pid = -1;
  FILE* in = nullptr;
  FILE* out = nullptr;
};

// Presses towards the free lane of the nearest row ahead of the car (run: the "run" of "game").
inline void SteerTowardsFreeLane(GameProcess& game, const Json& run) {
  if (!run.contains("rows")) return;
  const Json* nearest = nullptr;
  for (const Json& row : run["rows"]) {
    if (row.value("passedCar", false) || row.value("z", -1.0) < 0.0) continue;
    if (!nearest || row["z"].get<double>() < (*nearest)["z"].get<double>()) nearest = &row;
  }
  if (!nearest) return;
  const int lane = run.value("lane", 0), free = nearest->value("free", lane);
  if (lane == free) return;
  game.Ok({{"cmd", "key"}, {"key", free < lane ? "Left" : "Right"}, {"action", "press"}});
}

}  // namespace harness
