/*
 * Turns the scene's canvases into one list of triangles plus a list of draw batches, and sends
 * both to OpenGL. Prepare walks the object tree; the drawing methods end in PushVertex, which
 * appends to the shared vertex list under the current pen (program and texture). Flush closes a
 * batch when the pen changes, when a full-screen layer is folded and at the end of the walk.
 * Prepare keeps the previous frame's lists and compares them with the new ones, so a caller can
 * learn that nothing, or only a region, has changed. Submit reads what the last Prepare left and
 * draws to framebuffer 0; it needs Open to have made the vertex array and buffer.
 */
#include "engine/sdl/UiRenderer.h"

#include <limits>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/UiSystem.h"
#include "engine/core/SceneRegistry.h"
#include "platform/Input.h"
#include "platform/Selectable.h"
#include "platform/SceneObject.h"
#include "platform/ScrollRect.h"
#include "platform/Toggle.h"

namespace engine::sdl {

namespace {

// Must equal the number of floats in Vertex, since Open derives the stride from it and Submit
// uploads Vertex objects as they lie in memory.
constexpr int FLOATS_PER_VERTEX = 14;
constexpr std::size_t VERTICES_PER_TRIANGLE = 3;
constexpr int RADIAL_SEGMENTS = 64;  // per full turn
// The frame around the control that holds the keyboard and controller focus, in canvas units.
constexpr float FOCUS_FRAME_WIDTH = 7.0f;
constexpr Color FOCUS_FRAME_COLOR{1.0f, 0.9f, 0.35f, 1.0f};

struct CanvasEntry {
  const Canvas* canvas;
  std::size_t order;
};

// Collects enabled canvases parent first. An inactive object hides its whole subtree, but a
// disabled canvas is only passed over: canvases below it are still found.
void FindCanvases(const SceneObject& object, std::vector<CanvasEntry>& out) {
  if (!object.IsActiveSelf()) return;
  if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsEnabled()) out.push_back({canvas, out.size()});
  for (const Transform* child : object.GetTransform().GetChildren()) FindCanvases(child->GetSceneObject(), out);
}

// Rounds both edges instead of the position and the size, so that elements which touch still touch
// afterwards. With x = 10.4 and width = 5.3 the edges 10.4 and 15.7 become 10 and 16; a neighbour
// starting at 15.7 also starts at 16. Rounding the width by itself would give 5 and leave a gap of
// one pixel.
Rect Snap(const Rect& r) {
  const float x0 = std::round(r.x), y0 = std::round(r.y);
  return {x0, y0, std::round(r.x + r.width) - x0, std::round(r.y + r.height) - y0};
}

// Rectangles that do not meet give a zero or negative size, not an empty rectangle at some fixed
// place: 0..10 against 20..30 gives left 20 and width -10. Callers must test for sizes <= 0 before
// drawing.
Rect Intersect(const Rect& a, const Rect& b) {
  const float left = std::max(a.x, b.x), top = std::max(a.y, b.y);
  return {left, top, std::min(a.x + a.width, b.x + b.width) - left, std::min(a.y + a.height, b.y + b.height) - top};
}

// The rectangle of the picture's shape inside rect, keeping the texture's proportions.
Rect FitAspect(const Rect& rect, float aspect) {
  if (aspect <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return rect;
  // Too wide for the picture: keep the height and centre across. A 200x100 rectangle with aspect 1
  // becomes 100x100, moved right by 50. With aspect 4 the width stays instead, and the height
  // becomes 50, moved down by 25.
  if (rect.width / rect.height > aspect) {
    const float w = rect.height * aspect;
    return {rect.x + (rect.width - w) * 0.5f, rect.y, w, rect.height};
  }
  const float h = rect.width / aspect;
  return {rect.x, rect.y + (rect.height - h) * 0.5f, rect.width, h};
}

}  // namespace

// Keeps references only, so the texture cache, text renderer and shader library must outlive this
// object. No GL call is made until Open.
UiRenderer::UiRenderer(TextureCache& textures, TextRenderer& text, const ShaderLibrary& shaders)
    : textures(textures), text(text), shaders(shaders) {}

UiRenderer::~UiRenderer() { Close(); }

void UiRenderer::Open() {
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &buffer);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  const GLsizei stride = FLOATS_PER_VERTEX * sizeof(float);
  const auto attribute = [&](GLuint slot, GLint size, int offset) {
    glEnableVertexAttribArray(slot);
    glVertexAttribPointer(slot, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
  };
  // Slots and offsets follow the field order of Vertex: position, uv, colour, then the position
  // from the shape's centre with its half size, then radius and glyph flag. 2 + 2 + 4 + 4 + 2
  // makes the 14 floats; a change to Vertex has to be repeated here and in the shaders' inputs.
  attribute(0, 2, 0);
  attribute(1, 2, 2);
  attribute(2, 4, 4);
  attribute(3, 4, 8);
  attribute(4, 2, 12);
  glBindVertexArray(0);
}

// Zeroing the names makes a second call harmless, which matters because the destructor calls Close
// again after an explicit one. The GL context must still be current while the names are set.
void UiRenderer::Close() {
  if (vao) glDeleteVertexArrays(1, &vao);
  if (buffer) glDeleteBuffers(1, &buffer);
  vao = buffer = 0;
  textCache.clear();
  lastVertices.clear();
  lastBatches.clear();
  lastFolds.clear();
  still = false;
}

int UiRenderer::Draw(int width, int height) {
  Prepare(width, height, false);
  return Submit();
}

// The order here matters: the old lists are swapped away before they are refilled, the new layout
// is built and flushed, and only then are the dims computed and the two frames compared. Swapping
// also lets the two sets of vectors reuse their memory from frame to frame.
void UiRenderer::Prepare(int width, int height, bool foldLayers) {
  ++frame;
  // Compared before the members are overwritten below. A new screen size or folding mode rules out
  // both a still frame and a changed region.
  const bool sameScreen = folding == foldLayers && screenWidth == width && screenHeight == height;
  std::swap(vertices, lastVertices);
  std::swap(drawBatches, lastBatches);
  std::swap(folds, lastFolds);
  folding = foldLayers;
  screenWidth = width;
  screenHeight = height;
  std::vector<CanvasEntry> canvases;
  for (const SceneObject* root : SceneRegistry::Get().GetRoots()) {
    if (root && !root->IsTemplate() && !root->IsMarkedForDestroy()) FindCanvases(*root, canvases);
  }
  // A stable sort keeps canvases with equal sortingOrder in the order the tree walk found them, so
  // their stacking does not flicker between frames.
  std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasEntry& a, const CanvasEntry& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  currentTexture = 0;
  currentProgram = ProgramKind::UI;
  vertices.clear();
  drawBatches.clear();
  folds.clear();
  pictures.clear();
  batchStart = 0;
  for (const CanvasEntry& entry : canvases) DrawCanvas(*entry.canvas, width, height);
  Flush();
  // Layer k lays c * a over x: x * (1 - a) + c * a. Each batch takes the layers after it.
  dimsFrom.assign(folds.size() + 1, Dim{});
  // Works from the topmost layer down, so that each entry can build on the one after it. With
  // black at alpha 0.5 below white at alpha 0.25, entry 2 is (add 0, multiply 1), entry 1 is
  // (0.25, 0.75) and entry 0 is (0.25, 0.375). A white pixel then ends at 0.375 + 0.25 = 0.625,
  // the same as blending twice: 0.5, then 0.5 * 0.75 + 0.25.
  for (std::size_t k = folds.size(); k-- > 0;) {
    const Color& c = folds[k];
    const Dim& after = dimsFrom[k + 1];
    dimsFrom[k].multiply = (1.0f - c.a) * after.multiply;
    dimsFrom[k].add = Vec3(c.r, c.g, c.b) * c.a * after.multiply + after.add;
  }
  // Drops the layout of labels that were not drawn this frame; LayoutText stamps the ones that
  // were.
  std::erase_if(textCache, [this](const auto& entry) { return entry.second.frame != frame; });
  // Read after the layout, because looking up textures during the walk can itself upload them.
  // Equal vertices do not mean an equal picture if the pixels behind a texture name have changed,
  // so a different count rules out reuse.
  const unsigned uploads = textures.GetUploads() + text.GetAtlasUploads();
  const bool sameLayout = sameScreen && uploads == lastUploads && drawBatches == lastBatches && folds == lastFolds;
  still = sameLayout && vertices == lastVertices;
  changedRegion.reset();
  if (sameLayout && !still && vertices.size() == lastVertices.size()) changedRegion = FindChangedRegion();
  lastUploads = uploads;
}

// Entry 0 holds the folded layers taken together, which is what the 3D view beneath the interface
// needs. The list is empty only until the first Prepare; that case returns the neutral dim.
Vec4 UiRenderer::GetSceneDim() const {
  if (dimsFrom.empty()) return {0.0f, 0.0f, 0.0f, 1.0f};
  return {dimsFrom.front().add, dimsFrom.front().multiply};
}

// Sets the GL state it needs and leaves blending off and depth writes on afterwards; depth testing
// stays off, so a later pass that needs it must enable it.
int UiRenderer::Submit(std::size_t fromVertex) {
  drawCalls = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Colour uses ordinary alpha blending, while alpha adds up as a + old * (1 - a). Using the
  // source alpha as the factor there too would square it and lower the framebuffer's alpha under
  // translucent quads.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao);
  if (!vertices.empty()) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // Uploads the whole list even when fromVertex skips part of it, so that the batches' vertex
    // indices stay valid.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
  }
  ProgramKind programInUse = ProgramKind::COUNT;
  std::size_t dimSet = SIZE_MAX;
  for (const DrawBatch& batch : drawBatches) {
    const ShaderProgram& program = shaders.Get(batch.program);
    if (batch.program != programInUse) {
      programInUse = batch.program;
      // Uniform values belong to a program object, so after a switch the dim must be set again
      // even if the fold count is unchanged. SIZE_MAX matches no batch and forces that.
      dimSet = SIZE_MAX;
      glUseProgram(program.id);
      glUniform2f(program.screenSize, static_cast<float>(std::max(screenWidth, 1)), static_cast<float>(std::max(screenHeight, 1)));
      glUniform1i(program.texture, 0);
    }
    if (batch.foldsBefore != dimSet && batch.foldsBefore < dimsFrom.size()) {
      dimSet = batch.foldsBefore;
      const Dim& dim = dimsFrom[dimSet];
      glUniform4f(program.dim, dim.add.x, dim.add.y, dim.add.z, dim.multiply);
    }
    const auto from = static_cast<GLint>(std::min<std::size_t>(fromVertex, static_cast<std::size_t>(std::numeric_limits<GLint>::max())));
    // Batches that end before fromVertex are skipped, and one that straddles it is drawn in part.
    // With fromVertex 120, a batch of 60 vertices from 90 draws the 30 vertices from 120 on.
    if (batch.first + batch.count <= from) continue;
    const GLint first = std::max(batch.first, from);
    // The solid and rounded programs are given texture 0 by SetPen, so only the textured program
    // needs a binding.
    if (batch.program == ProgramKind::UI) glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, first, batch.first + batch.count - first);
    ++drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  if (passTimer) passTimer->Mark("interface");
  return drawCalls;
}

