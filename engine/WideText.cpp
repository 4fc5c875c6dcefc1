/*
 * Converts engine UTF-8 text to and from toolkit wide strings.
 */
#include "engine/WideText.h"

wxString ToWide(const std::string& text) {
  if (text.empty()) return wxString();
  wxString wide = wxString::FromUTF8(text.data(), text.size());
  // Invalid UTF-8 converts to an empty string, so Latin-1 then keeps each byte as one character.
  if (wide.empty()) wide = wxString(text.data(), wxConvISO8859_1, text.size());
  return wide;
}

std::string ToNarrow(const wxString& text) {
  const wxScopedCharBuffer utf8 = text.utf8_str();
  return std::string(utf8.data(), utf8.length());
}
