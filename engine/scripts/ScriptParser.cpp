// Reading a script: straight from the text when it is laid out as the
// engine's writers lay it out, else through a conforming XML parser (expat).
#include <expat.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Report.h"
#include "engine/scripts/ScriptEncoding.h"
#include "engine/scripts/XmlScript.h"

namespace {

std::string LongerThanTheLimit() { return "a value is longer than " + std::to_string(kScriptValueLimit) + " bytes"; }

std::string DeeperThanTheLimit() {
  return "it is nested deeper than " + std::to_string(kScriptDepthLimit) + " elements";
}

// White space as XML counts it.
bool IsXmlBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

// Checks the limits and notes every element's name and own text before any
// reader sees one. A script in the writers' own layout is read straight from
// its text; any other goes through the XML parser's callbacks, which build
// no tree, so neither the nesting nor the size of a script costs the stack
// anything.
class ScriptParser {
 public:
  explicit ScriptParser(ScriptElements& elements) : m_Elements(elements) {}

  // Empty when the text was read, else why not.
  std::string Parse(std::string script, bool shortcut) {
    m_Elements.m_Text = std::move(script);
    if (m_Elements.m_Text.size() > kScriptSizeLimit) {
      return "it is larger than the script limit of " + std::to_string(kScriptSizeLimit) + " bytes";
    }
    if (shortcut && ReadPlain()) return std::string();
    return ReadThroughParser();
  }

 private:
  // The shortcut for a script laid out as the engine's writers lay it out,
  // or as near to it as a hand or another program leaves it: elements
  // without attributes, each holding either elements with blanks and
  // comments around them, or a text in which "&" begins one of the five
  // named references or a character reference and "]]>" does not stand; a
  // declaration of version 1.0 in UTF-8 at most; no CDATA, instruction,
  // document type, carriage return or null character, and nothing beyond
  // the limits or refused by ScriptTextFault. Such a text is well-formed XML,
  // and the parser would give the same elements and values; for any other
  // the result is false with nothing noted, and the parser reads it. Only
  // where each element starts and what its value is are noted (see
  // ScriptElements::m_Starts): the name, and a value as it stands, are found
  // there again when the element is visited.
  bool ReadPlain() {
    const std::string& text = m_Elements.m_Text;
    if (text.find('\r') != std::string::npos || text.find('\0') != std::string::npos ||
        text.find("]]>") != std::string::npos) {
      return false;
    }
    // About one element in every 32 bytes of the engine's scripts.
    m_Elements.m_Starts.reserve(text.size() / 32 + 16);
    if (PlainElements(text)) {
      m_Elements.m_Plain = true;
      return true;
    }
    std::vector<std::uint32_t>().swap(m_Elements.m_Starts);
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
    // Blanks, and comments among them.
    const auto skipBlanks = [&] {
      for (;;) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        // A start or end tag far more often than a comment: one byte tells.
        if (at + 1 >= text.size() || text[at + 1] != '!' || text.compare(at, 4, "<!--") != 0) return true;
        const std::size_t end = text.find("--", at + 4);
        // "--" ends the comment: it may stand nowhere else in it.
        if (end == std::string_view::npos || text.compare(end, 3, "-->") != 0) return false;
        if (!ScriptTextFault(text.substr(at + 4, end - at - 4)).empty()) return false;
        at = end + 3;
      }
    };
    if (!SkipDeclaration(text, at) || !skipBlanks()) return false;
    for (;;) {
      // At the start tag of an element.
      if (at >= text.size() || text[at] != '<') return false;
      const auto start = static_cast<std::uint32_t>(at);
      const std::size_t nameStart = ++at;
      if (at >= text.size() || !IsNameStart(text[at])) return false;
      while (at < text.size() && IsNameCharacter(text[at])) ++at;
      const std::string_view name = text.substr(nameStart, at - nameStart);
      if (open.size() + 1 > static_cast<std::size_t>(kScriptDepthLimit)) return false;
      if (text.compare(at, 2, "/>") == 0) {
        at += 2;
        m_Elements.m_Starts.push_back(start);
      } else {
        if (text.compare(at, 1, ">") != 0) return false;
        const std::size_t content = ++at;
        const std::size_t next = text.find('<', content);
        if (next == std::string_view::npos) return false;
        const std::string_view run = text.substr(content, next - content);
        if (IsEndTag(text, next, name)) {
          ScriptElements::Span value;
          if (!PlainValue(run, value)) return false;
          if (value.at & ScriptElements::kJoined) {
            m_Elements.m_Entries.push_back({m_Elements.InText(name), value});
            m_Elements.m_Starts.push_back(start | ScriptElements::kInEntries);
          } else {
            m_Elements.m_Starts.push_back(start | ScriptElements::kHoldsText);
          }
          at = next + name.size() + 3;
        } else {
          // Elements inside: the text before them must be indentation, with
          // comments in it.
          for (const char c : run) {
            if (!IsBlank(c)) return false;
          }
          m_Elements.m_Starts.push_back(start);
          open.push_back(name);
          at = next;
          // An element that holds only comments has the blanks around them
          // as its value: the parser reads it.
          if (!skipBlanks() || IsEndTag(text, at, name)) return false;
          continue;
        }
      }
      // After an element: the next one beside it, or the end of those
      // around it.
      for (;;) {
        if (!skipBlanks()) return false;
        if (open.empty()) return at == text.size();
        if (!IsEndTag(text, at, open.back())) break;
        at += open.back().size() + 3;
        open.pop_back();
      }
    }
  }

