/*
 * Keeps the GL objects of engine textures in a map keyed by the texture's address, with a weak
 * reference in each entry to tell when its owner is gone. GetTexture passes render targets on to
 * GetRenderTarget and uploads the pixels of other images when their version has changed. Both go
 * through Find, which clears a dead entry before reuse; Collect sweeps out the rest, and Release
 * empties the cache. The GL calls here need a current context, and that includes the destructor
 * while anything is still held.
 */
#include "engine/sdl/TextureCache.h"

#include <cstdint>

#include "platform/Log.h"

namespace engine::sdl {

TextureCache::~TextureCache() { Release(); }

GpuTexture* TextureCache::Find(const std::shared_ptr<Texture>& texture) {
  auto found = textures.find(texture.get());
  // A new Texture can be allocated at the address of one that died. The expired reference shows
  // that the entry belongs to the old one, whose GL objects must not be shown as the new picture.
  if (found != textures.end() && found->second.source.expired()) {
    Free(found->second);
    textures.erase(found);
    found = textures.end();
  }
  if (found == textures.end()) {
    found = textures.emplace(texture.get(), GpuTexture{}).first;
    found->second.source = texture;
  }
  return &found->second;
}

void TextureCache::ApplySampling(const Texture& texture) {
  const bool nearest = texture.filter == TextureFilter::NEAREST;
  const GLint magnify = nearest ? GL_NEAREST : GL_LINEAR;
  GLint minify = magnify;
  // Render targets get no mipmaps here, and GL treats a texture as incomplete when its minify
  // filter asks for levels it lacks.
  if (texture.mipmaps && !texture.isRenderTarget) minify = nearest ? GL_NEAREST_MIPMAP_NEAREST : GL_LINEAR_MIPMAP_LINEAR;
  const GLint wrap = texture.wrap == TextureWrap::REPEAT ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, minify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, magnify);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

GLuint TextureCache::GetTexture(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return 0;
  if (texture->isRenderTarget) {
    const GpuTexture* target = GetRenderTarget(texture);
    return target ? target->texture : 0;
  }
  GpuTexture& gpu = *Find(texture);
  // A camera draws into this image: show what it drew.
  if (gpu.framebuffer) return gpu.texture;
  if (gpu.texture && gpu.version == texture->GetVersion()) return gpu.texture;
  const auto& pixels = texture->GetPixels();
  // Four bytes a pixel: a 64x64 image needs 16384. With fewer, glTexImage2D would read past the
  // end of the vector.
  if (pixels.size() < static_cast<std::size_t>(texture->GetWidth()) * texture->GetHeight() * 4) return 0;
  if (!gpu.texture) glGenTextures(1, &gpu.texture);
  glBindTexture(GL_TEXTURE_2D, gpu.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->GetWidth(), texture->GetHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  ApplySampling(*texture);
  if (texture->mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
  ++uploads;
  gpu.width = texture->GetWidth();
  gpu.height = texture->GetHeight();
  gpu.version = texture->GetVersion();
  return gpu.texture;
}

const GpuTexture* TextureCache::GetRenderTarget(const std::shared_ptr<Texture>& texture) {
  if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0) return nullptr;
  GpuTexture& gpu = *Find(texture);
  if (gpu.framebuffer && gpu.width == texture->GetWidth() && gpu.height == texture->GetHeight()) return &gpu;
  // Free also clears the weak reference, so source has to be set again or the entry would count as
  // expired at the next Find.
  Free(gpu);
  gpu.source = texture;
  ++uploads;
  gpu.width = texture->GetWidth();
  gpu.height = texture->GetHeight();
  glGenTextures(1, &gpu.texture);
  glBindTexture(GL_TEXTURE_2D, gpu.texture);
  // The null pointer reserves storage without filling it; the contents are undefined until
  // something is drawn or cleared.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, gpu.width, gpu.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  ApplySampling(*texture);
  glGenRenderbuffers(1, &gpu.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, gpu.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, gpu.width, gpu.height);
  glGenFramebuffers(1, &gpu.framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, gpu.texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, gpu.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  // The default framebuffer is left bound after a target is made, so a caller that wants to draw
  // into the target binds it itself.
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Error("FrontEnd: cannot make a render target of " + std::to_string(gpu.width) + "x" + std::to_string(gpu.height));
    // This leaves the entry without a source, so the next Find or Collect drops it and a later
    // request tries again.
    Free(gpu);
    return nullptr;
  }
  return &gpu;
}

GLuint TextureCache::GetWhite() {
  if (!white) {
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // GL's default minify filter expects mipmaps, which this single-level texture does not have.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white;
}

void TextureCache::Free(GpuTexture& gpu) {
  if (gpu.texture) glDeleteTextures(1, &gpu.texture);
  if (gpu.framebuffer) glDeleteFramebuffers(1, &gpu.framebuffer);
  if (gpu.depth) glDeleteRenderbuffers(1, &gpu.depth);
  gpu = GpuTexture{};
}

void TextureCache::Collect() {
  for (auto it = textures.begin(); it != textures.end();) {
    if (it->second.source.expired()) {
      Free(it->second);
      it = textures.erase(it);
    } else {
      ++it;
    }
  }
}

void TextureCache::Release() {
  for (auto& [texture, gpu] : textures) Free(gpu);
  textures.clear();
  if (white) glDeleteTextures(1, &white);
  // With the map empty and this at zero, a second Release does nothing, and GetWhite makes the
  // texture anew if asked.
  white = 0;
}

}  // namespace engine::sdl
