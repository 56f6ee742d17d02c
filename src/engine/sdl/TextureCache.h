#pragma once
// Textures on the GPU: images uploaded once per version, and render targets (a colour texture
// with a depth buffer) that cameras draw into. Dropped when the game lets go of the texture.

#include <map>
#include <memory>

#include "engine/sdl/GlFunctions.h"
#include "platform/Texture.h"

namespace engine::sdl {

struct GpuTexture {
  GLuint texture = 0;
  GLuint framebuffer = 0;  // render targets only
  GLuint depth = 0;
  int width = 0;
  int height = 0;
  unsigned version = 0;
  std::weak_ptr<const Texture> source;
};

class TextureCache {
 public:
  TextureCache() = default;
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The GL texture of an image or a render target (what was drawn into it); 0 for none.
  GLuint GetTexture(const std::shared_ptr<Texture>& texture);
  // The framebuffer of a render target, made on first use; nullptr when it cannot be made.
  const GpuTexture* GetRenderTarget(const std::shared_ptr<Texture>& texture);
  // A 1x1 white texture, for untextured draws.
  GLuint GetWhite();
  // Counts every upload of an image's pixels and every render target made.
  unsigned GetUploads() const { return uploads; }
  void Collect();
  void Release();

 private:
  GpuTexture* Find(const std::shared_ptr<Texture>& texture);
  static void ApplySampling(const Texture& texture);
  static void Free(GpuTexture& gpu);

  std::map<const Texture*, GpuTexture> textures;
  GLuint white = 0;
  unsigned uploads = 0;
};

}  // namespace engine::sdl
