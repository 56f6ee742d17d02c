/*
 * Builds low-poly cars in code and registers one template per car id. When a template runs, it
 * picks that car's row from the look table, and a builder gathers boxes, cylinders and spheres
 * into three meshes: paint, trim and lights. Each mesh then becomes a child object with its own
 * material. Road cars go through a shared profile and shared steps, while race shapes have
 * builders of their own. In the space they share, x runs across the car with 0 on the centre line,
 * y is the height above the road and +z points to the front.
 */
#include "scenes/CarModels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshBuilder.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"

namespace {

// ---- Shared colours ----------------------------------------------------------------------

constexpr Color GLASS{0.10f, 0.13f, 0.19f, 1};
constexpr Color TYRE{0.07f, 0.07f, 0.08f, 1};
constexpr Color DARK_TRIM{0.14f, 0.14f, 0.16f, 1};
constexpr Color CHROME{0.82f, 0.84f, 0.88f, 1};
constexpr Color SEAT{0.22f, 0.16f, 0.12f, 1};
constexpr Color HEAD_LIGHT{1.0f, 0.96f, 0.82f, 1};
constexpr Color TAIL_LIGHT{1.0f, 0.06f, 0.08f, 1};
constexpr Color INDICATOR{1.0f, 0.55f, 0.05f, 1};
constexpr Color EXHAUST_GLOW{1.0f, 0.45f, 0.1f, 1};

// The wheels stand this far out of the body sides, so that they read from behind.
constexpr float WHEEL_POKE = 0.06f;
// The cabin glass stops this far below the roof top and the painted roof panel fills the gap, so
// both sides of that sum must use the same constant.
constexpr float ROOF_THICKNESS = 0.05f;
// Thin parts lie this far above the surface they are painted on, clear of depth fighting.
constexpr float LAYER = 0.006f;

// A shape is built in one of two ways. WEDGE, PROTOTYPE, HYPER, OPEN_WHEELER, CONCEPT and BUGGY
// have their own builder in BuildShape; the others need an entry in RoadProfile. A new value with
// neither one throws when its car is built.
enum class Shape {
  HATCH, MICRO, SEDAN, TAXI, VAN, WAGON, PICKUP, SUV, RALLY, BUGGY, COUPE, ROADSTER, MUSCLE, HOTROD,
  TOURING, WEDGE, PROTOTYPE, HYPER, OPEN_WHEELER, CONCEPT
};
// AddSpoiler turns these into parts. WING and HIGH_WING share one branch and differ in the height
// of the struts and in the end plates.
enum class Spoiler { NONE, LIP, DUCKTAIL, WING, HIGH_WING };
// AddStripes draws these on road cars. The race builders don't call it: those that paint stripes
// test the value themselves, because their surfaces lie at other heights.
enum class Stripes { NONE, CENTRE, TWIN, SIDE };

// One car's look: its shape, overall size and colours; the shape decides the rest.
struct CarLook {
  Shape shape;
  float length, width, height;  // overall, wheels included
  // Also the height of the wheel centre, as WheelPair uses the radius for y. Some shapes scale it
  // for one axle.
  float wheelRadius;
  Color paint;
  Color accent;                 // stripes, wings, neon
  Color rim;
  Spoiler spoiler;
  Stripes stripes;
  // Side count of the tyre and rim cylinders; the hub keeps a fixed 6. More sides look rounder and
  // cost more triangles.
  int wheelSides;
};

// Car ids 1 to 30 in order. Speed grows with the id on the whole (the default car is the
// slowest, 28 and 29 the fastest), so the shapes go from family cars to race machines.
constexpr std::array<CarLook, CarModels::CAR_COUNT> CAR_LOOKS{{
    /* 1 */ {Shape::HATCH, 3.3f, 1.60f, 1.20f, 0.29f, {0.25f, 0.55f, 0.95f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.75f, 0.76f, 0.78f, 1}, Spoiler::NONE, Stripes::NONE, 10},
    /* 2 */ {Shape::MICRO, 3.2f, 1.50f, 1.24f, 0.26f, {0.55f, 0.90f, 0.70f, 1}, {0.98f, 0.98f, 0.95f, 1}, {0.95f, 0.95f, 0.92f, 1}, Spoiler::NONE, Stripes::NONE, 10},
    /* 3 */ {Shape::SEDAN, 3.8f, 1.60f, 1.12f, 0.30f, {0.85f, 0.75f, 0.55f, 1}, {0.40f, 0.30f, 0.20f, 1}, {0.70f, 0.70f, 0.72f, 1}, Spoiler::NONE, Stripes::NONE, 10},
    /* 4 */ {Shape::VAN, 3.9f, 1.64f, 1.30f, 0.31f, {0.95f, 0.90f, 0.75f, 1}, {1.00f, 0.45f, 0.10f, 1}, {0.30f, 0.30f, 0.32f, 1}, Spoiler::NONE, Stripes::SIDE, 10},
    /* 5 */ {Shape::TAXI, 3.85f, 1.62f, 1.26f, 0.30f, {1.00f, 0.80f, 0.10f, 1}, {0.08f, 0.08f, 0.08f, 1}, {0.70f, 0.70f, 0.72f, 1}, Spoiler::NONE, Stripes::SIDE, 10},
    /* 6 */ {Shape::WAGON, 3.9f, 1.62f, 1.20f, 0.30f, {0.15f, 0.40f, 0.22f, 1}, {0.85f, 0.80f, 0.60f, 1}, {0.80f, 0.80f, 0.82f, 1}, Spoiler::NONE, Stripes::NONE, 10},
    /* 7 */ {Shape::PICKUP, 4.0f, 1.70f, 1.25f, 0.36f, {0.60f, 0.22f, 0.12f, 1}, {0.90f, 0.90f, 0.88f, 1}, {0.85f, 0.85f, 0.85f, 1}, Spoiler::NONE, Stripes::NONE, 10},
    /* 8 */ {Shape::SUV, 3.8f, 1.72f, 1.32f, 0.38f, {0.12f, 0.18f, 0.42f, 1}, {0.75f, 0.75f, 0.78f, 1}, {0.55f, 0.56f, 0.60f, 1}, Spoiler::LIP, Stripes::NONE, 12},
    /* 9 */ {Shape::RALLY, 3.4f, 1.64f, 1.18f, 0.31f, {0.20f, 0.30f, 0.85f, 1}, {1.00f, 0.85f, 0.10f, 1}, {0.95f, 0.95f, 0.95f, 1}, Spoiler::WING, Stripes::TWIN, 12},
    /* 10 */ {Shape::BUGGY, 3.3f, 1.76f, 1.20f, 0.40f, {1.00f, 0.50f, 0.05f, 1}, {0.10f, 0.10f, 0.10f, 1}, {0.90f, 0.90f, 0.20f, 1}, Spoiler::NONE, Stripes::NONE, 12},
    /* 11 */ {Shape::COUPE, 3.7f, 1.62f, 1.02f, 0.31f, {0.50f, 0.08f, 0.15f, 1}, {0.85f, 0.75f, 0.45f, 1}, {0.85f, 0.75f, 0.45f, 1}, Spoiler::NONE, Stripes::NONE, 12},
    /* 12 */ {Shape::ROADSTER, 3.5f, 1.60f, 0.95f, 0.30f, {0.10f, 0.75f, 0.80f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.85f, 0.85f, 0.88f, 1}, Spoiler::NONE, Stripes::CENTRE, 12},
    /* 13 */ {Shape::MUSCLE, 3.95f, 1.70f, 1.05f, 0.33f, {0.20f, 0.20f, 0.22f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.80f, 0.80f, 0.82f, 1}, Spoiler::DUCKTAIL, Stripes::TWIN, 12},
    /* 14 */ {Shape::HOTROD, 3.6f, 1.62f, 1.00f, 0.30f, {0.50f, 0.15f, 0.70f, 1}, {1.00f, 0.45f, 0.05f, 1}, {0.85f, 0.85f, 0.90f, 1}, Spoiler::NONE, Stripes::SIDE, 12},
    /* 15 */ {Shape::MUSCLE, 3.9f, 1.78f, 1.08f, 0.34f, {0.95f, 0.30f, 0.60f, 1}, {0.08f, 0.08f, 0.08f, 1}, {0.15f, 0.15f, 0.15f, 1}, Spoiler::WING, Stripes::CENTRE, 12},
    /* 16 */ {Shape::COUPE, 3.8f, 1.66f, 0.98f, 0.32f, {0.00f, 0.50f, 1.00f, 1}, {0.95f, 0.95f, 0.98f, 1}, {0.20f, 0.20f, 0.22f, 1}, Spoiler::LIP, Stripes::TWIN, 14},
    /* 17 */ {Shape::TOURING, 3.8f, 1.70f, 1.08f, 0.32f, {0.70f, 0.72f, 0.75f, 1}, {0.90f, 0.10f, 0.12f, 1}, {0.15f, 0.15f, 0.15f, 1}, Spoiler::WING, Stripes::SIDE, 14},
    /* 18 */ {Shape::WEDGE, 3.7f, 1.68f, 0.92f, 0.31f, {0.92f, 0.04f, 0.06f, 1}, {0.10f, 0.10f, 0.10f, 1}, {0.85f, 0.85f, 0.85f, 1}, Spoiler::NONE, Stripes::SIDE, 14},
    /* 19 */ {Shape::PROTOTYPE, 4.0f, 1.75f, 0.95f, 0.33f, {0.20f, 0.55f, 0.55f, 1}, {0.95f, 0.95f, 0.95f, 1}, {0.20f, 0.20f, 0.22f, 1}, Spoiler::WING, Stripes::CENTRE, 14},
    /* 20 */ {Shape::HYPER, 3.9f, 1.75f, 0.88f, 0.33f, {0.85f, 0.65f, 0.30f, 1}, {0.10f, 0.10f, 0.12f, 1}, {0.10f, 0.10f, 0.12f, 1}, Spoiler::WING, Stripes::NONE, 14},
    /* 21 */ {Shape::WEDGE, 3.85f, 1.74f, 0.86f, 0.32f, {0.85f, 0.10f, 0.75f, 1}, {0.20f, 0.95f, 1.00f, 1}, {0.90f, 0.90f, 0.95f, 1}, Spoiler::HIGH_WING, Stripes::CENTRE, 14},
    /* 22 */ {Shape::HYPER, 3.95f, 1.76f, 0.90f, 0.34f, {0.20f, 0.10f, 0.60f, 1}, {0.20f, 1.00f, 0.85f, 1}, {0.85f, 0.85f, 0.90f, 1}, Spoiler::HIGH_WING, Stripes::TWIN, 14},
    /* 23 */ {Shape::OPEN_WHEELER, 3.8f, 1.66f, 0.90f, 0.33f, {0.05f, 0.20f, 0.70f, 1}, {1.00f, 0.85f, 0.05f, 1}, {0.90f, 0.80f, 0.10f, 1}, Spoiler::HIGH_WING, Stripes::CENTRE, 14},
    /* 24 */ {Shape::HYPER, 4.0f, 1.78f, 0.86f, 0.34f, {0.06f, 0.06f, 0.07f, 1}, {0.95f, 0.05f, 0.10f, 1}, {0.95f, 0.05f, 0.10f, 1}, Spoiler::WING, Stripes::SIDE, 16},
    /* 25 */ {Shape::WEDGE, 3.9f, 1.72f, 0.96f, 0.32f, {0.55f, 0.95f, 0.10f, 1}, {0.08f, 0.08f, 0.08f, 1}, {0.10f, 0.10f, 0.10f, 1}, Spoiler::WING, Stripes::TWIN, 14},
    /* 26 */ {Shape::OPEN_WHEELER, 3.9f, 1.70f, 0.86f, 0.34f, {0.78f, 0.80f, 0.82f, 1}, {0.90f, 0.05f, 0.05f, 1}, {0.12f, 0.12f, 0.12f, 1}, Spoiler::HIGH_WING, Stripes::TWIN, 14},
    /* 27 */ {Shape::PROTOTYPE, 3.95f, 1.72f, 0.92f, 0.33f, {0.50f, 0.75f, 0.92f, 1}, {1.00f, 0.50f, 0.05f, 1}, {0.85f, 0.85f, 0.85f, 1}, Spoiler::WING, Stripes::CENTRE, 14},
    /* 28 */ {Shape::HYPER, 3.9f, 1.72f, 0.84f, 0.33f, {1.00f, 1.00f, 1.00f, 1}, {0.00f, 0.90f, 1.00f, 1}, {0.20f, 0.85f, 0.95f, 1}, Spoiler::HIGH_WING, Stripes::CENTRE, 16},
    /* 29 */ {Shape::CONCEPT, 3.95f, 1.74f, 0.88f, 0.34f, {0.00f, 0.70f, 0.35f, 1}, {1.00f, 0.80f, 0.20f, 1}, {1.00f, 0.80f, 0.20f, 1}, Spoiler::HIGH_WING, Stripes::TWIN, 16},
    /* 30 */ {Shape::CONCEPT, 4.0f, 1.70f, 0.92f, 0.33f, {0.65f, 0.90f, 1.00f, 1}, {0.70f, 0.20f, 1.00f, 1}, {0.85f, 0.88f, 0.95f, 1}, Spoiler::WING, Stripes::SIDE, 16},
}};

// The matrices apply from right to left: scale first, then rotation, then the move to the centre.
// A part is therefore stretched along its own axes and turned about its own middle, and neither
// step shifts the centre that was asked for.
Mat4 Placement(Vec3 centre, Vec3 euler = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
  return glm::translate(Mat4(1.0f), centre) * glm::mat4_cast(EulerToQuat(euler)) * glm::scale(Mat4(1.0f), scale);
}

// Collects the parts of one car into its three meshes.
class CarBuilder {
 public:
  explicit CarBuilder(const CarLook& look) : look(look) {}

