#include "engine/scripts/ScriptEncoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

std::string UnpairedSurrogatePlace(std::string_view text) {
  if (text.size() < 2) return std::string();
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  // Told by the first two bytes alone, as the parser tells it: a byte order
  // mark, or a zero byte (which no text of one byte per character holds)
  // first for big-endian, second for little-endian, whatever character the
  // text begins with.
  bool little = false;
  std::size_t at = 0;
  if (byte(0) == 0xFF && byte(1) == 0xFE) {
    little = true, at = 2;
  } else if (byte(0) == 0xFE && byte(1) == 0xFF) {
    at = 2;
  } else if (byte(0) == 0) {
    little = false;
  } else if (byte(1) == 0) {
    little = true;
  } else {
    return std::string();
  }
  const auto unit = [&](std::size_t i) -> std::uint32_t {
    return little ? byte(i) | (byte(i + 1) << 8) : (byte(i) << 8) | byte(i + 1);
  };
  const auto isHigh = [](std::uint32_t u) { return u >= 0xD800 && u <= 0xDBFF; };
  const auto isLow = [](std::uint32_t u) { return u >= 0xDC00 && u <= 0xDFFF; };
  // Lines and columns as the parser counts them: a line ends at a line feed,
  // a carriage return or the two together; a column is a character.
  std::size_t line = 1, column = 1;
  for (; at + 1 < text.size(); at += 2) {
    const std::uint32_t u = unit(at);
    if (isHigh(u) && at + 3 < text.size() && isLow(unit(at + 2))) {
      at += 2;
      ++column;
    } else if (isHigh(u) || isLow(u)) {
      return "(line " + std::to_string(line) + ", column " + std::to_string(column) + ")";
    } else if (u == '\r' || u == '\n') {
      if (u == '\r' && at + 3 < text.size() && unit(at + 2) == '\n') at += 2;
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return std::string();
}

bool SingleByteEncodingMap(const char* name, int map[256]) {
  const iconv_t converter = iconv_open("UTF-32LE", name);
  if (converter == reinterpret_cast<iconv_t>(-1)) return false;
  bool single = true;
  for (int b = 0; b < 256 && single; ++b) {
    iconv(converter, nullptr, nullptr, nullptr, nullptr);  // the initial state for every byte
    char in = static_cast<char>(b);
    char* inAt = &in;
    std::size_t inLeft = 1;
    unsigned char out[16];
    char* outAt = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    if (iconv(converter, &inAt, &inLeft, &outAt, &outLeft) == static_cast<std::size_t>(-1)) {
      // A byte that begins a longer sequence (EINVAL) makes it no encoding
      // of single bytes; one that stands for nothing (EILSEQ) is no character.
      if (errno == EILSEQ) {
        map[b] = -1;
        continue;
      }
      single = false;
      break;
    }
    // Output the converter held back would mean a state across bytes.
    iconv(converter, nullptr, nullptr, &outAt, &outLeft);
    if (sizeof out - outLeft != 4) {
      single = false;
      break;
    }
    map[b] = static_cast<int>(out[0] | (out[1] << 8) | (out[2] << 16) | (static_cast<std::uint32_t>(out[3]) << 24));
  }
  iconv_close(converter);
  return single;
}
