#include "Art.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <wx/mstream.h>

namespace fs = std::filesystem;

namespace resgen {

namespace {

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

wxImage DecodePng(const std::string& bytes, const std::string& what) {
  wxMemoryInputStream in(bytes.data(), bytes.size());
  wxImage image;
  if (!image.LoadFile(in, wxBITMAP_TYPE_PNG)) throw std::runtime_error("cannot decode " + what);
  if (!image.HasAlpha()) image.InitAlpha();
  return image;
}

// Runs the SVG renderer with the drawing on its standard input and returns
// the PNG it writes. No shell: the arguments go to the program as they are.
std::string RunRenderer(const std::string& program, const std::string& svg, int w, int h) {
  // A renderer that ends early must give an error message, not end this
  // program with a broken pipe.
  std::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("no pipe for " + program);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("cannot start " + program);
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    const std::string ws = std::to_string(w), hs = std::to_string(h);
    execlp(program.c_str(), program.c_str(), "-w", ws.c_str(), "-h", hs.c_str(), "-f", "png",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  // The renderer reads the whole drawing before it writes anything, so
  // writing first and reading afterwards cannot block both sides.
  size_t done = 0;
  while (done < svg.size()) {
    const ssize_t n = write(in[1], svg.data() + done, svg.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(in[1]);
  std::string png;
  char buffer[8192];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) png.append(buffer, static_cast<size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || png.empty()) {
    throw std::runtime_error(program + " could not render the drawing (is librsvg2-bin installed?)");
  }
  return png;
}

// Renders a drawing after putting each "@NAME@" of `words` in its place.
wxImage RenderSvg(const fs::path& file, const ArtTools& tools, const std::map<std::string, std::string>& words,
                  int w, int h) {
  std::string svg = ReadFile(file);
  for (const auto& [name, value] : words) {
    const std::string mark = "@" + name + "@";
    for (size_t at = 0; (at = svg.find(mark, at)) != std::string::npos; at += value.size()) {
      svg.replace(at, mark.size(), value);
    }
  }
  // Rendering is the slow part of staging: a drawing already rendered at
  // this size is taken from the cache, keyed by the drawing's own text.
  std::uint64_t key = 1469598103934665603ull;
  for (unsigned char c : svg + "|" + std::to_string(w) + "x" + std::to_string(h)) key = (key ^ c) * 1099511628211ull;
  fs::path cached;
  if (!tools.cache.empty()) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.png", static_cast<unsigned long long>(key));
    cached = tools.cache / name;
    if (fs::exists(cached)) return DecodePng(ReadFile(cached), cached.string());
  }
  const std::string png = RunRenderer(tools.rsvg, svg, w, h);
  const wxImage image = DecodePng(png, file.string());
  if (!cached.empty()) {
    // Written aside and renamed, so a stopped build leaves no half file.
    fs::create_directories(tools.cache);
    const fs::path part = cached.string() + ".part";
    if (std::ofstream(part, std::ios::binary) << png) fs::rename(part, cached);
  }
  return image;
}

// The theme's own drawing at this size when it has one, else its scalable one.
wxImage ThemeIcon(const std::string& name, const ArtTools& tools, int w, int h) {
  const fs::path png = tools.iconTheme / (std::to_string(w) + "x" + std::to_string(h)) / (name + ".png");
  if (fs::exists(png)) {
    wxImage image = DecodePng(ReadFile(png), png.string());
    if (image.GetWidth() != w || image.GetHeight() != h) image.Rescale(w, h, wxIMAGE_QUALITY_HIGH);
    return image;
  }
  const fs::path svg = tools.iconTheme / "scalable" / (name + ".svg");
  if (!fs::exists(svg)) throw std::runtime_error("the icon theme has no icon " + name + " (looked in " +
                                                 tools.iconTheme.string() + ")");
  return RenderSvg(svg, tools, {}, w, h);
}

// Colours a grey icon: its shading is kept and carried by the given colour,
// so a pale grey symbol becomes one that reads on any tool bar.
void Tint(wxImage& image, const unsigned char colour[3]) {
  for (int y = 0; y < image.GetHeight(); ++y) {
    for (int x = 0; x < image.GetWidth(); ++x) {
      const double l = (0.30 * image.GetRed(x, y) + 0.59 * image.GetGreen(x, y) + 0.11 * image.GetBlue(x, y)) / 255.0;
      // Dark outline pixels go to a dark shade of the colour, light fill to
      // the colour itself with a touch of white at the brightest.
      auto channel = [&](unsigned char c) {
        const double v = l < 0.8 ? c * (0.35 + 0.65 * l / 0.8) : c + (255 - c) * (l - 0.8) / 0.2 * 0.35;
        return static_cast<unsigned char>(std::clamp(v, 0.0, 255.0));
      };
      image.SetRGB(x, y, channel(colour[0]), channel(colour[1]), channel(colour[2]));
    }
  }
}

}  // namespace

bool ParseColour(const std::string& hex, unsigned char rgb[3]) {
  if (hex.size() != 6 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) return false;
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  return true;
}

void PutLE(std::string& s, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

std::map<std::string, ArtSource> ReadArtTable(const fs::path& table) {
  std::ifstream in(table);
  if (!in) throw std::runtime_error("cannot read " + table.string());
  std::map<std::string, ArtSource> sources;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream words(line);
    std::string path;
    ArtSource source;
    source.where = table.string() + ":" + std::to_string(number);
    if (!(words >> path)) continue;
    if (!(words >> source.kind)) throw std::runtime_error(source.where + ": no source for " + path);
    for (std::string word; words >> word;) source.args.push_back(word);
    if (source.kind != "icon" && source.kind != "svg" && source.kind != "notes") {
      throw std::runtime_error(source.where + ": unknown source kind '" + source.kind + "'");
    }
    if (source.args.empty()) throw std::runtime_error(source.where + ": " + source.kind + " of what?");
    if (!sources.emplace(path, source).second) throw std::runtime_error(source.where + ": " + path + " twice");
  }
  return sources;
}

wxImage MakePicture(const ArtSource& source, const ArtTools& tools, int w, int h) {
  if (source.kind != "svg" && source.kind != "icon") throw std::runtime_error("'" + source.kind + "' makes no picture");
  bool mirror = false;
  const unsigned char* tint = nullptr;
  unsigned char colour[3];
  std::map<std::string, std::string> words{{"VERSION", tools.version}};
  for (size_t i = 1; i < source.args.size(); ++i) {
    const std::string& option = source.args[i];
    const size_t equals = option.find('=');
    if (option == "mirror") {
      mirror = true;
    } else if (option == "tint" && i + 1 < source.args.size() && ParseColour(source.args[i + 1], colour)) {
      tint = colour;
      ++i;
    } else if (source.kind == "svg" && equals != std::string::npos && equals > 0) {
      words[option.substr(0, equals)] = option.substr(equals + 1);
    } else {
      throw std::runtime_error("unknown picture option '" + option + "'");
    }
  }
  wxImage image = source.kind == "svg" ? RenderSvg(tools.table.parent_path() / source.args[0], tools, words, w, h)
                                       : ThemeIcon(source.args[0], tools, w, h);
  if (mirror) image = image.Mirror(true);
  if (tint) Tint(image, tint);
  return image;
}

std::string EncodePicture(const wxImage& picture, const fs::path& path) {
  const std::string ext = path.extension().string();
  const int w = picture.GetWidth(), h = picture.GetHeight();
  if (ext == ".bmp" && picture.HasAlpha()) {
    // BITMAPINFOHEADER, 32 bits, no compression, rows bottom-up, BGRA.
    const std::uint32_t pixels = static_cast<std::uint32_t>(w * h * 4);
    std::string s = "BM";
    PutLE(s, 14 + 40 + pixels, 4);
    PutLE(s, 0, 4);
    PutLE(s, 14 + 40, 4);
    PutLE(s, 40, 4);
    PutLE(s, static_cast<std::uint32_t>(w), 4);
    PutLE(s, static_cast<std::uint32_t>(h), 4);
    PutLE(s, 1, 2);
    PutLE(s, 32, 2);
    PutLE(s, 0, 4);  // BI_RGB
    PutLE(s, pixels, 4);
    PutLE(s, 2835, 4);  // 72 dpi
    PutLE(s, 2835, 4);
    PutLE(s, 0, 4);
    PutLE(s, 0, 4);
    // A reader that drops the alpha channel shows the colour under clear
    // pixels: a light tool-bar grey then, not the renderer's black.
    for (int y = h - 1; y >= 0; --y) {
      for (int x = 0; x < w; ++x) {
        const bool clear = picture.GetAlpha(x, y) == 0;
        s += static_cast<char>(clear ? 0xEC : picture.GetBlue(x, y));
        s += static_cast<char>(clear ? 0xEE : picture.GetGreen(x, y));
        s += static_cast<char>(clear ? 0xEE : picture.GetRed(x, y));
        s += static_cast<char>(picture.GetAlpha(x, y));
      }
    }
    return s;
  }
  wxImage image = picture;
  wxBitmapType type = wxBITMAP_TYPE_PNG;
  if (ext == ".jpg" || ext == ".jpeg") {
    type = wxBITMAP_TYPE_JPEG;
    if (image.HasAlpha()) {
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const int a = image.GetAlpha(x, y);
          auto over = [a](int c) { return static_cast<unsigned char>((c * a + 255 * (255 - a)) / 255); };
          image.SetRGB(x, y, over(image.GetRed(x, y)), over(image.GetGreen(x, y)), over(image.GetBlue(x, y)));
        }
      }
      image.ClearAlpha();
    }
    image.SetOption(wxIMAGE_OPTION_QUALITY, 92);
  } else if (ext == ".bmp") {
    type = wxBITMAP_TYPE_BMP;
  } else if (ext == ".xpm") {
    type = wxBITMAP_TYPE_XPM;
  } else if (ext != ".png") {
    throw std::runtime_error("no picture format for " + path.string());
  }
  wxMemoryOutputStream out;
  if (!image.SaveFile(out, type)) throw std::runtime_error("cannot encode " + path.string());
  std::string bytes(out.GetLength(), '\0');
  out.CopyTo(bytes.data(), bytes.size());
  return bytes;
}

