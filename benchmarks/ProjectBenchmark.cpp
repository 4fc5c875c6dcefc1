// Saving a project and reading one entry of its package, with the package
// grown by other entries, beside the same work done by Info-ZIP's zip and
// unzip and beside a plain copy of the package. A save also reads every
// entry of the package to check it and flushes the new package to disk
// before it replaces the old one (a package this process wrote itself and
// that is unchanged since is not checked again); zip and the copy do
// neither, ZipUpdateAndSync puts zip's package on disk too. Run by hand:
//   build/tests/project_benchmark
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <stdexcept>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/MapManager.h"
#include "engine/VelmoranWorld.h"
#include "tests/support/Commands.h"
#include "tests/support/TestRoot.h"

namespace fs = std::filesystem;

namespace {

constexpr int kEntryMegabytes = 5;  // the package grows by entries of this size

std::unique_ptr<TestRoot> g_Root;
EngineRoot* g_Engine = nullptr;

struct Grown {
  std::string project;
  std::string package;  // the project package, changed by the engine only
  std::string zipCopy;  // the same package, changed by zip only
  std::string stagedWorld;  // the two scripts a save adds, as files named like their entries
  std::string stagedFlow;
  std::uintmax_t bytes = 0;
};

void Check(bool ok, const std::string& what) {
  if (!ok) throw std::runtime_error(what);
}

// A project whose package holds `megabytes` of other, incompressible entries.
const Grown& GrownProject(int megabytes) {
  static std::map<int, Grown> grown;
  auto found = grown.find(megabytes);
  if (found != grown.end()) return found->second;
  if (!g_Root) g_Root = std::make_unique<TestRoot>();
  // The operations log to the console: keep it out of the figures.
  std::string console;
  if (!g_Engine) g_Engine = g_Root->StartEngine({}, &console);
  testing::internal::CaptureStdout();
  Grown g;
  g.project = "Bench" + std::to_string(megabytes);
  g.package = "../../Projects/" + g.project + "/Application/Application.vpk";
  MapManager& maps = *g_Engine->m_MapManager;
  Check(maps.CreateNewProject(g.project), "create");
  FileUtility files;
  std::mt19937 random(megabytes);
  std::string bytes(static_cast<size_t>(kEntryMegabytes) << 20, '\0');
  for (int i = 0; i < megabytes / kEntryMegabytes; ++i) {
    for (char& byte : bytes) byte = static_cast<char>(random());
    const std::string file = "../../Engine/Temp/Other" + std::to_string(i) + ".bin";
    g_Root->WriteFile(file, bytes);
    files.AddFileToPackage(g.package, file);
    files.Remove(file);
    files.Remove(g.package + ".bak");
  }
  Check(maps.OpenProject(g.project), "open");
  g.bytes = fs::file_size(g.package);

  g.zipCopy = "../../Bench/" + g.project + ".vpk";
  fs::create_directories("../../Bench/" + g.project);
  files.CopyTo(g.package, g.zipCopy);
  g.stagedWorld = "../../Bench/" + g.project + "/Application.vpk.Application.v_world";
  g.stagedFlow = "../../Bench/" + g.project + "/Application.vpk.Application.v_world.v_flow";
  g_Root->WriteFile(g.stagedWorld, files.ReadPackageEntry(g.package, "Application.vpk.Application.v_world"));
  g_Root->WriteFile(g.stagedFlow, files.ReadPackageEntry(g.package, "Application.vpk.Application.v_world.v_flow"));
  testing::internal::GetCapturedStdout();
  return grown.emplace(megabytes, g).first->second;
}

void SaveProject(benchmark::State& state) {
  const Grown& g = GrownProject(static_cast<int>(state.range(0)));
  MapManager& maps = *g_Engine->m_MapManager;
  testing::internal::CaptureStdout();
  Check(maps.OpenProject(g.project), "open");
  for (auto _ : state) {
    maps.m_World->m_Title = g.project + std::to_string(state.iterations());
    Check(maps.SaveProject(), "save");
  }
  testing::internal::GetCapturedStdout();
  state.SetBytesProcessed(static_cast<int64_t>(g.bytes) * state.iterations());
}

// zip doing the same: the two scripts replaced in the archive, which zip
// rewrites as a whole.
void ZipUpdate(benchmark::State& state) {
  const Grown& g = GrownProject(static_cast<int>(state.range(0)));
  const std::string command = "cd " + ShellQuoted(fs::path(g.stagedWorld).parent_path().string()) +
                              " && zip -q -9 " + ShellQuoted(fs::absolute(g.zipCopy).string()) +
                              " Application.vpk.Application.v_world Application.vpk.Application.v_world.v_flow";
  for (auto _ : state) Check(RunCommand(command).code == 0, "zip");
  state.SetBytesProcessed(static_cast<int64_t>(g.bytes) * state.iterations());
}

// zip doing the same and then putting the package on disk, as a save does
// before it replaces the package.
void ZipUpdateAndSync(benchmark::State& state) {
  const Grown& g = GrownProject(static_cast<int>(state.range(0)));
  const std::string command = "cd " + ShellQuoted(fs::path(g.stagedWorld).parent_path().string()) + " && zip -q -9 " +
                              ShellQuoted(fs::absolute(g.zipCopy).string()) +
                              " Application.vpk.Application.v_world Application.vpk.Application.v_world.v_flow" +
                              " && sync " + ShellQuoted(fs::absolute(g.zipCopy).string());
  for (auto _ : state) Check(RunCommand(command).code == 0, "zip and sync");
  state.SetBytesProcessed(static_cast<int64_t>(g.bytes) * state.iterations());
}

// What a save cannot go below: one copy of the package.
void CopyPackage(benchmark::State& state) {
  const Grown& g = GrownProject(static_cast<int>(state.range(0)));
  for (auto _ : state) fs::copy_file(g.package, "../../Engine/Temp/copy.vpk", fs::copy_options::overwrite_existing);
  fs::remove("../../Engine/Temp/copy.vpk");
  state.SetBytesProcessed(static_cast<int64_t>(g.bytes) * state.iterations());
}

void ReadEntry(benchmark::State& state) {
  const Grown& g = GrownProject(static_cast<int>(state.range(0)));
  FileUtility files;
  for (auto _ : state) {
    benchmark::DoNotOptimize(files.ReadPackageEntry(g.package, "Application.vpk.Application.v_world"));
  }
}

void UnzipEntry(benchmark::State& state) {
  const Grown& g = GrownProject(static_cast<int>(state.range(0)));
  const std::string command = "unzip -p " + ShellQuoted(g.zipCopy) + " Application.vpk.Application.v_world";
  for (auto _ : state) Check(RunCommand(command).code == 0, "unzip");
}

#define PACKAGE_SIZES ->Arg(0)->Arg(10)->Arg(25)->Arg(50)->Unit(benchmark::kMillisecond)->UseRealTime()
BENCHMARK(SaveProject) PACKAGE_SIZES;
BENCHMARK(ZipUpdate) PACKAGE_SIZES;
BENCHMARK(ZipUpdateAndSync) PACKAGE_SIZES;
BENCHMARK(CopyPackage) PACKAGE_SIZES;
BENCHMARK(ReadEntry) PACKAGE_SIZES;
BENCHMARK(UnzipEntry) PACKAGE_SIZES;

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  g_Root.reset();
  return 0;
}