  // Passes over the XML declaration at the start of the text when it says
  // what the shortcut reads (version 1.0, UTF-8); false for any other.
  static bool SkipDeclaration(std::string_view text, std::size_t& at) {
    if (text.compare(0, 2, "<?") != 0) return true;
    at = 5;
    if (text.compare(0, at, "<?xml") != 0) return false;
    // S name Eq quoted value; S is a blank, Eq an "=" with blanks around.
    const auto pair = [&](std::string_view name, std::string_view& value) {
      const std::size_t before = at;
      while (at < text.size() && IsBlank(text[at])) ++at;
      if (at == before || text.compare(at, name.size(), name) != 0) return false;
      at += name.size();
      while (at < text.size() && IsBlank(text[at])) ++at;
      if (at >= text.size() || text[at] != '=') return false;
      ++at;
      while (at < text.size() && IsBlank(text[at])) ++at;
      if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) return false;
      const std::size_t end = text.find(text[at], at + 1);
      if (end == std::string_view::npos) return false;
      value = text.substr(at + 1, end - at - 1);
      at = end + 1;
      return true;
    };
    std::string_view version, encoding;
    if (!pair("version", version) || version != "1.0") return false;
    const std::size_t afterVersion = at;
    if (pair("encoding", encoding)) {
      const bool utf8 = encoding.size() == 5 &&
                        std::equal(encoding.begin(), encoding.end(), "UTF-8",
                                   [](char a, char b) { return (a >= 'a' && a <= 'z' ? a - 'a' + 'A' : a) == b; });
      if (!utf8) return false;
    } else {
      at = afterVersion;
    }
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (text.compare(at, 2, "?>") != 0) return false;
    at += 2;
    return true;
  }

  // "</name>" at `at`.
  static bool IsEndTag(std::string_view text, std::size_t at, std::string_view name) {
    const std::size_t end = at + name.size() + 3;
    return end <= text.size() && text[at] == '<' && text[at + 1] == '/' && text[end - 1] == '>' &&
           text.compare(at + 2, name.size(), name) == 0;
  }

  // Appends the character of the reference "&#...;" at `at` in UTF-8 and
  // passes over it; false for a reference the shortcut leaves to the parser
  // (more than six digits, or no character XML may hold).
  static bool CharacterReference(std::string_view run, std::size_t& at, std::string& joined) {
    const bool hex = run.compare(at, 3, "&#x") == 0;
    std::size_t digit = at + (hex ? 3 : 2);
    std::uint32_t c = 0;
    const std::size_t first = digit;
    for (; digit < run.size() && digit - first < 7; ++digit) {
      const char d = run[digit];
      std::uint32_t value = 0;
      if (d >= '0' && d <= '9') {
        value = static_cast<std::uint32_t>(d - '0');
      } else if (hex && d >= 'a' && d <= 'f') {
        value = static_cast<std::uint32_t>(d - 'a' + 10);
      } else if (hex && d >= 'A' && d <= 'F') {
        value = static_cast<std::uint32_t>(d - 'A' + 10);
      } else {
        break;
      }
      c = c * (hex ? 16 : 10) + value;
    }
    if (digit == first || digit - first > 6 || digit >= run.size() || run[digit] != ';') return false;
    const bool isXmlCharacter = c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) ||
                                (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
    if (!isXmlCharacter) return false;
    if (c < 0x80) {
      joined += static_cast<char>(c);
    } else if (c < 0x800) {
      joined += static_cast<char>(0xC0 | (c >> 6));
      joined += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      joined += static_cast<char>(0xE0 | (c >> 12));
      joined += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      joined += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      joined += static_cast<char>(0xF0 | (c >> 18));
      joined += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      joined += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      joined += static_cast<char>(0x80 | (c & 0x3F));
    }
    at = digit + 1;
    return true;
  }

  // The value of the text between an element's start and end tags.
  bool PlainValue(std::string_view run, ScriptElements::Span& value) {
    if (run.find('&') == std::string_view::npos) {
      if (!ScriptTextFault(run).empty()) return false;  // the value limit among its refusals
      value = m_Elements.InText(run);
      return true;
    }
    static const std::pair<std::string_view, char> kReferences[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string& joined = m_Scratch;
    joined.clear();
    for (std::size_t at = 0; at < run.size();) {
      if (run[at] != '&') {
        joined += run[at++];
        continue;
      }
      if (run.compare(at, 2, "&#") == 0) {
        if (!CharacterReference(run, at, joined)) return false;
        continue;
      }
      const auto* reference = std::find_if(std::begin(kReferences), std::end(kReferences), [&](const auto& r) {
        return run.compare(at, r.first.size(), r.first) == 0;
      });
      if (reference == std::end(kReferences)) return false;
      joined += reference->second;
      at += reference->first.size();
    }
    if (!ScriptTextFault(joined).empty()) return false;
    value = m_Elements.Join(joined);
    return true;
  }

  // Any other text, through the parser: in the encoding it declares, with
  // every refusal of a conforming parser named in its own words. A name or
  // a value that stands in the text as the parser gives it (most of them, in
  // UTF-8) is a view into the text; any other (a value with references, an
  // encoding other than UTF-8) is joined apart.
  std::string ReadThroughParser() {
    const std::string& text = m_Elements.m_Text;
    // The parser would read such a surrogate as another character. Checked
    // here alone: a text the parser reads as UTF-16 begins with a byte order
    // mark or holds a zero byte, and the shortcut takes neither, so both
    // ways of reading come here for it and the shortcut pays nothing.
    const std::string unpaired = UnpairedSurrogatePlace(text);
    if (!unpaired.empty()) return "it holds a UTF-16 surrogate without its pair " + unpaired;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return "no XML parser could be made";
    m_Parser = parser;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &ScriptParser::OnStart, &ScriptParser::OnEnd);
    XML_SetCharacterDataHandler(parser, &ScriptParser::OnText);
    XML_SetEntityDeclHandler(parser, &ScriptParser::OnEntityDeclaration);
    XML_SetSkippedEntityHandler(parser, &ScriptParser::OnSkippedEntity);
    XML_SetUnknownEncodingHandler(parser, &ScriptParser::OnUnknownEncoding, nullptr);
    m_Elements.m_Entries.reserve(text.size() / 32 + 16);
    // The parser copies what it is given into a buffer of its own: given the
    // whole text at once, it would hold the script a second time. Pieces far
    // longer than any token the writers write keep that copy small; a token
    // that a piece's end cuts is read again with the next piece.
    constexpr std::size_t kPiece = 64u << 20;
    XML_Status status = XML_STATUS_OK;
    for (std::size_t at = 0; status == XML_STATUS_OK; at += kPiece) {
      const std::size_t length = std::min(kPiece, text.size() - at);
      const bool last = at + length == text.size();
      status = XML_Parse(parser, text.data() + at, static_cast<int>(length), last ? XML_TRUE : XML_FALSE);
      if (last) break;
    }
    if (status != XML_STATUS_OK && m_Failure.empty()) {
      m_Failure = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " (line " +
                  std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                  std::to_string(XML_GetCurrentColumnNumber(parser) + 1) + ")";
    }
    XML_ParserFree(parser);
    return m_Failure;
  }

  static ScriptParser& Of(void* data) { return *static_cast<ScriptParser*>(data); }

  // The parser may still call a handler or two after it was stopped: each
  // looks at m_Failure first.
  void Stop(std::string failure) {
    if (m_Failure.empty()) m_Failure = std::move(failure);
    XML_StopParser(m_Parser, XML_FALSE);
  }

  // Where the event the parser reports now begins in the text.
  std::size_t EventStart() const { return static_cast<std::size_t>(XML_GetCurrentByteIndex(m_Parser)); }

  // A view of the bytes at `at` in the text when they are `given`, else none.
  std::string_view InText(std::size_t at, std::string_view given) const {
    const std::string& text = m_Elements.m_Text;
    if (at <= text.size() && text.compare(at, given.size(), given) == 0) return {text.data() + at, given.size()};
    return {};
  }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    ScriptParser& self = Of(data);
    if (!self.m_Failure.empty()) return;
    if (self.m_Depth >= kScriptDepthLimit) return self.Stop(DeeperThanTheLimit());
    for (const XML_Char** attribute = attributes; *attribute; attribute += 2) {
      if (std::char_traits<char>::length(attribute[1]) > kScriptValueLimit) return self.Stop(LongerThanTheLimit());
    }
    if (self.m_Depth > 0) self.m_Open[self.m_Depth - 1].hasElement = true;
    if (static_cast<std::size_t>(self.m_Depth) == self.m_Open.size()) self.m_Open.emplace_back();
    self.m_Open[self.m_Depth++].Begin(self.m_Elements.m_Entries.size());
    const std::string_view given(name);
    const std::string_view own = self.InText(self.EventStart() + 1, given);  // after the "<"
    ScriptElements& elements = self.m_Elements;
    elements.m_Entries.push_back({own.data() ? elements.InText(own) : elements.Join(given), {}});
  }

  static void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    ScriptParser& self = Of(data);
    if (!self.m_Failure.empty() || self.m_Depth == 0) return;
    Open& open = self.m_Open[self.m_Depth - 1];
    const std::string_view piece(text, static_cast<std::size_t>(length));
    // Blanks may be the indentation between the elements this one holds,
    // which is no value: they count against the value limit only once the
    // text is known to be a value. Past the limit they are not kept.
    if (open.blank) open.blank = std::all_of(piece.begin(), piece.end(), IsXmlBlank);
    open.length += piece.size();
    if (open.length > kScriptValueLimit) {
      if (!open.blank) self.Stop(LongerThanTheLimit());
      return;
    }
    if (open.isJoined) {
      open.joined.append(piece);
      return;
    }
    // A value that stands whole in the text, piece after piece, stays a view.
    const std::size_t at = open.value.empty() ? self.EventStart() : open.valueStart + open.value.size();
    if (self.InText(at, piece).data() != nullptr) {
      if (open.value.empty()) open.valueStart = at;
      open.value = std::string_view(self.m_Elements.m_Text.data() + open.valueStart, open.value.size() + piece.size());
      return;
    }
    open.isJoined = true;
    open.joined.assign(open.value);
    open.joined.append(piece);
  }

  static void XMLCALL OnEnd(void* data, const XML_Char*) {
    ScriptParser& self = Of(data);
    if (!self.m_Failure.empty() || self.m_Depth == 0) return;
    const Open& open = self.m_Open[--self.m_Depth];
    ScriptElements::Entry& entry = self.m_Elements.m_Entries[open.entry];
    // The indentation between the elements an element holds is no value.
    if (open.hasElement && open.blank) return;
    if (open.length > kScriptValueLimit) return self.Stop(LongerThanTheLimit());
    const std::string_view value = open.isJoined ? std::string_view(open.joined) : open.value;
    const std::string fault = ScriptTextFault(value);
    if (!fault.empty()) {
      return self.Stop("the value of '" + std::string(self.m_Elements.View(entry.name)) + "' " + fault);
    }
    entry.value = open.isJoined ? self.m_Elements.Join(value) : self.m_Elements.InText(value);
  }

  // An encoding the parser does not know itself, of one byte per character.
  static int XMLCALL OnUnknownEncoding(void*, const XML_Char* name, XML_Encoding* info) {
    if (!SingleByteEncodingMap(name, info->map)) return XML_STATUS_ERROR;
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
  }

  // Entities would let a small script stand for an unbounded text; no
  // script of the engine declares any.
  static void XMLCALL OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*,
                                          const XML_Char*, const XML_Char*, const XML_Char*) {
    Of(data).Stop("it declares entities");
  }

  // An entity the parser may pass over (where an outside document type might
  // declare it): the value it stands in would be read as another.
  static void XMLCALL OnSkippedEntity(void* data, const XML_Char* name, int) {
    Of(data).Stop("it refers to an entity it does not declare: " + std::string(name));
  }

  // An element whose end has not come yet: its entry, its own text so far
  // (a view into the script, or joined apart once it is not one), how long
  // that text is, whether it is all blank and whether it holds an element.
  struct Open {
    void Begin(std::size_t entryAt) {
      entry = entryAt;
      valueStart = 0;
      value = std::string_view();
      isJoined = false;
      joined.clear();  // its room is kept for the next element at this depth
      length = 0;
      blank = true;
      hasElement = false;
    }
    std::size_t entry = 0;
    std::size_t valueStart = 0;
    std::string_view value;
    bool isJoined = false;
    std::string joined;
    std::size_t length = 0;
    bool blank = true;
    bool hasElement = false;
  };

  ScriptElements& m_Elements;
  XML_Parser m_Parser = nullptr;
  std::vector<Open> m_Open;  // one per depth, reused from one element to the next
  int m_Depth = 0;
  std::string m_Failure;
  std::string m_Scratch;  // a value with references, while they are replaced
};