std::string EncodeWave(const std::vector<double>& samples, int rate) {
  std::string data;
  for (double v : samples) {
    const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    PutLE(data, static_cast<std::uint16_t>(s), 2);
  }
  std::string s = "RIFF";
  PutLE(s, 36 + static_cast<std::uint32_t>(data.size()), 4);
  s += "WAVEfmt ";
  PutLE(s, 16, 4);
  PutLE(s, 1, 2);  // PCM
  PutLE(s, 1, 2);  // mono
  PutLE(s, static_cast<std::uint32_t>(rate), 4);
  PutLE(s, static_cast<std::uint32_t>(rate * 2), 4);
  PutLE(s, 2, 2);
  PutLE(s, 16, 2);
  s += "data";
  PutLE(s, static_cast<std::uint32_t>(data.size()), 4);
  return s + data;
}

std::vector<double> Chime(const std::vector<double>& hertz, int ms, int rate) {
  const int total = rate * ms / 1000;
  std::vector<double> out(static_cast<size_t>(std::max(total, 1)), 0.0);
  if (hertz.empty()) return out;
  // Later notes start a little after each other and ring to the end.
  const double spacing = std::min(0.12, ms / 1000.0 / (2.0 * hertz.size()));
  const double decay = ms / 1000.0 / 4.5;
  for (size_t n = 0; n < hertz.size(); ++n) {
    const double f = hertz[n];
    const int start = static_cast<int>(n * spacing * rate);
    for (int i = start; i < total; ++i) {
      const double t = static_cast<double>(i - start) / rate;
      const double attack = 1.0 - std::exp(-t / 0.006);
      const double body = std::exp(-t / decay);
      // A sine with two soft partials that die away sooner: a bell, not a beep.
      const double tone = std::sin(2 * M_PI * f * t) + 0.25 * std::exp(-t / (decay / 2)) * std::sin(2 * M_PI * 2 * f * t) +
                          0.08 * std::exp(-t / (decay / 3)) * std::sin(2 * M_PI * 3 * f * t);
      out[static_cast<size_t>(i)] += attack * body * tone;
    }
  }
  double peak = 0;
  for (double v : out) peak = std::max(peak, std::abs(v));
  const double gain = peak > 0 ? 0.28 / peak : 0;
  // The last 15 ms fade to silence, so the end is never a click.
  const int tail = std::min(total, rate * 15 / 1000);
  for (int i = 0; i < total; ++i) {
    const double fade = i >= total - tail ? static_cast<double>(total - i) / tail : 1.0;
    out[static_cast<size_t>(i)] *= gain * fade;
  }
  return out;
}

}  // namespace resgen
