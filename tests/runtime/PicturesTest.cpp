// The staged runtime tree's pictures and sounds as the program loads them:
// each exists in the format and size its loader expects, shows something
// (not a stand-in), and no two commands of one tool bar look the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>
#include <wx/image.h>
#include <wx/log.h>

namespace fs = std::filesystem;

namespace {

const fs::path kRoot = VELMORAN_RUNTIME_ROOT;
const fs::path kSources = VELMORAN_RUNTIME_SOURCES;
const std::string kRes = "Engine/Editor/Resources/";

enum class Use { Tool, Tree, Jpeg };

struct Picture {
  std::string path;  // relative to the runtime root
  Use use;
  std::string bar;   // the tool bar the tool stands on
};

// Every picture the windows load, by the loader's needs: tools and tree
// images are 16 x 16 BMP files (the image lists are 16 x 16), the rest JPEG.
const std::vector<Picture>& AllPictures() {
  static const std::vector<Picture> pictures = [] {
    std::vector<Picture> p;
    auto tools = [&p](const std::string& folder, const std::string& bar, std::vector<std::string> files) {
      for (const auto& f : files) p.push_back({kRes + folder + f, Use::Tool, bar});
    };
    auto trees = [&p](const std::string& folder, std::vector<std::string> files) {
      for (const auto& f : files) p.push_back({kRes + folder + f, Use::Tree, ""});
    };
    // In bar order; "Axon_New.bmp" stands there twice (New Project and New
    // Scene read the same file).
    tools("Axon/", "Axon",
          {"Axon_Projects.bmp", "Axon_New.bmp", "Axon_Open.bmp", "Axon_SaveProject.bmp", "Axon_New.bmp",
           "Axon_Save.bmp", "Axon_ResourceBrowser.bmp", "Axon_LawMaker.bmp", "Axon_AnimationTechnology.bmp",
           "Axon_Simulation.bmp", "Axon_Pause.bmp", "Axon_Stop.bmp", "Axon_EXE.bmp", "Axon_Viewport.bmp"});
    tools("Axon/", "view", {"3D_16.bmp", "XY_16.bmp", "XZ_16.bmp", "ZY_16.bmp", "4VP_16.bmp", "FULLSCREEN.bmp"});
    tools("LawMaker/", "LawMaker",
          {"LawMaker_NodeTree.bmp", "LawMaker_Processor.bmp", "LawMaker_Proportions.bmp"});
    tools("SkriLink/", "SkriLink",
          {"SkriLink_ImportResource.bmp", "SkriLink_CreateResource.bmp", "SkriLink_BackUp.bmp",
           "SkriLink_Deployer.bmp"});
    tools("AnimationTechnology/", "AnimationTechnology",
          {"AnimationTechnology_newtrack.bmp", "AnimationTechnology_add_key.bmp", "delete.bmp",
           "AnimationTechnology_play.bmp", "AnimationTechnology_pause.bmp", "AnimationTechnology_stop.bmp",
           "AnimationTechnology_reverse.bmp"});
    trees("Axon/", {"Axon_World.bmp", "Axon_Scene.bmp", "Axon_Folder.bmp"});
    trees("LawMaker/", {"LawMaker_folder.bmp", "LawMaker_Node.bmp"});
    trees("SkriLink/", {"SkriLink_folder.bmp", "SkriLink_package.bmp"});
    trees("AnimationTechnology/", {"AnimationTechnology_Folder.bmp", "AnimationTechnology_Node.bmp"});
    for (const char* f : {"Splash/EditorSplash.jpg", "Splash/GameSplash.jpg", "Splash/About.jpg",
                          "FlowGraph/Watermark.jpg", "LawMaker/LawMaker_Watermark.jpg",
                          "SkriLink/SkriLink_Watermark.jpg", "AnimationTechnology/AnimationTechnology_Watermark_1.jpg",
                          "AnimationTechnology/AnimationTechnology_Watermark_2.jpg"}) {
      p.push_back({kRes + f, Use::Jpeg, ""});
    }
    return p;
  }();
  return pictures;
}

// The second word of every manifest line of this kind: the staged paths.
std::set<std::string> Staged(const std::string& kind) {
  std::set<std::string> paths;
  for (const auto& entry : fs::directory_iterator(kSources / "manifests")) {
    std::ifstream in(entry.path());
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      std::string k, path;
      if (words >> k >> path && k == kind) paths.insert(path);
    }
  }
  return paths;
}

std::string Head(const fs::path& file, size_t n) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(n, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(n));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

wxImage Load(const std::string& path, wxBitmapType type) {
  if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxInitAllImageHandlers();
  wxLogNull quiet;
  wxImage image;
  image.LoadFile((kRoot / path).string(), type);
  return image;
}

bool SamePixels(const wxImage& a, const wxImage& b) {
  if (a.GetSize() != b.GetSize() || a.HasAlpha() != b.HasAlpha()) return false;
  const size_t n = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
  if (!std::equal(a.GetData(), a.GetData() + 3 * n, b.GetData())) return false;
  return !a.HasAlpha() || std::equal(a.GetAlpha(), a.GetAlpha() + n, b.GetAlpha());
}