  // Held by reference, so the look must outlive the builder. BuildCarModel passes an entry of the
  // constant table, which lives as long as the program.
  const CarLook& look;
  // Parts go in with a white shade or none at all, since the body colour comes from the material
  // that PaintMaterial makes for this car.
  Mesh paint;
  // Here the colour travels with each part, because one white material serves the trim of all the
  // cars. The lights mesh works the same way.
  Mesh trim;
  Mesh lights;

  void Paint(Vec3 centre, Vec3 size, Vec3 euler = Vec3(0.0f), Color shade = Color::White()) {
    paint.Append(*MeshBuilder::Box(size), Placement(centre, euler), shade);
  }
  void PaintTapered(Vec3 centre, Vec3 size, float taper, float taperZ, Vec3 euler = Vec3(0.0f)) {
    paint.Append(*MeshBuilder::TaperedBox(size, taper, taperZ), Placement(centre, euler));
  }
  void Trim(Vec3 centre, Vec3 size, Color color, Vec3 euler = Vec3(0.0f)) {
    trim.Append(*MeshBuilder::Box(size), Placement(centre, euler), color);
  }
  void TrimTapered(Vec3 centre, Vec3 size, float taper, float taperZ, Color color) {
    trim.Append(*MeshBuilder::TaperedBox(size, taper, taperZ), Placement(centre), color);
  }
  // The sphere is made at size 1 and stretched by the radii, passed as the scale, so unequal radii
  // give an ellipsoid such as a long, flat canopy.
  void TrimSphere(Vec3 centre, Vec3 radii, Color color, int segments = 8) {
    trim.Append(*MeshBuilder::Sphere(1.0f, segments), Placement(centre, Vec3(0.0f), radii), color);
  }
  void Light(Vec3 centre, Vec3 size, Color color) { lights.Append(*MeshBuilder::Box(size), Placement(centre), color); }
  // A part and its mirror image across the car's centre line.
  void PaintPair(Vec3 centre, Vec3 size, Vec3 euler = Vec3(0.0f)) {
    // The size goes unchanged to both sides, since a box is its own mirror image; only the centre
    // and the rotation need mirroring.
    Paint(centre, size, euler);
    Paint(Mirrored(centre), size, MirroredEuler(euler));
  }
  void TrimPair(Vec3 centre, Vec3 size, Color color, Vec3 euler = Vec3(0.0f)) {
    Trim(centre, size, color, euler);
    Trim(Mirrored(centre), size, color, MirroredEuler(euler));
  }
  void LightPair(Vec3 centre, Vec3 size, Color color) {
    Light(centre, size, color);
    Light(Mirrored(centre), size, color);
  }

  // A tyre with its rim (the rim a little wider, so that it shows on both faces) and a hub.
  void Wheel(Vec3 centre, float radius, float width) {
    // The three cylinders share one centre and grow in width by 0.02 each time, so the rim stands
    // 0.01 out of the tyre on each face and the hub 0.01 out of the rim. With equal widths the
    // faces would coincide and flicker.
    trim.Append(*MeshBuilder::Cylinder(radius, width, look.wheelSides), Placement(centre), TYRE);
    trim.Append(*MeshBuilder::Cylinder(radius * 0.62f, width + 0.02f, look.wheelSides), Placement(centre), look.rim);
    trim.Append(*MeshBuilder::Cylinder(radius * 0.18f, width + 0.04f, 6), Placement(centre), DARK_TRIM);
  }
  void WheelPair(float z, float radius, float width, float x) {
    // The centre height equals the radius, so the tyre just touches the road at y = 0 whatever its
    // size. x is the middle of the tyre, not its outer face.
    Wheel({x, radius, z}, radius, width);
    Wheel({-x, radius, z}, radius, width);
  }

