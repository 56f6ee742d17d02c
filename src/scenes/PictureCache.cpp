/*
 * Reads and writes finished texture pixels as raw files, each one a header followed by the pixel
 * bytes. Load and Store build that header with the same function from the texture, the probe
 * colours and the version held in one shared Place, so a kept file counts as a match only if its
 * header is byte for byte the one expected now. SetFolder has to run before either of them; until
 * then the folder is empty and both return at once.
 */
#include "scenes/PictureCache.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/Log.h"

namespace {

constexpr char MAGIC[] = "SWERVE-PICTURE-1";

struct Place {
  std::string folder;
  std::string version;
};

Place& Kept() {
  static Place place;
  return place;
}

void Append(std::vector<char>& out, const void* data, std::size_t size) {
  const char* bytes = static_cast<const char*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

// Everything before the pixels: the format, the game's version, the size and the probe colours.
std::vector<char> Header(const Texture& texture, const std::vector<float>& probe) {
  // sizeof MAGIC counts the closing zero, so the mark takes 17 bytes. With a 5-character version
  // and 3 probe floats the header is 17 + 4 + 5 + 12 + 12 = 50 bytes. Numbers are stored as they
  // lie in memory, and the probe floats must match exactly, without tolerance.
  std::vector<char> header;
  Append(header, MAGIC, sizeof MAGIC);
  const Place& place = Kept();
  const auto versionLength = static_cast<std::uint32_t>(place.version.size());
  Append(header, &versionLength, sizeof versionLength);
  Append(header, place.version.data(), place.version.size());
  const std::int32_t size[] = {texture.GetWidth(), texture.GetHeight(), static_cast<std::int32_t>(probe.size())};
  Append(header, size, sizeof size);
  Append(header, probe.data(), probe.size() * sizeof(float));
  return header;
}

}  // namespace

void PictureCache::SetFolder(std::string folder, std::string version) { Kept() = {std::move(folder), std::move(version)}; }

const std::string& PictureCache::GetFolder() { return Kept().folder; }

std::string PictureCache::PathOf(const Texture& texture) {
  // The size is part of the name, so one picture painted at two sizes keeps two files.
  return Kept().folder + "/" + texture.GetName() + "-" + std::to_string(texture.GetWidth()) + "x" +
         std::to_string(texture.GetHeight()) + ".rgba";
}

bool PictureCache::Load(Texture& texture, const std::vector<float>& probe) {
  if (Kept().folder.empty() || texture.GetName().empty()) return false;
  const std::string path = PathOf(texture);
  std::error_code error;
  const std::vector<char> header = Header(texture, probe);
  const std::size_t pixels = texture.GetPixels().size();
  // A picture of another version, another shade or cut short is painted again.
  if (std::filesystem::file_size(path, error) != header.size() + pixels || error) return false;
  std::ifstream in(path, std::ios::binary);
  std::vector<char> kept(header.size());
  in.read(kept.data(), static_cast<std::streamsize>(kept.size()));
  if (!in || kept != header) return false;
  // Read into a buffer of its own, so that a short read returns false with the texture still
  // unchanged.
  std::vector<std::uint8_t> rgba(pixels);
  in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(rgba.size()));
  if (in.gcount() != static_cast<std::streamsize>(rgba.size())) return false;
  texture.SetPixels(std::move(rgba));
  return true;
}

void PictureCache::Store(const Texture& texture, const std::vector<float>& probe) {
  if (Kept().folder.empty() || texture.GetName().empty()) return;
  std::error_code error;
  std::filesystem::create_directories(Kept().folder, error);
  std::vector<char> file = Header(texture, probe);
  Append(file, texture.GetPixels().data(), texture.GetPixels().size());
  // Written beside and renamed over, so that a game starting at the same time never reads half
  // a picture.
  const std::string path = PathOf(texture);
  // The clock's count keeps two games storing the same picture from sharing a part file.
  const std::string part = path + ".part" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  {
    // The inner scope closes the stream before the rename.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    if (!out) error = std::make_error_code(std::errc::io_error);
  }
  if (!error) std::filesystem::rename(part, path, error);
  if (error) {
    std::filesystem::remove(part, error);
    Log::Warning("Sprites: cannot keep the picture " + texture.GetName() + " in " + Kept().folder + "; it is painted at each start");
  }
}