// One staged picture as its window loads it.
void CheckPicture(const Picture& picture) {
  const fs::path file = kRoot / picture.path;
  ASSERT_TRUE(fs::exists(file)) << file;
  if (picture.use == Use::Jpeg) {
    EXPECT_EQ(Head(file, 3), "\xFF\xD8\xFF") << "not a JPEG file";
    const wxImage image = Load(picture.path, wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(image.IsOk());
    EXPECT_GE(image.GetWidth(), 64);
    EXPECT_GE(image.GetHeight(), 64);
    // A picture, not a filled field: many different colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.GetHeight(); y += 2) {
      for (int x = 0; x < image.GetWidth(); x += 2) {
        colours.insert(image.GetRed(x, y) << 16 | image.GetGreen(x, y) << 8 | image.GetBlue(x, y));
      }
    }
    EXPECT_GT(colours.size(), 40u);
    return;
  }
  EXPECT_EQ(Head(file, 2), "BM") << "not a Windows BMP file";
  const wxImage image = Load(picture.path, wxBITMAP_TYPE_BMP);
  ASSERT_TRUE(image.IsOk());
  EXPECT_EQ(image.GetWidth(), 16);
  EXPECT_EQ(image.GetHeight(), 16);
  // An icon keeps its outline on any background: it carries its own
  // transparency (a stand-in is an opaque square) around a visible symbol.
  ASSERT_TRUE(image.HasAlpha()) << "the background would show as a square";
  int solid = 0, clear = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      solid += image.GetAlpha(x, y) > 128;
      clear += image.GetAlpha(x, y) < 255;
    }
  }
  EXPECT_GT(solid, 24);
  EXPECT_GT(clear, 0);
}

TEST(StagedPictures, EachHasTheFormatAndSizeItsLoaderExpectsAndShowsSomething) {
  const std::set<std::string> staged = Staged("image");
  int checked = 0;
  for (const Picture& picture : AllPictures()) {
    // Windows still being built stage theirs later; they are checked then.
    if (!staged.count(picture.path)) continue;
    SCOPED_TRACE(picture.path);
    CheckPicture(picture);
    ++checked;
  }
  EXPECT_GE(checked, 30);
}

TEST(StagedPictures, NoTwoCommandsOfOneToolBarLookAlike) {
  const std::set<std::string> staged = Staged("image");
  std::map<std::string, std::vector<const Picture*>> bars;
  for (const Picture& p : AllPictures()) {
    if (!p.bar.empty() && staged.count(p.path)) bars[p.bar].push_back(&p);
  }
  // The two splash screens tell the editor from the game as well.
  const Picture editor{kRes + "Splash/EditorSplash.jpg", Use::Jpeg, "splash"};
  const Picture game{kRes + "Splash/GameSplash.jpg", Use::Jpeg, "splash"};
  bars["splash"] = {&editor, &game};
  for (const auto& [bar, tools] : bars) {
    for (size_t i = 0; i < tools.size(); ++i) {
      for (size_t j = i + 1; j < tools.size(); ++j) {
        if (tools[i]->path == tools[j]->path) continue;  // one file, named twice by the bar
        const wxBitmapType type = tools[i]->use == Use::Jpeg ? wxBITMAP_TYPE_JPEG : wxBITMAP_TYPE_BMP;
        EXPECT_FALSE(SamePixels(Load(tools[i]->path, type), Load(tools[j]->path, type)))
            << bar << ": " << tools[i]->path << " and " << tools[j]->path << " show the same picture";
      }
    }
  }
}

TEST(StagedPictures, EveryStagedPictureAndSoundHasASourceInTheArtTable) {
  std::set<std::string> sources;
  std::ifstream table(kSources / "art" / "sources.txt");
  ASSERT_TRUE(table);
  for (std::string line; std::getline(table, line);) {
    std::istringstream words(line);
    std::string path;
    if (!line.empty() && line[0] != '#' && words >> path) sources.insert(path);
  }
  std::set<std::string> staged = Staged("image");
  for (const std::string& wav : Staged("wav")) staged.insert(wav);
  for (const std::string& path : staged) {
    if (path.rfind("Engine/Editor/", 0) == 0) {
      EXPECT_TRUE(sources.count(path)) << path << " would be a coloured stand-in: give it a source in the art table";
    }
  }
}

// 16-bit mono samples of a staged wave file, as -1..1.
std::vector<double> Samples(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<double> samples;
  const size_t data = bytes.find("data");
  if (bytes.compare(0, 4, "RIFF") != 0 || data == std::string::npos) return samples;
  for (size_t i = data + 8; i + 1 < bytes.size(); i += 2) {
    const auto v = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) |
                                             static_cast<unsigned char>(bytes[i + 1]) << 8);
    samples.push_back(v / 32768.0);
  }
  return samples;
}

TEST(StagedSounds, AreShortAndSoftAndFadeOut) {
  for (const std::string& path : Staged("wav")) {
    SCOPED_TRACE(path);
    const std::vector<double> s = Samples(kRoot / path);
    ASSERT_GT(s.size(), 1000u) << "silence or no wave file";
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    EXPECT_GT(peak, 0.05) << "too quiet to hear";
    EXPECT_LT(peak, 0.5) << "too loud for a notice";
    EXPECT_LT(s.size(), 22050u * 2) << "longer than a notice";
    // It dies away: the last tenth is far quieter than the loudest part,
    // and the last sample is silence, so it ends without a click.
    double tail = 0;
    for (size_t i = s.size() * 9 / 10; i < s.size(); ++i) tail = std::max(tail, std::abs(s[i]));
    EXPECT_LT(tail, peak / 3);
    EXPECT_LT(std::abs(s.back()), 0.01);
  }
}

}  // namespace
