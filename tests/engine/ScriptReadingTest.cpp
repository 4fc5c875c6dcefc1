// A script in the writers' own layout is read straight from its text; any
// other goes through the XML parser. Both ways must give the same elements
// and values, and the same refusal, for every text.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <tuple>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/flow/FlowScript.h"
#include "engine/scripts/XmlScript.h"
#include "tests/engine/FlowFixture.h"
#include "tests/engine/ScriptReaders.h"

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
    const Outcome parser = Read(ParseScriptWithoutShortcut, text);
    const Outcome any = Read(ParseScript, text);
    EXPECT_EQ(any.read, parser.read) << text;
    EXPECT_EQ(any.elements, parser.elements) << text;
    EXPECT_EQ(any.reports, parser.reports) << text;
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
    {"ReferencesInSeveralValues", "<r><a>x&amp;y</a><b>v</b><g><c>&lt;&#65;</c><d/></g><e>&gt;</e></r>", true},
    {"MarkupCharacters", "<r><a>a>b]]\"'</a></r>", true},
    {"TextAroundElements", "<r><a>x<b>y</b>z</a></r>", true},
    {"TextBeforeAnElement", "<r>x<a/></r>", true},
    {"TextAfterAnElement", "<r><a/>x</r>", true},
    {"CData", "<r><a><![CDATA[<x>]]></a><b>t<![CDATA[u]]></b></r>", true},
    {"Comment", "<r><!--c--><a>v<!--d--></a></r>", true},
    {"Declaration", "<?xml version=\"1.0\"?>\n<r><a>v</a></r>", true},
    {"DeclarationOfTheEncoding", "<?xml version='1.0' encoding='utf-8' ?><r><a>v</a></r>", true},
    {"DeclarationOfAnotherVersion", "<?xml version=\"1.1\"?><r/>", true},
    {"DeclarationStandalone", "<?xml version=\"1.0\" standalone=\"yes\"?><r/>", true},
    {"DeclarationWithoutBlank", "<?xmlversion=\"1.0\"?><r/>", false},
    {"CommentsAroundTheRoot", "<!--a-->\n<r>\n\t<!-- b -->\n\t<a>v</a><!--c-->\n</r>\n<!--d-->\n", true},
    {"CommentsOnlyInAnElement", "<r><a> <!--b--> </a><c><!--d--></c></r>", true},
    {"CommentEndingInAHyphen", "<r><!--a---><a/></r>", false},
    {"CommentNotEnded", "<r><!--a--<a/></r>", false},
    {"CommentInTheDeclarationsPlace", "<!--a--><?xml version=\"1.0\"?><r/>", false},
    {"CharacterReferences", "<r><a>&#x9;&#10;&#xD;&#xe9;&#x20AC;&#119070;&#1114111;</a></r>", true},
    {"CharacterReferenceWithLeadingZeros", "<r><a>&#0000065;&#x000041;</a></r>", true},
    {"CharacterReferenceToASurrogate", "<r><a>&#xDFFF;</a></r>", false},
    {"CharacterReferenceToNoCharacter", "<r><a>&#xFFFE;</a></r>", false},
    {"CharacterReferenceWithoutDigits", "<r><a>&#x;</a></r>", false},
    {"CharacterReferenceUnended", "<r><a>&#65</a></r>", false},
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
    // The indentation between the elements an element holds is no value,
    // however long.
    {"BlanksBetweenElementsPastTheLimit", "<r>" + Repeat("\n<a/>", kScriptValueLimit + 1) + "\n</r>", true},
    {"BlanksBeforeAnElementPastTheLimit", "<r>" + std::string(kScriptValueLimit + 1, ' ') + "<a/></r>", true},
    {"BlankValuePastTheLimit", "<r><a>" + std::string(kScriptValueLimit + 1, ' ') + "</a></r>", false},
    {"TextBesideBlanksPastTheLimit", "<r>" + std::string(kScriptValueLimit, '\n') + "<a/>x</r>", false},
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
    {"DigitFirstName", "<r><1a/></r>", false},
    {"Empty", "", false},
    {"OnlyBlanks", " \n\t", false},
};

class ScriptReadingCases : public ScriptReading, public testing::WithParamInterface<Case> {};

