#include "scenes/GhostContent.h"

#include <string>

#include "platform/LayoutGroup.h"
#include "run/GhostCar.h"
#include "scenes/RunTemplates.h"
#include "scenes/UiBuilder.h"

namespace {

// Under the coin balance at the left side of the run screen, clear of the road's far end and of
// the popups between the side columns.
constexpr float MARKER_WIDTH = 150;  // its lines' width
constexpr float MARKER_PADDING = 10;
constexpr Vec2 MARKER_OFFSET{20, 244};
constexpr int GHOST_CANVAS_ORDER = 9;  // the run screen's canvas is 10
const Color PANEL{0.05f, 0.06f, 0.12f, 0.6f};
const Color GHOST_BLUE{0.7f, 0.88f, 1.0f, 1};

// One line of the marker, shrunk to its width.
Text& MarkerLine(const std::string& name, Transform& marker, const std::string& text, float fontSize, Color color) {
  Text& line = ui::CreateParagraph(name, marker, text, fontSize, MARKER_WIDTH, color);
  line.wrap = false;
  line.bestFit = true;
  return line;
}

SceneObject& BuildMarker(Text*& distanceText) {
  SceneObject& canvas = ui::CreateCanvas("_GhostCanvas", GHOST_CANVAS_ORDER);
  // As tall as its two lines at the player's text size.
  SceneObject& marker = ui::CreateGroup("_GhostMarker", canvas.GetTransform(), LayoutDirection::VERTICAL, 6);
  marker.GetComponent<RectTransform>()->Place({0.0f, 0.0f}, {MARKER_WIDTH + 2 * MARKER_PADDING, 0}, MARKER_OFFSET);
  LayoutGroup& lines = *marker.GetComponent<LayoutGroup>();
  lines.padding = {MARKER_PADDING, 4, MARKER_PADDING, 4};
  lines.controlChildWidth = true;
  ui::AddImage(marker, PANEL, 18);
  MarkerLine("_GhostLabel", marker.GetTransform(), "GHOST", 22, GHOST_BLUE.WithAlpha(0.8f));
  distanceText = &MarkerLine("_GhostDistance", marker.GetTransform(), "0 m", 36, GHOST_BLUE);
  distanceText->bold = true;
  return marker;
}

}  // namespace

GhostCar& BuildGhost(ObjectSpawner& spawner) {
  SceneObject& root = SceneObject::Create("_Ghost");
  GhostCar& ghost = root.AddComponent<GhostCar>();
  ghost.carRigTemplate = &RunTemplates::OpponentCar();
  ghost.objectSpawner = &spawner;
  Text* distanceText = nullptr;
  ghost.marker = &BuildMarker(distanceText);
  ghost.markerText = distanceText;
  return ghost;
}