void UiRenderer::DrawCanvas(const Canvas& canvas, int screenWidth, int screenHeight) {
  CanvasLook look;
  look.focused = UiSystem::Get().GetFocused();
  look.scaleFactor = canvas.GetScaleFactor(static_cast<float>(screenWidth), static_cast<float>(screenHeight), Screen::GetDpi());
  const SceneObject& root = canvas.GetSceneObject();
  // Runs over the whole canvas before Visit, because a control may tint or hide a graphic on
  // another object that is drawn earlier than the control itself.
  CollectLook(root, look);
  clipping = false;
  Visit(root, root, 1.0f, look);
  clipping = false;
}

// Gathers the tint of each enabled control for its target graphic, or for a graphic on its own
// object if no target is set. A disabled control is skipped entirely, so it neither tints its
// graphic nor hides a check mark. If two controls share a target, the one found later wins.
void UiRenderer::CollectLook(const SceneObject& object, CanvasLook& look) const {
  if (!object.IsActiveSelf()) return;
  for (const auto& component : object.GetComponents()) {
    const auto* selectable = dynamic_cast<const Selectable*>(component.get());
    if (!selectable || !selectable->IsEnabled()) continue;
    const Graphic* target = selectable->targetGraphic.Get();
    if (!target) target = object.GetComponent<Graphic>();
    if (target) look.tints[target] = selectable->GetCurrentTint();
    if (const auto* toggle = dynamic_cast<const Toggle*>(selectable); toggle && !toggle->IsOn()) {
      if (const Graphic* check = toggle->checkGraphic.Get()) look.hidden.insert(check);
    }
  }
  for (const Transform* child : object.GetTransform().GetChildren()) CollectLook(child->GetSceneObject(), look);
}