TEST_P(ScriptReadingCases, GiveWhatTheParserGives) {
  const Outcome outcome = ExpectAlike(GetParam().text);
  EXPECT_EQ(outcome.read, GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Texts, ScriptReadingCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// What XML allows and refuses, in a script of each reader: both ways of
// reading agree, and the reader gives the value or refuses in the words of
// the XML parser.
struct XmlCase {
  friend void PrintTo(const XmlCase& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::function<std::string(const Reader&)> text;
  std::optional<std::string> value;  // what the reader's key reads as, or nothing for a refusal
  std::string reason;                // what the refusal's report gives as the cause
};

// A script whose key holds `value` as it stands.
std::function<std::string(const Reader&)> Keyed(const std::string& value) {
  return [value](const Reader& r) { return Script(r, Key(r, value)); };
}

// A script whose key holds "v", with text before and after it.
std::function<std::string(const Reader&)> Around(const std::string& before, const std::string& after) {
  return [before, after](const Reader& r) { return before + Script(r, Key(r, "v")) + after; };
}

// A script with one more element, given whole, beside its key.
std::function<std::string(const Reader&)> Beside(const std::string& element) {
  return [element](const Reader& r) { return Script(r, Key(r, "v") + element); };
}

// A script in UTF-16 whose key holds `value` (see Utf16).
std::function<std::string(const Reader&)> InUtf16(const std::string& value) {
  return [value](const Reader& r) {
    return Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + Script(r, Key(r, value)));
  };
}

// A script declared in `encoding` whose key holds the bytes `value`.
std::function<std::string(const Reader&)> Declared(const std::string& encoding, const std::string& value) {
  return [encoding, value](const Reader& r) {
    return "<?xml version=\"1.0\" encoding=\"" + encoding + "\"?>" + Script(r, Key(r, value));
  };
}

const std::string kInvalidNumber = "reference to invalid character number";
const std::string kInvalidToken = "not well-formed (invalid token)";

const XmlCase kXmlCases[] = {
    {"ReferencePast32Bits", Keyed("a&#4294967296;b"), std::nullopt, kInvalidNumber},
    {"HexReferencePast32Bits", Keyed("a&#x100000041;"), std::nullopt, kInvalidNumber},
    {"ReferenceWrappingToATab", Keyed("&#4294967305;"), std::nullopt, kInvalidNumber},
    {"ReferencePastUnicode", Keyed("&#x110000;"), std::nullopt, kInvalidNumber},
    {"ReferenceToTheLastCharacter", Keyed("&#x10FFFF;"), "\xF4\x8F\xBF\xBF", ""},
    {"EmptyReference", Keyed("&#;"), std::nullopt, kInvalidToken},
    {"RawNullBeforeASecondRoot", Around("", std::string(1, '\0') + "<r/>"), std::nullopt, kInvalidToken},
    {"RawNullInAValue", Keyed(std::string("a\0b", 3)), std::nullopt, kInvalidToken},
    {"TextBeforeTheRoot", Around("x", ""), std::nullopt, kInvalidToken},
    {"TextAfterTheRoot", Around("", "x"), std::nullopt, "junk after document element"},
    {"UndeclaredEntity", Keyed("&foo;"), std::nullopt, "undefined entity"},
    // The parser may pass over such an entity, which would leave the value
    // shorter than the script says.
    {"EntityOfAnOutsideDocumentType",
     [](const Reader& r) { return "<!DOCTYPE r SYSTEM \"r.dtd\">" + Script(r, Key(r, "a&e;b")); }, std::nullopt,
     "it refers to an entity it does not declare: e"},
    {"BareAmpersand", Keyed("a & b"), std::nullopt, kInvalidToken},
    {"UnendedReference", Keyed("a &amp b"), std::nullopt, kInvalidToken},
    {"CDataEndInText", Keyed("a]]>b"), std::nullopt, kInvalidToken},
    {"DuplicateAttribute", Beside("<a k=\"1\" k=\"2\"/>"), std::nullopt, "duplicate attribute"},
    {"DoubleHyphenInAComment", Keyed("v<!-- a -- b -->"), std::nullopt, kInvalidToken},
    {"DeclarationNotAtTheStart", Around("\n<?xml version=\"1.0\"?>", ""), std::nullopt,
     "XML or text declaration not at start of entity"},
    {"UnknownEncoding", Around("<?xml version=\"1.0\" encoding=\"x-unheard-of\"?>", ""), std::nullopt,
     "unknown encoding"},
    {"ControlByteInAName", Beside("<a\x01/>"), std::nullopt, kInvalidToken},
    {"InvalidUtf8InAName", Beside("<a\xFF/>"), std::nullopt, kInvalidToken},
    {"ControlByteInAnAttribute", Beside("<a k=\"\x01\"/>"), std::nullopt, kInvalidToken},
    {"InvalidUtf8InAnAttribute", Beside("<a k=\"\xC3\"/>"), std::nullopt, kInvalidToken},
    {"ControlByteInAComment", Keyed("v<!--\x01-->"), std::nullopt, kInvalidToken},
    {"InvalidUtf8InAComment", Keyed("v<!--\xFF-->"), std::nullopt, kInvalidToken},
    {"Latin1AsDeclared",
     [](const Reader& r) { return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + Script(r, Key(r, "caf\xE9")); },
     "caf\xC3\xA9", ""},
    {"Utf16AsDeclared",
     [](const Reader& r) {
       return Utf16("<?xml version=\"1.0\" encoding=\"UTF-16\"?>" + Script(r, Key(r, "\xC3\xA9\xE2\x82\xAC")));
     },
     "\xC3\xA9\xE2\x82\xAC", ""},
    // A surrogate without its pair would be read as another character.
    {"Utf16PairedSurrogates", InUtf16("\xED\xA0\xB4\xED\xB4\x9E"), "\xF0\x9D\x84\x9E", ""},
    {"Utf16HighSurrogateAlone", InUtf16("\n\xED\xA3\xA9\xE2\x82\xAC"), std::nullopt,
     "it holds a UTF-16 surrogate without its pair (line 2, column 1)"},
    {"Utf16LowSurrogateAlone", InUtf16("\nab\xED\xB0\x80"), std::nullopt,
     "it holds a UTF-16 surrogate without its pair (line 2, column 3)"},
    {"Windows1252AsDeclared", Declared("windows-1252", "\x80 \x9C"), "\xE2\x82\xAC \xC5\x93", ""},
    {"Iso885915AsDeclared", Declared("ISO-8859-15", "\xA4"), "\xE2\x82\xAC", ""},
    {"Iso88592AsDeclared", Declared("ISO-8859-2", "\xB1"), "\xC4\x85", ""},
    {"Latin1ByItsShortName", Declared("latin1", "caf\xE9"), "caf\xC3\xA9", ""},
    {"ByteWithoutACharacterInItsEncoding", Declared("windows-1252", "\x81"), std::nullopt, kInvalidToken},
    {"EncodingOfSeveralBytesACharacter", Declared("Shift_JIS", "v"), std::nullopt, "unknown encoding"},
    {"EncodingWithAState", Declared("ISO-2022-JP", "v"), std::nullopt, "unknown encoding"},
    {"EncodingOtherThanAsciiForAsciiBytes", Declared("IBM037", "v"), std::nullopt, "unknown encoding"},
    {"BlanksBesideAComment", Keyed(" a <!--c--> b "), " a  b ", ""},
    {"BlanksBesideCData", Keyed(" <![CDATA[x]]> "), " x ", ""},
    {"NullReferenceInCData", Keyed("<![CDATA[&#0;]]>"), "&#0;", ""},
    {"NullReferenceInAComment", Keyed("a<!--&#0;-->b"), "ab", ""},
    {"EntityInACommentOfTheDocumentType", Around("<!DOCTYPE r [<!-- <!ENTITY e \"x\"> -->]>", ""), "v", ""},
    {"ParameterEntityDeclared", Around("<!DOCTYPE r [<!ENTITY % e \"x\">]>", ""), std::nullopt, "it declares entities"},
};

class XmlCases : public ScriptReading, public testing::WithParamInterface<std::tuple<Reader, XmlCase>> {};

TEST_P(XmlCases, AreReadOrRefusedAsXmlSays) {
  const Reader& reader = std::get<0>(GetParam());
  const XmlCase& c = std::get<1>(GetParam());
  const std::string text = c.text(reader);
  EXPECT_EQ(ExpectAlike(text).read, c.value.has_value());
  const std::optional<std::string> value = reader.read(text);
  const std::vector<std::string> lines = Logged();
  if (c.value) {
    ASSERT_TRUE(value) << (lines.empty() ? "" : lines[0]);
    EXPECT_EQ(*value, *c.value);
    EXPECT_EQ(lines, std::vector<std::string>{});
    return;
  }
  EXPECT_FALSE(value);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].rfind(std::string("The ") + reader.what + " could not be read: (" + c.reason, 0), 0u) << lines[0];
}

