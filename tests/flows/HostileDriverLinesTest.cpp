// Driver lines written to break the game: numbers beyond every type, lines without end, nesting
// without bottom. Each gets an answer naming the fault, nothing is stored on the way, and the
// game goes on.
#include <gtest/gtest.h>

#include <string>

#include "support/FlowFixture.h"

namespace {

// One row of the table. The line goes to the game exactly as written, the error is compared by
// Matches, and the name only labels a failure. Rows are filled by position, so a change in the
// order of the fields changes the meaning of every row.
struct HostileLine {
  const char* name;
  std::string line;
  std::string error;  // the whole error, or its start when it ends with "..."
};

// Repeats a part of any length, where the string constructor repeats only single characters. A
// count of 0 or less gives an empty text.
std::string Repeat(const std::string& part, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += part;
  return all;
}

// The tail of a message, to be put after "field '...' " in the rows. The bounds are those of a
// 32-bit signed int.
const std::string INT_RANGE = "must be an integer from -2147483648 to 2147483647";
// The bounds are the largest float rounded to six digits, so the true limit lies slightly above
// the printed one and is still accepted, as the second test shows.
const std::string FLOAT_RANGE = "must be a number from -3.40282e+38 to 3.40282e+38 (a float)";

// Several numbers are picked because cutting them to a smaller type would give a harmless value:
// 4294967299 is 2^32 + 3 and would become world 3, 4294967296 would become finger 0, and
// 18446744073709551615 would become -1. A row passes only when the number is checked before it is
// narrowed.
std::vector<HostileLine> HostileLines() {
  // Length is judged before depth: two mebibytes of brackets are also nested too deep, but the
  // answer names the length. The 100000 open objects take 5 characters each, 500000 in all, so
  // they stay under the limit and reach the depth check. In the bracket rows the request object
  // counts as a level, so 64 arrays inside it make 65.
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
      // An escaped quote does not end the text, and a backslash before a backslash escapes
      // nothing after it: in both the brackets after the text count.
      {"nesting after a text holding an escaped quote", R"({"cmd":"state","t":"\"","x":)" + Repeat("[", 64) + Repeat("]", 64) + "}",
       "the request nests arrays and objects deeper than 64 levels"},
      {"nesting after a text ending in an escaped backslash", R"({"cmd":"state","t":"\\","x":)" + Repeat("[", 64) + Repeat("]", 64) + "}",
       "the request nests arrays and objects deeper than 64 levels"},
      // Each kind of field refuses the others, each with its own words.
      {"an integer with a fraction", R"({"cmd":"frames","n":2.5})", "field 'n' must be an integer"},
      {"a whole number written with a fraction", R"({"cmd":"frames","n":2.0})", "field 'n' must be an integer"},
      {"a text for a number", R"({"cmd":"seconds","s":"1"})", "field 's' must be a number"},
      {"a text for a float", R"({"cmd":"tap","x":"1","y":0})", "field 'x' must be a number"},
      {"a number for a text", R"({"cmd":"key","key":5,"action":"press"})", "field 'key' must be a string"},
      {"a number for a flag", R"({"cmd":"focus","value":1})", "field 'value' must be true or false"},
      {"null for an integer", R"({"cmd":"frames","n":null})", "field 'n' must be an integer"},
      {"an unknown key action", R"({"cmd":"key","key":"Left","action":"hold"})", "field 'action' must be down, up or press"},
      {"negative seconds", R"({"cmd":"seconds","s":-0.5})", "field 's' must be a number from 0 to 16666.7 (1000000 frames of the step)"},
      {"seconds beyond a million frames", R"({"cmd":"seconds","s":16667})", "field 's' must be a number from 0 to 16666.7 (1000000 frames of the step)"},
      {"a negative depth", R"({"cmd":"tree","depth":-1})", "field 'depth' must be an integer from 0 to 2147483647"},
      {"a step past a minute", R"({"cmd":"step","dt":60.001})", "field 'dt' must be above 0 and at most 60 seconds"},
      {"a screen past the largest", R"({"cmd":"resize","w":16385,"h":10})", "the size must be between 1 and 16384 pixels"},
      {"frames past a million", R"({"cmd":"frames","n":1000001})", "field 'n' must be an integer from 0 to 1000000"},
      {"a click naming nothing", R"({"cmd":"click"})", "missing field 'text', 'name' or 'path'"},
      {"a select naming nothing", R"({"cmd":"select","index":0})", "missing field 'name' or 'path'"},
      {"a click by path to nothing", R"({"cmd":"click","path":"Menu Canvas/_Nothing"})", "no active control at path 'Menu Canvas/_Nothing'"},
  };
}

bool Matches(const std::string& error, const std::string& expected) {
  // The size check comes first because size() - 3 would wrap around for a shorter text, and
  // compare throws when its position is past the end.
  if (expected.size() >= 3 && expected.compare(expected.size() - 3, 3, "...") == 0) {
    // Searching backwards from position 0 can match only at the start. "a number is out of range:
    // ..." loses its three dots, and whatever the parser adds after the colon and space is
    // accepted.
    return error.rfind(expected.substr(0, expected.size() - 3), 0) == 0;
  }
  return error == expected;
}

