#include "engine/PackageLayout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <vector>

#include "engine/FileNames.h"

namespace {

constexpr std::size_t kLocalHeader = 30;
constexpr std::size_t kCentralHeader = 46;
constexpr std::size_t kEndRecord = 22;
constexpr std::size_t kZip64Locator = 20;
constexpr std::size_t kZip64EndRecord = 56;
constexpr std::uint64_t kInZip64 = 0xFFFFFFFFu;

// The package file, read at given places.
class PackageBytes {
 public:
  explicit PackageBytes(const std::string& path) : m_File(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat status;
    if (m_File >= 0 && ::fstat(m_File, &status) == 0 && S_ISREG(status.st_mode)) {
      m_Size = static_cast<std::uint64_t>(status.st_size);
    }
  }
  PackageBytes(const PackageBytes&) = delete;
  PackageBytes& operator=(const PackageBytes&) = delete;
  ~PackageBytes() {
    if (m_File >= 0) ::close(m_File);
  }

  std::uint64_t Size() const { return m_Size; }

  // The `length` bytes at `at`; false when the file does not hold them all.
  bool Read(std::uint64_t at, std::uint64_t length, std::string& bytes) const {
    if (at > m_Size || length > m_Size - at) return false;
    bytes.resize(static_cast<std::size_t>(length));
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::pread(m_File, &bytes[done], bytes.size() - done, static_cast<off_t>(at + done));
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      done += static_cast<std::size_t>(got);
    }
    return true;
  }

 private:
  int m_File;
  std::uint64_t m_Size = 0;
};

