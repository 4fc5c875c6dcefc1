// The package browser on a large project: 1,000 packages in 50 folders, ten
// of them holding 100 resource descriptors each. Measures the package
// explorer's refresh, the previews' refill (a rescan of every package
// included) and one paint of the preview canvas. Needs a display:
//   xvfb-run -a build/benchmarks/ResourceBrowserBenchmark
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/init.h>

#include "editor/ResourceBrowser.h"
#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/ResourceInfo.h"
#include "engine/ResourceManager.h"
#include "engine/RuntimeLayout.h"
#include "engine/scripts/ResourceScript.h"
#include "workspace/wxWorkspaceView.h"

namespace fs = std::filesystem;
using Torvane_Labs::ResourceBrowser;

namespace {

constexpr int kFolders = 50;
constexpr int kPackagesPerFolder = 20;
constexpr int kDescribedPackages = 10;
constexpr int kDescriptorsPerPackage = 100;
constexpr int kWidth = 1280;
constexpr int kHeight = 800;

void Write(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A throw-away runtime root with the project, made once; the process works
// in its "Buildings/Work" folder.
void MakeProject(const fs::path& root) {
  const std::string emptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');
  for (const char* dir : {"Buildings/Work", "Engine/Temp", "Engine/Templates", "Engine/Editor/Resources"}) {
    fs::create_directories(root / dir);
  }
  Write(root / "Engine/Templates/NULL.zip", emptyZip);
  Write(root / "Engine/Templates/v_prev.jpg", "\xFF\xD8\xFF\xD9");
  const fs::path project = root / "Projects/Big";
  for (int f = 0; f < kFolders; ++f) {
    for (int p = 0; p < kPackagesPerFolder; ++p) {
      Write(project / ("Folder" + std::to_string(f)) / ("Package" + std::to_string(p) + ".vpk"), emptyZip);
    }
  }
  fs::current_path(root / "Buildings/Work");
  // Fill the first package of ten folders with descriptors of scenes.
  FileUtility files;
  const std::string staging = kStagingFolder;
  for (int d = 0; d < kDescribedPackages; ++d) {
    const std::string folder = kProjectsFolder + std::string("Big/Folder") + std::to_string(d);
    const std::string package = folder + "/Package0.vpk";
    std::vector<std::string> staged;
    for (int r = 0; r < kDescriptorsPerPackage; ++r) {
      ResourceInfo info;
      info.m_FileName = "Scene" + std::to_string(d * kDescriptorsPerPackage + r) + ".v_scene";
      info.m_Extension = "v_scene";
      info.m_PackId = "Package0.vpk";
      info.m_PackPath = package;
      if (!WriteResourceScript(&info, staging)) throw std::runtime_error("descriptor not written");
      staged.push_back(staging + "/" + info.m_FileName + ".v_res");
    }
    files.AddFilesToPackage(package, staged);
    for (const std::string& file : staged) fs::remove(file);
    fs::remove(package + ".bak");
  }
}

ResourceBrowser* Browser() {
  static ResourceBrowser* browser = [] {
    auto* frame = new ResourceBrowser(nullptr, 401, "SkriLink", wxDefaultPosition, wxDefaultSize, 0);
    frame->m_ResourcePreview->SetSize(0, 0, kWidth, kHeight);
    return frame;
  }();
  return browser;
}

void BM_RefreshPackages(benchmark::State& state) {
  ResourceBrowser& browser = *Browser();
  for (auto _ : state) browser.m_PackageExplorer->RefreshPackages();
  state.counters["items"] = static_cast<double>(browser.m_PackageExplorer->GetCount());
}
BENCHMARK(BM_RefreshPackages)->Unit(benchmark::kMillisecond);

void BM_ShowResourcePreviews(benchmark::State& state) {
  ResourceBrowser& browser = *Browser();
  for (auto _ : state) browser.ShowResourcePreviews();
  state.counters["previews"] = static_cast<double>(browser.m_ResourcePreview->m_Items.size());
}
BENCHMARK(BM_ShowResourcePreviews)->Unit(benchmark::kMillisecond);

// The part of the refill that reads the packages.
void BM_Rescan(benchmark::State& state) {
  for (auto _ : state) g_EngineRoot->m_ResourceManager->Rescan();
  state.counters["descriptors"] = static_cast<double>(g_EngineRoot->m_ResourceManager->m_Resources.size());
}
BENCHMARK(BM_Rescan)->Unit(benchmark::kMillisecond);

// One paint at the canvas's own zoom, and at a zoom that shows every preview.
void BM_PaintPreviews(benchmark::State& state) {
  ResourceBrowser& browser = *Browser();
  wxWorkspaceView& canvas = *browser.m_ResourcePreview;
  if (canvas.m_Items.empty()) browser.ShowResourcePreviews();
  canvas.m_OffsetX = canvas.m_OffsetY = 0;
  canvas.m_Zoom = state.range(0) == 0 ? 0.6f : 0.0115f;
  wxBitmap bitmap(kWidth, kHeight);
  wxMemoryDC dc(bitmap);
  canvas.PaintScene(dc);  // the first paint measures the fonts once
  for (auto _ : state) canvas.PaintScene(dc);
  state.SetLabel(state.range(0) == 0 ? "zoom 0.6" : "all 1000 previews in view");
}
BENCHMARK(BM_PaintPreviews)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The first paint after a refill, when every preview in view scales its picture.
void BM_FirstPaintAfterRefill(benchmark::State& state) {
  ResourceBrowser& browser = *Browser();
  wxWorkspaceView& canvas = *browser.m_ResourcePreview;
  wxBitmap bitmap(kWidth, kHeight);
  wxMemoryDC dc(bitmap);
  for (auto _ : state) {
    state.PauseTiming();
    browser.ShowResourcePreviews();
    canvas.m_OffsetX = canvas.m_OffsetY = 0;
    canvas.m_Zoom = state.range(0) == 0 ? 0.6f : 0.0115f;
    state.ResumeTiming();
    canvas.PaintScene(dc);
  }
  state.SetLabel(state.range(0) == 0 ? "zoom 0.6" : "all 1000 previews in view");
}
BENCHMARK(BM_FirstPaintAfterRefill)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string pattern = (fs::temp_directory_path() / "velmoran-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path root = pattern;
  MakeProject(root);
  // The engine's log lines stay out of the figures.
  std::ostringstream quiet;
  std::streambuf* console = std::cout.rdbuf(quiet.rdbuf());
  char name[] = "velmoran";
  char* engineArgs[] = {name, nullptr};
  new EngineRoot(1, engineArgs);
  g_EngineRoot->m_ConfigurationManager->m_CurrentProject = "Big";
  wxApp::SetInstance(new wxApp());
  if (!wxEntryStart(argc, argv)) return 2;
  wxTheApp->CallOnInit();
  wxInitAllImageHandlers();
  // Every preview shows the template picture: a real one, as installed.
  wxImage picture(128, 128);
  picture.SetRGB(wxRect(0, 0, 128, 128), 60, 74, 90);
  picture.SaveFile(kPreviewTemplate, wxBITMAP_TYPE_JPEG);
  Browser();
  std::cout.rdbuf(console);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::current_path(fs::temp_directory_path(), ignored);
  fs::remove_all(root, ignored);
  return 0;
}
