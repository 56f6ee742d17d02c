// Toggle and Dropdown behaviour, and HTML colour parsing.
#include <algorithm>
#include <cctype>
#include <string>

#include "engine/core/UiSystem.h"
#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/ColorUtility.h"
#include "platform/Dropdown.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/LayoutGroup.h"
#include "platform/LayoutElement.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/ScrollRect.h"
#include "platform/Text.h"
#include "platform/Toggle.h"

// Sets the check mark's whole object active or inactive even when the value stays the same, so a
// call also brings the picture in line with isOn. Without a check graphic only the flag changes.
void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn = value;
  if (Graphic* check = checkGraphic.Get()) check->GetSceneObject().SetActive(isOn);
}

void Toggle::SetIsOn(bool value) {
  // Setting the present value tells no listener, so a listener that sets the same value again does
  // not loop.
  if (isOn == value) return;
  SetIsOnWithoutNotify(value);
  onValueChanged.Invoke(isOn);
}

void Dropdown::AddOptions(const std::vector<std::string>& entries) {
  // New entries go behind the present ones, so value keeps pointing at the same entry.
  options.insert(options.end(), entries.begin(), entries.end());
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  // The fall back to 0 does not invoke onValueChanged. The caption goes blank, since an empty list
  // has no entry 0.
  value = 0;
  RefreshShownValue();
}

void Dropdown::SetValueWithoutNotify(int index) {
  // With no options last is 0, which keeps the clamp's range valid and value at 0. With three
  // options an index of 7 becomes 2 and -1 becomes 0.
  const int last = std::max(0, static_cast<int>(options.size()) - 1);
  value = std::clamp(index, 0, last);
  RefreshShownValue();
}

void Dropdown::SetValue(int index) {
  const int previous = value;
  SetValueWithoutNotify(index);
  // Compared after the clamp: with three options and value 2, SetValue(9) stays at 2 and invokes
  // nothing.
  if (value != previous) onValueChanged.Invoke(value);
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.Get()) {
    caption->SetText(value >= 0 && value < static_cast<int>(options.size()) ? options[static_cast<std::size_t>(value)] : std::string());
  }
}

namespace {

// The least height of an entry in canvas units; a larger smallestControl of the canvas wins. Show
// and PlaceList must work it out alike, or the list's height would not fit its entries.
constexpr float ENTRY_HEIGHT = 64.0f;
// The open list keeps this far from the edges of the screen's safe area (canvas units).
constexpr float LIST_MARGIN = 16.0f;

RectTransform& AddRect(SceneObject& object) {
  object.SetLayer(UI_LAYER);
  return object.AddComponent<RectTransform>();
}

}  // namespace

