#include "engine/core/PageSalvage.h"

#include <climits>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

namespace engine {

namespace {

// A damaged file is read up to this size; a store is a few pages.
constexpr std::size_t MAX_FILE_BYTES = std::size_t{256} << 20;
constexpr std::size_t HEADER_BYTES = 100;
constexpr char FILE_MAGIC[] = "SQLite format 3";  // with its terminating zero: 16 bytes
constexpr std::size_t RESERVED_BYTE = 20;
constexpr std::size_t FREE_LIST_AT = 32;
// The entries table keeps its rows in a tree of this kind (it has no row ids): its leaves and
// the pages above them both hold entries.
constexpr unsigned char INDEX_LEAF = 0x0A;
constexpr unsigned char INDEX_INTERIOR = 0x02;
constexpr std::uint32_t LOG_MAGIC = 0x377f0682;  // the low bit says the checksums' byte order
constexpr std::size_t LOG_HEADER_BYTES = 32;
constexpr std::size_t FRAME_HEADER_BYTES = 24;
constexpr std::uint32_t PAGE_SIZES[] = {512, 1024, 2048, 4096, 8192, 16384, 32768, 65536};

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::string bytes;
  if (!file) return bytes;
  char buffer[65536];
  while (bytes.size() < MAX_FILE_BYTES && file.read(buffer, sizeof buffer).gcount() > 0) {
    bytes.append(buffer, static_cast<std::size_t>(file.gcount()));
  }
  return bytes;
}

const unsigned char* Bytes(std::string_view data) { return reinterpret_cast<const unsigned char*>(data.data()); }

std::uint32_t Be16(std::string_view data, std::size_t at) {
  if (at + 2 > data.size()) return 0;
  return static_cast<std::uint32_t>(Bytes(data)[at]) << 8 | Bytes(data)[at + 1];
}

std::uint32_t Be32(std::string_view data, std::size_t at) {
  if (at + 4 > data.size()) return 0;
  const unsigned char* b = Bytes(data) + at;
  return static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 | static_cast<std::uint32_t>(b[2]) << 8 | b[3];
}

bool IsPageSize(std::uint32_t size) {
  for (const std::uint32_t candidate : PAGE_SIZES) {
    if (size == candidate) return true;
  }
  return false;
}

// The page size a file's header gives (1 stands for 65536), or 0.
std::uint32_t HeaderPageSize(std::string_view file) {
  if (file.size() < HEADER_BYTES || std::memcmp(file.data(), FILE_MAGIC, sizeof FILE_MAGIC) != 0) return 0;
  const std::uint32_t size = Be16(file, 16) == 1 ? 65536 : Be16(file, 16);
  return IsPageSize(size) ? size : 0;
}

// SQLite's variable-length integer: 1 to 9 bytes, big-endian, 7 bits each but the ninth's 8.
bool ReadVarint(std::string_view data, std::size_t& at, std::uint64_t& value) {
  value = 0;
  for (int i = 0; i < 9; ++i) {
    if (at >= data.size()) return false;
    const unsigned char byte = Bytes(data)[at++];
    if (i == 8) {
      value = value << 8 | byte;
      return true;
    }
    value = value << 7 | (byte & 0x7f);
    if (!(byte & 0x80)) return true;
  }
  return true;
}

// The log's running checksum over data (a multiple of 8 bytes), in the byte order the log names.
void AddChecksum(std::string_view data, bool bigEndian, std::uint32_t& s0, std::uint32_t& s1) {
  const auto word = [&](std::size_t at) {
    const unsigned char* b = Bytes(data) + at;
    return bigEndian ? static_cast<std::uint32_t>(b[0]) << 24 | static_cast<std::uint32_t>(b[1]) << 16 | static_cast<std::uint32_t>(b[2]) << 8 | b[3]
                     : static_cast<std::uint32_t>(b[3]) << 24 | static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[1]) << 8 | b[0];
  };
  for (std::size_t at = 0; at + 8 <= data.size(); at += 8) {
    s0 += word(at) + s1;
    s1 += word(at + 4) + s0;
  }
}

