// Driver lines written to break the game: numbers beyond every type, lines without end, nesting
// without bottom. Each gets an answer naming the fault, nothing is stored on the way, and the
// game goes on.
#include <gtest/gtest.h>

#include <string>

#include "support/FlowFixture.h"

namespace {

struct HostileLine {
  const char* name;
  std::string line;
  std::string error;  // the whole error, or its start when it ends with "..."
};

std::string Repeat(const std::string& part, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += part;
  return all;
}

const std::string INT_RANGE = "must be an integer from -2147483648 to 2147483647";
const std::string FLOAT_RANGE = "must be a number from -3.40282e+38 to 3.40282e+38 (a float)";

std::vector<HostileLine> HostileLines() {
  return {
      {"a number beyond a double", R"({"cmd":"state","x":1e400})", "a number is out of range: ..."},
      {"a 400-digit integer", R"({"cmd":"frames","n":)" + Repeat("9", 400) + "}", "a number is out of range: ..."},
      {"an int one past the largest", R"({"cmd":"setpref","key":"k","int":2147483648})", "field 'int' " + INT_RANGE},
      {"an int one below the smallest", R"({"cmd":"setpref","key":"k","int":-2147483649})", "field 'int' " + INT_RANGE},
      {"an int that wraps from unsigned", R"({"cmd":"setpref","key":"k","int":18446744073709551615})", "field 'int' " + INT_RANGE},
      {"a world that wraps to world 3", R"({"cmd":"start","endless":true,"world":4294967299})", "field 'world' " + INT_RANGE},
      {"a finger beyond an int", R"({"cmd":"touch","finger":4294967296,"phase":"began","x":1,"y":1})", "field 'finger' " + INT_RANGE},
      {"frames beyond a long", R"({"cmd":"frames","n":9223372036854775808})", "field 'n' must be an integer from 0 to 1000000"},
      {"negative frames", R"({"cmd":"frames","n":-1})", "field 'n' must be an integer from 0 to 1000000"},
      {"a size beyond a long", R"({"cmd":"resize","w":18446744073709551615,"h":10})",
       "field 'w' must be an integer from -9223372036854775808 to 9223372036854775807"},
      {"a density no screen has", R"({"cmd":"resize","w":10,"h":10,"dpi":5000})", "field 'dpi' must be a number from 50 to 1000"},
      {"a density of nothing", R"({"cmd":"resize","w":10,"h":10,"dpi":0})", "field 'dpi' must be a number from 50 to 1000"},
      {"a float beyond a float", R"({"cmd":"setpref","key":"k","float":1e39})", "field 'float' " + FLOAT_RANGE},
      {"a float below a float", R"({"cmd":"setpref","key":"k","float":-1e39})", "field 'float' " + FLOAT_RANGE},
      {"a tap beyond a float", R"({"cmd":"tap","x":1e39,"y":0})", "field 'x' " + FLOAT_RANGE},
      {"a step that rounds to 0", R"({"cmd":"step","dt":1e-300})", "field 'dt' is too small: it would be a step of 0 seconds"},
      {"a step of 0", R"({"cmd":"step","dt":0})", "field 'dt' must be above 0 and at most 60 seconds"},
      {"a line over the limit", R"({"cmd":"setpref","key":"k","string":")" + std::string(1024 * 1024, 'a') + R"("})",
       "the request is longer than 1048576 bytes"},
      {"two mebibytes of brackets", std::string(2 * 1024 * 1024, '['), "the request is longer than 1048576 bytes"},
      {"nesting one level too deep", R"({"cmd":"state","x":)" + Repeat("[", 64) + Repeat("]", 64) + "}",
       "the request nests arrays and objects deeper than 64 levels"},
      {"nesting without end", Repeat("{\"a\":", 100000), "the request nests arrays and objects deeper than 64 levels"},
  };
}

bool Matches(const std::string& error, const std::string& expected) {
  if (expected.size() >= 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
    return error.rfind(expected.substr(0, expected.size() - 3), 0) == 0;
  }
  return error == expected;
}

TEST(HostileDriverLines, EachIsAnsweredWithItsFaultAndNothingIsStored) {
  DriverProcess game;
  for (const HostileLine& hostile : HostileLines()) {
    const Json answer = game.SendLine(hostile.line);
    ASSERT_TRUE(answer.is_object()) << hostile.name << ": the game gave no answer";
    EXPECT_EQ(answer["ok"], false) << hostile.name;
    EXPECT_TRUE(Matches(answer.value("error", ""), hostile.error)) << hostile.name << ": " << answer.dump().substr(0, 300);
  }
  EXPECT_EQ(StoredEntry(game, "k"), Json());
  EXPECT_EQ(game.Ok({{"cmd", "state"}})["scene"], 0) << "no run was started";
  EXPECT_EQ(game.Ok({{"cmd", "frames"}, {"n", 5}})["frame"], 5) << "the step is still a sixtieth";
  EXPECT_NEAR(game.Ok({{"cmd", "state"}})["time"].get<double>(), 5.0 / 60.0, 1e-4);
}

TEST(HostileDriverLines, TheLimitsThemselvesAreAllowed) {
  DriverProcess game;
  // 64 levels: the request object and 63 arrays inside it.
  game.Ok(Json::parse(R"({"cmd":"state","x":)" + Repeat("[", 63) + Repeat("]", 63) + "}"));
  // Brackets inside a text do not nest.
  game.Ok({{"cmd", "setpref"}, {"key", Repeat("[{", 200)}, {"string", "x"}});
  // The extremes of each type.
  game.Ok({{"cmd", "setpref"}, {"key", "largest"}, {"int", 2147483647}});
  game.Ok({{"cmd", "setpref"}, {"key", "smallest"}, {"int", -2147483647 - 1}});
  game.Ok({{"cmd", "setpref"}, {"key", "float"}, {"float", 3.4e38}});
  // A line just under the limit.
  const std::string text(1024 * 1024 - 64, 'a');
  game.Ok({{"cmd", "setpref"}, {"key", "long"}, {"string", text}});
  EXPECT_EQ(StoredValue(game, "largest"), 2147483647);
  EXPECT_EQ(StoredValue(game, "smallest"), -2147483647 - 1);
  EXPECT_TRUE(StoredValue(game, "long") == text) << "the longest line's text, whole";
}

}  // namespace