// Draws an object's own graphics and then its children, so children land on top. scale is the
// product of the local y scales below the canvas object; it sizes fonts, borders and corners,
// while the rectangle comes from the transform. With a canvas factor of 2 and two nested scales of
// 0.5, pixelsPerUnit is 0.5. At scale 0 neither the object nor its descendants draw anything.
void UiRenderer::Visit(const SceneObject& object, const SceneObject& canvasObject, float scale, const CanvasLook& look) {
  if (!object.IsActiveSelf()) return;
  if (&object != &canvasObject) {
    // A nested canvas is drawn in its own sorting place.
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested && nested->IsEnabled()) return;
    scale *= std::abs(object.GetTransform().GetLocalScale().y);
  }
  const RectTransform* rectTransform = object.GetComponent<RectTransform>();
  if (rectTransform && scale > 0.0f) {
    const Rect rect = rectTransform->GetScreenRect();
    const float pixelsPerUnit = look.scaleFactor * scale;
    if (look.focused && &look.focused->GetSceneObject() == &object) DrawFocusFrame(object, rect, pixelsPerUnit);
    for (const auto& component : object.GetComponents()) {
      const auto* graphic = dynamic_cast<const Graphic*>(component.get());
      if (!graphic || !graphic->IsEnabled() || look.hidden.count(graphic)) continue;
      Color color = graphic->GetColor();
      if (auto tint = look.tints.find(graphic); tint != look.tints.end()) color = color * tint->second;
      if (color.a <= 0.0f) continue;
      if (const auto* image = dynamic_cast<const Image*>(graphic)) {
        DrawImage(*image, rect, color, pixelsPerUnit);
      } else if (const auto* raw = dynamic_cast<const RawImage*>(graphic)) {
        // Made below if it is new, so that its camera draws it this frame, before it is shown.
        const GLuint texture = textures.GetTexture(raw->texture);
        if (texture) SetTexture(texture);
        if (raw->texture && raw->texture->isRenderTarget) {
          // Where it shows: a scroll view cuts it, and one scrolled out of sight shows nothing.
          const Rect shown = clipping ? Intersect(Snap(rect), clip) : Snap(rect);
          // vertices.size() is where the picture's quad will begin, in the same numbering as
          // Submit's fromVertex. It must be taken before PushQuad adds that quad. The flag tells
          // whether the picture is drawn at full alpha.
          if (shown.width > 0.0f && shown.height > 0.0f) pictures.push_back({raw->texture.get(), shown, vertices.size(), color.a >= 1.0f});
        }
        if (texture) PushQuad(Snap(rect), UvRect{}, color, rect, 0.0f);
      } else if (const auto* label = dynamic_cast<const Text*>(graphic)) {
        DrawText(*label, rect, color, pixelsPerUnit);
      }
    }
  }
  // What a scroll view holds shows only inside its view.
  const ScrollRect* scroll = object.GetComponent<ScrollRect>();
  const bool clips = scroll && scroll->IsEnabled() && rectTransform;
  const bool wasClipping = clipping;
  const Rect outerClip = clip;
  // Set after the object's own graphics, so the view's background is not cut, only its children.
  // Nested views intersect with the outer one, and the old clip is put back below for the siblings
  // that follow.
  if (clips) {
    const Rect view = Snap(rectTransform->GetScreenRect());
    clip = wasClipping ? Intersect(outerClip, view) : view;
    clipping = true;
  }
  for (const Transform* child : object.GetTransform().GetChildren()) Visit(child->GetSceneObject(), canvasObject, scale, look);
  clipping = wasClipping;
  clip = outerClip;
}

