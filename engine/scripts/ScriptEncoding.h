#pragma once
// What the XML parser needs beside itself to read a script in the encoding
// it declares: expat knows UTF-8, UTF-16, ISO-8859-1 and US-ASCII; any other
// encoding of one byte per character comes from the C library's converter,
// and expat takes it only where the ASCII characters of XML's markup stand
// at their own bytes and at no other (EBCDIC, ISO646-DE with letters at "["
// and "]", ARMSCII-8 with a second "(" are refused as unknown).
// And expat 2.5 reads a UTF-16 surrogate without its pair as another
// character, so such a text is refused before it is parsed.
#include <string>
#include <string_view>

// The place of the first UTF-16 surrogate without its pair, wherever it
// stands (text, attribute, comment, instruction), as "(line L, column C)",
// in a text the parser reads as UTF-16: one that begins with a byte order
// mark or has a zero byte among its first two; empty for any other text or
// when every surrogate has its pair.
std::string UnpairedSurrogatePlace(std::string_view text);

// Fills map[b] with the code point of byte b in the named encoding (a name
// as XML writes one: letters, digits, ".", "_" and "-"), or -1
// where b stands for no character. False when the converter does not know
// the name, or the encoding is not one byte per character without state
// (then nothing the map holds may be used).
bool SingleByteEncodingMap(const char* name, int map[256]);