// One cell of the entries table, decoded.
struct Cell {
  enum { ENTRY, UNREADABLE_VALUE, GARBAGE } kind = GARBAGE;
  std::string key;
  std::optional<PreferenceStore::Value> value;
};

// The integer of a record's column of serial type 1 to 6 (1, 2, 3, 4, 6 or 8 bytes, signed).
std::int64_t ReadInteger(std::string_view body, std::size_t bytes) {
  std::uint64_t value = Bytes(body)[0] & 0x80 ? ~std::uint64_t{0} : 0;
  for (std::size_t i = 0; i < bytes; ++i) value = value << 8 | Bytes(body)[i];
  return static_cast<std::int64_t>(value);
}

// A row of the entries table (key TEXT, value of any type) from its record.
Cell DecodeRecord(std::string_view record) {
  Cell cell;
  std::size_t at = 0;
  std::uint64_t headerSize = 0;
  if (!ReadVarint(record, at, headerSize) || headerSize > record.size() || headerSize < 3) return cell;
  std::uint64_t types[2];
  int columns = 0;
  while (at < headerSize) {
    std::uint64_t type = 0;
    if (!ReadVarint(record, at, type) || columns == 2) return cell;
    types[columns++] = type;
  }
  if (columns != 2 || at != headerSize || types[0] < 13 || types[0] % 2 == 0) return cell;
  const std::uint64_t keyBytes = (types[0] - 13) / 2;
  std::size_t body = static_cast<std::size_t>(headerSize);
  if (keyBytes > record.size() - body) return cell;
  cell.key.assign(record.substr(body, static_cast<std::size_t>(keyBytes)));
  body += static_cast<std::size_t>(keyBytes);
  const std::string_view rest = record.substr(body);
  const std::uint64_t type = types[1];
  static constexpr std::size_t INTEGER_BYTES[] = {0, 1, 2, 3, 4, 6, 8};
  cell.kind = Cell::UNREADABLE_VALUE;
  if (type >= 1 && type <= 6) {
    if (rest.size() < INTEGER_BYTES[type]) return cell;
    const std::int64_t number = ReadInteger(rest, INTEGER_BYTES[type]);
    if (number < INT_MIN || number > INT_MAX) return cell;
    cell.value.emplace(std::in_place_type<int>, static_cast<int>(number));
  } else if (type == 7) {
    if (rest.size() < 8) return cell;
    const std::uint64_t bits = static_cast<std::uint64_t>(ReadInteger(rest, 8));
    double real;
    std::memcpy(&real, &bits, sizeof real);
    cell.value.emplace(std::in_place_type<float>, static_cast<float>(real));
  } else if (type == 8 || type == 9) {
    cell.value.emplace(std::in_place_type<int>, type == 8 ? 0 : 1);
  } else if (type >= 13 && type % 2 == 1) {
    const std::uint64_t textBytes = (type - 13) / 2;
    if (textBytes > rest.size()) return cell;
    cell.value.emplace(std::in_place_type<std::string>, rest.substr(0, static_cast<std::size_t>(textBytes)));
  } else {
    return cell;  // a null or a blob: the game never writes them
  }
  cell.kind = Cell::ENTRY;
  return cell;
}

// The pages of the store as SQLite would read them: the file's, with the log's committed frames
// laid over them.
class Image {
 public:
  Image(const std::string& file, const std::string& log, std::uint32_t pageSize) : file(file), pageSize(pageSize) {
    pageCount = static_cast<std::uint32_t>((file.size() + pageSize - 1) / pageSize);
    LayLog(log);
    const std::string_view first = Page(1);
    // The header's reserved bytes at the end of each page, when the header can be trusted.
    const unsigned reserved = first.size() >= HEADER_BYTES && std::memcmp(first.data(), FILE_MAGIC, sizeof FILE_MAGIC) == 0
                                  ? Bytes(first)[RESERVED_BYTE]
                                  : 0;
    usableSize = pageSize - (reserved < pageSize / 2 ? reserved : 0);
  }