 private:
  static Vec3 Mirrored(Vec3 v) { return {-v.x, v.y, v.z}; }
  // A mirror across x = 0 keeps a turn about the x axis and reverses turns about y and z. A pillar
  // leaning inwards by +13 degrees about z on the right thus becomes -13 on the left and leans
  // inwards too.
  static Vec3 MirroredEuler(Vec3 e) { return {e.x, -e.y, -e.z}; }
};

// ---- Road cars: a body, a glass cabin with a painted roof, lights, bumpers, wheels ----------

// Where the parts of a closed road car stand; worked out from the look by each shape.
struct Profile {
  // Heights in the profile are measured from the road and z values from the middle of the car,
  // where the front end is half the length and the rear end is minus that.
  float clearance;        // underside above the road
  float belt;             // top of the body sides
  float cabinFront;       // z of the cabin's base, front end
  float cabinRear;        // z of the cabin's base, rear end
  float cabinTaper;       // the roof is narrower than the base by this on each side
  float cabinTaperZ;      // and shorter by this at each end
  float noseDrop;         // the hood lies this far below the belt
  float tailDrop;         // the rear deck lies this far below the belt
  // Measured to the wheel centre, so it has to include the radius; RoadProfile writes it as r plus
  // the gap between tyre and body end.
  float wheelInset;       // wheel centres from the body ends
  // Applies to the radius. A value above 1 also makes the rear tyres wider in AddRoadWheels.
  float rearWheelScale = 1.0f;
  bool openBed = false;   // a pickup's load bed behind the cab
  bool roof = true;       // false: an open car with a windscreen only
  float roofDrop = 0.0f;  // the roof lies this far below the overall height (room for a sign or a rack)
};

// The width in the look runs across the tyres, so the body gives up WHEEL_POKE on each side. Car 1
// is 1.60 wide: its body is 1.48, with sides at 0.74 from the centre line, while the tyres reach
// 0.80.
float BodyWidth(const CarLook& look) { return look.width - 2.0f * WHEEL_POKE; }
float HoodTop(const Profile& p) { return p.belt - p.noseDrop; }
float DeckTop(const Profile& p) { return p.belt - p.tailDrop; }
float RoofTop(const CarLook& look, const Profile& p) { return look.height - p.roofDrop; }

// Lines up three blocks along z that meet at the two cabin ends. Car 1 has half length 1.65,
// cabinFront 0.60 and cabinRear -1.57: a hood of 1.05, a middle of 2.17 and a deck of 0.08. The
// sizes stay positive only if the cabin ends lie inside the car with the front one ahead, and the
// belt and the two tops stay above the clearance.
void AddBody(CarBuilder& car, const Profile& p) {
  const CarLook& look = car.look;
  const float w = BodyWidth(look);
  const float front = look.length * 0.5f;
  const float rear = -front;
  // The middle of the body under the cabin, the hood before it and the deck behind it.
  car.Paint({0, (p.clearance + p.belt) * 0.5f, (p.cabinFront + p.cabinRear) * 0.5f},
            {w, p.belt - p.clearance, p.cabinFront - p.cabinRear});
  const float hoodTop = HoodTop(p);
  car.PaintTapered({0, (p.clearance + hoodTop) * 0.5f, (front + p.cabinFront) * 0.5f},
                   {w, hoodTop - p.clearance, front - p.cabinFront}, 0.04f, 0.06f);
  // A pickup has no solid deck: AddOpenBed fills the same stretch with a floor and walls, and a
  // block here would fill the bed up to the belt.
  if (p.openBed) return;
  const float deckTop = DeckTop(p);
  car.PaintTapered({0, (p.clearance + deckTop) * 0.5f, (p.cabinRear + rear) * 0.5f},
                   {w, deckTop - p.clearance, p.cabinRear - rear}, 0.04f, 0.05f);
}

void AddCabin(CarBuilder& car, const Profile& p) {
  const CarLook& look = car.look;
  // The cabin base is 0.04 narrower than the body on each side, which leaves a shoulder along the
  // belt. AddRoofRack repeats this 0.08 to find the roof width, so the two must change together.
  const float w = BodyWidth(look) - 0.08f;
  const float length = p.cabinFront - p.cabinRear;
  const float z = (p.cabinFront + p.cabinRear) * 0.5f;
  // Leaves before the roof sums, so an open car's tapers and roofDrop play no part here.
  if (!p.roof) {
    // An open car: a raked windscreen, two seats with headrests and a roll hoop.
    car.Trim({0, p.belt + 0.14f, p.cabinFront - 0.05f}, {w - 0.1f, 0.3f, 0.03f}, GLASS, {-30, 0, 0});
    car.TrimPair({w * 0.22f, p.belt - 0.02f, z - 0.1f}, {0.4f, 0.12f, 0.45f}, SEAT);
    car.TrimPair({w * 0.22f, p.belt + 0.16f, z - 0.38f}, {0.26f, 0.22f, 0.08f}, SEAT);
    car.PaintPair({w * 0.22f, p.belt + 0.08f, z - 0.5f}, {0.3f, 0.16f, 0.1f});
    return;
  }
  // What is left between the belt and the roof panel. For car 1 that is 1.20 - 0.05 - 0.62 = 0.53.
  // A look must be taller than the belt, the panel and roofDrop together, or this turns zero or
  // negative.
  const float glassHeight = RoofTop(look, p) - ROOF_THICKNESS - p.belt;
  car.TrimTapered({0, p.belt + glassHeight * 0.5f, z}, {w, glassHeight, length}, p.cabinTaper, p.cabinTaperZ, GLASS);
  // The panel covers the top of the tapered glass, so it loses the taper twice, once per side. Car
  // 1: 1.40 - 2 * 0.12 = 1.16 wide.
  car.Paint({0, RoofTop(look, p) - ROOF_THICKNESS * 0.5f, z},
            {w - 2.0f * p.cabinTaper, ROOF_THICKNESS, length - 2.0f * p.cabinTaperZ});
  // Pillars between the side windows, in the body colour.
  const float pillarX = (w - p.cabinTaper) * 0.5f;
  // The pillar follows the sloping glass. Halfway up, the side has moved in by half the taper,
  // hence (1.40 - 0.12) / 2 = 0.64 for car 1. The lean is the angle whose tangent is taper over
  // height, 0.12 / 0.53, or about 13 degrees.
  car.PaintPair({pillarX, p.belt + glassHeight * 0.5f, z}, {0.03f, glassHeight, 0.06f}, {0, 0, glm::degrees(std::atan2(p.cabinTaper, glassHeight))});
}

// Fills the space from the cab to the rear end, which AddBody leaves empty. On car 7 it runs from
// z = -0.25 to -2.0, so the bed is 1.75 long. There is no front wall, because the back of the cab
// block closes that end.
void AddOpenBed(CarBuilder& car, const Profile& p) {
  const CarLook& look = car.look;
  const float w = BodyWidth(look);
  const float rear = -look.length * 0.5f;
  const float bedLength = p.cabinRear - rear;
  const float bedZ = (p.cabinRear + rear) * 0.5f;
  constexpr float WALL = 0.06f;
  const float floorTop = p.clearance + 0.22f;
  car.Paint({0, (p.clearance + floorTop) * 0.5f, bedZ}, {w, floorTop - p.clearance, bedLength});
  // The dark liner is 0.01 thick and centred LAYER above the floor, so its lower face clears the
  // paint by 0.001.
  car.Trim({0, floorTop + LAYER, bedZ}, {w - 2 * WALL, 0.01f, bedLength - WALL}, DARK_TRIM);
  // Walls rise from the bed floor to the belt. Their centres sit half a wall inside the body
  // width, which keeps the outer faces flush with the cab.
  car.PaintPair({(w - WALL) * 0.5f, (floorTop + p.belt) * 0.5f, bedZ}, {WALL, p.belt - floorTop, bedLength});
  car.Paint({0, (floorTop + p.belt) * 0.5f, rear + WALL * 0.5f}, {w, p.belt - floorTop, WALL});
  // A roll bar behind the cab.
  car.Trim({0, p.belt + 0.12f, p.cabinRear - 0.12f}, {w - 0.1f, 0.05f, 0.05f}, CHROME);
  // The posts reach from 0.01 below the belt to 0.13 above it, so they sink into the side walls
  // and into the crossbar and leave no gap at either joint.
  car.TrimPair({(w - 0.15f) * 0.5f, p.belt + 0.06f, p.cabinRear - 0.12f}, {0.05f, 0.14f, 0.05f}, CHROME);
}

// Places the parts of both end faces by height below the hood or deck and by share of the body
// width, so they follow the proportions of each profile.
void AddLightsAndBumpers(CarBuilder& car, const Profile& p) {
  const CarLook& look = car.look;
  const float w = BodyWidth(look);
  const float front = look.length * 0.5f;
  const float hoodTop = HoodTop(p);
  // With an open bed the rear face is the tailgate, which reaches up to the belt; tailDrop has no
  // say there.
  const float deckTop = p.openBed ? p.belt : DeckTop(p);
  // Each lamp is 0.03 deep and centred LAYER beyond the end face, so most of it is sunk into the
  // body and 0.021 shows.
  car.LightPair({w * 0.32f, hoodTop - 0.09f, front + LAYER}, {w * 0.22f, 0.09f, 0.03f}, HEAD_LIGHT);
  car.LightPair({w * 0.34f, deckTop - 0.09f, -front - LAYER}, {w * 0.2f, 0.08f, 0.03f}, TAIL_LIGHT);
  // The shares leave the lamps apart: the grille ends at 0.15 of the width from the centre line,
  // the head light spans 0.21 to 0.43 and the indicator 0.435 to 0.485. Widening one means moving
  // its neighbour.
  car.LightPair({w * 0.46f, hoodTop - 0.09f, front + LAYER}, {w * 0.05f, 0.06f, 0.03f}, INDICATOR);
  // Bumpers are 0.02 wider than the body, so their ends don't lie in the same plane as the sides.
  car.Trim({0, p.clearance + 0.07f, front - 0.03f}, {w + 0.02f, 0.14f, 0.1f}, DARK_TRIM);
  car.Trim({0, p.clearance + 0.07f, -front + 0.03f}, {w + 0.02f, 0.14f, 0.1f}, DARK_TRIM);
  // A grille between the head lights.
  car.Trim({0, hoodTop - 0.1f, front + LAYER}, {w * 0.3f, 0.08f, 0.02f}, DARK_TRIM);
}

void AddRoadWheels(CarBuilder& car, const Profile& p) {
  const CarLook& look = car.look;
  constexpr float WIDTH = 0.24f;
  // Big rear wheels are wider too, and stand in by as much, so the car keeps its width.
  const float rearWidth = WIDTH + (p.rearWheelScale > 1.0f ? 0.04f : 0.0f);
  const float front = look.length * 0.5f;
  car.WheelPair(front - p.wheelInset, look.wheelRadius, WIDTH, (look.width - WIDTH) * 0.5f);
  // Car 13 scales 0.33 by 1.12 to about 0.37 and gets tyres 0.28 wide. Their centres stand at
  // (1.70 - 0.28) / 2 = 0.71, the front ones at 0.73, and both outer faces end at 0.85, half the
  // car's width.
  car.WheelPair(-front + p.wheelInset, look.wheelRadius * p.rearWheelScale, rearWidth, (look.width - rearWidth) * 0.5f);
}

void AddStripes(CarBuilder& car, const Profile& p) {
  const CarLook& look = car.look;
  const float w = BodyWidth(look);
  const float front = look.length * 0.5f;
  const float hoodLength = front - p.cabinFront;
  const float hoodZ = (front + p.cabinFront) * 0.5f;
  // The rear end is at -front, so adding front here gives the distance from the cabin to the rear
  // end. The middle of the deck on the next line uses the same fact.
  const float deckLength = p.cabinRear + front;
  const float deckZ = (p.cabinRear - front) * 0.5f;
  // Lays one lengthwise stripe as separate strips on the hood, roof and deck, since these lie at
  // different heights. An open car gets no roof strip and a pickup no deck strip.
  auto stripe = [&](float x, float width) {
    // The strip stops 0.08 short of each end of the hood. The hood block is tapered by 0.06 there,
    // so a full-length strip would hang over the slope.
    car.Trim({x, HoodTop(p) + LAYER, hoodZ}, {width, 0.01f, hoodLength - 0.16f}, look.accent);
    if (p.roof) {
      car.Trim({x, RoofTop(look, p) + LAYER, (p.cabinFront + p.cabinRear) * 0.5f},
               {width, 0.01f, p.cabinFront - p.cabinRear - 2 * p.cabinTaperZ}, look.accent);
    }
    if (!p.openBed) car.Trim({x, DeckTop(p) + LAYER, deckZ}, {width, 0.01f, deckLength - 0.14f}, look.accent);
  };
  switch (look.stripes) {
    case Stripes::NONE: break;
    case Stripes::CENTRE: stripe(0, w * 0.18f); break;
    case Stripes::TWIN:
      // Each band is as wide as its distance from the centre line, 0.09 of the body width. It
      // spans 0.045 to 0.135, which leaves a gap of 0.09 between the two.
      stripe(w * 0.09f, w * 0.09f);
      stripe(-w * 0.09f, w * 0.09f);
      break;
    case Stripes::SIDE:
      // Runs along the flank at mid-height and doesn't use the strips above, so it needs no hood,
      // roof or deck.
      car.TrimPair({w * 0.5f + LAYER, (p.clearance + p.belt) * 0.5f + 0.04f, 0}, {0.01f, 0.07f, look.length * 0.8f}, look.accent);
      break;
  }
}

// Spoilers sit on the rear deck (or, on cars without one, at the same height at the rear).
void AddSpoiler(CarBuilder& car, float deckTop, float rearZ, float width) {
  // Takes the deck height, rear end and width as arguments instead of a profile, so that road cars
  // and race shapes can share it. deckTop has to be the surface the struts stand on.
  const CarLook& look = car.look;
  switch (look.spoiler) {
    case Spoiler::NONE: break;
    case Spoiler::LIP: car.Trim({0, deckTop + 0.03f, rearZ + 0.08f}, {width, 0.05f, 0.12f}, look.accent, {-12, 0, 0}); break;
    case Spoiler::DUCKTAIL: car.PaintTapered({0, deckTop + 0.05f, rearZ + 0.14f}, {width, 0.1f, 0.26f}, 0.02f, 0.08f); break;
    case Spoiler::WING:
    case Spoiler::HIGH_WING: {
      // A high wing rises 0.32 unless that would lift the strut tops more than 0.12 above the
      // car's overall height. Car 21 has height 0.86 and deck 0.60: the limit is 0.38, so 0.32 is
      // used. A lower car or a higher deck would bring the limit in.
      const float rise = look.spoiler == Spoiler::WING ? 0.2f : std::min(0.32f, look.height + 0.12f - deckTop);
      car.TrimPair({width * 0.3f, deckTop + rise * 0.5f, rearZ + 0.16f}, {0.04f, rise, 0.1f}, DARK_TRIM);
      car.Trim({0, deckTop + rise + 0.02f, rearZ + 0.12f}, {width, 0.035f, 0.3f}, look.accent, {-8, 0, 0});
      if (look.spoiler == Spoiler::HIGH_WING) {
        // The end plates stand at the tips of the blade and are longer than it, 0.36 against 0.3,
        // so they frame it at both edges.
        car.TrimPair({width * 0.5f, deckTop + rise, rearZ + 0.12f}, {0.03f, 0.16f, 0.36f}, look.accent);
      }
      break;
    }
  }
}

// Runs the steps common to road cars. Each one works from the look and the profile alone and adds
// to the meshes, so none reads what another has built.
void BuildRoadCar(CarBuilder& car, const Profile& p) {
  AddBody(car, p);
  AddCabin(car, p);
  if (p.openBed) AddOpenBed(car, p);
  AddLightsAndBumpers(car, p);
  AddRoadWheels(car, p);
  AddStripes(car, p);
  AddSpoiler(car, p.openBed ? p.belt : DeckTop(p), -car.look.length * 0.5f, BodyWidth(car.look) - 0.1f);
}

// Gives the proportions of a shape for one look. Cabin ends are offsets from the car's ends, so
// for most shapes a longer look stretches the cabin and keeps hood and deck. Clearance and belt
// are fixed heights and don't scale with the look. Wheel insets start with r, so a bigger wheel
// keeps the same gap to the body end.
Profile RoadProfile(Shape shape, const CarLook& look) {
  const float half = look.length * 0.5f;
  const float r = look.wheelRadius;
  switch (shape) {
    case Shape::HATCH:
      return {.clearance = 0.14f, .belt = 0.62f, .cabinFront = half - 1.05f, .cabinRear = -half + 0.08f, .cabinTaper = 0.12f,
              .cabinTaperZ = 0.2f, .noseDrop = 0.06f, .tailDrop = 0.0f, .wheelInset = r + 0.32f};
    case Shape::MICRO:
      return {.clearance = 0.13f, .belt = 0.6f, .cabinFront = half - 0.75f, .cabinRear = -half + 0.12f, .cabinTaper = 0.1f,
              .cabinTaperZ = 0.3f, .noseDrop = 0.08f, .tailDrop = 0.0f, .wheelInset = r + 0.22f};
    case Shape::SEDAN:
      return {.clearance = 0.15f, .belt = 0.62f, .cabinFront = half - 1.2f, .cabinRear = -half + 0.95f, .cabinTaper = 0.12f,
              .cabinTaperZ = 0.26f, .noseDrop = 0.04f, .tailDrop = 0.0f, .wheelInset = r + 0.42f};
    // roofDrop leaves the room for the sign that AddTaxiSign puts on the roof.
    case Shape::TAXI:
      return {.clearance = 0.15f, .belt = 0.64f, .cabinFront = half - 1.15f, .cabinRear = -half + 0.9f, .cabinTaper = 0.1f,
              .cabinTaperZ = 0.22f, .noseDrop = 0.04f, .tailDrop = 0.0f, .wheelInset = r + 0.42f, .roofDrop = 0.14f};
    case Shape::VAN:
      return {.clearance = 0.17f, .belt = 0.7f, .cabinFront = half - 0.6f, .cabinRear = -half + 0.05f, .cabinTaper = 0.06f,
              .cabinTaperZ = 0.12f, .noseDrop = 0.12f, .tailDrop = 0.0f, .wheelInset = r + 0.3f};
    case Shape::WAGON:
      return {.clearance = 0.15f, .belt = 0.62f, .cabinFront = half - 1.15f, .cabinRear = -half + 0.12f, .cabinTaper = 0.1f,
              .cabinTaperZ = 0.14f, .noseDrop = 0.04f, .tailDrop = 0.0f, .wheelInset = r + 0.45f, .roofDrop = 0.07f};
    case Shape::PICKUP:
      // Both cab ends are measured from the front, unlike the other shapes, so the cab is always
      // 1.0 long and a longer look gives a longer bed.
      return {.clearance = 0.26f, .belt = 0.78f, .cabinFront = half - 1.25f, .cabinRear = half - 2.25f, .cabinTaper = 0.08f,
              .cabinTaperZ = 0.12f, .noseDrop = 0.06f, .tailDrop = 0.0f, .wheelInset = r + 0.4f, .openBed = true};
    case Shape::SUV:
      return {.clearance = 0.28f, .belt = 0.82f, .cabinFront = half - 1.0f, .cabinRear = -half + 0.15f, .cabinTaper = 0.09f,
              .cabinTaperZ = 0.16f, .noseDrop = 0.06f, .tailDrop = 0.0f, .wheelInset = r + 0.34f, .roofDrop = 0.07f};
    // The drop of 0.06 equals the height of the roof scoop, so the scoop's top ends exactly at the
    // car's overall height.
    case Shape::RALLY:
      return {.clearance = 0.17f, .belt = 0.64f, .cabinFront = half - 1.05f, .cabinRear = -half + 0.12f, .cabinTaper = 0.13f,
              .cabinTaperZ = 0.2f, .noseDrop = 0.06f, .tailDrop = 0.0f, .wheelInset = r + 0.3f, .roofDrop = 0.06f};
    case Shape::COUPE:
      return {.clearance = 0.12f, .belt = 0.56f, .cabinFront = half - 1.45f, .cabinRear = -half + 0.85f, .cabinTaper = 0.14f,
              .cabinTaperZ = 0.36f, .noseDrop = 0.06f, .tailDrop = 0.02f, .wheelInset = r + 0.4f};
    // The zero tapers describe no roof, as there is none. The cabin ends still matter: they set
    // the hood, middle and deck blocks and the place of windscreen and seats.
    case Shape::ROADSTER:
      return {.clearance = 0.12f, .belt = 0.56f, .cabinFront = half - 1.5f, .cabinRear = -half + 1.1f, .cabinTaper = 0.0f,
              .cabinTaperZ = 0.0f, .noseDrop = 0.05f, .tailDrop = 0.0f, .wheelInset = r + 0.38f, .roof = false};
    // The inset is the same at both ends, so the larger rear tyre comes closer to the body end: on
    // car 13 the gap is 0.42 in front and about 0.38 at the rear.
    case Shape::MUSCLE:
      return {.clearance = 0.14f, .belt = 0.6f, .cabinFront = half - 1.75f, .cabinRear = -half + 0.85f, .cabinTaper = 0.13f,
              .cabinTaperZ = 0.28f, .noseDrop = 0.04f, .tailDrop = 0.04f, .wheelInset = r + 0.42f, .rearWheelScale = 1.12f};
    case Shape::HOTROD:
      return {.clearance = 0.14f, .belt = 0.58f, .cabinFront = half - 1.7f, .cabinRear = -half + 0.8f, .cabinTaper = 0.08f,
              .cabinTaperZ = 0.16f, .noseDrop = 0.04f, .tailDrop = 0.02f, .wheelInset = r + 0.35f, .rearWheelScale = 1.18f};
    case Shape::TOURING:
      return {.clearance = 0.11f, .belt = 0.6f, .cabinFront = half - 1.3f, .cabinRear = -half + 0.9f, .cabinTaper = 0.13f,
              .cabinTaperZ = 0.27f, .noseDrop = 0.04f, .tailDrop = 0.0f, .wheelInset = r + 0.38f};
    // Reached only by a shape that BuildShape doesn't handle first and that has no case above.
    // Throwing shows the omission when that car is built, instead of giving a car of zero sizes.
    default:
      throw std::logic_error("CarModels: the shape has no road-car profile");
  }
}

// ---- Shape extras ------------------------------------------------------------------------

void AddTaxiSign(CarBuilder& car, const Profile& p) {
  const float z = (p.cabinFront + p.cabinRear) * 0.5f;
  // Car 5 is 1.26 high and its roof ends at 1.12. The sign takes 1.12 to 1.24 and so stays within
  // the overall height.
  const float top = RoofTop(car.look, p);
  car.Trim({0, top + 0.06f, z}, {0.5f, 0.12f, 0.2f}, DARK_TRIM);
  // 0.1 is half the depth of the sign. With LAYER added, the lit panel's inner face clears the
  // sign by 0.001, once at the rear and once at the front.
  car.Light({0, top + 0.065f, z - 0.1f - LAYER}, {0.42f, 0.08f, 0.01f}, Color(1.0f, 0.9f, 0.4f, 1));
  car.Light({0, top + 0.065f, z + 0.1f + LAYER}, {0.42f, 0.08f, 0.01f}, Color(1.0f, 0.9f, 0.4f, 1));
}

void AddRoofRack(CarBuilder& car, const Profile& p) {
  const float roofTop = RoofTop(car.look, p);
  // The width of the roof panel, by the same sum as in AddCabin, so that the rails stand on the
  // roof and not over the sloping glass.
  const float w = BodyWidth(car.look) - 0.08f - 2 * p.cabinTaper;
  const float length = p.cabinFront - p.cabinRear - 2 * p.cabinTaperZ;
  const float z = (p.cabinFront + p.cabinRear) * 0.5f;
  car.TrimPair({w * 0.42f, roofTop + 0.03f, z}, {0.04f, 0.04f, length * 0.9f}, CHROME);
  // The bars are 0.84 of the roof width and the rails stand at 0.42 to each side, so each bar ends
  // on the middle of a rail. Their tops are 0.0625 above the roof, within the 0.07 that wagon and
  // SUV profiles leave free.
  for (float f : {-0.3f, 0.0f, 0.3f}) car.Trim({0, roofTop + 0.05f, z + f * length}, {w * 0.84f, 0.025f, 0.04f}, CHROME);
}

void AddRallyKit(CarBuilder& car, const Profile& p) {
  const float w = BodyWidth(car.look);
  const float front = car.look.length * 0.5f;
  // A light pod on the hood, a roof scoop and mud flaps behind the wheels.
  car.Trim({0, HoodTop(p) + 0.06f, front - 0.22f}, {w * 0.6f, 0.1f, 0.06f}, DARK_TRIM);
  // The pod's front face is at front - 0.19, so the four lamps sit just ahead of it. Their x
  // values are shares of the body width, like the pod's own 0.6.
  for (float x : {-0.3f, -0.1f, 0.1f, 0.3f}) car.Light({x * w, HoodTop(p) + 0.06f, front - 0.19f + LAYER}, {0.09f, 0.07f, 0.01f}, HEAD_LIGHT);
  car.Paint({0, RoofTop(car.look, p) + 0.03f, (p.cabinFront + p.cabinRear) * 0.5f + 0.15f}, {0.3f, 0.06f, 0.3f});
  // Starts from the rear axle, then goes back by the radius and 0.06 more to clear the tyre. The
  // flap hangs from 0.22 down to 0.02 above the road.
  car.TrimPair({car.look.width * 0.5f - 0.14f, 0.12f, -front + p.wheelInset - car.look.wheelRadius - 0.06f}, {0.22f, 0.2f, 0.02f}, DARK_TRIM);
}

void AddMuscleKit(CarBuilder& car, const Profile& p) {
  const float front = car.look.length * 0.5f;
  // A hood scoop and side exhausts.
  car.TrimTapered({0, HoodTop(p) + 0.05f, (front + p.cabinFront) * 0.5f}, {0.42f, 0.1f, 0.5f}, 0.04f, 0.1f, DARK_TRIM);
  const float x = BodyWidth(car.look) * 0.5f;
  // Cylinders lie across the car as made, which suits wheels. The turn of 90 degrees about y lays
  // this one lengthwise. The builder has no helper for cylinders, so the part goes straight into
  // the trim mesh, and the mirrored one is written out below.
  car.trim.Append(*MeshBuilder::Cylinder(0.05f, 0.5f, 8), Placement({x - 0.02f, p.clearance + 0.04f, 0}, {0, 90, 0}), CHROME);
  car.trim.Append(*MeshBuilder::Cylinder(0.05f, 0.5f, 8), Placement({0.02f - x, p.clearance + 0.04f, 0}, {0, 90, 0}), CHROME);
}

void AddHotRodKit(CarBuilder& car, const Profile& p) {
  const float front = car.look.length * 0.5f;
  const float hoodZ = (front + p.cabinFront) * 0.5f;
  // The engine stands out of the hood: a chrome blower with an air intake and side pipes.
  car.Trim({0, HoodTop(p) + 0.1f, hoodZ}, {0.42f, 0.2f, 0.6f}, CHROME);
  car.Trim({0, HoodTop(p) + 0.24f, hoodZ + 0.05f}, {0.3f, 0.1f, 0.22f}, DARK_TRIM);
  for (float z : {-0.2f, 0.0f, 0.2f}) {
    // The negative turn about z lowers the outer end of the right-hand pipe. Its partner on the
    // left needs the opposite sign to slope down and outwards as well.
    car.trim.Append(*MeshBuilder::Cylinder(0.04f, 0.34f, 6), Placement({0.36f, HoodTop(p) - 0.06f, hoodZ + z}, {0, 0, -25}), CHROME);
    car.trim.Append(*MeshBuilder::Cylinder(0.04f, 0.34f, 6), Placement({-0.36f, HoodTop(p) - 0.06f, hoodZ + z}, {0, 0, 25}), CHROME);
  }
}

void AddTouringKit(CarBuilder& car, const Profile& p) {
  const float w = BodyWidth(car.look);
  const float front = car.look.length * 0.5f;
  // A front splitter, wide arches and a number roundel on the doors.
  car.Trim({0, p.clearance + 0.01f, front + 0.02f}, {w + 0.04f, 0.03f, 0.16f}, DARK_TRIM);
  // The arches are centred on the body side and 0.08 thick, so they stand out by 0.04. The tyres
  // stand out by 0.06 and still show beyond them. The z values repeat those of AddRoadWheels and
  // must keep to them.
  car.PaintPair({w * 0.5f, p.clearance + 0.2f, front - p.wheelInset}, {0.08f, 0.26f, car.look.wheelRadius * 2.4f});
  car.PaintPair({w * 0.5f, p.clearance + 0.2f, -front + p.wheelInset}, {0.08f, 0.26f, car.look.wheelRadius * 2.4f});
  car.TrimPair({w * 0.5f + LAYER, (p.clearance + p.belt) * 0.5f + 0.04f, 0.05f}, {0.01f, 0.26f, 0.3f}, Color::White());
}

// ---- Race shapes ---------------------------------------------------------------------------

// Low sports cars share wheels at the corners with a little wheel poke.
void AddSportsWheels(CarBuilder& car, float frontInset, float rearInset, float rearScale) {
  // Insets here are plain distances from the car's ends to the wheel centres and don't include the
  // radius, so they must be larger than the scaled radius to keep the tyres within the length.
  const CarLook& look = car.look;
  const float front = look.length * 0.5f;
  // The subtracted 0.13 and, on the next line, 0.15 are half the tyre widths, which puts the outer
  // faces of both axles at half the car's width.
  car.WheelPair(front - frontInset, look.wheelRadius, 0.26f, look.width * 0.5f - 0.13f);
  car.WheelPair(-front + rearInset, look.wheelRadius * rearScale, 0.3f, look.width * 0.5f - 0.15f);
}

void AddSportsLights(CarBuilder& car, float frontY, float rearY, float w, Color rearColor) {
  const float front = car.look.length * 0.5f;
  car.LightPair({w * 0.33f, frontY, front + LAYER}, {w * 0.24f, 0.05f, 0.03f}, HEAD_LIGHT);
  car.Light({0, rearY, -front - LAYER}, {w * 0.8f, 0.04f, 0.03f}, rearColor);
  // Separate from the bar above and 0.07 lower, so a car whose bar glows in its accent colour
  // still has red tail lights.
  car.LightPair({w * 0.38f, rearY - 0.07f, -front - LAYER}, {w * 0.16f, 0.05f, 0.03f}, TAIL_LIGHT);
}

// A wedge supercar: a flat nose rising to a low glass canopy and a flat engine deck.
void BuildWedge(CarBuilder& car) {
  const CarLook& look = car.look;
  const float l = look.length;
  const float half = l * 0.5f;
  const float w = BodyWidth(look);
  const float clearance = 0.1f;
  const float sill = 0.46f;
  car.Paint({0, (clearance + sill) * 0.5f, 0}, {w, sill - clearance, l - 0.1f});
  // The nose wedge: a plate tilted down towards the front.
  const float noseLength = half - 0.1f;
  // Turning the plate by 10 degrees about its middle lowers the front end and raises the rear one.
  // On car 18 each end moves by about 0.15: the front sinks into the body, and the rear end is
  // hidden under the canopy.
  car.Paint({0, sill + 0.01f, half * 0.5f}, {w - 0.06f, 0.12f, noseLength}, {10, 0, 0});
  const float canopyHeight = look.height - ROOF_THICKNESS - sill - 0.04f;
  car.TrimTapered({0, sill + 0.04f + canopyHeight * 0.5f, -0.15f}, {w - 0.2f, canopyHeight, 1.5f}, 0.2f, 0.42f, GLASS);
  // The size follows the canopy's narrow top: the width loses 0.2 for the canopy base and 0.2 per
  // side for its taper, 0.6 in all. Change it along with the tapers above.
  car.Paint({0, look.height - ROOF_THICKNESS * 0.5f, -0.15f}, {w - 0.6f, ROOF_THICKNESS, 0.64f});
  // The engine deck with louvres, and side intakes.
  car.PaintTapered({0, sill + 0.06f, -half + 0.5f}, {w - 0.06f, 0.16f, 1.0f}, 0.08f, 0.05f);
  // sill + 0.14 is the top of the engine deck, from its centre at 0.06 plus half of 0.16. The
  // spoiler below starts from the same height.
  for (float z : {-0.3f, -0.15f, 0.0f}) car.Trim({0, sill + 0.14f + LAYER, -half + 0.5f + z}, {w * 0.6f, 0.012f, 0.05f}, DARK_TRIM);
  car.TrimPair({w * 0.5f + LAYER, sill - 0.1f, -0.5f}, {0.01f, 0.14f, 0.6f}, DARK_TRIM);
  if (look.stripes == Stripes::SIDE) car.TrimPair({w * 0.5f + LAYER, 0.28f, 0.2f}, {0.01f, 0.05f, l * 0.7f}, look.accent);
  if (look.stripes == Stripes::CENTRE || look.stripes == Stripes::TWIN) {
    // One offset serves both patterns: 0 means a single strip on the centre line, and anything
    // above 0 gets a mirrored second strip.
    const float x = look.stripes == Stripes::TWIN ? 0.14f : 0.0f;
    // Shares the nose plate's tilt and middle, so the strip stays parallel to it. Its centre is
    // 0.095 above the sill, where the plate's top passes at about 0.071.
    car.Trim({x, sill + 0.075f + 0.02f, half * 0.5f}, {0.12f, 0.01f, noseLength - 0.1f}, look.accent, {10, 0, 0});
    if (x > 0) car.Trim({-x, sill + 0.075f + 0.02f, half * 0.5f}, {0.12f, 0.01f, noseLength - 0.1f}, look.accent, {10, 0, 0});
  }
  AddSportsLights(car, sill - 0.02f, sill + 0.02f, w, TAIL_LIGHT);
  car.Trim({0, clearance + 0.03f, half - 0.02f}, {w, 0.06f, 0.12f}, DARK_TRIM);
  AddSportsWheels(car, 0.7f, 0.75f, 1.06f);
  AddSpoiler(car, sill + 0.14f, -half, w - 0.12f);
}

// A Le Mans prototype: a long low tub, a narrow closed cockpit, a shark fin and a wide wing.
void BuildPrototype(CarBuilder& car) {
  const CarLook& look = car.look;
  const float l = look.length;
  const float half = l * 0.5f;
  const float w = BodyWidth(look);
  const float clearance = 0.08f;
  const float top = 0.5f;
  car.PaintTapered({0, (clearance + top) * 0.5f, 0}, {w, top - clearance, l}, 0.05f, 0.2f);
  // Fenders over the wheels stand proud of the tub.
  car.PaintPair({w * 0.36f, top + 0.05f, half - 0.75f}, {w * 0.28f, 0.12f, 0.9f});
  car.PaintPair({w * 0.36f, top + 0.05f, -half + 0.8f}, {w * 0.28f, 0.12f, 1.0f});
  // The rest of the height above the tub once the roof panel is taken off: 0.95 - 0.5 - 0.05 =
  // 0.40 for car 19.
  const float cockpitHeight = look.height - top - ROOF_THICKNESS;
  car.TrimTapered({0, top + cockpitHeight * 0.5f, 0.1f}, {w * 0.42f, cockpitHeight, 1.4f}, 0.08f, 0.35f, GLASS);
  // Both sizes are the cockpit's less twice its taper: 0.16 off the width and 1.4 - 2 * 0.35 = 0.7
  // for the length.
  car.Paint({0, look.height - ROOF_THICKNESS * 0.5f, 0.1f}, {w * 0.42f - 0.16f, ROOF_THICKNESS, 0.7f});
  // The shark fin runs from the roof to the wing.
  car.Paint({0, top + 0.18f, -half + 0.7f}, {0.03f, 0.32f, 1.1f});
  car.Trim({0, clearance + 0.01f, half - 0.05f}, {w, 0.03f, 0.2f}, DARK_TRIM);
  if (look.stripes == Stripes::CENTRE) car.Trim({0, top + LAYER, half - 0.5f}, {0.3f, 0.01f, 1.0f}, look.accent);
  AddSportsLights(car, top - 0.04f, top - 0.02f, w, TAIL_LIGHT);
  AddSportsWheels(car, 0.65f, 0.7f, 1.0f);
  AddSpoiler(car, top + 0.02f, -half, w - 0.04f);
}

// Where a bubble canopy's centre stands so that it reaches the car's height at the top and stays
// inside the body, clear of the road, at the bottom.
float BubbleCentre(const CarLook& look, float clearance) { return (look.height + clearance) * 0.5f + 0.01f; }

// A hypercar: a very low body with side pods, a bubble canopy, a diffuser and a glowing tail.
void BuildHyper(CarBuilder& car) {
  const CarLook& look = car.look;
  const float l = look.length;
  const float half = l * 0.5f;
  const float w = BodyWidth(look);
  const float clearance = 0.07f;
  const float top = 0.42f;
  car.PaintTapered({0, (clearance + top) * 0.5f, 0}, {w, top - clearance, l}, 0.06f, 0.3f);
  car.PaintPair({w * 0.38f, top - 0.02f, -0.3f}, {w * 0.24f, 0.14f, 1.6f}, {0, 0, 0});
  // Car 28 is 0.84 high with its underside at 0.07, so the centre is 0.465. The vertical radius is
  // then 0.84 - 0.465 = 0.375, and the bubble reaches from 0.09 to exactly 0.84.
  const float canopyCentre = BubbleCentre(look, clearance);
  car.TrimSphere({0, canopyCentre, 0.05f}, {w * 0.3f, look.height - canopyCentre, 0.95f}, GLASS, 10);
  car.Trim({0, top + 0.02f, half - 0.55f}, {w * 0.5f, 0.04f, 0.7f}, look.accent, {6, 0, 0});
  if (look.stripes == Stripes::TWIN) car.TrimPair({w * 0.12f, top + LAYER, -half + 0.5f}, {0.08f, 0.01f, 0.8f}, look.accent);
  if (look.stripes == Stripes::SIDE) car.TrimPair({w * 0.5f + LAYER, 0.22f, 0.0f}, {0.01f, 0.05f, l * 0.8f}, look.accent);
  if (look.stripes == Stripes::CENTRE) car.Trim({0, top + LAYER, -half + 0.5f}, {0.2f, 0.01f, 0.8f}, look.accent);
  // The diffuser and a neon line under the sills.
  for (float x : {-0.3f, 0.0f, 0.3f}) car.Trim({x * w, clearance + 0.06f, -half + 0.12f}, {0.03f, 0.12f, 0.26f}, DARK_TRIM);
  // In the lights mesh, not the trim, so the accent colour is drawn unlit and reads as neon.
  car.LightPair({w * 0.5f - 0.06f, clearance, 0}, {0.02f, 0.02f, l * 0.5f}, look.accent);
  // The accent colour makes the wide rear bar glow in the car's own colour.
  AddSportsLights(car, top - 0.06f, top - 0.05f, w, look.accent);
  AddSportsWheels(car, 0.68f, 0.72f, 1.04f);
  AddSpoiler(car, top, -half, w - 0.2f);
}

// An open-wheel racer: a narrow tub with a long nose, side pods, a driver's helmet, an airbox,
// front and rear wings, and four bare wheels at the corners.
void BuildOpenWheeler(CarBuilder& car) {
  const CarLook& look = car.look;
  const float l = look.length;
  const float half = l * 0.5f;
  const float r = look.wheelRadius;
  const float tub = 0.5f;
  car.PaintTapered({0, 0.3f, -0.1f}, {tub, 0.36f, l - 1.2f}, 0.08f, 0.2f);
  // The nose overlaps the tub by 0.3: it starts at half - 1.0 and the tub ends at half - 0.7. This
  // hides the step between the two tapered blocks.
  car.PaintTapered({0, 0.24f, half - 0.5f}, {tub * 0.55f, 0.16f, 1.0f}, 0.04f, 0.1f);
  car.PaintPair({0.38f, 0.26f, -0.35f}, {0.3f, 0.26f, 1.1f});
  car.TrimSphere({0, 0.56f, 0.05f}, {0.15f, 0.15f, 0.17f}, look.accent, 8);
  car.Trim({0, 0.6f, 0.22f}, {0.24f, 0.04f, 0.05f}, GLASS);
  car.PaintTapered({0, 0.62f, -0.3f}, {0.2f, 0.28f, 0.6f}, 0.04f, 0.12f);
  // Front wing with end plates.
  car.Trim({0, 0.09f, half - 0.12f}, {look.width - 0.1f, 0.03f, 0.3f}, look.accent);
  car.TrimPair({(look.width - 0.12f) * 0.5f, 0.14f, half - 0.12f}, {0.02f, 0.12f, 0.32f}, look.accent);
  // Any pattern other than NONE gives the same single strip, as the tub is too narrow for more.
  // 0.48 is the tub's top, 0.3 plus half of 0.36.
  if (look.stripes != Stripes::NONE) car.Trim({0, 0.48f + LAYER, -0.1f}, {0.08f, 0.01f, l - 1.6f}, look.accent);
  // The wheels stand free of the body.
  const float x = look.width * 0.5f - 0.15f;
  car.WheelPair(half - 0.55f, r, 0.28f, x);
  // The rear tyres are wider, so x is worked out anew with half of 0.34; reusing the front value
  // would push them beyond the car's width.
  car.WheelPair(-half + 0.55f, r * 1.08f, 0.34f, look.width * 0.5f - 0.17f);
  car.Light({0, 0.32f, -half + 0.4f - LAYER}, {0.1f, 0.1f, 0.03f}, TAIL_LIGHT);
  // Small lamps at the nose for night races.
  car.LightPair({0.08f, 0.26f, half + LAYER}, {0.06f, 0.05f, 0.02f}, HEAD_LIGHT);
  car.trim.Append(*MeshBuilder::Cylinder(0.05f, 0.16f, 6), Placement({0, 0.28f, -half + 0.5f}, {0, 90, 0}), CHROME);
  // There is no deck here, so the base is counted down from the overall height. A high wing adds
  // 0.32 of strut and 0.02 to the blade's middle, which brings the blade level with the car's
  // height.
  AddSpoiler(car, look.height - 0.34f, -half + 0.02f, look.width - 0.5f);
}

// A jet-like concept: a pointed fuselage with a bubble canopy, twin tail fins, glowing seams
// and afterburner nozzles, on faired wheels.
void BuildConcept(CarBuilder& car) {
  const CarLook& look = car.look;
  const float l = look.length;
  const float half = l * 0.5f;
  const float w = BodyWidth(look);
  const float clearance = 0.09f;
  const float top = 0.44f;
  car.PaintTapered({0, (clearance + top) * 0.5f, -0.15f}, {w, top - clearance, l - 0.3f}, 0.12f, 0.3f);
  // The main block ends 0.3 short of the front and this narrower one fills the rest. It reaches
  // 0.4 back into the main block, so no gap opens where the tapers meet.
  car.PaintTapered({0, (clearance + top) * 0.5f - 0.04f, half - 0.35f}, {w * 0.55f, top - clearance - 0.08f, 0.7f}, 0.06f, 0.2f);
  const float canopyCentre = BubbleCentre(look, clearance);
  car.TrimSphere({0, canopyCentre, -0.05f}, {w * 0.22f, look.height - canopyCentre, 0.85f}, GLASS, 10);
  // The turn of 10 degrees about z tips the tops of the fins towards the centre line; PaintPair
  // reverses it for the left one.
  car.PaintPair({w * 0.3f, top + 0.12f, -half + 0.45f}, {0.04f, 0.26f, 0.5f}, {0, 0, 10});
  car.LightPair({w * 0.5f + LAYER, 0.28f, -0.15f}, {0.01f, 0.03f, l * 0.75f}, look.accent);
  car.Light({0, top + 0.01f, half - 0.8f}, {0.04f, 0.01f, 0.9f}, look.accent);
  if (look.stripes == Stripes::TWIN) car.TrimPair({w * 0.2f, top + LAYER, -half + 0.6f}, {0.06f, 0.01f, 0.9f}, look.accent);
  for (float x : {-0.22f, 0.22f}) {
    car.trim.Append(*MeshBuilder::Cylinder(0.1f, 0.12f, 10), Placement({x * w, 0.27f, -half + 0.04f}, {0, 90, 0}), DARK_TRIM);
    // The nozzle ends 0.02 behind the body. The glowing plate starts 0.005 further back, so it
    // covers the nozzle's end face instead of sharing its plane.
    car.Light({x * w, 0.27f, -half - 0.03f}, {0.13f, 0.13f, 0.01f}, EXHAUST_GLOW);
  }
  car.LightPair({w * 0.3f, top - 0.12f, half + LAYER}, {w * 0.16f, 0.03f, 0.02f}, HEAD_LIGHT);
  car.LightPair({w * 0.36f, top - 0.1f, -half + 0.15f - LAYER}, {w * 0.18f, 0.03f, 0.02f}, TAIL_LIGHT);
  AddSportsWheels(car, 0.66f, 0.7f, 1.05f);
  AddSpoiler(car, top + 0.1f, -half + 0.1f, w - 0.5f);
}

// A dune buggy: a low tub on big bare wheels under a tube roll cage.
void BuildBuggy(CarBuilder& car) {
  const CarLook& look = car.look;
  const float l = look.length;
  const float half = l * 0.5f;
  const float r = look.wheelRadius;
  // Leaves 0.35 on each side for the bare wheels. On car 10 the tub is 1.06 wide, so its sides are
  // at 0.53, and the front tyres begin at 0.58.
  const float tubWidth = look.width - 0.7f;
  car.PaintTapered({0, 0.42f, 0.1f}, {tubWidth, 0.3f, l - 0.9f}, 0.04f, 0.15f);
  car.PaintTapered({0, 0.5f, half - 0.35f}, {tubWidth * 0.8f, 0.2f, 0.7f}, 0.05f, 0.12f);
  car.TrimPair({tubWidth * 0.22f, 0.62f, -0.1f}, {0.32f, 0.1f, 0.4f}, SEAT);
  // The cage: four posts and two top rails.
  const float cageX = tubWidth * 0.45f;
  // The rails are 0.04 thick, so a centre 0.02 below the overall height brings their upper faces
  // exactly to it.
  const float cageTop = look.height - 0.02f;
  // The posts stand on the tub's top at 0.57, which is 0.42 plus half of 0.3. A change to the
  // tub's height has to be repeated here and in the post's centre below.
  const float postHeight = cageTop - 0.57f;
  for (float z : {0.35f, -0.55f}) car.TrimPair({cageX, 0.57f + postHeight * 0.5f, z}, {0.04f, postHeight, 0.04f}, look.accent);
  // Centred between the post rows at 0.35 and -0.55. The length is their distance of 0.90 plus one
  // post thickness, so the rail ends flush with the outer faces of the posts.
  car.TrimPair({cageX, cageTop, -0.1f}, {0.04f, 0.04f, 0.94f}, look.accent);
  car.Trim({0, cageTop, 0.35f}, {cageX * 2, 0.04f, 0.04f}, look.accent);
  car.Trim({0, cageTop, -0.55f}, {cageX * 2, 0.04f, 0.04f}, look.accent);
  // A spare wheel and an engine at the back, nerf bars at the sides.
  car.Trim({0, 0.45f, -half + 0.35f}, {0.45f, 0.3f, 0.4f}, DARK_TRIM);
  car.trim.Append(*MeshBuilder::Cylinder(0.05f, 0.3f, 6), Placement({0.15f, 0.5f, -half + 0.1f}, {0, 90, 0}), CHROME);
  car.TrimPair({tubWidth * 0.5f + 0.08f, 0.3f, 0}, {0.05f, 0.05f, 1.1f}, CHROME);
  car.LightPair({0.18f, 0.52f, half + LAYER}, {0.14f, 0.1f, 0.02f}, HEAD_LIGHT);
  car.LightPair({tubWidth * 0.4f, 0.42f, -half + 0.4f - LAYER}, {0.1f, 0.08f, 0.02f}, TAIL_LIGHT);
  car.LightPair({cageX - 0.1f, cageTop + 0.04f, 0.38f}, {0.1f, 0.06f, 0.04f}, HEAD_LIGHT);
  // The front wheels are 0.9 of the rear size, 0.36 against 0.40 on car 10. Each axle stands at
  // its own radius, so both still touch the road.
  car.WheelPair(half - 0.55f, r * 0.9f, 0.3f, look.width * 0.5f - 0.15f);
  car.WheelPair(-half + 0.6f, r, 0.36f, look.width * 0.5f - 0.18f);
}

// The first switch handles the shapes with a builder of their own and returns, so they never reach
// RoadProfile, which would throw for them. The rest get a profile, the common road-car steps and
// then, for some shapes, a kit.
void BuildShape(CarBuilder& car) {
  const CarLook& look = car.look;
  switch (look.shape) {
    case Shape::WEDGE: return BuildWedge(car);
    case Shape::PROTOTYPE: return BuildPrototype(car);
    case Shape::HYPER: return BuildHyper(car);
    case Shape::OPEN_WHEELER: return BuildOpenWheeler(car);
    case Shape::CONCEPT: return BuildConcept(car);
    case Shape::BUGGY: return BuildBuggy(car);
    default: break;
  }
  const Profile profile = RoadProfile(look.shape, look);
  BuildRoadCar(car, profile);
  // The kits get the same profile that the body was built from. They read its roof, hood and axle
  // positions, so another profile would leave them floating or buried.
  switch (look.shape) {
    case Shape::TAXI: AddTaxiSign(car, profile); break;
    case Shape::WAGON:
    case Shape::SUV: AddRoofRack(car, profile); break;
    case Shape::RALLY: AddRallyKit(car, profile); break;
    case Shape::MUSCLE: AddMuscleKit(car, profile); break;
    case Shape::HOTROD: AddHotRodKit(car, profile); break;
    case Shape::TOURING: AddTouringKit(car, profile); break;
    default: break;
  }
}

// ---- Materials and templates ---------------------------------------------------------------

std::shared_ptr<Material> TrimMaterial() {
  // Made on the first call and then shared by the cars that ask for it. A change to it shows on
  // all of them, which is why the colour stays white and the parts bring their own.
  static const std::shared_ptr<Material> material = [] {
    auto made = std::make_shared<Material>(ShaderKind::LIT, "CarTrim");
    made->SetColor("_Color", Color::White());
    return made;
  }();
  return material;
}

std::shared_ptr<Material> LightsMaterial() {
  static const std::shared_ptr<Material> material = [] {
    // Unlit, so lamps and neon keep their full colour whatever the light in the scene.
    auto made = std::make_shared<Material>(ShaderKind::UNLIT, "CarLights");
    made->SetColor("_Color", Color::White());
    return made;
  }();
  return material;
}

std::shared_ptr<Material> PaintMaterial(int carId, const CarLook& look) {
  // A new material on each call, unlike the two shared ones above, because the body colour differs
  // from car to car.
  auto material = std::make_shared<Material>(ShaderKind::LIT, "CarPaint_" + std::to_string(carId));
  material->SetColor("_Color", look.paint);
  return material;
}

void AddPart(SceneObject& root, const char* name, Mesh&& mesh, std::shared_ptr<Material> material) {
  SceneObject& part = SceneObject::Create(name, &root.GetTransform());
  // Takes over the builder's mesh by moving it, so the builder must not use that mesh afterwards.
  auto shared = std::make_shared<Mesh>(std::move(mesh));
  shared->name = root.GetName() + "_" + name;
  // Done once the mesh is complete, since the bounds have to cover all the parts gathered in it.
  shared->RecalculateBounds();
  shared->Apply();
  MeshRenderer& renderer = part.AddComponent<MeshRenderer>();
  renderer.mesh = std::move(shared);
  renderer.SetSharedMaterial(std::move(material));
}

void BuildCarModel(int carId, SceneObject& root) {
  // Ids start at 1 and the table at 0, so car 1 reads entry 0. The index isn't checked: the id
  // must lie between 1 and CAR_COUNT, as the loop in RegisterCarModels ensures.
  const CarLook& look = CAR_LOOKS[static_cast<size_t>(carId - 1)];
  CarBuilder car(look);
  BuildShape(car);
  // The meshes are moved out only after BuildShape has finished adding to them. The builder is a
  // local and ends with this call.
  AddPart(root, "Paint", std::move(car.paint), PaintMaterial(carId, look));
  AddPart(root, "Trim", std::move(car.trim), TrimMaterial());
  AddPart(root, "Lights", std::move(car.lights), LightsMaterial());
}

}  // namespace

// Car 7 gives "Cars/car_7". Code that loads a car should take its path from here so that it
// matches the registered one.
std::string CarModels::PathOf(int carId) { return "Cars/car_" + std::to_string(carId); }

void CarModels::RegisterCarModels() {
  for (int carId = 1; carId <= CAR_COUNT; ++carId) {
    const std::string path = PathOf(carId);
    // A path that is already present keeps its resource, and the generated car is not registered
    // over it.
    if (Resources::Has(path)) continue;
    // The id is captured by value, because the callback can run after the loop variable is gone.
    // The look is picked and the meshes are built inside the callback, not during registration.
    Resources::RegisterTemplate(path, [carId](SceneObject& root) { BuildCarModel(carId, root); });
  }
}

void RegisterCarModels() { CarModels::RegisterCarModels(); }
