// Reading a write-ahead log by its documented file format, to tell before SQLite replays it whether
// it was written on top of the save beside it. SQLite's own reading would apply it at once.

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <vector>

#include "engine/store_internal.h"

namespace rl::store_detail {

namespace {

constexpr std::uint32_t kMagicLittle = 0x377f0682, kMagicBig = 0x377f0683;
constexpr size_t kLogHeader = 32, kFrameHeader = 24;
constexpr size_t kStampOffset = 60;  // the database header's "user version"

std::uint32_t be32(const unsigned char* p) {
  return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

// The log's running checksum over 8-byte steps, its words read in the byte order its magic names.
struct Checksum {
  bool big;
  std::uint32_t s0 = 0, s1 = 0;
  void add(const unsigned char* p, size_t n) {
    for (size_t i = 0; i + 8 <= n; i += 8) {
      std::uint32_t a, b;
      if (big) {
        a = be32(p + i);
        b = be32(p + i + 4);
      } else {
        std::memcpy(&a, p + i, 4);
        std::memcpy(&b, p + i + 4, 4);
        if constexpr (std::endian::native == std::endian::big) {
          a = __builtin_bswap32(a);
          b = __builtin_bswap32(b);
        }
      }
      s0 += a + s1;
      s1 += b + s0;
    }
  }
  bool matches(const unsigned char* p) const { return be32(p) == s0 && be32(p + 4) == s1; }
};

}  // namespace

LogStamp readLogStamp(const std::string& path) {
  LogStamp out;
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, kLogHeader> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return out;
  const std::uint32_t magic = be32(header.data());
  const std::uint32_t pageSize = be32(header.data() + 8);
  if ((magic != kMagicLittle && magic != kMagicBig) || pageSize < 512 || pageSize > 65536 ||
      (pageSize & (pageSize - 1)) != 0)
    return out;
  Checksum sum{magic == kMagicBig};
  sum.add(header.data(), 24);
  if (!sum.matches(header.data() + 24)) return out;

  // Frames count while their salts are the header's and the checksum runs on; SQLite replays up to
  // the last whole transaction among them.
  std::vector<unsigned char> frame(kFrameHeader + pageSize);
  LogStamp pending;  // what the frames since the last commit would add
  while (in.read(reinterpret_cast<char*>(frame.data()), std::streamsize(frame.size()))) {
    if (std::memcmp(frame.data() + 8, header.data() + 16, 8) != 0) break;
    sum.add(frame.data(), 8);
    sum.add(frame.data() + kFrameHeader, pageSize);
    if (!sum.matches(frame.data() + 16)) break;
    if (be32(frame.data()) == 1) {
      pending.hasHeader = true;
      pending.stamp = be32(frame.data() + kFrameHeader + kStampOffset);
    }
    if (be32(frame.data() + 4) != 0) {  // a commit: the frames up to here are a whole transaction
      out.committed = true;
      if (pending.hasHeader) {
        out.hasHeader = true;
        out.stamp = pending.stamp;
      }
      pending = {};
    }
  }
  return out;
}

std::optional<std::uint32_t> readFileStamp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 100> header{};
  if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
  if (std::memcmp(header.data(), "SQLite format 3", 16) != 0) return std::nullopt;
  return be32(header.data() + kStampOffset);
}

}  // namespace rl::store_detail
