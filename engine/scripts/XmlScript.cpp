#include "engine/scripts/XmlScript.h"

#include <Poco/DOM/DOMWriter.h>
#include <Poco/DOM/NodeFilter.h>
#include <Poco/DOM/NodeIterator.h>
#include <Poco/DOM/Text.h>
#include <Poco/Exception.h>
#include <Poco/XML/XMLWriter.h>
#include <expat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "engine/FileUtility.h"
#include "engine/Report.h"

using Poco::XML::AutoPtr;
using Poco::XML::Document;
using Poco::XML::Element;

namespace {

// The length of the UTF-8 sequence that starts at text[at] and the code
// point it encodes, or 0 when no valid sequence starts there (a stray
// continuation byte, a sequence cut short, an overlong form, a surrogate or
// a code point beyond U+10FFFF).
std::size_t Utf8Sequence(const std::string& text, std::size_t at, std::uint32_t& codePoint) {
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

std::string ScriptTextFault(const std::string& text) {
  if (text.size() > kScriptValueLimit) {
    return "is longer than " + std::to_string(kScriptValueLimit) + " bytes";
  }
  for (std::size_t at = 0; at < text.size();) {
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

void AppendValue(Element* parent, Document* document, const std::string& name, const std::string& value) {
  AutoPtr<Element> element = document->createElement(name);
  AutoPtr<Poco::XML::Text> text = document->createTextNode(value);
  element->appendChild(text);
  parent->appendChild(element);
}

namespace {

// The first value of the document that could not be written, named by its
// key and by the first value of the group it stands in (a node's UID, a
// descriptor's file name, a world's title); empty when all of them can.
std::string FirstFaultyValue(Document* document) {
  Poco::XML::NodeIterator texts(document, Poco::XML::NodeFilter::SHOW_TEXT);
  for (Poco::XML::Node* text = texts.nextNode(); text; text = texts.nextNode()) {
    const std::string fault = ScriptTextFault(text->nodeValue());
    if (fault.empty()) continue;
    Poco::XML::Node* key = text->parentNode();
    std::string named = "the value of '" + key->nodeName() + "'";
    Poco::XML::Node* first = key->parentNode() ? key->parentNode()->firstChild() : nullptr;
    if (first && first != key && first->firstChild()) named += " in '" + first->firstChild()->nodeValue() + "'";
    return named + " " + fault;
  }
  return std::string();
}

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

namespace {

AutoPtr<Document> MakeScriptDocument(const std::string& rootName,
                                     const std::function<void(Element*, Document*)>& fill) {
  AutoPtr<Document> document = new Document;
  AutoPtr<Element> root = document->createElement(rootName);
  document->appendChild(root);
  fill(root, document);
  return document;
}

// The document as the DOM writer writes it; `whole` tells whether it got as
// far as the root's end tag.
std::string DocumentText(Document* document, const std::string& rootName, bool& whole) {
  std::ostringstream text;
  whole = false;
  try {
    Poco::XML::DOMWriter writer;
    writer.setNewLine("\n");
    writer.setOptions(Poco::XML::XMLWriter::PRETTY_PRINT);
    writer.writeNode(text, document);
    const std::string end = "</" + rootName + ">\n";
    const std::string& written = text.str();
    whole = text.good() && written.size() >= end.size() &&
            written.compare(written.size() - end.size(), end.size(), end) == 0;
  } catch (const Poco::Exception&) {
  }
  return text.str();
}

}  // namespace

std::string ScriptText(const std::string& rootName, const std::function<void(Element*, Document*)>& fill) {
  AutoPtr<Document> document = MakeScriptDocument(rootName, fill);
  bool whole = false;
  return DocumentText(document, rootName, whole);
}

bool WriteScriptFile(const std::string& rootName, const std::function<void(Element*, Document*)>& fill,
                     const std::string& folder, const std::string& fileName, const std::string& where) {
  if (!IsPlainName(fileName)) {
    Report("The script was not written: its name is no plain file name: (Name: " + fileName + ", at '" + where +
               "')",
           false);
    return false;
  }
  const std::string path = folder + "\\" + fileName;
  AutoPtr<Document> document = MakeScriptDocument(rootName, fill);
  // The DOM writer stops at the first byte it cannot convert and tells no
  // one: every value is checked first, and the result must end with the
  // root's end tag.
  const std::string faulty = FirstFaultyValue(document);
  if (!faulty.empty()) {
    Report("The script was not written: " + faulty + ": (File: " + path + ", at '" + where + "')", false);
    return false;
  }
  bool whole = false;
  const std::string text = DocumentText(document, rootName, whole);
  std::string failure;
  if (!whole) {
    failure = "it could not be made whole: ";
  } else if (text.size() > kScriptSizeLimit) {
    failure = "it would be larger than " + std::to_string(kScriptSizeLimit) + " bytes: ";
  } else {
    failure = ReplaceFile(path, text);
    if (failure.empty()) return true;
    failure += ": ";
  }
  Report("The script could not be written: " + failure + "(File: " + path + ", at '" + where + "')", false);
  return false;
}

// Reads a script with the XML parser's callbacks, keeping only each element's
// name and own text: no document tree is built, so neither the nesting nor
// the size of a script costs the stack anything, and the limits are checked
// as the text goes by.
class ScriptParser {
 public:
  explicit ScriptParser(ScriptElements& elements) : m_Elements(elements) {}

  // Empty when the text was read, else why not.
  std::string Parse(const std::string& text) {
    if (text.size() > kScriptSizeLimit) {
      return "it is larger than " + std::to_string(kScriptSizeLimit) + " bytes";
    }
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return "no parser could be made";
    m_Parser = parser;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &ScriptParser::OnStart, &ScriptParser::OnEnd);
    XML_SetCharacterDataHandler(parser, &ScriptParser::OnText);
    // Entities would let a small script stand for an unbounded text; no
    // script of the engine declares any.
    XML_SetEntityDeclHandler(parser, &ScriptParser::OnEntityDeclaration);
    // The whole text at once: the parser then reads each token once, however
    // long (given in pieces, it reads a long token again with every piece).
    const XML_Status status = XML_Parse(parser, text.data(), static_cast<int>(text.size()), XML_TRUE);
    if (status != XML_STATUS_OK && m_Failure.empty()) {
      m_Failure = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " (line " +
                  std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
                  std::to_string(XML_GetCurrentColumnNumber(parser)) + ")";
    }
    XML_ParserFree(parser);
    return m_Failure;
  }

 private:
  static ScriptParser& Of(void* data) { return *static_cast<ScriptParser*>(data); }

  void Stop(const std::string& failure) {
    if (m_Failure.empty()) {
      m_Failure = failure + " (line " + std::to_string(XML_GetCurrentLineNumber(m_Parser)) + ")";
    }
    XML_StopParser(m_Parser, XML_FALSE);
  }

  static void XMLCALL OnStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    ScriptParser& self = Of(data);
    if (!self.m_Failure.empty()) return;
    if (self.m_Depth >= kScriptDepthLimit) {
      self.Stop("it is nested deeper than " + std::to_string(kScriptDepthLimit) + " elements");
      return;
    }
    for (const XML_Char** attribute = attributes; *attribute; attribute += 2) {
      if (std::char_traits<char>::length(attribute[1]) > kScriptValueLimit) {
        self.Stop("a value is longer than " + std::to_string(kScriptValueLimit) + " bytes");
        return;
      }
    }
    ScriptElements& elements = self.m_Elements;
    self.m_Name = name;
    const auto known = self.m_NameIds.find(self.m_Name);
    std::uint32_t id = 0;
    if (known != self.m_NameIds.end()) {
      id = known->second;
    } else {
      id = static_cast<std::uint32_t>(elements.m_Names.size());
      elements.m_Names.push_back(self.m_Name);
      self.m_NameIds.emplace(self.m_Name, id);
    }
    if (static_cast<std::size_t>(self.m_Depth) == self.m_Open.size()) self.m_Open.emplace_back();
    Open& open = self.m_Open[self.m_Depth++];
    open.entry = elements.m_Entries.size();
    open.text.clear();
    elements.m_Entries.push_back({id, 0, 0});
  }

  static void XMLCALL OnEnd(void* data, const XML_Char*) {
    ScriptParser& self = Of(data);
    if (!self.m_Failure.empty() || self.m_Depth == 0) return;
    Open& open = self.m_Open[--self.m_Depth];
    ScriptElements& elements = self.m_Elements;
    ScriptElements::Entry& entry = elements.m_Entries[open.entry];
    entry.begin = static_cast<std::uint32_t>(elements.m_Texts.size());
    elements.m_Texts += open.text;
    entry.end = static_cast<std::uint32_t>(elements.m_Texts.size());
  }

  static void XMLCALL OnText(void* data, const XML_Char* text, int length) {
    ScriptParser& self = Of(data);
    if (!self.m_Failure.empty() || self.m_Depth == 0) return;
    std::string& own = self.m_Open[self.m_Depth - 1].text;
    if (own.size() + static_cast<std::size_t>(length) > kScriptValueLimit) {
      self.Stop("a value is longer than " + std::to_string(kScriptValueLimit) + " bytes");
      return;
    }
    own.append(text, static_cast<std::size_t>(length));
  }

  static void XMLCALL OnEntityDeclaration(void* data, const XML_Char*, int, const XML_Char*, int,
                                          const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
    Of(data).Stop("it declares entities");
  }

  // An element whose end has not come yet: its entry and its own text so far.
  struct Open {
    std::size_t entry = 0;
    std::string text;
  };

  ScriptElements& m_Elements;
  XML_Parser m_Parser = nullptr;
  std::vector<Open> m_Open;  // reused from one element to the next at the same depth
  int m_Depth = 0;
  std::unordered_map<std::string, std::uint32_t> m_NameIds;
  std::string m_Name;
  std::string m_Failure;
};

std::unique_ptr<ScriptElements> ParseScript(const std::string& text, const std::string& what,
                                            const std::string& where) {
  auto elements = std::make_unique<ScriptElements>();
  const std::string failure = ScriptParser(*elements).Parse(text);
  if (failure.empty()) return elements;
  Report("The " + what + " could not be read: (" + failure + ", at '" + where + "')", false);
  return nullptr;
}
