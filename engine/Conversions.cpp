#include "engine/Conversions.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

#include "engine/Platform.h"

namespace {

// The white space a stream skips before a number.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string_view SkipBlanks(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && IsBlank(text[at])) ++at;
  return text.substr(at);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A stream writes numbers in general notation with six significant digits;
// std::to_chars with the same format writes the same text, in every locale.
template <typename T>
std::string Format(T value) {
  char text[64];
  std::to_chars_result result{};
  if constexpr (std::is_floating_point_v<T>) {
    result = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
  } else {
    result = std::to_chars(text, text + sizeof text, value);
  }
  return std::string(text, result.ptr);
}

}  // namespace

std::string BoolToText(bool value) { return value ? "true" : "false"; }

bool TextToBool(std::string_view text) { return text == "true"; }

std::int32_t TextToInt(std::string_view text) {
  // As a stream reads it: blanks, a sign, decimal digits; a text without
  // digits is 0, and one beyond the range is the nearest limit.
  text = SkipBlanks(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || !IsDigit(text[0])) return 0;
  std::uint64_t magnitude = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  constexpr std::uint64_t kMost = std::numeric_limits<std::int32_t>::max();
  if (result.ec == std::errc::result_out_of_range || magnitude > kMost + (negative ? 1 : 0)) {
    return negative ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                            : static_cast<std::int64_t>(magnitude));
}

std::string IntToText(std::int32_t value) { return Format(value); }

std::string FloatToText(float value) { return Format(value); }

std::string DoubleToText(double value) { return Format(value); }

std::string ShortToText(std::int16_t value) { return Format(value); }

float TextToFloat(std::string_view text) {
  // As a stream reads it: blanks, then the longest run of a sign, digits, one
  // decimal point and, after a digit, one exponent with its own sign. The run
  // must be a whole number (else 0); beyond the range it is the largest float.
  text = SkipBlanks(text);
  std::size_t end = 0;
  if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
  const std::size_t mantissa = end;
  bool digits = false, point = false;
  for (; end < text.size(); ++end) {
    if (IsDigit(text[end])) {
      digits = true;
    } else if (text[end] == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (digits && end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    ++end;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    while (end < text.size() && IsDigit(text[end])) ++end;
  }
  const bool negative = mantissa > 0 && text[0] == '-';
  const char* first = text.data() + mantissa;  // from_chars takes no '+', and the '-' is put back below
  const char* last = text.data() + end;
  float value = 0.0f;
  const auto result = std::from_chars(first, last, value);
  if (result.ptr != last || (result.ec != std::errc() && result.ec != std::errc::result_out_of_range)) return 0.0f;
  if (result.ec == std::errc::result_out_of_range) {
    // Too large gives the largest float; too small the nearest value, as the
    // C library reads it.
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const std::string run(first, last);
    value = strtof_l(run.c_str(), nullptr, classic);
    if (std::isinf(value)) value = std::numeric_limits<float>::max();
  }
  return negative ? -value : value;
}

std::string NewUidText() { return Platform::NewUuid(); }
