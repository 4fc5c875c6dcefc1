// velmoran_resgen <root> <manifest>...
// Each manifest line (blank lines and lines starting with "#" are skipped):
//   dir       <path>
//   empty-zip <path>
//   image     <path> <width> <height> <rrggbb> [<rrggbb accent>]
//             (the format follows the extension: .png .jpg .bmp .xpm)
//   wav       <path> <hertz> <milliseconds>
//   text      <path> <text, with \n for a line end>
// Paths are relative to <root>. Files are rewritten only when their bytes
// change, so a rebuild leaves the tree's times alone.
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

namespace fs = std::filesystem;

namespace {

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

void PutLE(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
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

std::string Wave(int hertz, int ms) {
  const int rate = 22050;
  const int samples = rate * ms / 1000;
  std::string data;
  for (int i = 0; i < samples; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double fade = 1.0 - static_cast<double>(i) / samples;
    const auto v = static_cast<std::int16_t>(std::sin(2.0 * M_PI * hertz * t) * 9000.0 * fade);
    PutLE(data, static_cast<std::uint16_t>(v), 2);
  }
  std::string s = "RIFF";
  PutLE(s, 36 + static_cast<std::uint32_t>(data.size()), 4);
  s += "WAVEfmt ";
  PutLE(s, 16, 4);
  PutLE(s, 1, 2);  // PCM
  PutLE(s, 1, 2);  // mono
  PutLE(s, rate, 4);
  PutLE(s, rate * 2, 4);
  PutLE(s, 2, 2);
  PutLE(s, 16, 2);
  s += "data";
  PutLE(s, static_cast<std::uint32_t>(data.size()), 4);
  return s + data;
}

bool ParseColour(const std::string& hex, unsigned char rgb[3]) {
  if (hex.size() != 6) return false;
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return true;
}

// A filled picture with a darker frame and a diagonal accent band, so that
// each generated picture is recognisable on screen.
std::string Picture(const fs::path& path, int w, int h, const std::string& colour, const std::string& accent) {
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
  const std::string ext = path.extension().string();
  wxBitmapType type = wxBITMAP_TYPE_PNG;
  if (ext == ".jpg" || ext == ".jpeg") type = wxBITMAP_TYPE_JPEG;
  else if (ext == ".bmp") type = wxBITMAP_TYPE_BMP;
  else if (ext == ".xpm") type = wxBITMAP_TYPE_XPM;
  else if (ext != ".png") throw std::runtime_error("no picture format for " + path.string());
  wxMemoryOutputStream out;
  if (!image.SaveFile(out, type)) throw std::runtime_error("cannot encode " + path.string());
  std::string bytes(out.GetLength(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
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
  if (argc < 3) {
    std::cerr << "usage: velmoran_resgen <root> <manifest>..." << std::endl;
    return 2;
  }
  wxInitializer init;
  wxLog::SetActiveTarget(new wxLogStderr());
  wxInitAllImageHandlers();
  const fs::path root = argv[1];
  int failures = 0;
  for (int m = 2; m < argc; ++m) {
    std::ifstream manifest(argv[m]);
    if (!manifest) {
      std::cerr << "velmoran_resgen: cannot read " << argv[m] << std::endl;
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
          ok = w > 0 && h > 0 && WriteIfChanged(path, Picture(path, w, h, colour, accent));
        } else if (kind == "wav") {
          int hertz = 0, ms = 0;
          in >> hertz >> ms;
          ok = hertz > 0 && ms > 0 && WriteIfChanged(path, Wave(hertz, ms));
        } else if (kind == "text") {
          std::string rest;
          std::getline(in >> std::ws, rest);
          ok = WriteIfChanged(path, Unescape(rest));
        } else {
          ok = false;
        }
        if (!ok) throw std::runtime_error("cannot make this entry");
      } catch (const std::exception& e) {
        std::cerr << argv[m] << ":" << number << ": " << e.what() << std::endl;
        ++failures;
      }
    }
  }
  return failures == 0 ? 0 : 1;
}