// Drawn under the control, a size larger, so that it shows as a bright rim around it.
void UiRenderer::DrawFocusFrame(const SceneObject& object, Rect rect, float pixelsPerUnit) {
  // At least 2 pixels, so the rim stays visible on small screens: at 0.2 pixels per unit, 7 units
  // would be only 1.4.
  const float width = std::max(2.0f, FOCUS_FRAME_WIDTH * pixelsPerUnit);
  const Rect frame = Snap({rect.x - width, rect.y - width, rect.width + 2 * width, rect.height + 2 * width});
  const Image* image = object.GetComponent<Image>();
  const float inner = image ? std::min(image->cornerRadius * pixelsPerUnit, std::min(rect.width, rect.height) * 0.5f) : 0.0f;
  SetTexture(textures.GetWhite());
  // Adding the rim's width to the control's corner radius keeps the two curves concentric, and so
  // the rim equally thick round the corners.
  PushQuad(frame, UvRect{}, FOCUS_FRAME_COLOR, frame, inner + width);
}

// Takes a layer out of the quads if it is plain colour, square-cornered and covers the whole
// screen after snapping. Returns false, having changed nothing, when the caller has to draw it as
// usual.
bool UiRenderer::FoldLayer(const Image& image, const Rect& rect, Color color, float radius, GLuint texture) {
  if (!folding || texture || radius > 0.0f || image.type != ImageType::SIMPLE) return false;
  const Rect r = Snap(rect);
  if (r.x > 0.0f || r.y > 0.0f || r.x + r.width < static_cast<float>(screenWidth) || r.y + r.height < static_cast<float>(screenHeight)) {
    return false;
  }
  // Closes the batch before the fold is added, so that what lies beneath carries a foldsBefore
  // that includes this layer. For the first layer, quads beneath get 0 and use dimsFrom[0]; quads
  // above get 1 and are not dimmed by it.
  Flush();
  folds.push_back(color);
  return true;
}

