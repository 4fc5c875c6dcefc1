#pragma once
// What the engine's XML scripts share: every value is the own text of its
// element; documents are written with "\n" line ends, pretty printed (one
// element per line, a tab per level), no declaration.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What a script may hold. Scripts arrive inside packages from anywhere, so
// the readers refuse, before making any record, what no writer of this
// engine would ever make. The size limit leaves room for the largest flow the
// editor holds (a flow of 200,000 nodes is about 280 MB as written); a value
// is a few bytes in practice, and the writers nest three levels deep. The
// writers keep to the same limits, so that whatever is written can be read
// back.
constexpr std::size_t kScriptSizeLimit = 512u * 1024u * 1024u;  // bytes of one script
constexpr std::size_t kScriptValueLimit = 1024u * 1024u;        // bytes of one value
constexpr int kScriptDepthLimit = 1000;                         // elements nested in each other

// Why the text could not be a value of a script, or empty when it can: it
// must be UTF-8, must be no longer than kScriptValueLimit, and must hold no
// character that XML cannot carry (the control characters other than tab,
// line feed and carriage return, U+FFFE and U+FFFF).
std::string ScriptTextFault(std::string_view text);

// Builds the text of a script, element by element, in the layout above. A
// value is written as it is: the characters XML reserves and the carriage
// return (which a reader would take for a line end) become references.
class ScriptWriter {
 public:
  // The text grows no further once it is longer than `limit` bytes.
  ScriptWriter(const std::string& rootName, std::size_t limit);

  // An element that holds the elements written until its Close.
  void Open(std::string_view name);
  void Close();
  // <name>value</name>, or <name/> for the empty value.
  void Value(std::string_view name, std::string_view value);
  // An element without content.
  void Marker(std::string_view name);

  // The first value that cannot be written, named by its key and by the
  // first value of the element it stands in (a node's UID, a descriptor's
  // file name); empty when every value can.
  const std::string& Fault() const { return m_Fault; }
  // True once the text has grown past the limit; nothing more is added to it
  // then. Only after Finish does it count the whole text, the end tags of
  // the elements still open included.
  bool TooLarge() const { return m_TooLarge; }
  // Closes every element still open (the root included) and gives the text.
  std::string Finish();

 private:
  void Indent();
  void Grown();

  std::string m_Text;
  std::size_t m_Limit;
  // For each open element, the root first: its name, whether it has a child
  // yet, and its first child's value when that child is a value.
  std::vector<std::string> m_Open;
  std::vector<bool> m_HasChild;
  std::vector<std::string> m_FirstValue;
  std::vector<bool> m_FirstIsValue;
  std::string m_Fault;
  bool m_TooLarge = false;
};

// The most bytes a script of a kind may have, and the name reports give it.
struct ScriptSizeLimit {
  std::size_t bytes;
  const char* name;
};
constexpr ScriptSizeLimit kWholeScriptLimit{kScriptSizeLimit, "script limit"};

// Writes a script of one root element, filled by `fill`, to the file
// folder + "\" + fileName. The file is replaced only by a whole script: when
// a value cannot be written (see ScriptTextFault), the script would be larger
// than `limit` (that of its readers), the name is no plain file name or the
// file cannot be written whole, the old file stays as it was and the result
// is false, with a report naming `where` and the cause.
bool WriteScriptFile(const std::string& rootName, const std::function<void(ScriptWriter&)>& fill,
                     const std::string& folder, const std::string& fileName, const std::string& where,
                     const ScriptSizeLimit& limit = kWholeScriptLimit);

// The cause the last WriteScriptFile call gave for writing nothing (as in its
// report); empty after a call that wrote its file.
const std::string& LastScriptWriteFailure();

// The text WriteScriptFile would write for the same root and elements.
std::string ScriptText(const std::string& rootName, const std::function<void(ScriptWriter&)>& fill);

// The elements of a parsed script in document order, each with its own text:
// the text directly inside it, not that of the elements nested in it, and
// the empty text for an element that holds elements with nothing but white
// space (indentation) between them.
class ScriptElements {
 public:
  // Calls visit(name, value) for every element in document order; both are
  // string views that live as long as this object.
  template <typename Visit>
  void ForEach(Visit visit) const;