// One game takes all the lines in turn, so each answer also shows that it survived the lines
// before, and the checks after the loop cover what any of them left behind.
TEST(HostileDriverLines, EachIsAnsweredWithItsFaultAndNothingIsStored) {
  DriverProcess game;
  for (const HostileLine& hostile : HostileLines()) {
    const Json answer = game.SendLine(hostile.line);
    // Stops the test here, since a game that gave no answer has nothing for the checks below to
    // read. The checks after it only record a failure, so one wrong message does not hide the rest
    // of the table.
    ASSERT_TRUE(answer.is_object()) << hostile.name << ": the game gave no answer";
    EXPECT_EQ(answer["ok"], false) << hostile.name;
    // A missing error reads as an empty text and fails the match instead of throwing. The answer
    // is cut to 300 characters to keep the failure readable.
    EXPECT_TRUE(Matches(answer.value("error", ""), hostile.error)) << hostile.name << ": " << answer.dump().substr(0, 300);
  }
  // The setpref rows all write to the key "k", so this one lookup covers them.
  EXPECT_EQ(StoredEntry(game, "k"), Json());
  EXPECT_EQ(game.Ok({{"cmd", "state"}})["scene"], 0) << "no run was started";
  // The count reaches exactly 5 only if none of the refused frames and seconds lines ran a frame.
  EXPECT_EQ(game.Ok({{"cmd", "frames"}, {"n", 5}})["frame"], 5) << "the step is still a sixtieth";
  // Five frames of 1/60 s make 0.0833 s. A refused step that had been kept would show here, as
  // 60.001 would give about 300 s.
  EXPECT_NEAR(game.Ok({{"cmd", "state"}})["time"].get<double>(), 5.0 / 60.0, 1e-4);
}

// The accepted side of the table's borders: 0 frames beside -1, a step of 60 beside 60.001, a
// height of 16384 beside a width of 16385. A limit moved in the game needs both tests changed.
TEST(HostileDriverLines, TheLimitsThemselvesAreAllowed) {
  DriverProcess game;
  // 64 levels: the request object and 63 arrays inside it.
  game.Ok(Json::parse(R"({"cmd":"state","x":)" + Repeat("[", 63) + Repeat("]", 63) + "}"));
  // Brackets inside a text do not nest.
  game.Ok({{"cmd", "setpref"}, {"key", Repeat("[{", 200)}, {"string", "x"}});
  // The extremes of each type.
  game.Ok({{"cmd", "setpref"}, {"key", "largest"}, {"int", 2147483647}});
  // Written as a subtraction because 2147483648 does not fit an int, so its negation would have a
  // wider type.
  game.Ok({{"cmd", "setpref"}, {"key", "smallest"}, {"int", -2147483647 - 1}});
  game.Ok({{"cmd", "setpref"}, {"key", "float"}, {"float", 3.4e38}});
  // The lowest float written out in full as a double. It lies beyond the rounded -3.40282e+38 of
  // the message, so a check against the printed number would refuse it.
  game.Ok({{"cmd", "setpref"}, {"key", "smallest float"}, {"float", -3.4028234663852886e38}});
  // Escaped quotes do not end a text: the brackets inside it still do not nest.
  game.Ok(Json::parse(R"({"cmd":"state","t":"\"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\""})"));
  // The exact limits of the ranges.
  game.Ok({{"cmd", "frames"}, {"n", 0}});
  game.Ok({{"cmd", "seconds"}, {"s", 0}});
  game.Ok({{"cmd", "tree"}, {"depth", 0}});
  // Both ends of the size range in one request; the next one puts an ordinary screen back.
  game.Ok({{"cmd", "resize"}, {"w", 1}, {"h", 16384}});
  game.Ok({{"cmd", "resize"}, {"w", 1280}, {"h", 720}});
  // With this step the 60 seconds that follow are a single frame instead of 3600. The sixtieth is
  // set again right after.
  game.Ok({{"cmd", "step"}, {"dt", 60}});
  game.Ok({{"cmd", "seconds"}, {"s", 60}});
  game.Ok({{"cmd", "step"}, {"dt", 1.0 / 60}});
  // A line of exactly the limit.
  const std::string line = R"({"cmd":"setpref","key":"long","string":")";
  // The 2 is for the closing quote and brace. The opening part is 40 bytes, which leaves 1048534
  // for the text.
  const std::string text(1024 * 1024 - line.size() - 2, 'a');
  ASSERT_EQ((line + text + "\"}").size(), 1024u * 1024u);
  // Sent as a raw line, so that the bytes counted above are the bytes the game gets.
  EXPECT_EQ(game.SendLine(line + text + "\"}")["ok"], true);
  EXPECT_EQ(StoredValue(game, "largest"), 2147483647);
  EXPECT_EQ(StoredValue(game, "smallest"), -2147483647 - 1);
  // Compared inside EXPECT_TRUE so that a failure does not print two texts of a megabyte each.
  EXPECT_TRUE(StoredValue(game, "long") == text) << "the longest line's text, whole";
}

}  // namespace
