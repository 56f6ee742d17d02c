// The game's command line, checked on the real binary: which values it takes and which it refuses.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/DriverProcess.h"

namespace {

// Runs the game headless with no input (it ends at once) and returns its exit code.
int ExitCodeOf(std::vector<std::string> args) {
  // mkdtemp replaces the X's in place, so this must be a writable array; afterwards it holds the
  // folder's name, used both as the data folder and for the removal.
  char pattern[] = "/tmp/swerve-args-XXXXXX";
  if (!mkdtemp(pattern)) return -1;
  args.insert(args.begin(), {GameBinary(), "--headless", "--data-dir", pattern});
  const pid_t pid = fork();
  if (pid == 0) {
    // Reading from /dev/null gives end of file at once, which is how the game gets no input.
    const int nothing = open("/dev/null", O_RDWR);
    dup2(nothing, 0);
    dup2(nothing, 1);
    dup2(nothing, 2);
    std::vector<char*> argv;
    // These pointers refer into args, which must not change between here and execv.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    // Reached only when execv fails. _exit leaves out the exit handlers and buffered output copied
    // from the test process, and 127 matches neither 0 nor 2, the codes the cases expect.
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  std::error_code ignored;
  std::filesystem::remove_all(pattern, ignored);
  // A game ended by a signal has no exit code; -1 matches no case.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLine, SeedsTakeTheWholeUnsignedRangeAndNothingBeyond) {
  struct Case {
    const char* seed;
    int exitCode;
  };
  // 4294967295 is the largest 32-bit unsigned value and 4294967296 one too many; 2147483648 is
  // already beyond a signed int.
  for (const Case& c : {Case{"0", 0}, Case{"1", 0}, Case{"2147483648", 0}, Case{"4294967295", 0},
                        Case{"4294967296", 2}, Case{"-1", 2}, Case{"12abc", 2}}) {
    EXPECT_EQ(ExitCodeOf({"--seed", c.seed}), c.exitCode) << "--seed " << c.seed;
  }
}

TEST(CommandLine, RenderScaleIsAPercentFromAQuarterToAll) {
  struct Case {
    const char* percent;
    int exitCode;
  };
  for (const Case& c : {Case{"25", 0}, Case{"50", 0}, Case{"100", 0}, Case{"24", 2}, Case{"101", 2}, Case{"0.5", 2}, Case{"", 2}}) {
    EXPECT_EQ(ExitCodeOf({"--render-scale", c.percent}), c.exitCode) << "--render-scale '" << c.percent << "'";
  }
}

TEST(CommandLine, DateIsARealDayWrittenAsYearMonthDay) {
  struct Case {
    const char* date;
    int exitCode;
  };
  // 2028 is a leap year and 2027 is not, so February 29 passes only in the first.
  for (const Case& c : {Case{"2027-01-02", 0}, Case{"2028-02-29", 0}, Case{"2027-02-29", 2}, Case{"2027-1-2", 2},
                        Case{"02.01.2027", 2}, Case{"", 2}}) {
    EXPECT_EQ(ExitCodeOf({"--date", c.date}), c.exitCode) << "--date '" << c.date << "'";
  }
}

}  // namespace