 private:
  friend class ScriptParser;
  // The name and value of an element of a script in the writers' layout,
  // from its mark in m_Starts; `inEntries` counts the elements of m_Entries
  // visited so far.
  void PlainElement(std::uint32_t mark, std::size_t& inEntries, std::string_view& name,
                    std::string_view& value) const;

  // Where a name or a value lies: in m_Text, or in m_Joined when `at` has
  // kJoined set. Offsets, not views, so that m_Joined may grow, and half the
  // size: a large script has millions of entries.
  struct Span {
    std::uint32_t at = 0;
    std::uint32_t length = 0;
  };
  static constexpr std::uint32_t kJoined = 1u << 31;
  struct Entry {
    Span name;
    Span value;
  };

  // The span of a view into m_Text.
  Span InText(std::string_view view) const {
    if (view.empty()) return {};
    return {static_cast<std::uint32_t>(view.data() - m_Text.data()), static_cast<std::uint32_t>(view.size())};
  }
  // The span of the text, added to m_Joined.
  Span Join(std::string_view text) {
    const Span span{static_cast<std::uint32_t>(m_Joined.size()) | kJoined, static_cast<std::uint32_t>(text.size())};
    m_Joined += text;
    return span;
  }
  std::string_view View(Span span) const {
    if (span.at & kJoined) return std::string_view(m_Joined).substr(span.at & ~kJoined, span.length);
    return std::string_view(m_Text).substr(span.at, span.length);
  }

  // The script's text, in which most names and values stand.
  std::string m_Text;
  // Names and values that do not stand whole in m_Text, as the parser gave
  // them or with their references replaced.
  std::string m_Joined;
  std::vector<Entry> m_Entries;
  // A script in the writers' layout (m_Plain) is held as where each element
  // starts in m_Text, a quarter of the room of its entries: a large script
  // has millions, held beside the records made of them. The two high bits
  // say what the element's value is: the text after its start tag, or the
  // next one of m_Entries (a value with references); with neither, it has
  // none. The script size limit leaves the bits free.
  std::vector<std::uint32_t> m_Starts;
  static constexpr std::uint32_t kHoldsText = 1u << 30;
  static constexpr std::uint32_t kInEntries = 1u << 31;
  bool m_Plain = false;
};

// Parses the script text. Null, with a report naming `what` and `where`, for
// text that is not well-formed XML (the empty text included; the report
// gives the XML parser's words and the line and column), that declares
// entities or refers to one it cannot expand, that holds a value no writer
// could write, or that goes beyond the limits above. The text is read in the
// encoding it declares (UTF-8 without a declaration): UTF-8, UTF-16 (refused,
// naming the place, where a surrogate lacks its pair) or any encoding of one
// byte per character that the C library converts without state and that
// keeps the ASCII characters of XML's markup at their own bytes and at no
// other (ISO-8859-2, ISO-8859-15, windows-1252; not EBCDIC, ISO646-DE or
// ARMSCII-8).
std::unique_ptr<ScriptElements> ParseScript(std::string text, const std::string& what, const std::string& where);
// As ParseScript, for a text read from `name` (a file, or an entry of a
// package), which the report names; `failure` takes the cause it gives.
std::unique_ptr<ScriptElements> ParseScript(std::string text, const std::string& what, const std::string& where,
                                            const std::string& name, std::string& failure);
// As ParseScript, but always through the XML parser, without the shortcut
// ParseScript takes for a script laid out as the writers lay it out: the
// tests hold the two alike.
std::unique_ptr<ScriptElements> ParseScriptWithoutShortcut(std::string text, const std::string& what,
                                                           const std::string& where);

// Calls visit(name, value) for every element of the parsed script in
// document order, with the element's own text as its value (empty without
// text).
template <typename Visit>
void VisitElements(const ScriptElements& elements, Visit visit) {
  elements.ForEach(visit);
}

template <typename Visit>
void ScriptElements::ForEach(Visit visit) const {
  if (m_Plain) {
    std::size_t inEntries = 0;
    for (const std::uint32_t mark : m_Starts) {
      std::string_view name, value;
      PlainElement(mark, inEntries, name, value);
      visit(name, value);
    }
    return;
  }
  for (const Entry& entry : m_Entries) visit(View(entry.name), View(entry.value));
}
