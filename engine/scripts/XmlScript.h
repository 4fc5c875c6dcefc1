#pragma once
// What the engine's XML scripts share: every value is the own text of its
// element; documents are written by the DOM writer with "\n" line ends,
// pretty printed (one element per line, a tab per level), no declaration.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <Poco/DOM/AutoPtr.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>

// What a script may hold. Scripts arrive inside packages from anywhere, so
// the readers refuse, before making any record, what no writer of this
// engine would ever make: the limits are far above the largest real script
// (a flow of 10,000 nodes is about 12 MB, its values a few bytes each; the
// writers nest three levels deep). The writers keep to the same limits, so
// that whatever is written can be read back.
constexpr std::size_t kScriptSizeLimit = 64u * 1024u * 1024u;  // bytes of one script
constexpr std::size_t kScriptValueLimit = 1024u * 1024u;       // bytes of one value
constexpr int kScriptDepthLimit = 1000;                        // elements nested in each other

// Why the text could not be a value of a script, or empty when it can: it
// must be UTF-8, must be no longer than kScriptValueLimit, and must hold no
// character that XML cannot carry (the control characters other than tab,
// line feed and carriage return, U+FFFE and U+FFFF).
std::string ScriptTextFault(const std::string& text);

// Appends <name>value</name> to the parent.
void AppendValue(Poco::XML::Element* parent, Poco::XML::Document* document, const std::string& name,
                 const std::string& value);

// Writes a script of one root element, filled by `fill`, to the file
// folder + "\" + fileName. The file is replaced only by a whole script: when
// a value cannot be written (see ScriptTextFault), the name is no plain file
// name or the file cannot be written whole, the old file stays as it was and
// the result is false, with a report naming `where` (and the value).
bool WriteScriptFile(const std::string& rootName,
                     const std::function<void(Poco::XML::Element*, Poco::XML::Document*)>& fill,
                     const std::string& folder, const std::string& fileName, const std::string& where);

// The text WriteScriptFile would write for the same root and elements.
std::string ScriptText(const std::string& rootName,
                       const std::function<void(Poco::XML::Element*, Poco::XML::Document*)>& fill);

// The elements of a parsed script in document order, each with its own text
// (the text directly inside it, not that of the elements nested in it).
class ScriptElements {
 public:
  // Calls visit(name, value) for every element in document order.
  template <typename Visit>
  void ForEach(Visit visit) const;

 private:
  friend class ScriptParser;
  struct Entry {
    std::uint32_t name;   // index into m_Names
    std::uint32_t begin;  // the own text in m_Texts
    std::uint32_t end;
  };
  std::vector<std::string> m_Names;  // each element name once
  std::vector<Entry> m_Entries;
  std::string m_Texts;
};

// Parses the script text, without building a document tree. Null, with a
// report naming `what` and `where`, for text that is not well-formed XML
// (the empty text included), that declares entities, or that goes beyond
// the limits above.
std::unique_ptr<ScriptElements> ParseScript(const std::string& text, const std::string& what,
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
  std::string value;
  for (const Entry& entry : m_Entries) {
    value.assign(m_Texts, entry.begin, entry.end - entry.begin);
    visit(m_Names[entry.name], value);
  }
}
