#pragma once
// Values to and from the texts the scripts store, always in the classic
// locale's form (no locale can write "0,1"), and with no formatting state
// carried over between calls: the texts are those of a fresh standard stream
// with its default formatting, and a text is read as such a stream reads it.
#include <cstdint>
#include <string>
#include <string_view>

std::string BoolToText(bool value);
bool TextToBool(std::string_view text);         // only "true" is true
std::int32_t TextToInt(std::string_view text);  // 0 when the text has no leading number
std::string IntToText(std::int32_t value);
std::string FloatToText(float value);
std::string DoubleToText(double value);
std::string ShortToText(std::int16_t value);
float TextToFloat(std::string_view text);  // 0 when the text has no leading number

// A new UUID text, the identity of every record.
std::string NewUidText();
