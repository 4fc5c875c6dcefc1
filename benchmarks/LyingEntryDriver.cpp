// Opens or rescans a project whose packages hold entries that inflate far
// past the size they state. Built and run by benchmarks/lying_entry.sh, by
// hand (never by CTest), against any build of the engine library.
//
//   LyingEntryDriver make KIND   in a runtime tree's working folder: makes
//                                the project "P" and its hostile package
//   LyingEntryDriver open        opens "P" (reads its world and world flow)
//   LyingEntryDriver rescan      rescans "P" (reads every descriptor)
//
// KIND: "none" (no hostile entry), "open1" (the world entry of the project
// package lies), "rescan1" and "rescan4" (a package in the project's Temp
// folder with one or four lying descriptors), "truthful500" (a package with
// one descriptor of 500 MiB that says so), "zeros511" (the world entry of
// the project package is 511 MiB of zero bytes, and says so).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/ConfigurationManager.h"
#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/MapManager.h"
#include "engine/ResourceManager.h"
#include "tests/support/HostileZip.h"

namespace {

void WriteZip(const std::string& path, const std::vector<ZipEntry>& entries) {
  std::ofstream(path, std::ios::binary) << ZipOf(entries);
}

const char* const kProjectPackage = "../../Projects/P/Application/Application.vpk";

int Make(const std::string& kind) {
  if (!g_EngineRoot->m_MapManager->CreateNewProject("P")) return 1;
  std::vector<ZipEntry> hostile;
  if (kind == "open1") {
    FileUtility files;
    const std::string flow = "Application.vpk.Application.v_world.v_flow";
    WriteZip(kProjectPackage, {Bomb("Application.vpk.Application.v_world", 1024, true),
                               Stored(flow, files.ReadPackageEntry(kProjectPackage, flow))});
  } else if (kind == "rescan1" || kind == "rescan4") {
    for (int i = 0; i < (kind == "rescan1" ? 1 : 4); ++i) {
      hostile.push_back(Bomb("Lying.vpk.Lying" + std::to_string(i) + ".vpk.v_res", 1024, true));
    }
    WriteZip("../../Projects/P/Temp/Lying.vpk", hostile);
  } else if (kind == "zeros511") {
    FileUtility files;
    const std::string flow = "Application.vpk.Application.v_world.v_flow";
    WriteZip(kProjectPackage, {Bomb("Application.vpk.Application.v_world", 511, false),
                               Stored(flow, files.ReadPackageEntry(kProjectPackage, flow))});
  } else if (kind == "truthful500") {
    WriteZip("../../Projects/P/Temp/Large.vpk", {Bomb("Large.vpk.Large.vpk.v_res", 500, false)});
  } else if (kind != "none") {
    return 2;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string what = argv[1];
  char program[] = "LyingEntryDriver";
  char* engineArgs[] = {program, nullptr};
  new EngineRoot(1, engineArgs);  // the engine core, no window
  if (what == "make") return argc == 3 ? Make(argv[2]) : 2;
  g_EngineRoot->m_ConfigurationManager->m_CurrentProject = "P";
  const auto start = std::chrono::steady_clock::now();
  if (what == "open") {
    g_EngineRoot->m_MapManager->OpenProject("P");
  } else if (what == "rescan") {
    g_EngineRoot->m_ResourceManager->Rescan();
  } else {
    return 2;
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::fprintf(stderr, "seconds %.3f\n", took.count());
  return 0;
}