INSTANTIATE_TEST_SUITE_P(EveryReader, XmlCases,
                         testing::Combine(testing::ValuesIn(kReaders), testing::ValuesIn(kXmlCases)),
                         [](const testing::TestParamInfo<std::tuple<Reader, XmlCase>>& info) {
                           return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// UTF-16 is told as the XML parser tells it, by the first two bytes alone,
// and a surrogate without its pair is refused at its place wherever it
// stands: the parser would read it as another character.
struct Utf16Case {
  friend void PrintTo(const Utf16Case& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::string text;
  std::string place;  // of the lone surrogate; empty where "r" holds U+1D11E
};

const std::string kHigh = "\xED\xA3\xA9";              // U+D8E9, alone
const std::string kLow = "\xED\xB0\x80";               // U+DC00, alone
const std::string kPair = "\xED\xA0\xB4\xED\xB4\x9E";  // U+1D11E
const bool kBig = true, kUnmarked = false;

const Utf16Case kUtf16Cases[] = {
    // A blank, <r>, U+D8E9, the euro sign and </r>, without a byte order mark.
    {"AfterABlank", std::string("\x20\x00\x3c\x00\x72\x00\x3e\x00\xe9\xd8\xac\x20\x3c\x00\x2f\x00\x72\x00\x3e\x00", 20),
     "(line 1, column 5)"},
    {"BigEndianAfterABlank", Utf16(" <r>" + kHigh + "\xE2\x82\xAC</r>", kBig, kUnmarked), "(line 1, column 5)"},
    {"AfterALeadingLineFeed", Utf16("\n<r>" + kHigh + "</r>", !kBig, kUnmarked), "(line 2, column 4)"},
    {"BigEndianAfterALeadingLineFeed", Utf16("\n<r>" + kLow + "</r>", kBig, kUnmarked), "(line 2, column 4)"},
    {"BigEndianMarked", Utf16("<r>a" + kLow + "</r>", kBig), "(line 1, column 5)"},
    {"InAnAttributeValue", Utf16("<r k=\"" + kHigh + "\"/>", !kBig, kUnmarked), "(line 1, column 7)"},
    {"InAComment", Utf16("<r><!--" + kLow + "--></r>", kBig, kUnmarked), "(line 1, column 8)"},
    {"InAnInstruction", Utf16("<r><?p " + kHigh + "?></r>", !kBig, kUnmarked), "(line 1, column 8)"},
    {"LowBeforeHigh", Utf16("<r>" + kLow + kHigh + "</r>", !kBig, kUnmarked), "(line 1, column 4)"},
    {"HighAsTheLastUnit", Utf16("<r/>" + kHigh, kBig, kUnmarked), "(line 1, column 5)"},
    {"PairAfterABlank", Utf16(" <r>" + kPair + "</r>", !kBig, kUnmarked), ""},
    {"PairBigEndianAfterALineFeed", Utf16("\n<r>" + kPair + "</r>", kBig, kUnmarked), ""},
    {"PairBigEndianMarked", Utf16("<r>" + kPair + "</r>", kBig), ""},
};

class Utf16Cases : public ScriptReading, public testing::WithParamInterface<Utf16Case> {};

TEST_P(Utf16Cases, AreToldAsTheParserTellsThem) {
  const Outcome outcome = ExpectAlike(GetParam().text);
  if (GetParam().place.empty()) {
    EXPECT_EQ(outcome.elements, (Elements{{"r", "\xF0\x9D\x84\x9E"}}));
    EXPECT_EQ(outcome.reports, std::vector<std::string>{});
    return;
  }
  EXPECT_FALSE(outcome.read);
  EXPECT_EQ(outcome.reports, std::vector<std::string>{"The script could not be read: (it holds a UTF-16 surrogate "
                                                      "without its pair " +
                                                      GetParam().place + ", at 'test')"});
}

INSTANTIATE_TEST_SUITE_P(Texts, Utf16Cases, testing::ValuesIn(kUtf16Cases),
                         [](const testing::TestParamInfo<Utf16Case>& info) { return std::string(info.param.name); });

// The encodings the README names: one of one byte per character is read
// where the ASCII characters of XML's markup stand at their own bytes and at
// no other; any other is refused as unknown.
struct Encoding {
  friend void PrintTo(const Encoding& c, std::ostream* os) { *os << c.name; }
  const char* name;
  std::string byte;                 // a byte of the encoding beyond ASCII, if it has one
  std::optional<std::string> read;  // that byte in UTF-8, or nothing for a refusal
};

const Encoding kReadmeEncodings[] = {
    {"US-ASCII", "", ""},
    {"ISO-8859-1", "\xE9", "\xC3\xA9"},
    {"ISO-8859-2", "\xB1", "\xC4\x85"},
    {"ISO-8859-16", "\xA4", "\xE2\x82\xAC"},
    {"windows-1250", "\x8A", "\xC5\xA0"},
    {"windows-1258", "\x80", "\xE2\x82\xAC"},
    {"KOI8-R", "\xC1", "\xD0\xB0"},
    {"KOI8-U", "\xA4", "\xD1\x94"},
    {"CP437", "\x82", "\xC3\xA9"},
    {"CP850", "\x82", "\xC3\xA9"},
    {"CP866", "\x80", "\xD0\x90"},
    // EBCDIC: no byte of the markup where ASCII has it.
    {"IBM037", "", std::nullopt},
    {"IBM500", "", std::nullopt},
    {"IBM1047", "", std::nullopt},
    // Letters where ASCII has "[", "]", "|" or "#".
    {"ISO646-DE", "", std::nullopt},
    {"ISO646-FR", "", std::nullopt},
    {"ISO646-GB", "", std::nullopt},
    // A second byte for "(", ")", ",", "-" and ".".
    {"ARMSCII-8", "", std::nullopt},
    // Several bytes a character, or a state.
    {"Shift_JIS", "", std::nullopt},
    {"ISO-2022-JP", "", std::nullopt},
};

class ReadmeEncodings : public ScriptReading, public testing::WithParamInterface<Encoding> {};

TEST_P(ReadmeEncodings, AreReadOrRefusedAsTheReadmeSays) {
  const Encoding& encoding = GetParam();
  const std::string text =
      "<?xml version=\"1.0\" encoding=\"" + std::string(encoding.name) + "\"?><r><a>v" + encoding.byte + "</a></r>";
  const Outcome outcome = ExpectAlike(text);
  if (encoding.read) {
    EXPECT_EQ(outcome.elements, (Elements{{"r", ""}, {"a", "v" + *encoding.read}}));
    return;
  }
  EXPECT_FALSE(outcome.read);
  ASSERT_EQ(outcome.reports.size(), 1u);
  EXPECT_EQ(outcome.reports[0].rfind("The script could not be read: (unknown encoding", 0), 0u) << outcome.reports[0];
}

INSTANTIATE_TEST_SUITE_P(Named, ReadmeEncodings, testing::ValuesIn(kReadmeEncodings),
                         [](const testing::TestParamInfo<Encoding>& info) {
                           std::string name = info.param.name;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// And the README's two ranges, each whole.
TEST_F(ScriptReading, TheReadmesRangesOfEncodingsAreRead) {
  std::vector<std::string> names;
  for (int part = 2; part <= 16; ++part) {
    if (part != 12) names.push_back("ISO-8859-" + std::to_string(part));
  }
  for (int page = 1250; page <= 1258; ++page) names.push_back("windows-" + std::to_string(page));
  for (const std::string& name : names) {
    EXPECT_TRUE(ExpectAlike("<?xml version=\"1.0\" encoding=\"" + name + "\"?><r>v</r>").read) << name;
  }
}

TEST_F(ScriptReading, AFlowScriptIsReadWithoutTheParserAsWithIt) {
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

// The parser is given a long text in pieces of 64 MiB, so as not to hold a
// copy of it whole: a tag or a value that a piece's end cuts reads as any.
TEST_F(ScriptReading, ATagOrAValueCutByTheParsersPieceIsReadWhole) {
  constexpr std::size_t kPiece = 64u << 20;
  for (const std::size_t blanks : {kPiece - 5, kPiece - 9}) {  // "<a|bc>", then "<abc>v|alue"
    const std::string text = "<r>" + std::string(blanks, ' ') + "<abc>value</abc></r>";
    const Outcome outcome = Read(ParseScriptWithoutShortcut, text);
    EXPECT_TRUE(outcome.read) << blanks;
    EXPECT_EQ(outcome.elements, (Elements{{"r", ""}, {"abc", "value"}})) << blanks;
  }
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
