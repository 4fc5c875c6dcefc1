// velmoran_resgen [--art <table> --icons <theme folder> --rsvg <program>
//                  --version <text> --cache <folder>] <root> <manifest>...
// Each manifest line (blank lines and lines starting with "#" are skipped):
//   dir       <path>
//   empty-zip <path>
//   image     <path> <width> <height> <rrggbb> [<rrggbb accent>]
//             (the format follows the extension: .png .jpg .bmp .xpm)
//   wav       <path> <hertz> <milliseconds>
//   text      <path> <text, with \n for a line end>
// Paths are relative to <root>. With --art, an image or wav whose path the
// table names is made from the table's source (an icon of the theme, an SVG
// drawing, notes) at the manifest's size and format; the colours are then
// unused. Table entries no manifest stages are left alone. Without --art
// every image is a plain coloured placeholder. Files are rewritten only when
// their bytes change, so a rebuild leaves the tree's times alone.
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "Art.h"

namespace fs = std::filesystem;

namespace {

using resgen::ParseColour;
using resgen::PutLE;

bool WriteIfChanged(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::ostringstream old;
    old << in.rdbuf();
    if (old.str() == bytes) return true;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  return static_cast<bool>(out);
}

std::string EmptyZip() {
  std::string s = "PK\x05\x06";
  PutLE(s, 0, 4);   // disk numbers
  PutLE(s, 0, 4);   // entry counts
  PutLE(s, 0, 4);   // central directory size
  PutLE(s, 0, 4);   // central directory offset
  PutLE(s, 0, 2);   // comment length
  return s;
}

// A filled picture with a darker frame and a diagonal accent band: the
// stand-in for a picture the art table does not name.
wxImage Placeholder(int w, int h, const std::string& colour, const std::string& accent) {
  unsigned char base[3], mark[3];
  if (!ParseColour(colour, base)) throw std::runtime_error("bad colour " + colour);
  if (accent.empty() || !ParseColour(accent, mark)) {
    for (int i = 0; i < 3; ++i) mark[i] = static_cast<unsigned char>(255 - base[i]);
  }
  wxImage image(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const bool frame = x == 0 || y == 0 || x == w - 1 || y == h - 1;
      const bool band = std::abs((x * h) / std::max(w, 1) - y) < std::max(1, h / 10);
      const unsigned char* c = band ? mark : base;
      const int shade = frame ? 2 : 1;
      image.SetRGB(x, y, c[0] / shade, c[1] / shade, c[2] / shade);
    }
  }
  return image;
}

std::vector<double> Notes(const resgen::ArtSource& source) {
  if (source.kind != "notes") throw std::runtime_error(source.where + ": a sound needs notes");
  std::vector<double> hertz;
  for (const std::string& note : source.args) {
    hertz.push_back(std::stod(note));
    if (hertz.back() <= 0) throw std::runtime_error(source.where + ": no note " + note);
  }
  return hertz;
}

std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  resgen::ArtTools tools;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool valued = arg == "--art" || arg == "--icons" || arg == "--rsvg" || arg == "--version" ||
                        arg == "--cache";
    if (valued && i + 1 < argc) {
      const std::string value = argv[++i];
      if (arg == "--art") tools.table = value;
      if (arg == "--icons") tools.iconTheme = value;
      if (arg == "--rsvg") tools.rsvg = value;
      if (arg == "--version") tools.version = value;
      if (arg == "--cache") tools.cache = value;
    } else {
      args.push_back(arg);
    }
  }
  if (args.size() < 2) {
    std::cerr << "usage: velmoran_resgen [--art <table> --icons <theme folder> --rsvg <program> --version <text> "
                 "--cache <folder>] <root> <manifest>..."
              << std::endl;
    return 2;
  }
  wxInitializer init;
  wxLog::SetActiveTarget(new wxLogStderr());
  wxInitAllImageHandlers();
  std::map<std::string, resgen::ArtSource> art;
  if (!tools.table.empty()) {
    try {
      art = resgen::ReadArtTable(tools.table);
    } catch (const std::exception& e) {
      std::cerr << "velmoran_resgen: " << e.what() << std::endl;
      return 1;
    }
  }
  const fs::path root = args[0];
  const int rate = 22050;
  int failures = 0;
  for (size_t m = 1; m < args.size(); ++m) {
    std::ifstream manifest(args[m]);
    if (!manifest) {
      std::cerr << "velmoran_resgen: cannot read " << args[m] << std::endl;
      return 1;
    }
    std::string line;
    int number = 0;
    while (std::getline(manifest, line)) {
      ++number;
      if (line.empty() || line[0] == '#') continue;
      std::istringstream in(line);
      std::string kind, rel;
      in >> kind >> rel;
      const fs::path path = root / rel;
      const auto source = art.find(rel);
      try {
        bool ok = true;
        if (kind == "dir") {
          fs::create_directories(path);
        } else if (kind == "empty-zip") {
          ok = WriteIfChanged(path, EmptyZip());
        } else if (kind == "image") {
          int w = 0, h = 0;
          std::string colour, accent;
          in >> w >> h >> colour >> accent;
          ok = w > 0 && h > 0;
          if (ok) {
            const wxImage picture = source != art.end() ? resgen::MakePicture(source->second, tools, w, h)
                                                        : Placeholder(w, h, colour, accent);
            ok = WriteIfChanged(path, resgen::EncodePicture(picture, path));
          }
        } else if (kind == "wav") {
          int hertz = 0, ms = 0;
          in >> hertz >> ms;
          ok = hertz > 0 && ms > 0;
          if (ok) {
            const std::vector<double> notes =
                source != art.end() ? Notes(source->second) : std::vector<double>{static_cast<double>(hertz)};
            ok = WriteIfChanged(path, resgen::EncodeWave(resgen::Chime(notes, ms, rate), rate));
          }
        } else if (kind == "text") {
          std::string rest;
          std::getline(in >> std::ws, rest);
          ok = WriteIfChanged(path, Unescape(rest));
        } else {
          ok = false;
        }
        if (!ok) throw std::runtime_error("cannot make this entry");
      } catch (const std::exception& e) {
        std::cerr << args[m] << ":" << number << ": " << e.what();
        if (source != art.end()) std::cerr << " (source " << source->second.where << ")";
        std::cerr << std::endl;
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