void Dropdown::Show() {
  if (expanded) return;
  Canvas* canvas = GetSceneObject().GetComponentInParent<Canvas>();
  if (!canvas) return;
  Transform& canvasTransform = canvas->GetTransform();
  // Set only once a canvas is found, so that a Show without one leaves the dropdown closed and can
  // be tried again.
  expanded = true;
  // The blocker and the list hang under the canvas, not under this control, so their click
  // handlers look the dropdown up through a Ref instead of keeping a bare this.
  Ref<Dropdown> self(this);

  // A blocker over everything: a tap beside the list closes it.
  SceneObject& blockerObject = SceneObject::Create("Dropdown Blocker", &canvasTransform);
  RectTransform& blockerRect = AddRect(blockerObject);
  blockerRect.Stretch();
  blockerRect.coversScreen = true;
  blockerObject.AddComponent<Image>().SetColor(Color(0, 0, 0, 0.35f));
  Button& blockerButton = blockerObject.AddComponent<Button>();
  blockerButton.focusable = false;
  blockerButton.onClick.AddListener([self] {
    if (Dropdown* dropdown = self.Get()) dropdown->Hide();
  });
  blocker = &blockerObject;

  SceneObject& listObject = SceneObject::Create("Dropdown List", &canvasTransform);
  RectTransform& listRect = AddRect(listObject);
  // With anchors and pivot in one corner, anchoredPosition and sizeDelta are a plain offset and
  // size, which is how PlaceList sets them.
  listRect.anchorMin = listRect.anchorMax = listRect.pivot = {0, 0};
  listObject.AddComponent<Image>().SetColor(Color(0.12f, 0.12f, 0.16f, 0.97f));
  listObject.AddComponent<ScrollRect>();
  LayoutGroup& layout = listObject.AddComponent<LayoutGroup>();
  layout.direction = LayoutDirection::VERTICAL;
  layout.padding = {8, 8, 8, 8};
  layout.controlChildWidth = true;
  for (std::size_t i = 0; i < options.size(); ++i) {
    const int index = static_cast<int>(i);
    SceneObject& entry = SceneObject::Create("Item " + std::to_string(i) + ": " + options[i], &listObject.GetTransform());
    AddRect(entry).sizeDelta = {0.0f, std::max(ENTRY_HEIGHT, canvas->smallestControl)};
    entry.AddComponent<Image>().SetColor(index == value ? Color(0.3f, 0.45f, 0.8f, 1) : Color(0.2f, 0.2f, 0.26f, 1));
    Button& entryButton = entry.AddComponent<Button>();
    // Keys start on the chosen entry.
    if (index == value) engine::UiSystem::Get().SetFocused(&entryButton);
    entryButton.onClick.AddListener([self, index] {
      if (Dropdown* dropdown = self.Get()) {
        // Closed first, so that a listener of onValueChanged finds the dropdown shut and may open
        // it again or move the focus; a later Hide would undo both.
        dropdown->Hide();
        dropdown->SetValue(index);
      }
    });
    SceneObject& label = SceneObject::Create("Text", &entry.GetTransform());
    AddRect(label).Stretch(12.0f);
    Text& text = label.AddComponent<Text>();
    text.SetText(options[i]);
    text.fontSize = 30.0f;
    text.alignment = TextAnchor::MIDDLE_LEFT;
  }
  // Must be set before PlaceList, which returns early without it.
  list = &listObject;
  PlaceList();
}

void Dropdown::Update() {
  // A turned phone moves the control: the open list goes with it.
  if (expanded) PlaceList();
}

void Dropdown::PlaceList() {
  SceneObject* listObject = list.Get();
  Canvas* canvas = GetSceneObject().GetComponentInParent<Canvas>();
  if (!listObject || !canvas) return;
  // Under the control, as wide as it, in canvas units of the canvas's safe area: above it where
  // there is no room below, and scrolling where the screen cannot show it whole. Each entry is a
  // control a finger can press.
  const RectTransform* own = GetSceneObject().GetComponent<RectTransform>();
  const RectTransform* canvasRect = canvas->GetSceneObject().GetComponent<RectTransform>();
  const Rect screen = own ? own->GetScreenRect() : Rect{};
  const Rect canvasScreen = canvasRect ? canvasRect->GetScreenRect() : Rect{};
  const Rect canvasUnits = canvasRect ? canvasRect->GetCanvasRect() : Rect{};
  // A canvas 1080 units wide shown on 540 pixels gives 2 units per pixel. A width of 0 gives 1
  // instead of a division by zero.
  const float unitsPerPixel = canvasScreen.width > 0 ? canvasUnits.width / canvasScreen.width : 1.0f;
  const Rect safe = Screen::GetSafeArea();
  const float roomWidth = safe.width * unitsPerPixel - 2 * LIST_MARGIN, roomHeight = safe.height * unitsPerPixel - 2 * LIST_MARGIN;
  const float entryHeight = std::max(ENTRY_HEIGHT, canvas->smallestControl);
  const float width = std::min(std::max(200.0f, screen.width * unitsPerPixel), roomWidth);
  // The 16 is the layout's padding of 8 above and below: three entries of 64 need 3 * 64 + 16 =
  // 208 units.
  const float height = std::min(entryHeight * static_cast<float>(options.size()) + 16.0f, roomHeight);
  // The inner max keeps the upper bound from falling below LIST_MARGIN, which std::clamp does not
  // allow, when the room is tiny or rounding eats the difference.
  const float left = std::clamp((screen.x - safe.x) * unitsPerPixel, LIST_MARGIN, std::max(LIST_MARGIN, LIST_MARGIN + roomWidth - width));
  float top = (screen.y + screen.height - safe.y) * unitsPerPixel;
  // With one unit per pixel and a safe area 800 high from 0, the list must end by 784. Below a
  // control from 700 to 760, a list of 208 would end at 968, so it goes above, with its top at
  // 492.
  if (top + height > LIST_MARGIN + roomHeight) top = (screen.y - safe.y) * unitsPerPixel - height;
  // Where neither side has room the list is pushed back inside the margins, over the control if
  // need be.
  top = std::clamp(top, LIST_MARGIN, std::max(LIST_MARGIN, LIST_MARGIN + roomHeight - height));
  RectTransform& listRect = *listObject->GetComponent<RectTransform>();
  listRect.anchoredPosition = {left, top};
  listRect.sizeDelta = {width, height};
}

