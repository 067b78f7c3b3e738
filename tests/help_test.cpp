#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/rtf_reader.h"

namespace numi {
namespace {

std::string Doc(const std::string& body) {
    return "{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fnil\\fcharset238 Tahoma;}{\\f1\\fswiss Arial;}"
           "{\\f2\\fnil\\fcharset2 Symbol;}}"
           "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green128\\blue0;}" +
           body + "}";
}

TEST(RtfReaderTest, TextOfSnippets) {
    const struct {
        const char* what;
        std::string rtf;
        std::string text;
    } cases[] = {
        {"plain words", Doc("Hello world"), "Hello world"},
        {"paragraphs and a line break", Doc("one\\par two\\line three\\par"), "one\ntwo\nthree"},
        {"tabs", Doc("a\\tab b"), "a\tb"},
        {"escaped braces and backslash", Doc("\\{x\\} \\\\"), "{x} \\"},
        {"Polish letters through code page 1250", Doc("\\'b9\\'e6\\'ea\\'b3\\'f1\\'f3\\'9c\\'9f\\'bf \\'a3\\'8c"),
         "ąćęłńóśźż ŁŚ"},
        {"code page 1252 of the document", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\'80}", "café €"},
        {"a font's character set wins over the document's code page",
         "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset238 Tahoma;}}\\f0 \\'b3}", "ł"},
        {"\\u with its one-character fallback", Doc("\\u322?\\u261\\'b9d"), "łąd"},
        {"\\uc2 skips two fallback characters", Doc("\\uc2\\u380 ab c"), "ż c"},
        {"\\uc0 skips nothing", Doc("\\uc0\\u380 z"), "żz"},
        {"a negative \\u above 32767", Doc("\\u-3913?"), "\xEF\x82\xB7"},
        {"a surrogate pair", Doc("\\u-10179?\\u-8704?"), "\xF0\x9F\x98\x80"},
        {"fallback skipping ends with the group", Doc("{\\uc3\\u322 a}bc"), "łbc"},
        {"nested groups", Doc("{a{b{c}}d}e"), "abcde"},
        {"an ignorable destination is skipped", Doc("a{\\*\\generator Writer 1.0;}b{\\*\\unknownthing {x}y}c"), "abc"},
        {"document information is skipped", Doc("{\\info{\\title T}{\\author A}}text"), "text"},
        {"an embedded picture is skipped", Doc("a{\\pict\\pngblip\\picw10\\pich10 89504e470d0a1a0a}b"), "ab"},
        {"a binary block inside a picture", Doc("a{\\pict\\bin3 }{x}b"), "ab"},
        {"a field shows its result only", Doc("{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}"), "link"},
        {"WordPad bullets", Doc("{\\pntext\\f2\\'b7\\tab}{\\*\\pn\\pnlvlblt\\pnf2{\\pntxtb\\'b7}}item\\par"),
         "•\titem"},
        {"Writer bullets", Doc("{\\listtext\\pard\\plain \\u8226\\'95\\tab}item"), "•\titem"},
        {"typographic symbols", Doc("\\endash\\emdash\\lquote\\rquote\\ldblquote\\rdblquote\\bullet~\\~"),
         "–—‘’“”•~\xC2\xA0"},
        {"line ends in the file are not text", Doc("a\r\nb\nc"), "abc"},
        {"an escaped line end is a paragraph", Doc("a\\\nb"), "a\nb"},
        {"trailing blanks after the document", Doc("x") + "\r\n\0", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            EXPECT_EQ(ReadRtf(c.rtf).Text(), c.text);
        } catch (const RtfError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

TEST(RtfReaderTest, CharacterFormatting) {
    RtfDocument d = ReadRtf(Doc("n{\\b b\\i bi}\\ul u\\ulnone\\fs40 big\\cf1 red\\cf2 green\\cf0 auto\\f1 arial"
                               "\\plain p\\b x\\b0 y"));
    ASSERT_EQ(d.paragraphs.size(), 1u);
    const std::vector<RtfRun>& r = d.paragraphs[0].runs;
    const struct {
        std::string text;
        bool bold, italic, underline;
        int halfPoints;
        std::optional<RtfColor> color;
        std::string font;
    } want[] = {
        {"n", false, false, false, 24, std::nullopt, "Tahoma"},
        {"b", true, false, false, 24, std::nullopt, "Tahoma"},
        {"bi", true, true, false, 24, std::nullopt, "Tahoma"},
        {"u", false, false, true, 24, std::nullopt, "Tahoma"},
        {"big", false, false, false, 40, std::nullopt, "Tahoma"},
        {"red", false, false, false, 40, RtfColor{255, 0, 0}, "Tahoma"},
        {"green", false, false, false, 40, RtfColor{0, 128, 0}, "Tahoma"},
        {"auto", false, false, false, 40, std::nullopt, "Tahoma"},
        {"arial", false, false, false, 40, std::nullopt, "Arial"},
        {"p", false, false, false, 24, std::nullopt, "Tahoma"},
        {"x", true, false, false, 24, std::nullopt, "Tahoma"},
        {"y", false, false, false, 24, std::nullopt, "Tahoma"},
    };
    ASSERT_EQ(r.size(), std::size(want));
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(want[i].text);
        EXPECT_EQ(r[i].text, want[i].text);
        EXPECT_EQ(r[i].style.bold, want[i].bold);
        EXPECT_EQ(r[i].style.italic, want[i].italic);
        EXPECT_EQ(r[i].style.underline, want[i].underline);
        EXPECT_EQ(r[i].style.halfPoints, want[i].halfPoints);
        EXPECT_EQ(r[i].style.color, want[i].color);
        EXPECT_EQ(r[i].style.font, want[i].font);
    }
}

TEST(RtfReaderTest, ParagraphFormatting) {
    RtfDocument d = ReadRtf(Doc("\\qc centred\\par\\pard\\li720\\fi-360\\ri100\\tx1440\\tx2880 hanging\\par"
                               "\\pard\\qr right\\par\\qj last without a mark"));
    ASSERT_EQ(d.paragraphs.size(), 4u);
    EXPECT_EQ(d.paragraphs[0].align, RtfAlign::Center);
    EXPECT_EQ(d.paragraphs[1].align, RtfAlign::Left);
    EXPECT_EQ(d.paragraphs[1].leftIndent, 720);
    EXPECT_EQ(d.paragraphs[1].firstLine, -360);
    EXPECT_EQ(d.paragraphs[1].rightIndent, 100);
    EXPECT_EQ(d.paragraphs[1].tabStops, (std::vector<int>{1440, 2880}));
    EXPECT_EQ(d.paragraphs[2].align, RtfAlign::Right);
    EXPECT_EQ(d.paragraphs[2].leftIndent, 0);
    EXPECT_EQ(d.paragraphs[3].align, RtfAlign::Justify);
    EXPECT_EQ(d.paragraphs[3].Text(), "last without a mark");
}

TEST(RtfReaderTest, DamagedInputIsAClearError) {
    const struct {
        const char* what;
        std::string rtf;
        const char* message;  // a part of the error's text
    } cases[] = {
        {"empty", "", "not a rich-text file"},
        {"plain text", "Hello", "not a rich-text file"},
        {"unclosed group", "{\\rtf1 abc{\\b x}", "ends early"},
        {"a closing brace too many", "{\\rtf1 a}}", "closing brace"},
        {"text after the end", "{\\rtf1 a}b", "after the end"},
        {"truncated in a control word", "{\\rtf1 a\\", "ends inside a control word"},
        {"truncated in a hex escape", "{\\rtf1 a\\'4", "hex escape"},
        {"a broken hex escape", "{\\rtf1 a\\'zz}", "hex escape"},
        {"a number that overflows", "{\\rtf1 \\fs99999999999 a}", "number too large"},
        {"a negative number that overflows", "{\\rtf1 \\li-2147483649 a}", "number too large"},
        {"a binary block longer than the file", "{\\rtf1 {\\pict\\bin500 ab}}", "binary block"},
        {"a binary block without a length", "{\\rtf1 \\bin a}", "binary block"},
        {"a giant group depth", "{\\rtf1 " + std::string(100000, '{'), "nested deeper"},
        {"an unknown code page", "{\\rtf1\\ansi\\ansicpg932 a}", "code page"},
        {"an overlong control word", "{\\rtf1 \\" + std::string(40, 'a') + " x}", "too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ReadRtf(c.rtf);
            ADD_FAILURE() << "read without an error";
        } catch (const RtfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(RtfReaderTest, DepthLimitIsExact) {
    std::string deep = "{\\rtf1 ";
    for (int i = 1; i < kRtfMaxDepth; ++i) deep += "{";
    deep += "x";
    for (int i = 0; i < kRtfMaxDepth; ++i) deep += "}";
    EXPECT_EQ(ReadRtf(deep).Text(), "x");
    EXPECT_THROW(ReadRtf("{" + deep + "}"), RtfError);
}

}  // namespace
}  // namespace numi