  std::uint32_t PageSize() const { return pageSize; }
  std::uint32_t UsableSize() const { return usableSize; }
  std::uint32_t PageCount() const { return pageCount; }

  // Page n from 1 (empty when missing); a page cut short by a truncation is what is left of it.
  std::string_view Page(std::uint32_t n) const {
    if (n == 0 || n > pageCount) return {};
    if (auto framed = logPages.find(n); framed != logPages.end()) return framed->second;
    const std::size_t start = static_cast<std::size_t>(n - 1) * pageSize;
    if (start >= file.size()) return {};
    return std::string_view(file).substr(start, pageSize);
  }

 private:
  // The frames of the log up to its last whole commit, each frame the newest copy of its page.
  void LayLog(const std::string& log) {
    if (log.size() < LOG_HEADER_BYTES || (Be32(log, 0) & ~1u) != LOG_MAGIC || Be32(log, 8) != pageSize) return;
    const bool bigEndian = Be32(log, 0) & 1;
    std::uint32_t s0 = 0, s1 = 0;
    AddChecksum(std::string_view(log).substr(0, 24), bigEndian, s0, s1);
    if (s0 != Be32(log, 24) || s1 != Be32(log, 28)) return;
    std::map<std::uint32_t, std::string_view> uncommitted;
    const std::size_t frameBytes = FRAME_HEADER_BYTES + pageSize;
    for (std::size_t at = LOG_HEADER_BYTES; at + frameBytes <= log.size(); at += frameBytes) {
      const std::string_view frame = std::string_view(log).substr(at, frameBytes);
      if (Be32(frame, 8) != Be32(log, 16) || Be32(frame, 12) != Be32(log, 20)) break;
      AddChecksum(frame.substr(0, 8), bigEndian, s0, s1);
      AddChecksum(frame.substr(FRAME_HEADER_BYTES), bigEndian, s0, s1);
      if (s0 != Be32(frame, 16) || s1 != Be32(frame, 20)) break;
      uncommitted[Be32(frame, 0)] = frame.substr(FRAME_HEADER_BYTES);
      if (const std::uint32_t pagesAfterCommit = Be32(frame, 4); pagesAfterCommit != 0) {
        for (const auto& [page, bytes] : uncommitted) logPages[page] = bytes;
        uncommitted.clear();
        pageCount = pagesAfterCommit;
      }
    }
  }

  const std::string& file;
  std::uint32_t pageSize;
  std::uint32_t usableSize = 0;
  std::uint32_t pageCount = 0;
  std::map<std::uint32_t, std::string_view> logPages;
};

// The pages on the list of free pages, as page 1 gives it; empty when page 1 is not readable.
std::set<std::uint32_t> FreePages(const Image& image) {
  std::set<std::uint32_t> free;
  const std::string_view first = image.Page(1);
  if (first.size() < HEADER_BYTES || std::memcmp(first.data(), FILE_MAGIC, sizeof FILE_MAGIC) != 0) return free;
  const std::uint32_t perTrunk = image.UsableSize() / 4 - 2;
  for (std::uint32_t trunk = Be32(first, FREE_LIST_AT); trunk != 0 && trunk <= image.PageCount() && free.insert(trunk).second;) {
    const std::string_view page = image.Page(trunk);
    const std::uint32_t leaves = Be32(page, 4);
    if (leaves > perTrunk) break;
    for (std::uint32_t i = 0; i < leaves; ++i) free.insert(Be32(page, 8 + 4 * static_cast<std::size_t>(i)));
    trunk = Be32(page, 0);
  }
  return free;
}