void Dropdown::Hide() {
  // Keeps a Hide on a closed dropdown from pulling the focus to this control.
  if (!expanded) return;
  expanded = false;
  if (SceneObject* object = blocker.Get()) SceneObject::Destroy(*object);
  if (SceneObject* object = list.Get()) SceneObject::Destroy(*object);
  blocker = nullptr;
  list = nullptr;
  // The focus may be on an entry that goes with the list, so keys carry on from the control
  // itself.
  engine::UiSystem::Get().SetFocused(this);
}

namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // The cast to unsigned char is needed because std::tolower is undefined for a negative char.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// Takes a colour name in any letter case, or # with 3, 4, 6 or 8 hex digits. The colour is written
// only on success, so a caller's default survives a false. Hex digits without the # are looked up
// as a name and fail.
bool ColorUtility::TryParseHtmlString(std::string_view html, Color& color) {
  struct Named {
    const char* name;
    Color color;
  };
  static const Named NAMED[] = {{"red", Color::Red()},       {"green", Color::Green()}, {"blue", Color::Blue()},
                                {"white", Color::White()},   {"black", Color::Black()}, {"yellow", Color(1, 0.92f, 0.016f, 1)},
                                {"cyan", Color(0, 1, 1, 1)}, {"magenta", Color(1, 0, 1, 1)}, {"grey", Color(0.5f, 0.5f, 0.5f, 1)},
                                {"gray", Color(0.5f, 0.5f, 0.5f, 1)}, {"clear", Color::Clear()}};
  if (html.empty()) return false;
  if (html[0] != '#') {
    std::string lower(html);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& named : NAMED) {
      if (lower == named.name) {
        color = named.color;
        return true;
      }
    }
    return false;
  }
  const std::string_view digits = html.substr(1);
  // Checked before any channel is worked out, so that HexDigit's -1 cannot get into the sums
  // below.
  for (char c : digits) {
    if (HexDigit(c) < 0) return false;
  }
  // Alpha stays 1 in the forms with 3 or 6 digits.
  float channels[4] = {1, 1, 1, 1};
  if (digits.size() == 3 || digits.size() == 4) {
    // One digit counts as if written twice: 8 gives 8 * 17 = 136, the same as 88, and f gives 255.
    for (std::size_t i = 0; i < digits.size(); ++i) channels[i] = static_cast<float>(HexDigit(digits[i]) * 17) / 255.0f;
  } else if (digits.size() == 6 || digits.size() == 8) {
    for (std::size_t i = 0; i < digits.size() / 2; ++i) {
      // In #ff8000 the second pair gives 8 * 16 + 0 = 128, so green is 128 / 255, about 0.5.
      channels[i] = static_cast<float>(HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1])) / 255.0f;
    }
  } else {
    return false;
  }
  color = Color(channels[0], channels[1], channels[2], channels[3]);
  return true;
}