void UiRenderer::DrawImage(const Image& image, Rect rect, Color color, float pixelsPerUnit) {
  const auto sprite = image.GetSprite();
  const GLuint texture = sprite ? textures.GetTexture(sprite->texture) : 0;
  // Only untextured images are rounded. The radius stops at half the shorter side: 30 pixels asked
  // for on a 100x40 image become 20, which gives semicircular ends.
  const float radius = texture ? 0.0f : std::min(image.cornerRadius * pixelsPerUnit, std::min(rect.width, rect.height) * 0.5f);
  if (FoldLayer(image, rect, color, radius, texture)) return;
  SetTexture(texture ? texture : textures.GetWhite());
  if (texture && image.preserveAspect && image.type != ImageType::SLICED) {
    rect = FitAspect(rect, static_cast<float>(sprite->texture->GetWidth()) / static_cast<float>(sprite->texture->GetHeight()));
  }
  switch (image.type) {
    case ImageType::SIMPLE:
    case ImageType::SLICED:
      if (texture && image.type == ImageType::SLICED) {
        DrawSliced(image, rect, color, pixelsPerUnit);
      } else if (radius > 0.0f) {
        PushRounded(Snap(rect), color, radius);
      } else {
        PushQuad(Snap(rect), UvRect{}, color, Snap(rect), 0.0f);
      }
      break;
    case ImageType::FILLED:
      // The radial fill pushes its vertices directly, without PushQuad to choose the program, so
      // the rounded pen must be set before it.
      if (radius > 0.0f) SetPen(ProgramKind::UI_ROUNDED, 0);
      DrawFilled(image, Snap(rect), UvRect{}, color, radius);
      break;
  }
}

// Cuts the picture into a 3x3 grid: corners keep their scaled border size and the middle row and
// column stretch. The image must have a sprite with a texture, which DrawImage has checked.
void UiRenderer::DrawSliced(const Image& image, Rect rect, Color color, float pixelsPerUnit) {
  const Sprite& sprite = *image.GetSprite();
  const float texWidth = static_cast<float>(sprite.texture->GetWidth());
  const float texHeight = static_cast<float>(sprite.texture->GetHeight());
  rect = Snap(rect);
  // Borders in screen pixels, shrunk together when the element is smaller than both borders.
  float left = sprite.border.x * pixelsPerUnit, top = sprite.border.y * pixelsPerUnit;
  float right = sprite.border.z * pixelsPerUnit, bottom = sprite.border.w * pixelsPerUnit;
  // Borders of 20 + 20 in a width of 30 give k = 0.75 and become 15 + 15; the middle column is
  // then 0 wide and the loop skips it.
  if (left + right > rect.width && left + right > 0.0f) {
    const float k = rect.width / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > rect.height && top + bottom > 0.0f) {
    const float k = rect.height / (top + bottom);
    top *= k;
    bottom *= k;
  }
  const float xs[4] = {rect.x, rect.x + std::round(left), rect.x + rect.width - std::round(right), rect.x + rect.width};
  const float ys[4] = {rect.y, rect.y + std::round(top), rect.y + rect.height - std::round(bottom), rect.y + rect.height};
  // Taken from the unscaled border and the texture's size, so shrinking the borders on screen does
  // not change which texels they show: a border of 10 in a texture 40 wide always ends at u =
  // 0.25.
  const float us[4] = {0.0f, sprite.border.x / texWidth, 1.0f - sprite.border.z / texWidth, 1.0f};
  // Texture rows run from the bottom up.
  const float vs[4] = {1.0f, 1.0f - sprite.border.y / texHeight, sprite.border.w / texHeight, 0.0f};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const Rect cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
      if (cell.width <= 0.0f || cell.height <= 0.0f) continue;
      PushQuad(cell, UvRect{us[column], us[column + 1], vs[row], vs[row + 1]}, color, rect, 0.0f);
    }
  }
}

