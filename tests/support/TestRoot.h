#pragma once
// A throw-away runtime root for one test: <tmp>/Buildings/Work is the working
// folder (the process changes into it), with Projects/, Engine/Temp,
// Engine/Templates and the log folders beside it as the program expects.
#include <filesystem>
#include <string>
#include <vector>

class EngineRoot;

class TestRoot {
 public:
  TestRoot();
  ~TestRoot();
  TestRoot(const TestRoot&) = delete;
  TestRoot& operator=(const TestRoot&) = delete;

  const std::filesystem::path& Root() const { return m_Root; }
  const std::filesystem::path& Work() const { return m_Work; }

  void WriteFile(const std::filesystem::path& path, const std::string& bytes) const;
  std::string ReadFile(const std::filesystem::path& path) const;
  // The four prebuilt build folders under Buildings/, each with a small
  // executable in the program's place.
  void WritePrebuiltBuilds() const;

  // Builds the engine core in this root with the given arguments after the
  // program name; its console lines are returned through `console` when given.
  EngineRoot* StartEngine(const std::vector<std::string>& args = {}, std::string* console = nullptr);

 private:
  std::filesystem::path m_Root;
  std::filesystem::path m_Work;
  std::filesystem::path m_PreviousDir;
};

// The bytes of an empty zip archive (the template of every new package).
std::string EmptyZipBytes();

// The engine temporaries (unfinished writes) directly inside the folder.
std::vector<std::string> EngineTemporaries(const std::filesystem::path& folder);
