#include "engine/Conversions.h"

#include <locale>
#include <sstream>

#include "engine/Platform.h"

namespace {

template <typename T>
std::string Format(T value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

template <typename T>
T Parse(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  T value{};
  // A failed extraction stores 0 (and the limit on an overflow), so a text
  // without a leading number reads as 0.
  in >> value;
  return value;
}

}  // namespace

std::string BoolToText(bool value) { return value ? "true" : "false"; }

bool TextToBool(std::string text) { return text == "true"; }

std::int32_t TextToInt(std::string text) { return Parse<std::int32_t>(text); }

std::string IntToText(std::int32_t value) { return Format(value); }

std::string FloatToText(float value) { return Format(value); }

std::string DoubleToText(double value) { return Format(value); }

std::string ShortToText(std::int16_t value) { return Format(value); }

float TextToFloat(std::string text) { return Parse<float>(text); }

std::string NewUidText() { return Platform::NewUuid(); }
