// A script in the writers' own layout is read without building a document
// tree; any other goes through the tree. Both ways must give the same
// elements and values, and the same refusal, for every text.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/flow/FlowScript.h"
#include "engine/scripts/XmlScript.h"
#include "tests/engine/FlowFixture.h"

namespace {

using Elements = std::vector<std::pair<std::string, std::string>>;

struct Outcome {
  bool read = false;
  Elements elements;
  std::vector<std::string> reports;
};

class ScriptReading : public FlowFixture {
 protected:
  using Parser = std::unique_ptr<ScriptElements> (*)(std::string, const std::string&, const std::string&);

  Outcome Read(Parser parse, const std::string& text) {
    Outcome outcome;
    const auto elements = parse(text, "script", "test");
    outcome.read = elements != nullptr;
    if (elements) {
      VisitElements(*elements, [&](std::string_view name, std::string_view value) {
        outcome.elements.emplace_back(std::string(name), std::string(value));
      });
    }
    outcome.reports = Logged();
    return outcome;
  }

  // Both ways agree on the text; the outcome, for a closer look.
  Outcome ExpectAlike(const std::string& text) {
    const Outcome tree = Read(ParseScriptAsTree, text);
    const Outcome any = Read(ParseScript, text);
    EXPECT_EQ(any.read, tree.read) << text;
    EXPECT_EQ(any.elements, tree.elements) << text;
    EXPECT_EQ(any.reports, tree.reports) << text;
    return any;
  }
};

struct Case {
  const char* name;
  std::string text;
  bool read;  // whether the text is a script at all
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += "<w>";
  text += "<a>v</a>";
  for (int i = 0; i < levels; ++i) text += "</w>";
  return text;
}

const Case kCases[] = {
    {"Values", "<r><a>v</a><b/><c></c></r>", true},
    {"Indented", "\n<r>\n\t<g>\n\t\t<a>v</a>\n\t</g>\n\t<b/>\n</r>\n", true},
    {"BlankValue", "<r><a> </a><b>\n\t</b></r>", true},
    {"BlankValueOfTheRoot", "<r> </r>", true},
    {"NamedReferences", "<r><a>&lt;&gt;&amp;&quot;&apos;x</a></r>", true},
    {"NumberReferences", "<r><a>&#65;&#x42;&#13;</a></r>", true},
    {"UnknownReference", "<r><a>&b;</a></r>", true},
    {"BareAmpersand", "<r><a>a & b &amp</a></r>", true},
    {"MarkupCharacters", "<r><a>a>b]]>\"'</a></r>", true},
    {"TextAroundElements", "<r><a>x<b>y</b>z</a></r>", true},
    {"TextBeforeAnElement", "<r>x<a/></r>", true},
    {"TextAfterAnElement", "<r><a/>x</r>", true},
    {"CData", "<r><a><![CDATA[<x>]]></a><b>t<![CDATA[u]]></b></r>", true},
    {"Comment", "<r><!--c--><a>v<!--d--></a></r>", true},
    {"Declaration", "<?xml version=\"1.0\"?>\n<r><a>v</a></r>", true},
    {"Instruction", "<r><?p x?><a>v</a></r>", true},
    {"DocumentType", "<!DOCTYPE r><r><a>v</a></r>", true},
    {"Attribute", "<r k=\"1\"><a>v</a></r>", true},
    {"BlanksInTags", "<r ><a >v</a ><b /></r >", true},
    {"NamePunctuation", "<r><a-b.c:d_1>v</a-b.c:d_1><_x/><:y/></r>", true},
    {"NonAsciiName", "<r><\xC3\xA9>v</\xC3\xA9></r>", true},
    {"NonAsciiValue", "<r><a>\xC3\xA9\xE2\x82\xAC</a></r>", true},
    {"CarriageReturns", "<r>\r\n<a>x\r\ny\rz</a>\r\n</r>", true},
    {"ByteOrderMark", "\xEF\xBB\xBF<r><a>v</a></r>", true},
    {"NestedToTheLimit", Nested(kScriptDepthLimit - 1), true},
    {"ValueOfTheLimit", "<r><a>" + std::string(kScriptValueLimit, 'x') + "</a></r>", true},
    {"NotUtf8", "<r><a>\xC3\xA9\xFF</a></r>", false},
    {"ControlCharacter", "<r><a>a\x01</a></r>", false},
    {"NullCharacter", std::string("<r><a>a\0b</a></r>", 16), false},
    {"NullReference", "<r><a>a&#0;</a></r>", false},
    {"ValueTooLong", "<r><a>" + std::string(kScriptValueLimit + 1, 'x') + "</a></r>", false},
    {"ReferencesTooLong", "<r><a>" + std::string(kScriptValueLimit, 'x') + "&amp;</a></r>", false},
    {"NestedTooDeep", Nested(kScriptDepthLimit), false},
    {"DeclaresEntities", "<!DOCTYPE r [<!ENTITY e \"x\">]><r><a>&e;</a></r>", false},
    {"OtherEndTag", "<r><a>v</b></r>", false},
    {"LongerEndTag", "<r><a>v</ab></r>", false},
    {"Unclosed", "<r><a>v</a>", false},
    {"CutInATag", "<r><a>v</a", false},
    {"TwoRoots", "<r/><r/>", false},
    {"TextAfterTheRoot", "<r/>x", true},
    {"TextBeforeTheRoot", "x<r/>", true},
    {"DigitFirstName", "<r><1a/></r>", false},
    {"Empty", "", false},
    {"OnlyBlanks", " \n\t", false},
};

class ScriptReadingCases : public ScriptReading, public testing::WithParamInterface<Case> {};

TEST_P(ScriptReadingCases, GiveWhatTheTreeGives) {
  const Outcome outcome = ExpectAlike(GetParam().text);
  EXPECT_EQ(outcome.read, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Texts, ScriptReadingCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST_F(ScriptReading, AFlowScriptIsReadWithoutTheTreeAsWithIt) {
  m_Flow.m_Comment = "a & b <c> \"d\"";
  FlowNode* node = m_Build.Variable("7.n");
  node->m_Comment = "\xC3\xA9t\xC3\xA9";
  m_Build.Variable("8.n")->str_value_1 = "x\ry";
  m_Build.Connect("c.1", node, 0, node, 1);
  const std::string text = FlowScriptText(&m_Flow);
  const Outcome outcome = ExpectAlike(text);
  ASSERT_TRUE(outcome.read);
  EXPECT_GT(outcome.elements.size(), 30u);
}

// Texts a byte or two away from a script: every way a script may be broken
// or stretched, where one reading could stray from the other.
TEST_F(ScriptReading, ScriptsChangedAtRandomAreReadAlike) {
  m_Flow.m_Comment = "a &amp; b";
  FlowNode* node = m_Build.Variable("7.n");
  node->str_value_1 = "<&>";
  m_Build.Connect("c.1", node, 0, node, 1);
  const std::string script = FlowScriptText(&m_Flow);
  const std::string bytes = std::string("<>/&;!?[]-=\"' \t\n\raaaxx  0#\xC3\xA9\xFF") + '\0';
  std::mt19937 random(20240611);
  int read = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string text = script;
    const int changes = 1 + static_cast<int>(random() % 2);
    for (int change = 0; change < changes; ++change) {
      const std::size_t at = random() % text.size();
      const char byte = bytes[random() % bytes.size()];
      switch (random() % 3) {
        case 0: text[at] = byte; break;
        case 1: text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte); break;
        default: text.erase(at, 1 + random() % 4); break;
      }
    }
    if (ExpectAlike(text).read) ++read;
    if (HasFailure()) break;
  }
  // Some changes leave a script that still reads, most break it.
  EXPECT_GT(read, 100);
  EXPECT_LT(read, 2900);
}

}  // namespace