void UiRenderer::DrawFilled(const Image& image, Rect rect, const UvRect& uv, Color color, float radius) {
  const float fill = image.GetFillAmount();
  if (fill <= 0.0f) return;
  switch (image.fillMethod) {
    case FillMethod::HORIZONTAL: {
      // The uv is cut along with the rectangle, so the picture is uncovered and not squeezed: a
      // 200 pixel bar at 0.25 is 50 wide and shows u from 0 to 0.25. The full rect is passed as
      // the shape, so rounded corners stay those of the whole bar.
      const Rect part{rect.x, rect.y, rect.width * fill, rect.height};
      PushQuad(part, UvRect{uv.left, uv.left + (uv.right - uv.left) * fill, uv.top, uv.bottom}, color, rect, radius);
      break;
    }
    case FillMethod::VERTICAL: {
      // Fills from the bottom up.
      const Rect part{rect.x, rect.y + rect.height * (1.0f - fill), rect.width, rect.height * fill};
      PushQuad(part, UvRect{uv.left, uv.right, uv.bottom + (uv.top - uv.bottom) * fill, uv.bottom}, color, rect, radius);
      break;
    }
    case FillMethod::RADIAL_360: {
      // Clockwise from the top, a fan from the centre to the rectangle's edge; the corners are
      // vertices of their own so that the edges stay straight.
      const Vec2 center = rect.Center();
      const float hw = rect.width * 0.5f, hh = rect.height * 0.5f;
      const float pi = glm::pi<float>();
      const float end = 2.0f * pi * fill;
      // The angle from straight up to the top right corner, 45 degrees for a square. The other
      // three corners mirror it.
      const float corner = std::atan2(hw, hh);
      std::vector<float> angles;
      for (int i = 0; i <= RADIAL_SEGMENTS; ++i) angles.push_back(2.0f * pi * static_cast<float>(i) / RADIAL_SEGMENTS);
      for (float a : {corner, pi - corner, pi + corner, 2.0f * pi - corner}) angles.push_back(a);
      // The fan keeps the steps up to the end angle and then gets the end itself, so the fill
      // grows smoothly and not in steps of 1/64 turn.
      std::erase_if(angles, [end](float a) { return a > end; });
      angles.push_back(end);
      std::sort(angles.begin(), angles.end());
      // Angle 0 points up, as y grows downwards. tx and ty are the distances along d to the side
      // edges and to the top or bottom; the nearer one is hit first. For half sizes 50 and 30 at
      // 90 degrees, tx is 50 and ty is the 1e9 used for a parallel edge, giving the middle of the
      // right side.
      const auto edgePoint = [&](float a) {
        const Vec2 d{std::sin(a), -std::cos(a)};
        const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e9f;
        const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e9f;
        return center + d * std::min(tx, ty);
      };
      for (std::size_t i = 0; i + 1 < angles.size(); ++i) {
        // A corner or the end angle may coincide with a regular step; the empty triangle between
        // them is dropped.
        if (angles[i + 1] - angles[i] <= 1e-6f) continue;
        PushVertex(center, rect, uv, color, rect, radius, false);
        PushVertex(edgePoint(angles[i]), rect, uv, color, rect, radius, false);
        PushVertex(edgePoint(angles[i + 1]), rect, uv, color, rect, radius, false);
      }
      break;
    }
  }
}

// Reuses a label's glyph quads while its text, size, style and the atlas generation are unchanged.
// Position and colour are left out, so moving or fading a label costs no new layout. A field added
// to TextStyle must join this comparison, or changing it would keep showing the old quads. The
// returned reference points into textCache.
const std::vector<GlyphQuad>& UiRenderer::LayoutText(const Text& label, Rect rect, const TextStyle& style) {
  CachedText& cached = textCache[label.GetInstanceId()];
  const bool same = cached.generation == text.GetAtlasGeneration() && cached.text == label.GetText() &&
                    cached.width == rect.width && cached.height == rect.height && cached.style.pixelSize == style.pixelSize &&
                    cached.style.minPixelSize == style.minPixelSize && cached.style.bold == style.bold &&
                    cached.style.wrap == style.wrap && cached.style.bestFit == style.bestFit &&
                    cached.style.alignment == style.alignment && cached.style.outlinePixels == style.outlinePixels;
  if (!same) {
    cached.text = label.GetText();
    cached.style = style;
    cached.width = rect.width;
    cached.height = rect.height;
    cached.quads.clear();
    text.Layout(cached.text, style, Rect{0.0f, 0.0f, rect.width, rect.height}, cached.quads);
    // Read after Layout, so that if the layout itself moves the atlas to a new generation, that is
    // the one recorded.
    cached.generation = text.GetAtlasGeneration();
  }
  cached.frame = frame;
  return cached.quads;
}

