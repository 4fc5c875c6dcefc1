#include "engine/scripts/XmlScript.h"

#include <exception>
#include <utility>

#include "engine/FileUtility.h"
#include "engine/Report.h"

namespace {

// The length of the UTF-8 sequence that starts at text[at] and the code
// point it encodes, or 0 when no valid sequence starts there (a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate or
// a code point beyond U+10FFFF).
std::size_t Utf8Sequence(std::string_view text, std::size_t at, std::uint32_t& codePoint) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  std::uint32_t minimum = 0;
  if (lead < 0x80) {
    codePoint = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, codePoint = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, codePoint = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, codePoint = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
  }
  if (codePoint < minimum || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return 0;
  return length;
}

std::string ByteText(std::size_t at) { return " (byte " + std::to_string(at + 1) + ")"; }

}  // namespace

std::string ScriptTextFault(std::string_view text) {
  if (text.size() > kScriptValueLimit) {
    return "is longer than " + std::to_string(kScriptValueLimit) + " bytes";
  }
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char plain = static_cast<unsigned char>(text[at]);
    if (plain >= 0x20 && plain < 0x80) {  // most of every script
      ++at;
      continue;
    }
    std::uint32_t c = 0;
    const std::size_t length = Utf8Sequence(text, at, c);
    if (length == 0) return "is not valid UTF-8" + ByteText(at);
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0xFFFE || c == 0xFFFF) {
      return "holds a control character that a script cannot carry" + ByteText(at);
    }
    at += length;
  }
  return std::string();
}

ScriptWriter::ScriptWriter(const std::string& rootName, std::size_t limit) : m_Limit(limit) { Open(rootName); }

void ScriptWriter::Indent() {
  if (m_Open.empty()) return;
  if (!m_HasChild.back()) {
    // The parent's start tag is finished only now that it has a child.
    m_Text += ">\n";
    m_HasChild.back() = true;
  }
  m_Text.append(m_Open.size(), '\t');
}

void ScriptWriter::Grown() {
  if (m_Text.size() > m_Limit) m_TooLarge = true;
}

void ScriptWriter::Open(std::string_view name) {
  if (m_TooLarge) return;
  Indent();
  m_Text += '<';
  m_Text += name;
  m_Open.emplace_back(name);
  m_HasChild.push_back(false);
  m_FirstValue.emplace_back();
  m_FirstIsValue.push_back(false);
}

void ScriptWriter::Close() {
  if (m_TooLarge || m_Open.empty()) return;
  const bool hasChild = m_HasChild.back();
  const std::string name = std::move(m_Open.back());
  m_Open.pop_back();
  m_HasChild.pop_back();
  m_FirstValue.pop_back();
  m_FirstIsValue.pop_back();
  if (!hasChild) {
    m_Text += "/>\n";
  } else {
    m_Text.append(m_Open.size(), '\t');
    m_Text += "</";
    m_Text += name;
    m_Text += ">\n";
  }
  Grown();
}

void ScriptWriter::Marker(std::string_view name) {
  if (m_TooLarge) return;
  Indent();
  m_Text += '<';
  m_Text += name;
  m_Text += "/>\n";
  Grown();
}

void ScriptWriter::Value(std::string_view name, std::string_view value) {
  if (m_TooLarge) return;
  const bool first = !m_HasChild.empty() && !m_HasChild.back();
  if (m_Fault.empty()) {
    const std::string fault = ScriptTextFault(value);
    if (!fault.empty()) {
      m_Fault = "the value of '" + std::string(name) + "'";
      if (!first && m_FirstIsValue.back()) m_Fault += " in '" + m_FirstValue.back() + "'";
      m_Fault += " " + fault;
    }
  }
  if (first) {
    m_FirstIsValue.back() = true;
    m_FirstValue.back() = value;
  }
  Indent();
  m_Text += '<';
  m_Text += name;
  if (value.empty()) {
    m_Text += "/>\n";
    Grown();
    return;
  }
  m_Text += '>';
  std::size_t plain = 0;  // where the characters not yet appended begin
  for (std::size_t at = 0; at < value.size(); ++at) {
    const char* reference = nullptr;
    switch (value[at]) {
      case '&': reference = "&amp;"; break;
      case '<': reference = "&lt;"; break;
      case '>': reference = "&gt;"; break;
      case '"': reference = "&quot;"; break;
      // A reader takes a carriage return for a line end and reads a line feed.
      case '\r': reference = "&#13;"; break;
      default: continue;
    }
    m_Text.append(value, plain, at - plain);
    m_Text += reference;
    plain = at + 1;
  }
  m_Text.append(value, plain, value.size() - plain);
  m_Text += "</";
  m_Text += name;
  m_Text += ">\n";
  Grown();
}

std::string ScriptWriter::Finish() {
  while (!m_Open.empty() && !m_TooLarge) Close();
  return std::move(m_Text);
}

namespace {

// Replaces the file by the bytes, through a fresh temporary beside it that
// takes the file's place only once it is whole; empty when done, else why not.
std::string ReplaceFile(const std::string& path, const std::string& bytes) {
  try {
    WriteFileWhole(path, bytes);
  } catch (const std::exception& failure) {
    return failure.what();
  }
  return std::string();
}

}  // namespace

std::string ScriptText(const std::string& rootName, const std::function<void(ScriptWriter&)>& fill) {
  ScriptWriter script(rootName, static_cast<std::size_t>(-1));
  fill(script);
  return script.Finish();
}

namespace {
std::string g_LastScriptWriteFailure;
}  // namespace

const std::string& LastScriptWriteFailure() { return g_LastScriptWriteFailure; }

bool WriteScriptFile(const std::string& rootName, const std::function<void(ScriptWriter&)>& fill,
                     const std::string& folder, const std::string& fileName, const std::string& where,
                     const ScriptSizeLimit& limit) {
  std::string& failure = g_LastScriptWriteFailure;
  failure.clear();
  if (!IsPlainName(fileName)) {
    failure = "its name is no plain file name";
    Report("The script was not written: " + failure + ": (Name: " + fileName + ", at '" + where + "')", false);
    return false;
  }
  const std::string path = folder + "\\" + fileName;
  ScriptWriter script(rootName, limit.bytes);
  fill(script);
  if (!script.Fault().empty()) {
    failure = script.Fault();
    Report("The script was not written: " + failure + ": (File: " + path + ", at '" + where + "')", false);
    return false;
  }
  // The whole text counts, the end tags that Finish adds included: a script
  // a byte past the limit would be written and then never read again.
  const std::string text = script.Finish();
  if (script.TooLarge()) {
    failure =
        "it would be larger than the " + std::string(limit.name) + " of " + std::to_string(limit.bytes) + " bytes";
  } else {
    failure = ReplaceFile(path, text);
    if (failure.empty()) return true;
  }
  Report("The script could not be written: " + failure + ": (File: " + path + ", at '" + where + "')", false);
  return false;
}
