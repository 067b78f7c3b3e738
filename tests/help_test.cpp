/*
 * Checks the help book from its bytes up to its window: rich text is parsed into paragraphs, runs
 * and table cells, those are laid out and painted, and the viewer pages through files on disk. The
 * reader tests hand literal strings to ReadRtf and compare the document or the error it yields.
 * The viewer tests share HelpFixture, which writes a small book in two languages and then drives
 * the real form by its buttons, keys and wheel. The fixture sets the global Services() state
 * before it creates the form, and a page's text and picture are taken from disk when the form
 * turns to it, so tests alter the files or the language folder before turning. The last tests
 * paint or scroll a RichText box on its own and feed the word breaker that keeps long words within
 * it.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "extras/help_viewer.h"
#include "formats/rtf_reader.h"
#include "harness.h"
#include "platform/files.h"
#include "toolkit/rich_text.h"
#include "toolkit/text.h"
#include "services/shared_state.h"
#include "../tools/assetgen/image_files.h"

namespace numi {
namespace {

// Wraps a body in a header the cases lean on: code page 1250, font 0 (Tahoma) as the default, font
// 1 Arial and font 2 Symbol. The colour table opens with an empty entry, so \cf0 means no colour,
// \cf1 is red and \cf2 is the green 0, 128, 0.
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
        // An error is caught inside the loop, so one snippet the reader refuses is reported with
        // its name while the remaining ones still run.
        try {
            EXPECT_EQ(ReadRtf(c.rtf).Text(), c.text);
        } catch (const RtfError& e) {
            ADD_FAILURE() << e.what();
        }
    }
}

// Follows one line of text through its style changes. Leaving a group brings back the style from
// before it, so "u" is no longer bold or italic, while words outside a group last until changed:
// \fs40 still holds at "arial", four colour and font changes later. \plain then returns size,
// colour and font to their defaults.
TEST(RtfReaderTest, CharacterFormatting) {
    RtfDocument d = ReadRtf(Doc("n{\\b b\\i bi}\\ul u\\ulnone\\fs40 big\\cf1 red\\cf2 green\\cf0 auto\\f1 arial"
                               "\\plain p\\b x\\b0 y"));
    ASSERT_EQ(d.paragraphs.size(), 1u);
    const std::vector<RtfRun>& r = d.paragraphs[0].runs;
    const struct {
        std::string text;
        bool bold, italic, underline;
        // Sizes are in half points: 24, the default, is 12 points, and \fs40 is 20 points.
        int halfPoints;
        // Empty means the text has no colour of its own, which differs from black: the viewer
        // picks a colour for such text to suit the page.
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
    // Stops the test on a different count, since the loop below uses the index of a run to look up
    // the expected row.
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

// Indents and tab stops are in twips, 1440 to the inch. The negative first-line value makes a
// hanging indent: the first line starts at 720 - 360 = 360 and the others at 720. \pard clears
// what the paragraph before it set, which is why the third one is back to a left indent of 0.
TEST(RtfReaderTest, ParagraphFormatting) {
    RtfDocument d = ReadRtf(Doc("\\qc centred\\par\\pard\\li720\\fi-360\\ri100\\tx1440\\tx2880 hanging\\par"
                               "\\pard\\qr right\\par\\qj last without a mark"));
    // Three \par marks give four paragraphs, because text after the last mark forms a paragraph of
    // its own.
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

// Input that cannot be read must end in an RtfError with a telling message, not in partial text.
// The number cases lie outside 32 bits; -2147483649 is just one below the lowest value that fits.
// The deep case opens 100000 more groups, which the reader has to refuse at its depth limit.
TEST(RtfReaderTest, DamagedInputIsAClearError) {
    const struct {
        const char* what;
        std::string rtf;
        // In the case cut off inside a group, two groups are open at the end: the document's own
        // and the bold one.
        const char* message;  // a part of the error's text
    } cases[] = {
        {"empty", "", "not a rich-text file"},
        {"plain text", "Hello", "not a rich-text file"},
        {"cut off inside a group", "{\\rtf1 abc{\\b x", "ends early: 2 groups"},
        {"a closing brace before the document", "}{\\rtf1 a}", "not a rich-text file"},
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
            // Reached when ReadRtf returns normally, which would otherwise let a damaged snippet
            // pass unnoticed.
            ADD_FAILURE() << "read without an error";
        } catch (const RtfError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// What editors and word processors leave in and around a page, and what a page does not show.
TEST(RtfReaderTest, ToleratedAndHiddenText) {
    // The tolerance has edges that the damaged cases mark from the other side. One missing brace,
    // the document's own, is forgiven, but two open groups are an error. An oversized number is
    // passed over inside a skipped group, yet it is an error in the text proper.
    const struct {
        const char* what;
        std::string rtf;
        // For broken UTF-8, a lead byte without its follower, a stray follower and a sequence cut
        // short by the closing brace give one replacement character apiece, and the letters around
        // them survive.
        std::string text;
    } cases[] = {
        {"a byte-order mark", "\xEF\xBB\xBF{\\rtf1 a}", "a"},
        {"text after the last brace", "{\\rtf1 a}b {c}", "a"},
        {"a closing brace too many", "{\\rtf1 a}}", "a"},
        {"the final brace missing", "{\\rtf1 a\\par {\\b b} c", "a\nb c"},
        {"UTF-8 bytes as they are", "{\\rtf1\\ansi\\ansicpg65001 Za\xC5\xBC\xC3\xB3}", "Zażó"},
        {"UTF-8 bytes as hex escapes", "{\\rtf1\\ansicpg65001 \\'c5\\'82\\'c4\\'87}", "łć"},
        {"UTF-8 under a font of the ANSI set",
         "{\\rtf1\\ansicpg65001{\\fonttbl{\\f0\\fcharset0 Arial;}}\\f0 \\'e2\\'82\\'ac}", "€"},
        {"broken UTF-8 shows as replacement characters", "{\\rtf1\\ansicpg65001 a\\'c5b\\'82c\xE2\x82}",
         "a\uFFFDb\uFFFDc\uFFFD"},
        {"large numbers in skipped groups",
         "{\\rtf1 a{\\*\\rsidtbl \\rsid123456789012345678}{\\pict\\picw99999999999 00}b}", "ab"},
        {"hidden text", "{\\rtf1 a{\\v secret}b\\v c\\v0 d}", "abd"},
        {"a tracked deletion", "{\\rtf1 keep{\\deleted gone} \\deleted x\\deleted0 y}", "keep y"},
        {"a hidden paragraph mark joins its paragraph to the next", "{\\rtf1 one{\\v\\par}two\\par three}",
         "onetwo\nthree"},
        {"plain ends hidden text", "{\\rtf1 \\v a\\plain b}", "b"},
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

TEST(RtfReaderTest, RaisedLoweredAndStruckRuns) {
    RtfDocument d = ReadRtf(Doc("E=mc{\\super 2} H{\\sub 2}O {\\strike old} \\up6 u\\dn4 d\\nosupersub n"));
    ASSERT_EQ(d.paragraphs.size(), 1u);
    using B = RtfBaseline;
    const struct {
        std::string text;
        B baseline;
        bool strike;
    } want[] = {{"E=mc", B::Normal, false}, {"2", B::Super, false}, {" H", B::Normal, false}, {"2", B::Sub, false},
                {"O ", B::Normal, false},   {"old", B::Normal, true}, {" ", B::Normal, false}, {"u", B::Super, false},
                {"d", B::Sub, false},       {"n", B::Normal, false}};
    const std::vector<RtfRun>& r = d.paragraphs[0].runs;
    ASSERT_EQ(r.size(), std::size(want));
    for (size_t i = 0; i < r.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r[i].text, want[i].text);
        EXPECT_EQ(r[i].style.baseline, want[i].baseline);
        EXPECT_EQ(r[i].style.strike, want[i].strike);
    }
}

// A row's cells stand side by side, each to its \cellx border (from the row's left edge);
// paragraphs in a cell are its lines; a row without borders gets cells an inch wide; a row left
// open at the end of the page still shows.
TEST(RtfReaderTest, TablesByTheirCellBorders) {
    const struct {
        const char* what;
        std::string rtf;
        // Borders are measured from the row's left edge, so with \trleft-108 the border \cellx2000
        // becomes 2000 + 108 = 2108 and 4000 becomes 4108. The third, 1000, would lie left of the
        // second; its cell gets a width of 360 instead and ends at 4108 + 360 = 4468. Without
        // borders the cells end at 1440 and 2880.
        std::vector<std::vector<std::pair<std::string, int>>> rows;  // per row: cell text, right border
        std::string text;
    } cases[] = {
        {"borders, a cell of two lines, one border out of order",
         Doc("\\trowd\\trgaph108\\trleft-108\\cellx2000\\cellx4000\\cellx1000\\pard\\intbl one\\cell two\\par "
             "lines\\cell three\\cell\\row\\pard after"),
         {{{"one", 2108}, {"two\nlines", 4108}, {"three", 4468}}},
         "one\ttwo\nlines\tthree\nafter"},
        {"no borders", Doc("\\trowd\\intbl a\\cell b\\cell\\row"), {{{"a", 1440}, {"b", 2880}}}, "a\tb"},
        {"two rows", Doc("\\trowd\\cellx500\\intbl a\\cell\\row\\trowd\\cellx900\\intbl b\\cell\\row"),
         {{{"a", 500}}, {{"b", 900}}}, "a\nb"},
        {"a row left open", Doc("\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b"), {{{"a", 1000}, {"b", 2000}}},
         "a\tb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RtfDocument d = ReadRtf(c.rtf);
        EXPECT_EQ(d.Text(), c.text);
        std::vector<std::vector<std::pair<std::string, int>>> rows;
        for (const RtfParagraph& p : d.paragraphs) {
            // A paragraph without cells is ordinary text, such as "after" in the first case, and
            // is no row.
            if (p.cells.empty()) continue;
            // A row keeps its text in its cells alone; text in its runs as well would be shown
            // twice.
            EXPECT_TRUE(p.runs.empty());
            rows.emplace_back();
            for (const RtfCell& cell : p.cells) rows.back().push_back({cell.Text(), cell.right});
        }
        EXPECT_EQ(rows, c.rows);
    }
}

TEST(RtfReaderTest, DepthLimitIsExact) {
    std::string deep = "{\\rtf1 ";
    // Counts from 1 because the document's own brace is already open, so "x" sits at exactly
    // kRtfMaxDepth groups, the deepest level that must still be read.
    for (int i = 1; i < kRtfMaxDepth; ++i) deep += "{";
    deep += "x";
    for (int i = 0; i < kRtfMaxDepth; ++i) deep += "}";
    EXPECT_EQ(ReadRtf(deep).Text(), "x");
    EXPECT_THROW(ReadRtf("{" + deep + "}"), RtfError);
}

// A help book of its own: page n says "<language> n" on a picture whose corner is colour n.
struct HelpFixture {
    // Members are destroyed in reverse order, so the form, declared last, goes first, while the
    // application and the folders it uses still exist.
    test::HeadlessApp h;
    test::ProgramDirFixture program;
    test::TempDir languages;
    TForm_pomoc* form = nullptr;
    std::unique_ptr<TForm_pomoc> owned;

    // Gives each page a colour that tells it from the others: page 1 is 10, 95, 40 and page 11 is
    // 110, 45, 40. Both channels stay within a byte for the eleven pages.
    static Color PageColour(int n) { return Color{static_cast<uint8_t>(10 * n), static_cast<uint8_t>(100 - 5 * n), 40}; }

    HelpFixture() {
        // Has to come first: it starts a fresh shared state, and the folders and texts set below
        // would be lost if it ran after them. ProgramDir is set again for the same reason,
        // although the ProgramDirFixture member has already pointed it at its folder.
        test::ResetState();
        Services().ProgramDir = program.dir();
        Services().Texts["oth/hlp1"] = "page missing";
        Services().Texts["oth/hlp2"] = "page damaged:";
        Services().Texts["mnu/mnu9"] = "Help";
        // Both languages get a full set of pages whose text names the language, so a test can read
        // off which folder a page came from.
        for (const char* language : {"polski", "english"}) {
            std::filesystem::create_directories(languages.path() / language);
            for (int n = 1; n <= TForm_pomoc::kPages; ++n)
                WritePage(language, n, "{\\rtf1 " + std::string(language) + " " + std::to_string(n) + "}");
        }
        for (int n = 1; n <= TForm_pomoc::kPages; ++n) WritePicture(n, PageColour(n));
        Services().LanguageDir = (languages.path() / "polski").string();
        owned = std::make_unique<TForm_pomoc>();
        form = owned.get();
    }
    // Writes over an existing page too, which is how tests put damaged or coloured text in place
    // of the plain one.
    void WritePage(const std::string& language, int n, const std::string& rtf) {
        test::WriteFile(languages.path() / language / ("hlpd" + std::to_string(n) + ".rtf"), rtf);
    }
    // Paints a white picture of 290 by 465 pixels with the given colour in its last pixel alone.
    // If the viewer sampled any other spot, it would find white and the colour tests would fail.
    void WritePicture(int n, Color corner) {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 290, 465);
        cairo_t* cr = cairo_create(s);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, corner.r / 255.0, corner.g / 255.0, corner.b / 255.0);
        cairo_rectangle(cr, 289, 464, 1, 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        std::filesystem::path path = program.data() / ("hlpi" + std::to_string(n) + ".numi");
        std::filesystem::remove(path);
        assetgen::WriteBmp24(s, path);
        cairo_surface_destroy(s);
    }
    // The text of the page now in the box, including any message shown in place of a page.
    std::string Text() { return form->RichEdtPomoc->Document().Text(); }
};

TEST(HelpViewerTest, NavigationTable) {
    HelpFixture f;
    TForm_pomoc& v = *f.form;
    v.FormShow();
    const struct {
        const char* what;
        int from;
        // The actions go straight to the form's handlers, without the event queue. A wheel step of
        // -1 turns forward and 1 turns back.
        std::function<void()> act;
        int to;  // 0: stays where it was, without loading the page again
    } cases[] = {
        {"next button", 1, [&] { v.btnNastepna->Click(); }, 2},
        {"right arrow", 4, [&] { v.FormKeyDown(SDLK_RIGHT); }, 5},
        {"wheel down", 4, [&] { v.FormMouseWheel(-1); }, 5},
        {"next on the last page", 11, [&] { v.btnNastepna->Click(); }, 0},
        {"right arrow on the last page", 11, [&] { v.FormKeyDown(SDLK_RIGHT); }, 0},
        {"previous button", 5, [&] { v.btnPoprzednia->Click(); }, 4},
        {"left arrow", 5, [&] { v.FormKeyDown(SDLK_LEFT); }, 4},
        {"wheel up", 5, [&] { v.FormMouseWheel(1); }, 4},
        {"previous on the first page", 1, [&] { v.btnPoprzednia->Click(); }, 0},
        {"wheel up on the first page", 1, [&] { v.FormMouseWheel(1); }, 0},
        {"first button", 7, [&] { v.btnPoczatek->Click(); }, 1},
        {"up arrow", 7, [&] { v.FormKeyDown(SDLK_UP); }, 1},
        {"first on the first page", 1, [&] { v.btnPoczatek->Click(); }, 0},
        {"last button", 3, [&] { v.btnKoniec->Click(); }, 11},
        {"down arrow", 3, [&] { v.FormKeyDown(SDLK_DOWN); }, 11},
        {"last on the last page", 11, [&] { v.btnKoniec->Click(); }, 0},
        {"down arrow on the last page", 11, [&] { v.FormKeyDown(SDLK_DOWN); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case on a known page, so the rows do not depend on one another's outcome.
        v.ShowHelpPage(c.from);
        // A page loaded again would replace this.
        v.RichEdtPomoc->SetPlainText("untouched");
        c.act();
        // At either end of the book the page number alone would not reveal a needless reload,
        // since it stays the same; the marker text put in the box does.
        if (c.to == 0) {
            EXPECT_EQ(v.CurrentPage(), c.from);
            EXPECT_EQ(f.Text(), "untouched");
        } else {
            EXPECT_EQ(v.CurrentPage(), c.to);
            EXPECT_EQ(f.Text(), "polski " + std::to_string(c.to));
            EXPECT_EQ(v.lblStrona->Caption(), std::to_string(c.to) + "/11");
        }
    }
}

TEST(HelpViewerTest, EveryShowingStartsOnPageOneAndWheelAndEscapeWorkThroughTheWindow) {
    HelpFixture f;
    // Queues a wheel event at a later virtual moment. The step is captured by value because the
    // inner function runs after this one has returned.
    auto wheel = [&](int64_t at, int y) {
        f.h.At(at, [y] {
            SDL_Event e{};
            e.type = SDL_MOUSEWHEEL;
            e.wheel.y = y;
            e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
            SDL_PushEvent(&e);
        });
    };
    int64_t t = f.h.clock().NowMs();
    // Six steps down from page 1 lead to page 7. They fall at t + 10 to t + 60, before the look at
    // t + 100 and the Escape at t + 110.
    for (int i = 1; i <= 6; ++i) wheel(t + 10 * i, -1);
    int seen = 0;
    f.h.At(t + 100, [&] { seen = f.form->CurrentPage(); });
    f.h.KeyAt(t + 110, SDLK_ESCAPE);
    // Returns only when the form closes, so the wheel steps, the look and the Escape all have to
    // be scheduled beforehand. Without the Escape the test would not get past this call.
    f.form->ShowModal();
    EXPECT_EQ(seen, 7);
    EXPECT_FALSE(f.form->IsShown());

    // The clock moved on during the first showing, so the new moments are counted from its present
    // time. The form was left on page 7, which makes page 1 in the second showing a real reset.
    t = f.h.clock().NowMs();
    f.h.At(t + 50, [&] { seen = f.form->CurrentPage(); });
    f.h.KeyAt(t + 60, SDLK_ESCAPE);
    f.form->ShowModal();
    EXPECT_EQ(seen, 1);
    EXPECT_EQ(f.form->lblTopic->Caption(), "Help");
}

TEST(HelpViewerTest, PageColourComesFromThePicturesCorner) {
    HelpFixture f;
    const Color darkGreen{0, 100, 0};
    // Replaces the picture of page 3, whose colour would have been 30, 85, 40, so the expected
    // value there cannot come from the page number.
    f.WritePicture(3, darkGreen);
    f.form->FormShow();
    for (int n : {1, 2, 3, 11}) {
        SCOPED_TRACE(n);
        f.form->ShowHelpPage(n);
        Color want = n == 3 ? darkGreen : HelpFixture::PageColour(n);
        EXPECT_EQ(f.form->GetColor(), want);
        // The text box has to match the form, or it would stand out as a rectangle on the page.
        EXPECT_EQ(f.form->RichEdtPomoc->GetColor(), want);
    }
}

// Text without a colour of its own reads on any page: black on a light page, white on a dark one;
// a colour of the file's own that would vanish on the page gives way, one that reads stays. The
// heading and the page number read on it too.
TEST(HelpViewerTest, TextTakesTheColourThatReadsOnThePage) {
    HelpFixture f;
    const Color light{250, 240, 200};
    f.WritePicture(1, light);
    // Both pages carry the same text, so any difference in ink comes from the background. The
    // yellow, 255, 220, 110, is close to the light page and far from the dark one, while the red
    // differs clearly from the light page. \fs48, 24 points, makes strokes thick enough to hold
    // many pixels of pure colour.
    const std::string page = "{\\rtf1{\\colortbl ;\\red255\\green220\\blue110;\\red200\\green0\\blue0;}\\fs48 "
                             "plain words {\\cf1 yellow words} {\\cf2 red words}}";
    f.WritePage("polski", 1, page);
    f.WritePage("polski", 2, page);
    f.form->FormShow();
    RichText* box = f.form->RichEdtPomoc;
    // Numbers of pixels close to each ink; blended pixels at the edges of letters may fall in none
    // of them.
    struct Ink {
        int dark = 0, light = 0, red = 0, yellow = 0;
    };
    auto look = [&] {
        Ink ink;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, box->Width(), box->Height());
        cairo_t* cr = cairo_create(s);
        box->Paint(cr);
        cairo_destroy(cr);
        // Cairo may hold back drawing, so it has to be flushed before the pixels are read
        // directly.
        cairo_surface_flush(s);
        for (int y = 0; y < box->Height(); ++y)
            for (int x = 0; x < box->Width(); ++x) {
                // The stride is in bytes and may exceed the width of a row, so the row is found in
                // bytes first and the pixel within it afterwards.
                uint32_t px = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) +
                                                                y * cairo_image_surface_get_stride(s))[x];
                int r = px >> 16 & 0xFF, g = px >> 8 & 0xFF, b = px & 0xFF;
                // The limits keep the backgrounds out of the counts: the light page has blue 200,
                // too low for light and too high for yellow, and the dark page, 20, 90, 40, has
                // too much green for dark.
                ink.dark += r < 40 && g < 40 && b < 40;
                ink.light += r > 230 && g > 230 && b > 230;
                ink.red += r > 150 && g < 60 && b < 60;
                ink.yellow += r > 240 && g > 200 && g < 235 && b > 90 && b < 130;
            }
        cairo_surface_destroy(s);
        return ink;
    };
    EXPECT_EQ(box->GetColor(), light);
    EXPECT_EQ(box->TextColor(), colors::Black);
    EXPECT_EQ(f.form->lblTopic->GetFont().color, colors::Black);
    EXPECT_EQ(f.form->lblStrona->GetFont().color, colors::Black);
    Ink onLight = look();
    EXPECT_GT(onLight.dark, 300);
    EXPECT_GT(onLight.red, 50);
    // The yellow words are still there but must be drawn in another colour, as yellow would vanish
    // on this page.
    EXPECT_EQ(onLight.yellow, 0);
    f.form->FormKeyDown(SDLK_RIGHT);
    EXPECT_EQ(box->GetColor(), HelpFixture::PageColour(2));
    EXPECT_EQ(box->TextColor(), colors::White);
    // On a dark page the heading is a slightly dimmed white, unlike the body text, which is pure
    // white.
    EXPECT_EQ(f.form->lblTopic->GetFont().color, (Color{234, 234, 234}));
    Ink onDark = look();
    EXPECT_GT(onDark.light, 300);
    EXPECT_GT(onDark.yellow, 50);
    // No near-black pixel may remain, which shows that the black chosen for page 1 was not carried
    // over.
    EXPECT_EQ(onDark.dark, 0);
}

TEST(HelpViewerTest, LanguageSwitchTakesEffectOnTheNextPage) {
    HelpFixture f;
    f.form->FormShow();
    EXPECT_EQ(f.Text(), "polski 1");
    Services().LanguageDir = (f.languages.path() / "english").string();
    // Changing the folder must leave the page on show alone; the folder is looked up when the next
    // page is loaded.
    EXPECT_EQ(f.Text(), "polski 1");
    f.form->FormKeyDown(SDLK_RIGHT);
    EXPECT_EQ(f.Text(), "english 2");
}

TEST(HelpViewerTest, MissingOrDamagedPagesSaySoAndTheBookGoesOn) {
    HelpFixture f;
    // Spoils four pages in different ways: the text of 2 is missing, the picture of 3 is missing,
    // the text of 4 is cut off and the picture of 5 is not a picture. Page 6 stays whole, to show
    // that nothing carries over from them.
    std::filesystem::remove(f.languages.path() / "polski" / "hlpd2.rtf");
    std::filesystem::remove(f.program.data() / "hlpi3.numi");
    f.WritePage("polski", 4, "{\\rtf1 unclosed {\\b group");
    test::WriteFile(f.program.data() / "hlpi5.numi", "not a picture");
    f.form->FormShow();
    const struct {
        int page;
        std::string text;
        bool picture;
    } cases[] = {
        {2, "page missing", true},
        // A page whose picture is missing or damaged still shows its text.
        {3, "polski 3", false},
        {4, "page damaged:\nhlpd4.rtf: the file ends early: 2 groups left open", true},
        {5, "polski 5", false},
        {6, "polski 6", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // One key press leads to the next row, so the rows must stay in page order from 2 on. It
        // also proves that a bad page does not block the way forward.
        f.form->FormKeyDown(SDLK_RIGHT);
        EXPECT_EQ(f.form->CurrentPage(), c.page);
        // For page 4 the message is made of the text "oth/hlp2", a line break, the file's name and
        // the reader's own error.
        EXPECT_EQ(f.Text(), c.text);
        EXPECT_EQ(!f.form->imgPomoc->GetPicture().Empty(), c.picture);
    }
}

TEST(RichTextTest, ScrollBarOnlyWhenTheTextIsTallerThanTheBox) {
    test::HeadlessApp h;
    Form form("Test");
    RichText* box = form.Add<RichText>("box", Rect{0, 0, 300, 200});
    box->SetDocument(ReadRtf("{\\rtf1 one short line}"));
    EXPECT_FALSE(box->HasScrollBar());
    // With nothing to scroll, the request is held at 0 instead of moving the text out of view.
    box->ScrollTo(50);
    EXPECT_EQ(box->ScrollTop(), 0);

    std::string longer = "{\\rtf1 ";
    for (int i = 0; i < 40; ++i) longer += "Line " + std::to_string(i) + "\\par ";
    box->SetDocument(ReadRtf(longer + "}"));
    ASSERT_TRUE(box->HasScrollBar());
    // The content's height less the box's 200 pixels is the furthest the text can scroll; a
    // request 500 beyond it must stop there.
    int extra = box->ContentHeight() - 200;
    EXPECT_GT(extra, 0);
    box->ScrollTo(extra + 500);
    EXPECT_EQ(box->ScrollTop(), extra);
    // A press on the track above the thumb turns back a page.
    box->MouseDown(300 - RichText::kScrollBarWidth / 2, 2);
    box->MouseUp(300 - RichText::kScrollBarWidth / 2, 2);
    // A page is 180 of the box's 200 pixels, so 20 pixels of the former view stay visible to help
    // the reader keep the place.
    EXPECT_EQ(box->ScrollTop(), extra - 180);
    // A new page starts at its top.
    box->SetDocument(ReadRtf(longer + "}"));
    EXPECT_EQ(box->ScrollTop(), 0);
}

// Words longer than any line get invisible break opportunities past their first kLongWord
// characters; nothing else is touched, no letter is parted from its accent, and a word is counted
// across the pieces of its paragraph.
TEST(RichTextTest, OnlyWordsLongerThanAnyLineGetBreaks) {
    const std::string zwsp = "\u200B";
    const int n = LongWordBreaker::kLongWord, k = LongWordBreaker::kChunk;
    // Repeats a letter by count of characters, not bytes, so the two-byte letter gives a string
    // twice as long that must break at the same place.
    auto letters = [](int count, const std::string& letter = "a") {
        std::string s;
        for (int i = 0; i < count; ++i) s += letter;
        return s;
    };
    const struct {
        const char* what;
        // Pieces are passed in order, as the runs of one paragraph would be. In the last case 10
        // letters complete the first n, a chunk of k follows, and two are left of the 20, which
        // holds for a chunk of 8; a change to kChunk alters that row.
        std::vector<std::string> pieces;
        std::vector<std::string> expected;
    } cases[] = {
        {"words", {"Liczymy razem, krok po kroku."}, {"Liczymy razem, krok po kroku."}},
        {"a word as long as it may be", {letters(n)}, {letters(n)}},
        {"one letter more", {letters(n + 1)}, {letters(n) + zwsp + "a"}},
        {"a chunk more", {letters(n + k + 1)}, {letters(n) + zwsp + letters(k) + zwsp + "a"}},
        {"letters of two bytes", {letters(n + 1, "\u0105")}, {letters(n, "\u0105") + zwsp + "\u0105"}},
        {"an accent stays with its letter", {letters(n) + "\u0301b"}, {letters(n) + "\u0301" + zwsp + "b"}},
        {"a blank ends a word", {letters(n - 1) + " " + letters(n - 1)}, {letters(n - 1) + " " + letters(n - 1)}},
        {"a word across pieces", {letters(n - 10), letters(20)}, {letters(n - 10), letters(10) + zwsp + letters(k) + zwsp + "aa"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new breaker for each case, because it carries the length of the current word from one
        // piece to the next.
        LongWordBreaker breaker;
        std::vector<std::string> got;
        for (const std::string& piece : c.pieces) got.push_back(breaker.Apply(piece));
        EXPECT_EQ(got, c.expected);
    }
}

// The largest help page allowed, one word without a blank: it is laid out in lines within the box
// (a thousand and more of them), and the page keeps its words as they were written.
TEST(RichTextTest, AHelpPageOfOneUnbrokenWordBreaksIntoLines) {
    test::HeadlessApp h;
    Form form("Test");
    RichText* box = form.Add<RichText>("box", Rect{0, 0, 472, 521});
    // Letters are added ten at a time while they stay below the size limit, which leaves room for
    // the closing brace.
    std::string page = "{\\rtf1 ";
    while (page.size() + 10 < SizeLimit(FileKind::HelpPage)) page += "abcdefghij";
    page += "}";
    box->SetDocument(ReadRtf(page));
    ASSERT_TRUE(box->HasScrollBar());
    // A low bound for the height: more than a thousand lines of at least 12 pixels. A word left
    // unbroken would make a single line.
    EXPECT_GT(box->ContentHeight(), 1000 * 12);
    ASSERT_EQ(box->Document().paragraphs.size(), 1u);
    // The break characters serve the layout alone; found here, they would have leaked into the
    // stored text.
    for (const RtfRun& run : box->Document().paragraphs[0].runs) EXPECT_EQ(run.text.find("\u200B"), std::string::npos);
    // Drawn, the text reaches across the box and stops short of the scroll bar.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, box->Width(), box->Height());
    cairo_t* cr = cairo_create(s);
    box->Paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(s);
    // The top left pixel serves as the background, which relies on no letter reaching it. The mask
    // drops the byte that this pixel format leaves unused.
    const uint32_t background = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s))[0] & 0xFFFFFF;
    // The rightmost column with ink, or -1 if nothing was drawn, which fails the check below. The
    // columns of the scroll bar are not scanned, so the bar itself cannot pass for text.
    int right = -1;
    for (int y = 0; y < box->Height(); ++y)
        for (int x = 0; x < box->Width() - RichText::kScrollBarWidth; ++x)
            if ((reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s))[x] &
                 0xFFFFFF) != background)
                right = std::max(right, x);
    cairo_surface_destroy(s);
    // The ink has to come within 40 pixels of the bar, so lines broken far too early would fail.
    EXPECT_GT(right, box->Width() - RichText::kScrollBarWidth - 40);
}

}  // namespace
}  // namespace numi