namespace {

std::unique_ptr<ScriptElements> Parse(std::string text, const std::string& what, const std::string& where,
                                      const std::string& name, std::string& failure, bool shortcut) {
  auto elements = std::make_unique<ScriptElements>();
  failure = ScriptParser(*elements).Parse(std::move(text), shortcut);
  if (failure.empty()) return elements;
  const std::string named = name.empty() ? std::string() : "Name: " + name + ", ";
  Report("The " + what + " could not be read: (" + named + failure + ", at '" + where + "')", false);
  return nullptr;
}

}  // namespace

std::unique_ptr<ScriptElements> ParseScript(std::string text, const std::string& what, const std::string& where) {
  std::string failure;
  return Parse(std::move(text), what, where, std::string(), failure, true);
}

std::unique_ptr<ScriptElements> ParseScript(std::string text, const std::string& what, const std::string& where,
                                            const std::string& name, std::string& failure) {
  return Parse(std::move(text), what, where, name, failure, true);
}

std::unique_ptr<ScriptElements> ParseScriptWithoutShortcut(std::string text, const std::string& what,
                                                           const std::string& where) {
  std::string failure;
  return Parse(std::move(text), what, where, std::string(), failure, false);
}

void ScriptElements::PlainElement(std::uint32_t mark, std::size_t& inEntries, std::string_view& name,
                                  std::string_view& value) const {
  static_assert(kScriptSizeLimit <= kHoldsText, "an element's start leaves the marks' bits free");
  if (mark & kInEntries) {
    const Entry& entry = m_Entries[inEntries++];
    name = View(entry.name);
    value = View(entry.value);
    return;
  }
  const std::string_view text = m_Text;
  const std::size_t start = (mark & ~(kHoldsText | kInEntries)) + 1;  // after the "<"
  // The text was judged whole: the name ends at the "/>" or ">" that ends
  // the start tag, and a value that stands as it is at the next "<".
  std::size_t end = start;
  while (text[end] != '>' && text[end] != '/') ++end;
  name = text.substr(start, end - start);
  value = std::string_view();
  if (mark & kHoldsText) {
    const std::size_t from = end + 1;  // after the ">"
    value = text.substr(from, text.find('<', from) - from);
  }
}
