/*
 * Builds a throw-away runtime tree under the system temp folder and makes its Buildings/Work
 * folder the process's working folder until destruction. At destruction the previous folder comes
 * back and the tree is removed, unless VELMORAN_KEEP_TEST_ROOT is set. WriteFile and ReadFile join
 * relative paths to that work folder. StartEngine builds an EngineRoot from a made-up command line
 * inside it.
 */
#include "tests/support/TestRoot.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/EngineRoot.h"
#include "engine/FileUtility.h"
#include "engine/RuntimeLayout.h"

namespace fs = std::filesystem;

std::string EmptyZipBytes() { return std::string("PK\x05\x06", 4) + std::string(18, '\0'); }

// Only direct entries are examined, and each accepted one is returned as a full path string; a
// missing folder makes directory_iterator throw.
std::vector<std::string> EngineTemporaries(const fs::path& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (IsEngineTemporary(entry.path().filename().string())) found.push_back(entry.path().string());
  }
  return found;
}

TestRoot::TestRoot() {
  std::string pattern = (fs::temp_directory_path() / "velmoran-test-XXXXXX").string();
  // mkdtemp fills in the XXXXXX of the string's own buffer; on failure nothing has been created
  // and the working folder is unchanged.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_Root = pattern;
  m_Work = m_Root / "Buildings" / "Work";
  // create_directories makes every missing parent, so Buildings/Work itself comes from the first
  // entry and exists before current_path changes into it.
  for (const char* dir : {"Buildings/Work/Configurations", "Buildings/Work/Loggings", "Projects", "Engine/Temp",
                          "Engine/Templates/Project", "Engine/Loggings", "Engine/Engine/Loggings",
                          "Engine/Editor/Resources"}) {
    fs::create_directories(m_Root / dir);
  }
  WriteFile(m_Root / "Engine/Templates/NULL.zip", EmptyZipBytes());
  WriteFile(m_Root / "Engine/Templates/v_prev.jpg", "\xFF\xD8\xFF\xE0 preview \xFF\xD9");
  WriteFile(m_Root / "Engine/Templates/Project/ReadMe.txt", "template\n");
  m_PreviousDir = fs::current_path();
  fs::current_path(m_Work);
}

TestRoot::~TestRoot() {
  // The error_code overloads keep the destructor from throwing when either step fails.
  std::error_code error;
  fs::current_path(m_PreviousDir, error);
  if (!std::getenv("VELMORAN_KEEP_TEST_ROOT")) fs::remove_all(m_Root, error);
}

void TestRoot::WriteFile(const fs::path& path, const std::string& bytes) const {
  const fs::path full = path.is_absolute() ? path : m_Work / path;
  fs::create_directories(full.parent_path());
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TestRoot::ReadFile(const fs::path& path) const {
  const fs::path full = path.is_absolute() ? path : m_Work / path;
  std::ifstream in(full, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void TestRoot::WritePrebuiltBuilds() const {
  for (const char* build : {"Windows_x86", "Windows_x86_u", "Windows_x86_Ed", "Windows_x86_Ed_u"}) {
    const fs::path program = m_Root / "Buildings" / build / kProgramFile;
    WriteFile(program, std::string("#!/bin/sh\n# ") + build + "\n");
    // owner_exec is added to the permissions the new file already has, so the stub can be run.
    fs::permissions(program, fs::perms::owner_exec, fs::perm_options::add);
  }
}

EngineRoot* TestRoot::StartEngine(const std::vector<std::string>& args, std::string* console) {
  std::vector<std::string> words{"velmoran"};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // argv points into the strings of words, which stay alive until the EngineRoot constructor
  // returns; the final null ends the list as a C main expects.
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  // Capture is started only when console is given, and GetCapturedStdout ends it.
  if (console) testing::internal::CaptureStdout();
  auto* root = new EngineRoot(static_cast<int>(words.size()), argv.data());
  if (console) *console = testing::internal::GetCapturedStdout();
  return root;
}
