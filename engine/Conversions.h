#pragma once
// Values to and from the texts the scripts store. Every conversion uses a
// fresh stream in the classic locale, so no locale can write "0,1" and no
// formatting state carries over between calls.
#include <cstdint>
#include <string>

std::string BoolToText(bool value);
bool TextToBool(std::string text);  // only "true" is true
std::int32_t TextToInt(std::string text);  // 0 when the text has no leading number
std::string IntToText(std::int32_t value);
std::string FloatToText(float value);
std::string DoubleToText(double value);
std::string ShortToText(std::int16_t value);
float TextToFloat(std::string text);  // 0 when the text has no leading number

// A new UUID text, the identity of every record.
std::string NewUidText();
