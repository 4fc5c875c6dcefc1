#pragma once
// The engine's 8-bit texts and the toolkit's wide texts. Engine texts are
// UTF-8; bytes that are not valid UTF-8 are kept one character per byte, so a
// text the toolkit shows is never emptied on the way.
#include <string>
#include <wx/string.h>

wxString ToWide(const std::string& text);
std::string ToNarrow(const wxString& text);
