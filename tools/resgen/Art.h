#pragma once
// What the staged pictures and sounds are made from: a table that names, for a
// staged path, an icon of the installed icon theme, an SVG drawing of our own
// or the notes of a sound. A manifest line still says where a file goes and
// its size; the table only says what it shows.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>
#include <wx/image.h>

namespace resgen {

struct ArtSource {
  std::string kind;               // "icon", "svg" or "notes"
  std::vector<std::string> args;  // the rest of the line
  std::string where;              // "<table>:<line>", for messages
};

struct ArtTools {
  std::filesystem::path table;    // the table file; SVG files are relative to its folder
  std::filesystem::path iconTheme;  // e.g. /usr/share/icons/Tango
  std::string rsvg = "rsvg-convert";
  std::filesystem::path cache;    // rendered drawings, kept between runs (optional)
  std::string version;            // replaces "@VERSION@" in SVG drawings
};

// Reads the table: "<staged path> <kind> <arguments...>" per line; blank lines
// and lines starting with "#" are skipped. Kinds:
//   icon  <theme name, e.g. actions/document-new> [mirror] [tint <rrggbb>]
//   svg   <file beside the table> [NAME=value...] [mirror] [tint <rrggbb>]
//         (each "@NAME@" of the drawing becomes the value, "@VERSION@" the
//         product's version)
//   notes <hertz>...   (a sound: the notes of a soft chime)
// Throws on a malformed line.
std::map<std::string, ArtSource> ReadArtTable(const std::filesystem::path& table);

// The picture a source shows, at w x h with an alpha channel. Throws when the
// source cannot be read or drawn.
wxImage MakePicture(const ArtSource& source, const ArtTools& tools, int w, int h);

// The bytes of a picture file of the format its extension names. A BMP file
// of a picture with an alpha channel keeps it (32 bits per pixel), so icons
// keep their outline on any tool bar; JPEG files are laid on white.
std::string EncodePicture(const wxImage& image, const std::filesystem::path& path);

// Reads "rrggbb" into rgb; false when it is not six hexadecimal digits.
bool ParseColour(const std::string& hex, unsigned char rgb[3]);

// Appends v as `bytes` little-endian bytes.
void PutLE(std::string& s, std::uint32_t v, int bytes);

// A mono 16-bit PCM wave file of the given samples (-1..1).
std::string EncodeWave(const std::vector<double>& samples, int rate);

// A soft chime: each note a bell-like tone with a gentle attack and a long
// fade, the notes one after another; the whole lasts `ms`.
std::vector<double> Chime(const std::vector<double>& hertz, int ms, int rate);

}  // namespace resgen
