#include "engine/scripts/XmlScript.h"

#include <Poco/DOM/DOMParser.h>
#include <Poco/DOM/DOMWriter.h>
#include <Poco/DOM/Text.h>
#include <Poco/Exception.h>
#include <Poco/SAX/SAXException.h>
#include <Poco/SAX/XMLReader.h>
#include <Poco/XML/XMLWriter.h>

#include <fstream>

#include "engine/FileUtility.h"
#include "engine/Report.h"

using Poco::XML::AutoPtr;
using Poco::XML::Document;
using Poco::XML::Element;

void AppendValue(Element* parent, Document* document, const std::string& name, const std::string& value) {
  AutoPtr<Element> element = document->createElement(name);
  AutoPtr<Poco::XML::Text> text = document->createTextNode(value);
  element->appendChild(text);
  parent->appendChild(element);
}

bool WriteScriptFile(const std::string& rootName, const std::function<void(Element*, Document*)>& fill,
                     const std::string& folder, const std::string& fileName, const std::string& where) {
  if (!IsPlainName(fileName)) {
    Report("The script was not written: its name is no plain file name: (Name: " + fileName + ", at '" + where +
               "')",
           false);
    return false;
  }
  AutoPtr<Document> document = new Document;
  AutoPtr<Element> root = document->createElement(rootName);
  document->appendChild(root);
  fill(root, document);
  const std::string path = folder + "\\" + fileName;
  std::ofstream out(NormalisePath(path), std::ios::out | std::ios::trunc | std::ios::binary);
  if (out) {
    Poco::XML::DOMWriter writer;
    writer.setNewLine("\n");
    writer.setOptions(Poco::XML::XMLWriter::PRETTY_PRINT);
    try {
      writer.writeNode(out, document);
    } catch (const Poco::Exception&) {
      out.setstate(std::ios::badbit);
    }
    out.close();
  }
  if (!out) {
    Report("The script could not be written: (File: " + path + ", at '" + where + "')", false);
    return false;
  }
  return true;
}

AutoPtr<Document> ParseScript(const std::string& text, const std::string& what, const std::string& where) {
  try {
    Poco::XML::DOMParser parser;
    // Scripts come from packages: nothing outside the text is ever read.
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_GENERAL_ENTITIES, false);
    parser.setFeature(Poco::XML::XMLReader::FEATURE_EXTERNAL_PARAMETER_ENTITIES, false);
    return parser.parseString(text);
  } catch (const Poco::Exception& error) {
    Report("The " + what + " could not be read: (" + error.displayText() + ", at '" + where + "')", false);
  }
  return nullptr;
}
