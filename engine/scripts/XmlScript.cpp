#include "engine/scripts/XmlScript.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <system_error>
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
                     const std::string& folder, const std::string& fileName, const std::string& where) {
  std::string& failure = g_LastScriptWriteFailure;
  failure.clear();
  if (!IsPlainName(fileName)) {
    failure = "its name is no plain file name";
    Report("The script was not written: " + failure + ": (Name: " + fileName + ", at '" + where + "')", false);
    return false;
  }
  const std::string path = folder + "\\" + fileName;
  ScriptWriter script(rootName, kScriptSizeLimit);
  fill(script);
  if (!script.Fault().empty()) {
    failure = script.Fault();
    Report("The script was not written: " + failure + ": (File: " + path + ", at '" + where + "')", false);
    return false;
  }
  if (script.TooLarge()) {
    failure = "it would be larger than the script limit of " + std::to_string(kScriptSizeLimit) + " bytes";
  } else {
    failure = ReplaceFile(path, script.Finish());
    if (failure.empty()) return true;
  }
  Report("The script could not be written: " + failure + ": (File: " + path + ", at '" + where + "')", false);
  return false;
}

ScriptElements::ScriptElements() : m_Document(std::make_unique<pugi::xml_document>()) {}

ScriptElements::~ScriptElements() = default;

namespace {

std::string LongerThanTheLimit() { return "a value is longer than " + std::to_string(kScriptValueLimit) + " bytes"; }

// "(line 3, column 7)" for the byte at `offset`.
std::string LineAndColumn(const std::string& text, std::ptrdiff_t offset) {
  const std::size_t end = std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text.size());
  std::size_t line = 1, lineStart = 0;
  for (std::size_t at = text.find('\n'); at < end; at = text.find('\n', at + 1)) ++line, lineStart = at + 1;
  return "(line " + std::to_string(line) + ", column " + std::to_string(end - lineStart + 1) + ")";
}

// A character reference to U+0000 ("&#0;", "&#x00;"): the parser would end
// the value there, where every other control character is left for the
// value check to find.
bool HasNullReference(const std::string& text) {
  for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 2)) {
    std::size_t i = at + 2;
    if (i < text.size() && text[i] == 'x') ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] == '0') ++i;
    if (i > digits && i < text.size() && text[i] == ';') return true;
  }
  return false;
}

}  // namespace

// Reads a script in the writers' own layout straight from its text, any
// other into a document tree, parsed in place, then walked once without
// recursion: either way the limits are checked and every element's name and
// own text noted before any reader sees one. Each node of the tree is reached
// through the library's accessors, none of which is inlined: the walk asks
// each node only for its type (which is also how it tells the end of a list)
// and, where it needs them, its name or text.
class ScriptParser {
 public:
  ScriptParser(ScriptElements& elements, bool shortcut) : m_Elements(elements), m_Shortcut(shortcut) {}

  // Empty when the text was read, else why not.
  std::string Parse(std::string script) {
    m_Elements.m_Text = std::move(script);
    std::string& text = m_Elements.m_Text;
    if (text.size() > kScriptSizeLimit) {
      return "it is larger than the script limit of " + std::to_string(kScriptSizeLimit) + " bytes";
    }
    if (HasNullReference(text)) return "a value holds a control character that a script cannot carry";
    if (m_Shortcut && ReadPlain()) return std::string();
    // An attribute needs an "=": the engine's scripts have none, and then
    // no element needs to be asked for them.
    m_MayHaveAttributes = text.find('=') != std::string::npos;
    // Comments and processing instructions are passed over; the document
    // type is kept to be looked at; white space is a value only where it is
    // all of an element's text (the indentation between elements is not).
    const unsigned options =
        pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_ws_pcdata_single | pugi::parse_doctype;
    const pugi::xml_parse_result result =
        m_Elements.m_Document->load_buffer_inplace(text.data(), text.size(), options, pugi::encoding_utf8);
    if (!result) return std::string(result.description()) + " " + LineAndColumn(text, result.offset);
    return Walk();
  }

