// The driver's commands of one concern. Device: the screen, its orientation, the application's focus and background, screenshots,
// the calendar's date.
#include "app/DriverCommands.h"

#include <chrono>
#include <optional>
#include <string>

#include "app/DriverFields.h"
#include "app/DriverScene.h"
#include "engine/core/DeviceCalendar.h"
#include "engine/core/Engine.h"
#include "engine/core/InputState.h"
#include "platform/Calendar.h"
#include "platform/Input.h"
#include "platform/RenderSettings.h"

namespace app {

namespace {

// The densities a screen may be given, in dots per inch: from an old desktop monitor to the
// densest phone.
constexpr double MIN_DPI = 50;
// Both bounds belong to the range: CmdResize accepts 50 and 1000 and refuses 49.9 or 1000.5.
constexpr double MAX_DPI = 1000;

// These names are the protocol's spelling in both directions, since ParseOrientation matches
// against them; changing one changes what requests may send as well as what answers say.
const char* OrientationName(DeviceOrientation orientation) {
  switch (orientation) {
    case DeviceOrientation::PORTRAIT: return "portrait";
    case DeviceOrientation::PORTRAIT_UPSIDE_DOWN: return "portraitUpsideDown";
    case DeviceOrientation::LANDSCAPE_LEFT: return "landscapeLeft";
    case DeviceOrientation::LANDSCAPE_RIGHT: return "landscapeRight";
    case DeviceOrientation::FACE_UP: return "faceUp";
    case DeviceOrientation::FACE_DOWN: return "faceDown";
    // UNKNOWN shares the return after the switch with a value outside the enumeration, so the
    // function has a name to give in either case.
    case DeviceOrientation::UNKNOWN: break;
  }
  return "unknown";
}

// Inverts OrientationName by trying each listed orientation, so no second table of names has to be
// kept in step. A new orientation needs a case there and a place in this list, or its name is
// refused. The match is exact: "faceUp" is found, "FaceUp" throws.
DeviceOrientation ParseOrientation(const std::string& name) {
  for (auto o : {DeviceOrientation::UNKNOWN, DeviceOrientation::PORTRAIT, DeviceOrientation::PORTRAIT_UPSIDE_DOWN,
                 DeviceOrientation::LANDSCAPE_LEFT, DeviceOrientation::LANDSCAPE_RIGHT, DeviceOrientation::FACE_UP,
                 DeviceOrientation::FACE_DOWN}) {
    if (name == OrientationName(o)) return o;
  }
  throw RequestError("unknown orientation '" + name + "'");
}

// The optional "insets": [left, top, right, bottom] in pixels, each from 0 to 4096.
std::optional<Vec4> InsetsField(const Json& request) {
  // An absent field means no change of insets, which differs from four zeros. A null counts as
  // present and is refused below, as it is not an array.
  if (!request.contains("insets")) return std::nullopt;
  const Json& field = request["insets"];
  constexpr double MAX_INSET = 4096;
  const char* problem = "field 'insets' must be four numbers from 0 to 4096 (left, top, right, bottom)";
  if (!field.is_array() || field.size() != 4) throw RequestError(problem);
  Vec4 insets{0.0f};
  for (int i = 0; i < 4; ++i) {
    const Json& value = field[static_cast<std::size_t>(i)];
    // The range is checked on the double, before the narrowing to float. One bad entry refuses the
    // whole field: [0, 44, 0, 34] is read, [0, -1, 0, 34] throws.
    if (!value.is_number() || value.get<double>() < 0 || value.get<double>() > MAX_INSET) throw RequestError(problem);
    insets[i] = value.get<float>();
  }
  return insets;
}

Json CmdScreen(Driver& driver, const Json& /*request*/) {
  Json answer = ScreenMeasures();
  const auto& input = engine::InputState::Get();
  answer["orientation"] = OrientationName(input.GetOrientation());
  answer["renderScale"] = RenderSettings::GetRenderScale();
  // Without a window there is no drawn scale to report, and the key then holds null instead of
  // being left out.
  answer["drawnRenderScale"] = driver.GetHooks().drawnRenderScale ? Json(driver.GetHooks().drawnRenderScale()) : Json();
  return answer;
}

// Reads and checks every field before it changes anything, so a request with a bad size, density
// or insets leaves the screen as it was. A failure reported by the window itself comes later,
// after density and insets have been handed over.
Json CmdResize(Driver& driver, const Json& request) {
  Json answer = Json::object();
  const std::int64_t w = IntegerField(request, "w");
  const std::int64_t h = IntegerField(request, "h");
  // The limits also make the later casts from 64 bits to int lossless.
  if (w < 1 || h < 1 || w > 16384 || h > 16384) throw RequestError("the size must be between 1 and 16384 pixels");
  // The screen's density, as a phone's display reports it; absent keeps the one the screen has.
  const double dpi = NumberField(request, "dpi", 0.0);
  // The fallback 0 stands for an absent density, so the range is checked just when the field is
  // present; a request that spells out 0 is refused.
  if (request.contains("dpi") && (dpi < MIN_DPI || dpi > MAX_DPI)) {
    throw RequestError("field 'dpi' must be a number from " + std::to_string(static_cast<int>(MIN_DPI)) + " to " +
                       std::to_string(static_cast<int>(MAX_DPI)));
  }
  const std::optional<Vec4> insets = InsetsField(request);
  std::string failure;
  if (const auto& resizeWindow = driver.GetHooks().resizeWindow) {
    // A window takes the size itself, so that what it shows and the screen the game lays out agree.
    if (dpi > 0 && driver.GetHooks().setDensity) driver.GetHooks().setDensity(static_cast<float>(dpi));
    if (insets && driver.GetHooks().setSafeInsets) driver.GetHooks().setSafeInsets(*insets);
    failure = resizeWindow(static_cast<int>(w), static_cast<int>(h));
  } else {
    engine::Engine::SetScreenSize(static_cast<int>(w), static_cast<int>(h), static_cast<float>(dpi));
    if (insets) engine::Engine::SetSafeInsets(*insets);
  }
  // The layout runs before a failure is thrown, because a new density or new insets may already be
  // in force even when the window did not take the size.
  engine::Engine::LayoutInterface();
  if (!failure.empty()) throw RequestError(failure);
  answer["orientation"] = OrientationName(engine::InputState::Get().GetOrientation());
  return answer;
}

Json CmdOrientation(Driver& /*driver*/, const Json& request) {
  Json answer = Json::object();
  engine::Engine::SetDeviceOrientation(ParseOrientation(StringField(request, "value")));
  // The answer is read back from the input state, not echoed from the request.
  answer["orientation"] = OrientationName(engine::InputState::Get().GetOrientation());
  return answer;
}

Json CmdFocus(Driver& /*driver*/, const Json& request) {
  engine::Engine::SetFocus(BoolField(request, "value"));
  return Json::object();
}

Json CmdBackground(Driver& /*driver*/, const Json& request) {
  engine::Engine::SetBackground(BoolField(request, "value"));
  return Json::object();
}

Json CmdScreenshot(Driver& driver, const Json& request) {
  Json answer = Json::object();
  const std::string path = StringField(request, "path");
  // Calling an empty std::function would throw std::bad_function_call, which Handle would report
  // as a failure of the game; this check answers with the real reason.
  if (!driver.GetHooks().screenshot) throw RequestError("screenshots need a window (swerve --driver)");
  if (!driver.GetHooks().screenshot(path)) throw RequestError("could not write '" + path + "'");
  answer["path"] = path;
  return answer;
}

// The date the game takes for today: the one asked for, or (null) the device's own again.
Json CmdDate(Driver& /*driver*/, const Json& request) {
  // Field insists that "value" is present, so giving the date back to the device takes an explicit
  // null, and a forgotten field is an error.
  const Json& value = Field(request, "value");
  if (value.is_null()) {
    engine::DeviceCalendar::SetDate(std::nullopt);
  } else {
    const std::string text = StringField(request, "value");
    const std::optional<std::chrono::year_month_day> date = Calendar::Parse(text);
    if (!date) throw RequestError("field 'value' must be a date written as 2027-01-02, not '" + text + "'");
    engine::DeviceCalendar::SetDate(date);
  }
  Json answer = Json::object();
  answer["date"] = Calendar::Format(Calendar::Today());
  answer["set"] = engine::DeviceCalendar::GetSetDate().has_value();
  return answer;
}

}  // namespace

// Driver's constructor copies these entries into its own list, where Dispatch takes the first
// entry whose name matches. A name must therefore be unique across all groups, or the later entry
// is never reached.
std::vector<Driver::Command> DeviceCommands() {
  return {
      {"screen", CmdScreen},
      {"resize", CmdResize},
      {"orientation", CmdOrientation},
      {"focus", CmdFocus},
      {"background", CmdBackground},
      {"screenshot", CmdScreenshot},
      {"date", CmdDate},
  };
}

}  // namespace app