void UiRenderer::DrawText(const Text& label, Rect rect, Color color, float pixelsPerUnit) {
  if (label.GetText().empty() || !text.HasFonts()) return;
  TextStyle style;
  style.pixelSize = label.fontSize * Text::GetSizeScale() * pixelsPerUnit;
  style.minPixelSize = label.minFontSize * pixelsPerUnit;
  style.bold = label.bold;
  style.wrap = label.wrap;
  style.bestFit = label.bestFit;
  style.alignment = label.alignment;
  // One twentieth of the font size, rounded, and at least one pixel: a size of 48 gives 2, a size
  // of 12 gives 1.
  if (label.outline.a > 0.0f) style.outlinePixels = std::max(1, static_cast<int>(std::lround(style.pixelSize / 20.0f)));
  const std::vector<GlyphQuad>& quads = LayoutText(label, rect, style);
  if (quads.empty()) return;
  SetTexture(text.GetAtlas());
  const float originX = std::round(rect.x), originY = std::round(rect.y);
  const auto moved = [&](const Rect& r) { return Rect{r.x + originX, r.y + originY, r.width, r.height}; };
  if (style.outlinePixels > 0) {
    // Takes the label's alpha too, so the outline fades together with the letters.
    const Color outline = label.outline.WithAlpha(label.outline.a * color.a);
    // The outlines of the whole label come before its letters; drawn glyph by glyph, an outline
    // could cover the edge of the letter before it.
    for (const GlyphQuad& q : quads) {
      const Rect r = moved(q.outlineScreen);
      PushQuad(r, UvRect{q.outlineUvTopLeft.x, q.outlineUvBottomRight.x, q.outlineUvTopLeft.y, q.outlineUvBottomRight.y}, outline, r, 0.0f, true);
    }
  }
  for (const GlyphQuad& q : quads) {
    const Rect r = moved(q.screen);
    PushQuad(r, UvRect{q.uvTopLeft.x, q.uvBottomRight.x, q.uvTopLeft.y, q.uvBottomRight.y}, color, r, 0.0f, true);
  }
}

void UiRenderer::SetTexture(GLuint texture) {
  if (texture == textures.GetWhite()) {
    SetPen(ProgramKind::UI_SOLID, 0);
  } else {
    SetPen(ProgramKind::UI, texture);
  }
}

void UiRenderer::SetPen(ProgramKind program, GLuint texture) {
  if (program == currentProgram && texture == currentTexture) return;
  // Must precede the assignments: Flush stamps the pending vertices with the current pen, and they
  // belong to the old one.
  Flush();
  currentProgram = program;
  currentTexture = texture;
}

// The corners take the rounded program; the cross between them is plain colour, where the
// rounded shape is fully opaque anyway.
void UiRenderer::PushRounded(const Rect& rect, Color color, float radius) {
  // A 100x40 rectangle with radius 10 gives bands of 100x20, 80x10 and 80x10 and four 10x10
  // corners. The bands pass radius 0 and a corner is never the whole shape, so PushQuad does not
  // call back here. At radius 20 the middle band has no height and PushQuad drops it.
  const float r = std::min(radius, std::min(rect.width, rect.height) * 0.5f);
  const float x0 = rect.x, x1 = rect.x + r, x2 = rect.x + rect.width - r, x3 = rect.x + rect.width;
  const float y0 = rect.y, y1 = rect.y + r, y2 = rect.y + rect.height - r, y3 = rect.y + rect.height;
  SetPen(ProgramKind::UI_SOLID, 0);
  for (const Rect& band : {Rect{x0, y1, x3 - x0, y2 - y1}, Rect{x1, y0, x2 - x1, y1 - y0}, Rect{x1, y2, x2 - x1, y3 - y2}}) {
    PushQuad(band, UvRect{}, color, rect, 0.0f);
  }
  SetPen(ProgramKind::UI_ROUNDED, 0);
  for (const Rect& corner : {Rect{x0, y0, r, r}, Rect{x2, y0, r, r}, Rect{x0, y2, r, r}, Rect{x2, y2, r, r}}) {
    PushQuad(corner, UvRect{}, color, rect, radius);
  }
}

void UiRenderer::PushVertex(Vec2 p, const Rect& rect, const UvRect& uv, Color color, const Rect& shape, float radius, bool glyph) {
  // The uv follows from where the point lies in rect, which also serves the fan's points that are
  // not corners. Distances from the shape's centre go along so that a piece of a rounded shape
  // still knows the whole outline.
  const float fx = rect.width > 0.0f ? (p.x - rect.x) / rect.width : 0.0f;
  const float fy = rect.height > 0.0f ? (p.y - rect.y) / rect.height : 0.0f;
  const Vec2 center = shape.Center();
  vertices.push_back({p.x, p.y, uv.left + (uv.right - uv.left) * fx, uv.top + (uv.bottom - uv.top) * fy,
                      color.r, color.g, color.b, color.a, p.x - center.x, p.y - center.y,
                      shape.width * 0.5f, shape.height * 0.5f, radius, glyph ? 1.0f : 0.0f});
}