// The little-endian number of `length` bytes at `at`.
std::uint64_t Number(const std::string& bytes, std::size_t at, int length) {
  std::uint64_t value = 0;
  for (int i = length - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

bool HasSignature(const std::string& bytes, std::size_t at, const char* signature) {
  return bytes.compare(at, 4, signature, 4) == 0;
}

// The bytes of one entry or of the central directory, [begin, end).
struct Span {
  std::uint64_t begin;
  std::uint64_t end;
  std::string name;  // empty for the central directory
};

// The place `length` bytes after `at`, or the last place there is.
std::uint64_t Past(std::uint64_t at, std::uint64_t length) {
  return length > UINT64_MAX - at ? UINT64_MAX : at + length;
}

// Where the central directory lies, as the end records state it, and how far
// the whole archive lies behind where they say (bytes in front of it).
struct Directory {
  std::uint64_t entries;
  std::uint64_t size;
  std::uint64_t offset;
  std::uint64_t shift;
};

bool FindDirectory(const PackageBytes& file, Directory& directory) {
  const std::uint64_t tailLength = std::min<std::uint64_t>(file.Size(), kEndRecord + 0xFFFF);
  std::string tail;
  if (tailLength < kEndRecord || !file.Read(file.Size() - tailLength, tailLength, tail)) return false;
  std::size_t at = tail.size() - kEndRecord + 1;
  do {
    if (at-- == 0) return false;
  } while (!HasSignature(tail, at, "PK\x05\x06"));
  const std::uint64_t endAt = file.Size() - tailLength + at;
  directory = {Number(tail, at + 10, 2), Number(tail, at + 12, 4), Number(tail, at + 16, 4), 0};
  std::string record;
  // A zip64 end record, whenever its locator stands before the end record,
  // is what the zip libraries read.
  if (endAt >= kZip64Locator && file.Read(endAt - kZip64Locator, kZip64Locator, record) &&
      HasSignature(record, 0, "PK\x06\x07")) {
    if (!file.Read(Number(record, 8, 8), kZip64EndRecord, record) || !HasSignature(record, 0, "PK\x06\x06")) {
      return false;
    }
    directory = {Number(record, 32, 8), Number(record, 40, 8), Number(record, 48, 8), 0};
    return true;
  }
  const std::uint64_t stated = Past(directory.offset, directory.size);
  if (stated > endAt) return false;
  // Bytes in front of the archive move all of it; the toolkit reads it so.
  directory.shift = endAt - stated;
  return true;
}

// The entries' spans as the central directory gives them, with the local
// header's own length (the one that readers skip); false when the central
// directory cannot be read whole (the zip libraries refuse such a package).
bool EntrySpans(const PackageBytes& file, const Directory& directory, std::vector<Span>& spans, std::string& fault) {
  std::string central;
  if (!file.Read(Past(directory.offset, directory.shift), directory.size, central)) return false;
  std::size_t at = 0;
  std::string local;
  for (std::uint64_t entry = 0; entry < directory.entries; ++entry) {
    if (central.size() - at < kCentralHeader || !HasSignature(central, at, "PK\x01\x02")) return false;
    std::uint64_t compressed = Number(central, at + 20, 4);
    std::uint64_t size = Number(central, at + 24, 4);
    std::uint64_t offset = Number(central, at + 42, 4);
    const std::size_t nameLength = Number(central, at + 28, 2);
    const std::size_t extraLength = Number(central, at + 30, 2);
    const std::size_t commentLength = Number(central, at + 32, 2);
    const std::size_t whole = kCentralHeader + nameLength + extraLength + commentLength;
    if (central.size() - at < whole) return false;
    const std::string name = central.substr(at + kCentralHeader, nameLength);
    // The zip64 extra field holds, in this order, the sizes and the offset
    // that do not fit in 32 bits.
    const std::size_t extraEnd = at + kCentralHeader + nameLength + extraLength;
    for (std::size_t field = at + kCentralHeader + nameLength; field + 4 <= extraEnd;) {
      const std::size_t length = Number(central, field + 2, 2);
      if (Number(central, field, 2) == 1) {
        std::size_t value = field + 4;
        const std::size_t valuesEnd = std::min(value + length, extraEnd);
        const auto widen = [&](std::uint64_t& number) {
          if (number != kInZip64 || value + 8 > valuesEnd) return;
          number = Number(central, value, 8);
          value += 8;
        };
        widen(size);
        widen(compressed);
        widen(offset);
      }
      field += 4 + length;
    }
    at += whole;
    if (!file.Read(Past(offset, directory.shift), kLocalHeader, local) || !HasSignature(local, 0, "PK\x03\x04")) {
      fault = "the entry '" + name + "' has no local header where the central directory puts it";
      return true;
    }
    const std::uint64_t header = kLocalHeader + Number(local, 26, 2) + Number(local, 28, 2);
    spans.push_back({offset, Past(Past(offset, header), compressed), name});
  }
  return true;
}

std::string Fault(const std::string& path) {
  const PackageBytes file(NormalisePath(path));
  Directory directory;
  if (!FindDirectory(file, directory)) return std::string();
  std::vector<Span> spans;
  std::string fault;
  if (!EntrySpans(file, directory, spans, fault) || !fault.empty()) return fault;
  spans.push_back({directory.offset, Past(directory.offset, directory.size), std::string()});
  spans.erase(std::remove_if(spans.begin(), spans.end(), [](const Span& span) { return span.begin == span.end; }),
              spans.end());
  // Spans that begin at one place stay in the central directory's order.
  std::stable_sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.begin < b.begin; });
  // Each span against the one that reaches furthest among those before it.
  const Span* reach = nullptr;
  for (const Span& span : spans) {
    if (reach && span.begin < reach->end) {
      if (reach->name.empty() || span.name.empty()) {
        return "the entry '" + (reach->name.empty() ? span.name : reach->name) + "' overlaps the central directory";
      }
      return "the entries '" + reach->name + "' and '" + span.name + "' overlap";
    }
    if (!reach || span.end > reach->end) reach = &span;
  }
  return std::string();
}

}  // namespace

std::string PackageLayoutFault(const std::string& path) {
  const std::string fault = Fault(path);
  return fault.empty() ? fault : "the package '" + path + "' is damaged (" + fault + ")";
}
