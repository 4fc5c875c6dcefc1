// The script readers against themselves, for a fuzzer: every text is read
// both ways (straight from the text where it is in the writers' own layout,
// and always through the XML parser), which must agree on whether it is a
// script, on its elements and values and on the report; the values of a
// text that is read are then written by the script writer and must read
// back the same. A difference ends the process with both outcomes on stderr.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/scripts/XmlScript.h"

namespace {

using Elements = std::vector<std::pair<std::string, std::string>>;

struct Outcome {
  bool read = false;
  Elements elements;
  std::string report;
};

// Without an engine the readers report on std::cerr: here into a buffer of
// its own, to be compared.
std::stringbuf& Reports() {
  static std::stringbuf reports;
  static const bool redirected = (std::cerr.rdbuf(&reports), true);
  (void)redirected;
  return reports;
}

using Parser = std::unique_ptr<ScriptElements> (*)(std::string, const std::string&, const std::string&);

Outcome Read(Parser parse, const std::string& text) {
  std::stringbuf& reports = Reports();
  reports.str(std::string());
  Outcome outcome;
  const auto elements = parse(text, "script", "fuzz");
  outcome.read = elements != nullptr;
  if (elements) {
    VisitElements(*elements, [&](std::string_view name, std::string_view value) {
      outcome.elements.emplace_back(std::string(name), std::string(value));
    });
  }
  outcome.report = reports.str();
  return outcome;
}

void Print(const char* what, const Outcome& outcome) {
  std::fprintf(stderr, "%s: %s, %zu elements, report: %s\n", what, outcome.read ? "read" : "refused",
               outcome.elements.size(), outcome.report.c_str());
  for (const auto& [name, value] : outcome.elements) {
    std::fprintf(stderr, "  <%s> \"%s\"\n", name.c_str(), value.c_str());
  }
}

void Differ(const char* why, const std::string& text, const Outcome& a, const Outcome& b) {
  std::fprintf(stderr, "%s\ntext (%zu bytes):\n%s\n", why, text.size(), text.c_str());
  Print("first", a);
  Print("second", b);
  std::abort();
}

bool Alike(const Outcome& a, const Outcome& b) {
  return a.read == b.read && a.elements == b.elements && a.report == b.report;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const Outcome shortcut = Read(ParseScript, text);
  const Outcome parser = Read(ParseScriptWithoutShortcut, text);
  if (!Alike(shortcut, parser)) Differ("the two ways of reading differ", text, shortcut, parser);
  if (!parser.read) return 0;

  // Every value read, as a value of one root: the writer must write it so
  // that it reads back the same, both ways. (The writers' names are their
  // own; the names read are not written again.)
  const std::string written = ScriptText("r", [&](ScriptWriter& script) {
    for (const auto& element : parser.elements) script.Value("v", element.second);
  });
  Outcome expected;
  expected.read = true;
  expected.elements.emplace_back("r", "");  // it holds only elements
  for (const auto& element : parser.elements) expected.elements.emplace_back("v", element.second);
  const Outcome back = Read(ParseScript, written);
  if (!Alike(back, expected)) Differ("what was read does not read back as written", written, expected, back);
  const Outcome backThroughParser = Read(ParseScriptWithoutShortcut, written);
  if (!Alike(backThroughParser, expected)) {
    Differ("what was written reads otherwise through the parser", written, expected, backThroughParser);
  }
  return 0;
}