// Needs both vertex lists to be of equal length, which Prepare checks before calling.
std::optional<Rect> UiRenderer::FindChangedRegion() const {
  // Everything is drawn as triangles; one that differs in any vertex changes what it covered and
  // what it covers now.
  float left = static_cast<float>(screenWidth), top = static_cast<float>(screenHeight), right = 0.0f, bottom = 0.0f;
  for (std::size_t first = 0; first + VERTICES_PER_TRIANGLE <= vertices.size(); first += VERTICES_PER_TRIANGLE) {
    if (std::equal(vertices.begin() + static_cast<std::ptrdiff_t>(first), vertices.begin() + static_cast<std::ptrdiff_t>(first + VERTICES_PER_TRIANGLE),
                   lastVertices.begin() + static_cast<std::ptrdiff_t>(first))) {
      continue;
    }
    for (std::size_t i = first; i < first + VERTICES_PER_TRIANGLE; ++i) {
      for (const Vertex* v : {&vertices[i], &lastVertices[i]}) {
        left = std::min(left, v->x);
        right = std::max(right, v->x);
        top = std::min(top, v->y);
        bottom = std::max(bottom, v->y);
      }
    }
  }
  if (right <= left || bottom <= top) return std::nullopt;
  // Whole pixels, a pixel wider on each side for the soft edges, within the screen.
  left = std::max(0.0f, std::floor(left) - 1.0f);
  top = std::max(0.0f, std::floor(top) - 1.0f);
  // A quad covering x from 10.2 to 20.7 gives 9 to 22.
  right = std::min(static_cast<float>(screenWidth), std::ceil(right) + 1.0f);
  bottom = std::min(static_cast<float>(screenHeight), std::ceil(bottom) + 1.0f);
  return Rect{left, top, right - left, bottom - top};
}

void UiRenderer::PushQuad(const Rect& whole, const UvRect& wholeUv, Color color, const Rect& shape, float radius, bool glyph) {
  Rect rect = whole;
  UvRect uv = wholeUv;
  if (clipping) {
    // Cut to the view, the picture's coordinates cut with it; the shape stays the whole one.
    rect = Intersect(whole, clip);
    // Returns before the divisions below, so a quad of no width or height never reaches them.
    if (rect.width <= 0.0f || rect.height <= 0.0f) return;
    const auto along = [](float from, float to, float t) { return from + (to - from) * t; };
    // For a quad at x = 100, 200 wide, in a view from 150 to 250, u runs from 0.25 to 0.75.
    uv = {along(wholeUv.left, wholeUv.right, (rect.x - whole.x) / whole.width),
          along(wholeUv.left, wholeUv.right, (rect.x + rect.width - whole.x) / whole.width),
          along(wholeUv.top, wholeUv.bottom, (rect.y - whole.y) / whole.height),
          along(wholeUv.top, wholeUv.bottom, (rect.y + rect.height - whole.y) / whole.height)};
  }
  if (rect.width <= 0.0f || rect.height <= 0.0f) return;
  if (radius > 0.0f && currentProgram != ProgramKind::UI) {
    // An uncut shape is split into bands and corners. A cut one, or a part of a filled bar, goes
    // out as a single quad with the rounded program, which works from the full shape.
    const bool isWhole = rect.x == shape.x && rect.y == shape.y && rect.width == shape.width && rect.height == shape.height;
    if (isWhole) {
      PushRounded(rect, color, radius);
      return;
    }
    SetPen(ProgramKind::UI_ROUNDED, 0);
  }
  const Vec2 a{rect.x, rect.y}, b{rect.x + rect.width, rect.y};
  const Vec2 c{rect.x + rect.width, rect.y + rect.height}, d{rect.x, rect.y + rect.height};
  // Two triangles sharing the diagonal a-c. FindChangedRegion relies on vertices coming in threes.
  for (const Vec2& p : {a, b, c, a, c, d}) PushVertex(p, rect, uv, color, shape, radius, glyph);

}

void UiRenderer::Flush() {
  // Pen changes with nothing drawn between them leave no empty batch.
  if (vertices.size() == batchStart) return;
  drawBatches.push_back({currentProgram, currentTexture, static_cast<GLint>(batchStart), static_cast<GLsizei>(vertices.size() - batchStart), folds.size()});
  batchStart = vertices.size();
}

}  // namespace engine::sdl