 private:
  // The shortcut for a script laid out as the engine's writers lay it out:
  // elements without attributes, each holding either elements and the
  // indentation around them, or a text in which "&" begins one of the five
  // named references; no declaration, comment, CDATA, carriage return or
  // null character, and nothing beyond the limits or refused by
  // ScriptTextFault. For such a text the document tree would give the same
  // elements and values; for any other the result is false with nothing
  // noted, and the tree reads it.
  bool ReadPlain() {
    const std::string& text = m_Elements.m_Text;
    if (text.find('\r') != std::string::npos || text.find('\0') != std::string::npos) return false;
    m_Elements.m_Entries.reserve(text.size() / 32 + 16);
    if (PlainElements(text)) return true;
    m_Elements.m_Entries.clear();
    m_Elements.m_Joined.clear();
    return false;
  }

  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
  static bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':'; }
  static bool IsNameCharacter(char c) { return IsNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

  bool PlainElements(std::string_view text) {
    std::vector<std::string_view> open;  // the names of the elements open around `at`, the root first
    std::size_t at = 0;
    const auto skipBlanks = [&] {
      while (at < text.size() && IsBlank(text[at])) ++at;
    };
    skipBlanks();
    for (;;) {
      // At the start tag of an element.
      if (at >= text.size() || text[at] != '<') return false;
      const std::size_t nameStart = ++at;
      if (at >= text.size() || !IsNameStart(text[at])) return false;
      while (at < text.size() && IsNameCharacter(text[at])) ++at;
      const std::string_view name = text.substr(nameStart, at - nameStart);
      if (open.size() + 1 > static_cast<std::size_t>(kScriptDepthLimit)) return false;
      if (text.compare(at, 2, "/>") == 0) {
        at += 2;
        m_Elements.m_Entries.push_back({name, std::string_view()});
      } else {
        if (text.compare(at, 1, ">") != 0) return false;
        const std::size_t content = ++at;
        const std::size_t next = text.find('<', content);
        if (next == std::string_view::npos) return false;
        const std::string_view run = text.substr(content, next - content);
        if (IsEndTag(text, next, name)) {
          std::string_view value;
          if (!PlainValue(run, value)) return false;
          m_Elements.m_Entries.push_back({name, value});
          at = next + name.size() + 3;
        } else {
          // Elements inside: the text before them must be indentation.
          for (const char c : run) {
            if (!IsBlank(c)) return false;
          }
          m_Elements.m_Entries.push_back({name, std::string_view()});
          open.push_back(name);
          at = next;
          continue;
        }
      }
      // After an element: the next one beside it, or the end of those
      // around it.
      for (;;) {
        skipBlanks();
        if (open.empty()) return at == text.size();
        if (!IsEndTag(text, at, open.back())) break;
        at += open.back().size() + 3;
        open.pop_back();
      }
    }
  }

  // "</name>" at `at`.
  static bool IsEndTag(std::string_view text, std::size_t at, std::string_view name) {
    const std::size_t end = at + name.size() + 3;
    return end <= text.size() && text[at] == '<' && text[at + 1] == '/' && text[end - 1] == '>' &&
           text.compare(at + 2, name.size(), name) == 0;
  }

  // The value of the text between an element's start and end tags.
  bool PlainValue(std::string_view run, std::string_view& value) {
    if (run.find('&') == std::string_view::npos) {
      value = run;
    } else {
      static const std::pair<std::string_view, char> kReferences[] = {
          {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
      std::string& joined = m_Elements.m_Joined.emplace_back();
      for (std::size_t at = 0; at < run.size();) {
        if (run[at] != '&') {
          joined += run[at++];
          continue;
        }
        const auto* reference = std::find_if(std::begin(kReferences), std::end(kReferences), [&](const auto& r) {
          return run.compare(at, r.first.size(), r.first) == 0;
        });
        if (reference == std::end(kReferences)) return false;
        joined += reference->second;
        at += reference->first.size();
      }
      value = joined;
    }
    return ScriptTextFault(value).empty();  // the value limit among its refusals
  }

  static bool IsText(pugi::xml_node_type type) { return type == pugi::node_pcdata || type == pugi::node_cdata; }

  // Moves `node` on to the first element among it and its next siblings;
  // false when there is none.
  static bool ToElement(pugi::xml_node& node) {
    for (;;) {
      const pugi::xml_node_type type = node.type();
      if (type == pugi::node_element) return true;
      if (type == pugi::node_null) return false;
      node = node.next_sibling();
    }
  }

  std::string Walk() {
    int roots = 0;
    for (pugi::xml_node top = m_Elements.m_Document->first_child(); top; top = top.next_sibling()) {
      if (top.type() == pugi::node_element) ++roots;
      // Entities would let a small script stand for an unbounded text; no
      // script of the engine declares any.
      if (top.type() == pugi::node_doctype && std::strstr(top.value(), "<!ENTITY")) return "it declares entities";
    }
    if (roots != 1) return "it has more than one root element";
    // About one element in every 32 bytes of the engine's scripts.
    m_Elements.m_Entries.reserve(m_Elements.m_Text.size() / 32 + 16);
    int depth = 1;
    pugi::xml_node node = m_Elements.m_Document->first_child();
    ToElement(node);
    for (;;) {
      if (depth > kScriptDepthLimit) {
        return "it is nested deeper than " + std::to_string(kScriptDepthLimit) + " elements";
      }
      pugi::xml_node child;
      std::string failure = Note(node, child);
      if (!failure.empty()) return failure;
      if (child.type() == pugi::node_element) {
        node = child;
        ++depth;
        continue;
      }
      for (;;) {
        pugi::xml_node next = node.next_sibling();
        if (ToElement(next)) {
          node = next;
          break;
        }
        if (--depth == 0) return std::string();
        node = node.parent();
      }
    }
  }

  // Notes the element's name and own text, or says why it cannot be a part
  // of a script. `firstElement` becomes the element's first child element,
  // or stays empty.
  std::string Note(pugi::xml_node element, pugi::xml_node& firstElement) {
    if (m_MayHaveAttributes) {
      for (pugi::xml_attribute attribute = element.first_attribute(); attribute;
           attribute = attribute.next_attribute()) {
        if (std::strlen(attribute.value()) > kScriptValueLimit) return LongerThanTheLimit();
      }
    }
    // One pass over the children: their texts make the value (text around
    // nested elements, or CDATA beside plain text, is joined).
    std::string_view value;
    bool hasText = false, hasElement = false;
    std::string* joined = nullptr;
    pugi::xml_node child = element.first_child();
    for (pugi::xml_node_type type; (type = child.type()) != pugi::node_null; child = child.next_sibling()) {
      if (type == pugi::node_element) {
        if (!hasElement) firstElement = child;
        hasElement = true;
      } else if (IsText(type)) {
        const char* piece = child.value();
        if (!hasText) {
          value = piece;
          hasText = true;
          continue;
        }
        if (!joined) joined = &m_Elements.m_Joined.emplace_back(value);
        *joined += piece;
        if (joined->size() > kScriptValueLimit) return LongerThanTheLimit();
      }
    }
    if (joined) value = *joined;
    if (value.size() > kScriptValueLimit) return LongerThanTheLimit();
    const std::string_view name = element.name();
    std::string fault = ScriptTextFault(value);
    if (!fault.empty()) return "the value of '" + std::string(name) + "' " + fault;
    m_Elements.m_Entries.push_back({name, value});
    return std::string();
  }

  ScriptElements& m_Elements;
  const bool m_Shortcut;
  bool m_MayHaveAttributes = true;
};

namespace {

std::unique_ptr<ScriptElements> Parse(std::string text, const std::string& what, const std::string& where,
                                      bool shortcut) {
  auto elements = std::make_unique<ScriptElements>();
  const std::string failure = ScriptParser(*elements, shortcut).Parse(std::move(text));
  if (failure.empty()) return elements;
  Report("The " + what + " could not be read: (" + failure + ", at '" + where + "')", false);
  return nullptr;
}

}  // namespace

std::unique_ptr<ScriptElements> ParseScript(std::string text, const std::string& what, const std::string& where) {
  return Parse(std::move(text), what, where, true);
}

std::unique_ptr<ScriptElements> ParseScriptAsTree(std::string text, const std::string& what, const std::string& where) {
  return Parse(std::move(text), what, where, false);
}
