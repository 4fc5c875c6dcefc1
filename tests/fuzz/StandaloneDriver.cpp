// Runs the fuzz target without libFuzzer: on every file named (or in a
// folder named), then on as many texts made from them by random changes as
// --changes asks for.
//   script_fuzz [--changes N] [--seed S] FILE_OR_FOLDER...
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void Run(const std::string& text) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// What the changes put in: the bytes where XML's rules lie, and pieces of
// markup.
// clang-format off
const char* const kPieces[] = {"<", ">", "/", "&", ";", "#", "x", "!", "?", "[", "]", "-", "=", "\"", "'", " ",
                               "\t", "\n", "\r", "a", "0", "9", "\xC3\xA9", "\xFF", "\x01", "<!--", "-->",
                               "<![CDATA[", "]]>", "&#0;", "&#x10FFFF;", "&#4294967296;", "&amp;", "&lt;",
                               "<?xml version=\"1.0\"?>", "<!DOCTYPE r>", "<!ENTITY e \"x\">", "&e;"};
// clang-format on

std::string Changed(std::string text, std::mt19937& random) {
  const int changes = 1 + static_cast<int>(random() % 3);
  for (int change = 0; change < changes; ++change) {
    const std::size_t at = text.empty() ? 0 : random() % (text.size() + 1);
    const std::string piece = kPieces[random() % std::size(kPieces)];
    switch (random() % 4) {
      case 0: text.insert(at, piece); break;
      case 1:
        if (at < text.size()) text[at] = piece[0];
        break;
      case 2: text.erase(at, 1 + random() % 8); break;
      default: {  // a piece of the text again somewhere else
        const std::size_t from = text.empty() ? 0 : random() % text.size();
        text.insert(at, text.substr(from, 1 + random() % 32));
        break;
      }
    }
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  long changes = 0;
  unsigned seed = 1;
  std::vector<std::string> texts;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--changes" && i + 1 < argc) {
      changes = std::strtol(argv[++i], nullptr, 10);
    } else if (argument == "--seed" && i + 1 < argc) {
      seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
    } else if (std::filesystem::is_directory(argument)) {
      for (const auto& entry : std::filesystem::directory_iterator(argument)) {
        if (entry.is_regular_file()) texts.push_back(ReadFile(entry.path()));
      }
    } else {
      texts.push_back(ReadFile(argument));
    }
  }
  if (texts.empty()) {
    std::fprintf(stderr, "usage: %s [--changes N] [--seed S] FILE_OR_FOLDER...\n", argv[0]);
    return 2;
  }
  for (const std::string& text : texts) Run(text);
  std::mt19937 random(seed);
  for (long i = 0; i < changes; ++i) Run(Changed(texts[random() % texts.size()], random));
  std::printf("%zu texts and %ld changed ones read alike both ways\n", texts.size(), changes);
  return 0;
}