// The whole record of a cell whose payload of size bytes starts at `at`: its part on the page and
// the rest along its chain of overflow pages. False when part of it is missing.
bool GatherPayload(const Image& image, std::string_view page, std::size_t at, std::uint64_t size, std::string& payload) {
  const std::uint64_t usable = image.UsableSize();
  const std::uint64_t most = (usable - 12) * 64 / 255 - 23;
  const std::uint64_t least = (usable - 12) * 32 / 255 - 23;
  std::uint64_t local = size;
  if (size > most) {
    const std::uint64_t spill = least + (size - least) % (usable - 4);
    local = spill <= most ? spill : least;
  }
  const std::size_t end = std::min<std::size_t>(page.size(), static_cast<std::size_t>(usable));
  if (at > end || local > end - at) return false;
  payload.assign(page.substr(at, static_cast<std::size_t>(local)));
  if (local == size) return true;
  std::uint32_t next = Be32(page.substr(0, end), at + static_cast<std::size_t>(local));
  for (std::uint64_t hops = 0; payload.size() < size; ++hops) {
    if (hops > size / (usable - 4) + 1 || next < 2 || next > image.PageCount()) return false;
    const std::string_view overflow = image.Page(next);
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(size - payload.size(), usable - 4));
    if (overflow.size() < 4 + take) return false;
    payload.append(overflow.substr(4, take));
    next = Be32(overflow, 0);
  }
  return true;
}

PageSalvage::Result ReadImage(const Image& image) {
  PageSalvage::Result result;
  const std::set<std::uint32_t> free = FreePages(image);
  std::map<std::string, PreferenceStore::Value> found;
  std::set<std::string> unreadable;
  std::string payload;
  // Page 1 holds the list of tables, never entries.
  for (std::uint32_t n = 2; n <= image.PageCount(); ++n) {
    const std::string_view page = image.Page(n);
    if (page.size() < 12 || free.count(n)) continue;
    const unsigned char type = Bytes(page)[0];
    if (type != INDEX_LEAF && type != INDEX_INTERIOR) continue;
    ++result.pages;
    const std::size_t headerBytes = type == INDEX_LEAF ? 8 : 12;
    const std::uint32_t cells = Be16(page, 3);
    const std::size_t firstContent = headerBytes + 2 * static_cast<std::size_t>(cells);
    for (std::uint32_t i = 0; i < cells; ++i) {
      std::size_t at = Be16(page, headerBytes + 2 * static_cast<std::size_t>(i));
      if (at < firstContent || at >= page.size()) continue;
      if (type == INDEX_INTERIOR) at += 4;  // the child page's number
      std::uint64_t size = 0;
      if (!ReadVarint(page, at, size) || !GatherPayload(image, page, at, size, payload)) continue;
      Cell cell = DecodeRecord(payload);
      if (cell.kind == Cell::ENTRY) {
        found.emplace(std::move(cell.key), std::move(*cell.value));
      } else if (cell.kind == Cell::UNREADABLE_VALUE) {
        unreadable.insert(std::move(cell.key));
      }
    }
  }
  for (auto& [key, value] : found) {
    unreadable.erase(key);
    result.entries.push_back({key, std::move(value)});
  }
  result.unreadable = static_cast<int>(unreadable.size());
  return result;
}

}  // namespace

PageSalvage::Result PageSalvage::Read(const std::string& storePath, const std::string& logPath) {
  const std::string file = ReadWhole(storePath);
  const std::string log = logPath.empty() ? std::string() : ReadWhole(logPath);
  // The page size the log or the header gives, when either can be trusted: another size could
  // read more "entries" out of the pages on the list of free pages, which it cannot find.
  for (const std::uint32_t named : {HeaderPageSize(file), log.size() >= LOG_HEADER_BYTES ? Be32(log, 8) : 0u}) {
    if (!IsPageSize(named)) continue;
    Result read = ReadImage(Image(file, log, named));
    if (!read.entries.empty()) return read;
  }
  // A header too damaged to say: each size is tried, and the one that reads the most wins.
  Result best;
  for (const std::uint32_t size : PAGE_SIZES) {
    Result read = ReadImage(Image(file, log, size));
    if (read.entries.size() > best.entries.size()) best = std::move(read);
  }
  return best;
}

}  // namespace engine
