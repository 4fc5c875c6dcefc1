#pragma once
// What the engine's XML scripts share: every value is the text of its own
// element; documents are written by the DOM writer with "\n" line ends,
// pretty printed (one element per line, a tab per level), no declaration.
#include <functional>
#include <string>

#include <Poco/DOM/AutoPtr.h>
#include <Poco/DOM/Document.h>
#include <Poco/DOM/Element.h>

// Appends <name>value</name> to the parent.
void AppendValue(Poco::XML::Element* parent, Poco::XML::Document* document, const std::string& name,
                 const std::string& value);

// Writes a script of one root element, filled by `fill`, to the file
// folder + "\" + fileName, replacing it. False, with a report naming
// `where`, when the file name is no plain name or the file cannot be
// written whole.
bool WriteScriptFile(const std::string& rootName,
                     const std::function<void(Poco::XML::Element*, Poco::XML::Document*)>& fill,
                     const std::string& folder, const std::string& fileName, const std::string& where);

// Parses the script text. Null, with a report naming `what` and `where`, for
// text that is not well-formed XML (the empty text included).
Poco::XML::AutoPtr<Poco::XML::Document> ParseScript(const std::string& text, const std::string& what,
                                                     const std::string& where);

// Calls visit(name, value) for every element of the document in document
// order, with the element's own text as its value (empty without text).
template <typename Visit>
void VisitElements(Poco::XML::Document* document, Visit visit);

// --- implementation of the template ---
#include <Poco/DOM/NodeFilter.h>
#include <Poco/DOM/NodeIterator.h>

template <typename Visit>
void VisitElements(Poco::XML::Document* document, Visit visit) {
  Poco::XML::NodeIterator iterator(document, Poco::XML::NodeFilter::SHOW_ELEMENT);
  for (Poco::XML::Node* node = iterator.nextNode(); node; node = iterator.nextNode()) {
    visit(node->nodeName(), node->innerText());
  }
}
