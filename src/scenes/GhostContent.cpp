#include "scenes/GhostContent.h"

#include "run/GhostCar.h"
#include "scenes/RunTemplates.h"
#include "scenes/UiBuilder.h"

namespace {

// Under the coin balance at the left side of the run screen, clear of the road's far end and of
// the popups between the side columns.
constexpr Vec2 MARKER_SIZE{170, 76};
constexpr Vec2 MARKER_OFFSET{20, 244};
constexpr int GHOST_CANVAS_ORDER = 9;  // the run screen's canvas is 10
const Color PANEL{0.05f, 0.06f, 0.12f, 0.6f};
const Color GHOST_BLUE{0.7f, 0.88f, 1.0f, 1};

SceneObject& BuildMarker(Text*& distanceText) {
  SceneObject& canvas = ui::CreateCanvas("_GhostCanvas", GHOST_CANVAS_ORDER);
  SceneObject& marker = ui::CreateElement("_GhostMarker", canvas.GetTransform(), {0.0f, 0.0f}, MARKER_SIZE, MARKER_OFFSET);
  ui::AddImage(marker, PANEL, 18);
  SceneObject& label = ui::CreateElement("_GhostLabel", marker.GetTransform(), {0.5f, 0.0f}, {150, 26}, {0, 4});
  Text& caption = ui::AddText(label, "GHOST", 22, GHOST_BLUE.WithAlpha(0.8f));
  caption.bestFit = true;
  SceneObject& distance = ui::CreateElement("_GhostDistance", marker.GetTransform(), {0.5f, 1.0f}, {150, 46}, {0, -4});
  distanceText = &ui::AddText(distance, "0 m", 36, GHOST_BLUE);
  distanceText->bold = true;
  distanceText->bestFit = true;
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
