/*
 * Turns the bytes of a rich-text file into paragraphs of styled runs and table rows. Reader walks
 * the input once: Step takes one character, brace or control word at a time, and Apply changes the
 * formatting of the innermost group or ends a cell, row or paragraph. Each group on stack_ starts
 * as a copy of the one around it, so closing a brace brings the earlier formatting back. Text
 * passes through the code page and UTF-8 steps to Put, which adds it to current_; cells wait in
 * rowCells_ until their row ends, and finished paragraphs go to doc_. Damage that would lose
 * content throws RtfError, while milder faults are clamped or shown as U+FFFD.
 */
#include "formats/rtf_reader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <memory>

#include "platform/text_encoding.h"

namespace numi {

std::string RtfCell::Text() const {
    std::string s;
    for (const RtfRun& r : runs) s += r.text;
    return s;
}

// A table row has cells and no runs, an ordinary paragraph runs and no cells, so only one of the
// two loops adds anything for what ReadRtf returns.
std::string RtfParagraph::Text() const {
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) s += '\t';
        s += cells[i].Text();
    }
    for (const RtfRun& r : runs) s += r.text;
    return s;
}

std::string RtfDocument::Text() const {
    std::string s;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        if (i) s += '\n';
        s += paragraphs[i].Text();
    }
    return s;
}

namespace {

// A file that is nothing but paragraph marks would otherwise grow many times its size in memory.
constexpr size_t kMaxParagraphs = 50000;
// A word of 32 letters passes; a 33rd throws.
constexpr int kMaxWordLength = 32;
// Indents and spacing beyond a page's width are damage; they are held to it.
constexpr int kMaxTwips = 31680;
// No real code page: a negative value cannot collide with a number from the file, since ansicpg
// accepts only the listed pages.
constexpr int kSymbolCodePage = -2;
constexpr int kUtf8CodePage = 65001;
// A row with more cells than this goes on as a row of its own.
constexpr size_t kMaxCells = 64;
// A cell whose row gives no border of its own is an inch wide.
constexpr int kDefaultCellTwips = 1440;

using ByteTable = std::array<std::string, 256>;

// Splits the code point into six-bit groups behind a lead byte. U+2022 gives E2 80 A2: 2 from the
// top four bits, 0 from the middle six, 0x22 from the last six. Surrogates are not checked here;
// Unicode sorts them out first.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Only pages where one byte is one character are let in, because CodePageTable looks up each byte
// alone.
bool SingleByteCodePage(int cp) { return cp == 874 || (cp >= 1250 && cp <= 1258); }

// The 256 characters of a single-byte code page, made once per code page for the whole run.
const ByteTable& CodePageTable(int codePage) {
    static std::map<int, std::unique_ptr<ByteTable>> tables;
    auto found = tables.find(codePage);
    if (found != tables.end()) return *found->second;
    auto table = std::make_unique<ByteTable>();
    for (int b = 0; b < 0x80; ++b) (*table)[b] = std::string(1, static_cast<char>(b));
    if (codePage == kSymbolCodePage) {
        // Word processors write list bullets in the Symbol font; only its bullet matters here.
        for (int b = 0x80; b < 0x100; ++b) AppendUtf8((*table)[b], 0xFFFD);
        (*table)[0xB7].clear();
        AppendUtf8((*table)[0xB7], 0x2022);
    } else {
        std::string upper;
        for (int b = 0x80; b < 0x100; ++b) upper += static_cast<char>(b);
        std::string name = "WINDOWS-" + std::to_string(codePage);
        // Every byte of a single-byte code page becomes exactly one character (or U+FFFD).
        std::string utf8 = CodePageToUtf8(upper, name.c_str());
        // Walks the converted text one character per byte value. Where no valid sequence starts,
        // that byte becomes U+FFFD and one byte is stepped over; when the text runs out early, the
        // remaining values become U+FFFD too.
        size_t at = 0;
        for (int b = 0x80; b < 0x100; ++b) {
            size_t len = at < utf8.size() ? Utf8SequenceLength(utf8, at) : 0;
            if (len == 0) {
                AppendUtf8((*table)[b], 0xFFFD);
                if (at < utf8.size()) ++at;
            } else {
                (*table)[b] = utf8.substr(at, len);
                at += len;
            }
        }
    }
    // The table lives on the heap, so this reference stays valid after the pointer moves into the
    // map and when later pages are added.
    const ByteTable& ref = *table;
    tables.emplace(codePage, std::move(table));
    return ref;
}

// Besides the symbol set, only single-byte character sets are mapped. Others, such as the East
// Asian ones, give 0, and CurrentCodePage then falls back to the document's page.
int CodePageOfCharset(int charset) {
    switch (charset) {
        case 0: return 1252;
        case 2: return kSymbolCodePage;
        case 161: return 1253;
        case 162: return 1254;
        case 163: return 1258;
        case 177: return 1255;
        case 178: return 1256;
        case 186: return 1257;
        case 204: return 1251;
        case 222: return 874;
        case 238: return 1250;
        default: return 0;  // the document's own code page
    }
}

// Where the text of a group goes: to the page, nowhere, or into the font or colour table being
// read. Inner groups inherit it, so everything nested in a skipped group is skipped as well.
enum class Dest { Text, Skip, FontTable, ColorTable };

// Paragraph formatting as it stands in a group; EndParagraph copies it to the finished paragraph
// when the mark is reached.
struct Paragraph {
    bool inTable = false;
    RtfAlign align = RtfAlign::Left;
    int leftIndent = 0, rightIndent = 0, firstLine = 0, spaceBefore = 0, spaceAfter = 0;
    std::vector<int> tabStops;
};

// The state that a pair of braces saves and restores. A font of -1 means the document's default
// font, and uc is the number of fallback characters that follow each Unicode escape.
struct Group {
    Dest dest = Dest::Text;
    RtfCharStyle chr;
    // Character formatting that keeps text off the page: hidden text and tracked deletions.
    bool hidden = false, deleted = false;
    int font = -1;
    Paragraph para;
    int uc = 1;
};

// A codePage of 0 means that the font names none and the document's own applies.
struct FontEntry {
    std::string name;
    int codePage = 0;
};

// Reads one document and is then used up, since Read moves the result out.
class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    RtfDocument Read() {
        if (in_.size() > kRtfMaxBytes) throw RtfError("the file is too large for a rich-text page");
        // Editors that save in UTF-8 put its byte-order mark first.
        if (in_.substr(0, 3) == "\xEF\xBB\xBF") in_.remove_prefix(3);
        if (in_.substr(0, 5) != "{\\rtf") throw RtfError("not a rich-text file");
        // What follows the document's last brace (blanks, a brace too many, an editor's
        // leftovers) is no part of it.
        while (pos_ < in_.size() && !finished_) Step();
        if (!finished_) {
            // Only the document's own final brace may be missing: the page is all there. A file
            // cut off deeper inside lost some of it.
            if (stack_.size() > 1)
                throw RtfError("the file ends early: " + std::to_string(stack_.size()) + " groups left open");
            CloseGroup();
        }
        // Text after the last cell of a row left open is its last cell when it was in the table.
        if (!rowCells_.empty()) FinishRow(lastPara_.inTable);
        EndParagraph(false);
        return std::move(doc_);
    }

private:
    Group& Top() { return stack_.back(); }

    void Step() {
        char c = in_[pos_];
        if (c == '{') {
            ++pos_;
            if (stack_.size() >= static_cast<size_t>(kRtfMaxDepth))
                throw RtfError("groups nested deeper than " + std::to_string(kRtfMaxDepth));
            // The conditional makes a temporary copy, so the push does not read from a stack that
            // is being reallocated.
            stack_.push_back(stack_.empty() ? Group{} : Top());
            return;
        }
        if (c == '}') {
            ++pos_;
            if (stack_.empty()) throw RtfError("a closing brace without its opening one");
            CloseGroup();
            return;
        }
        if (stack_.empty()) throw RtfError("text outside the document's group");
        if (c == '\\') {
            ++pos_;
            ControlWord();
            return;
        }
        ++pos_;
        // Line breaks in the file are only layout. They are dropped before skip_ is looked at, so
        // they do not use up a fallback character.
        if (c == '\r' || c == '\n' || c == '\0') return;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if (c == '\t') {
            Emit("\t");
            return;
        }
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x80) {
            EmitByte(b);
            return;
        }
        if (b < 0x20) return;
        if (Top().dest == Dest::ColorTable && c == ';') {
            // An entry without any component is stored as empty and means the automatic colour.
            // "\colortbl;\red255;" gives an empty entry 0 and red as entry 1, which keeps the
            // numbers used by \cf in step.
            colors_.push_back(colorSet_ ? std::optional<RtfColor>(color_) : std::nullopt);
            color_ = {};
            colorSet_ = false;
            return;
        }
        if (Top().dest == Dest::FontTable) {
            if (c == ';')
                FinishFontName();
            else
                fontText_ += c;
            return;
        }
        Emit(std::string(1, c));
    }

    void CloseGroup() {
        // A character's bytes belong to one group.
        DropPending();
        // The last font name may lack its semicolon. fontName_ is set only between \f and the end
        // of its name, so the closing of the table itself adds no second entry.
        if (Top().dest == Dest::FontTable && fontName_) FinishFontName();
        // A last paragraph without its mark keeps the formatting it was written with.
        if (stack_.size() == 1) lastPara_ = Top().para;
        stack_.pop_back();
        // Fallback characters do not reach past the end of their group.
        skip_ = 0;
        if (stack_.empty()) finished_ = true;
    }

    // Reads the optional number after a control word; present tells a missing number from a zero.
    // A minus sign is taken only when a digit follows, otherwise it stays in the text.
    int32_t Number(bool& present) {
        present = false;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() &&
            std::isdigit(static_cast<unsigned char>(in_[pos_ + 1]))) {
            negative = true;
            ++pos_;
        }
        const int64_t limit = negative ? 2147483648LL : 2147483647LL;
        int64_t value = 0;
        int digits = 0;
        while (pos_ < in_.size() && std::isdigit(static_cast<unsigned char>(in_[pos_]))) {
            // Once past the limit the value stops growing, so 64 bits cannot overflow however many
            // digits follow.
            if (value <= limit) value = value * 10 + (in_[pos_] - '0');
            ++pos_;
            ++digits;
        }
        if (value > limit) {
            // Word processors keep revision ids and the like larger than the format's numbers in
            // groups no reader shows; there a number only has to end.
            if (stack_.empty() || Top().dest != Dest::Skip)
                throw RtfError("a number too large at byte " + std::to_string(pos_));
            value = limit;
        }
        present = digits > 0;
        return static_cast<int32_t>(negative ? -value : value);
    }

    void ControlWord() {
        if (pos_ >= in_.size()) throw RtfError("the file ends inside a control word");
        char c = in_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        size_t start = pos_;
        while (pos_ < in_.size() && std::isalpha(static_cast<unsigned char>(in_[pos_]))) {
            if (pos_ - start >= static_cast<size_t>(kMaxWordLength)) throw RtfError("a control word too long");
            ++pos_;
        }
        std::string word(in_.substr(start, pos_ - start));
        bool has = false;
        int32_t n = Number(has);
        // One blank ends a control word and is not text; a second one is, so "\b  x" shows " x".
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        // This has to come before the skip_ test: even as a fallback character the raw bytes must
        // be jumped over, since they may hold braces and backslashes.
        if (word == "bin") {
            // Binary data counts as one character of a Unicode escape's fallback, and is never text.
            if (!has || n < 0) throw RtfError("a binary block without its length");
            if (static_cast<size_t>(n) > in_.size() - pos_) throw RtfError("the file ends inside a binary block");
            pos_ += static_cast<size_t>(n);
            if (skip_ > 0) --skip_;
            return;
        }
        // A control word counts as one fallback character and has no effect then.
        if (skip_ > 0) {
            --skip_;
            return;
        }
        Apply(word, has, n);
    }

    // A backslash followed by something other than a letter. Hex escapes come first because their
    // two digits must be consumed even when the escape is skipped: "\'e9" is a single fallback
    // character, not three.
    void ControlSymbol(char c) {
        if (c == '\'') {
            if (in_.size() - pos_ < 2) throw RtfError("the file ends inside a hex escape");
            int hi = Hex(in_[pos_]), lo = Hex(in_[pos_ + 1]);
            if (hi < 0 || lo < 0) throw RtfError("a broken hex escape at byte " + std::to_string(pos_));
            pos_ += 2;
            if (skip_ > 0) {
                --skip_;
                return;
            }
            EmitByte(static_cast<unsigned char>(hi * 16 + lo));
            return;
        }
        if (skip_ > 0) {
            --skip_;
            return;
        }
        switch (c) {
            case '\\': case '{': case '}':
                if (Top().dest == Dest::FontTable) fontText_ += c;
                else Emit(std::string(1, c));
                break;
            case '~': Emit("\xC2\xA0"); break;
            case '_': Emit("\xE2\x80\x91"); break;
            // Marks a group that a reader may ignore if it does not know it. Here it is always
            // dropped, with all its nested groups.
            case '*': Top().dest = Dest::Skip; break;
            // A backslash at the end of a line means the same as \par.
            case '\r': case '\n': Apply("par", false, 0); break;
            default: break;  // optional hyphens, index marks: nothing to show
        }
    }

    static int Hex(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    static int Twips(int32_t n) { return std::clamp<int32_t>(n, -kMaxTwips, kMaxTwips); }

    // Carries out a control word on the innermost group, so the stack must not be empty. Order
    // matters: skipped groups come first, then the font and colour tables, which use up every word
    // inside them, and only then the formatting words. Unknown words fall through without effect,
    // and their groups are read as text.
    void Apply(const std::string& w, bool has, int32_t n) {
        Group& g = Top();
        static const char* const kSkipped[] = {
            "stylesheet", "info", "pict", "object", "header", "headerl", "headerr", "headerf", "footer",
            "footerl", "footerr", "footerf", "footnote", "fldinst", "nonshppict", "xe", "tc", "txe", "rxe",
            "filetbl", "listtable", "listoverridetable", "revtbl", "rsidtbl", "generator", "themedata",
            "colorschememapping", "latentstyles", "datastore", "shp", "shpinst", "template", "pn"};
        // Of a field only the instruction is listed, so its result still shows as text.
        for (const char* s : kSkipped)
            if (w == s) {
                g.dest = Dest::Skip;
                return;
            }
        if (g.dest == Dest::Skip) return;
        if (w == "fonttbl") { g.dest = Dest::FontTable; return; }
        if (w == "colortbl") { g.dest = Dest::ColorTable; color_ = {}; colorSet_ = false; return; }
        if (g.dest == Dest::FontTable) {
            if (w == "f" && has) {
                // A new \f also closes a name whose semicolon is missing.
                if (fontName_) FinishFontName();
                fontNumber_ = n;
                fontName_ = true;
                fontCodePage_ = 0;
                fontText_.clear();
            } else if (w == "fcharset" && has) {
                fontCodePage_ = CodePageOfCharset(n);
            }
            return;
        }
        if (g.dest == Dest::ColorTable) {
            int v = std::clamp<int32_t>(has ? n : 0, 0, 255);
            if (w == "red") color_.r = static_cast<uint8_t>(v), colorSet_ = true;
            else if (w == "green") color_.g = static_cast<uint8_t>(v), colorSet_ = true;
            else if (w == "blue") color_.b = static_cast<uint8_t>(v), colorSet_ = true;
            return;
        }
        // Toggles such as \b switch on without a number or with any but zero; "\b0" switches off.
        bool on = !has || n != 0;
        if (w == "ansicpg") {
            if (!has || !(SingleByteCodePage(n) || n == kUtf8CodePage))
                throw RtfError("code page " + std::to_string(n) + " is not supported");
            codePage_ = n;
        } else if (w == "deff") {
            defaultFont_ = n;
        } else if (w == "uc") {
            g.uc = std::clamp<int32_t>(has ? n : 1, 0, 16);
        } else if (w == "u" && has) {
            Unicode(n);
            skip_ = g.uc;
        } else if (w == "par" && g.para.inTable) {
            // Paragraphs inside a cell are its lines.
            Emit("\n");
        } else if (w == "par" && (g.hidden || g.deleted)) {
            // A hidden or deleted paragraph mark joins its paragraph to the next.
        } else if (w == "par" || w == "sect" || w == "page") {
            EndParagraph(true);
        } else if (w == "cell") {
            EndCell();
        } else if (w == "row") {
            FinishRow(true);
        } else if (w == "trowd") {
            // Only the borders start afresh, not the cells. FinishRow leaves the borders alone as
            // well, so a row without its own definition is laid out like the one before it.
            rowBorders_.clear();
            rowLeft_ = 0;
        } else if (w == "trleft") {
            rowLeft_ = Twips(n);
        } else if (w == "cellx" && has) {
            // Borders are measured from the row's left edge, so \trleft must come before them:
            // with \trleft-108, \cellx2892 becomes 3000.
            if (rowBorders_.size() < kMaxCells) rowBorders_.push_back(Twips(n) - rowLeft_);
        } else if (w == "intbl") {
            g.para.inTable = true;
        } else if (w == "v") {
            g.hidden = on;
        } else if (w == "deleted") {
            g.deleted = on;
        } else if (w == "strike" || w == "striked") {
            g.chr.strike = on;
        } else if (w == "super") {
            g.chr.baseline = RtfBaseline::Super;
        } else if (w == "sub") {
            g.chr.baseline = RtfBaseline::Sub;
        } else if (w == "nosupersub") {
            g.chr.baseline = RtfBaseline::Normal;
        } else if (w == "up") {
            g.chr.baseline = !has || n > 0 ? RtfBaseline::Super : RtfBaseline::Normal;
        } else if (w == "dn") {
            g.chr.baseline = !has || n > 0 ? RtfBaseline::Sub : RtfBaseline::Normal;
        } else if (w == "line") {
            Emit("\n");
        } else if (w == "tab") {
            Emit("\t");
        } else if (w == "bullet") {
            Emit("\xE2\x80\xA2");
        } else if (w == "emdash") {
            Emit("\xE2\x80\x94");
        } else if (w == "endash") {
            Emit("\xE2\x80\x93");
        } else if (w == "lquote") {
            Emit("\xE2\x80\x98");
        } else if (w == "rquote") {
            Emit("\xE2\x80\x99");
        } else if (w == "ldblquote") {
            Emit("\xE2\x80\x9C");
        } else if (w == "rdblquote") {
            Emit("\xE2\x80\x9D");
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            Emit(" ");
        } else if (w == "b") {
            g.chr.bold = on;
        } else if (w == "i") {
            g.chr.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash") {
            g.chr.underline = on;
        } else if (w == "ulnone") {
            g.chr.underline = false;
        } else if (w == "fs") {
            // Sizes are in half points, held to 1 to 200 points; a missing or non-positive number
            // gives 12 points.
            g.chr.halfPoints = has && n > 0 ? std::clamp<int32_t>(n, 2, 400) : 24;
        } else if (w == "cf") {
            // Numbers outside the table, and 0, give the automatic colour.
            g.chr.color = has && n > 0 && static_cast<size_t>(n) < colors_.size() ? colors_[n] : std::nullopt;
        } else if (w == "f") {
            g.font = has ? n : -1;
        } else if (w == "plain") {
            g.chr = RtfCharStyle{};
            g.font = -1;
            g.hidden = g.deleted = false;
        } else if (w == "pard") {
            // Also clears inTable, so a paragraph in a table has to say \intbl again after \pard.
            g.para = Paragraph{};
        } else if (w == "ql") {
            g.para.align = RtfAlign::Left;
        } else if (w == "qc") {
            g.para.align = RtfAlign::Center;
        } else if (w == "qr") {
            g.para.align = RtfAlign::Right;
        } else if (w == "qj") {
            g.para.align = RtfAlign::Justify;
        } else if (w == "li") {
            g.para.leftIndent = Twips(n);
        } else if (w == "ri") {
            g.para.rightIndent = Twips(n);
        } else if (w == "fi") {
            g.para.firstLine = Twips(n);
        } else if (w == "sb") {
            g.para.spaceBefore = std::max(0, Twips(n));
        } else if (w == "sa") {
            g.para.spaceAfter = std::max(0, Twips(n));
        } else if (w == "tx" && has) {
            if (g.para.tabStops.size() < 64) g.para.tabStops.push_back(std::max(0, Twips(n)));
        }
    }

    // Numbers are signed 16 bits in the format, so negative ones are moved up by 65536. Characters
    // beyond U+FFFF come as two escapes: -10179 is 0xD83D and is kept in highSurrogate_, then
    // -8704 is 0xDE00, and together they give U+1F600. A low half without its partner shows as
    // U+FFFD.
    void Unicode(int32_t n) {
        uint32_t cp = static_cast<uint32_t>(n < 0 ? n + 65536 : n);
        if (n < -32768 || n > 65535) cp = 0xFFFD;
        if (cp >= 0xDC00 && cp <= 0xDFFF && highSurrogate_) {
            cp = 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (cp - 0xDC00);
            highSurrogate_ = 0;
        } else if (cp >= 0xD800 && cp <= 0xDBFF) {
            highSurrogate_ = cp;
            return;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp == 0) return;
        std::string s;
        AppendUtf8(s, cp);
        Emit(s);
    }

    // The font decides first, then the document. The fonts \f and \deff name may be missing from
    // the table, and then the document's page is used.
    int CurrentCodePage() {
        int font = Top().font >= 0 ? Top().font : defaultFont_;
        auto f = fonts_.find(font);
        if (f != fonts_.end() && f->second.codePage != 0) {
            // A UTF-8 document's fonts say "ANSI" and mean the document's own bytes.
            if (codePage_ == kUtf8CodePage && f->second.codePage == 1252) return kUtf8CodePage;
            return f->second.codePage;
        }
        return codePage_;
    }

    // Takes one byte of 0x80 or more written raw, or any byte written as a hex escape. Font names
    // are decoded by the document's page, not by the current font's.
    void EmitByte(unsigned char b) {
        if (Top().dest == Dest::FontTable) {
            // A UTF-8 name is checked as a whole when it ends.
            if (codePage_ == kUtf8CodePage) fontText_ += static_cast<char>(b);
            else fontText_ += CodePageTable(codePage_)[b];
            return;
        }
        if (CurrentCodePage() == kUtf8CodePage) {
            Utf8Byte(b);
            return;
        }
        Emit(CodePageTable(CurrentCodePage())[b]);
    }

    // The bytes of one UTF-8 character may come raw or as hex escapes, one by one: they are
    // gathered until the character is whole; a broken sequence shows as U+FFFD.
    void Utf8Byte(unsigned char b) {
        if (b < 0x80) {
            Emit(std::string(1, static_cast<char>(b)));
            return;
        }
        const bool continuation = (b & 0xC0) == 0x80;
        // A new lead byte means that the character before it was cut short; it is shown as U+FFFD
        // before the new one starts.
        if (!pending_.empty() && !continuation) DropPending();
        if (pending_.empty() && continuation) {
            Put("\xEF\xBF\xBD");
            return;
        }
        pending_ += static_cast<char>(b);
        unsigned char lead = static_cast<unsigned char>(pending_[0]);
        // The lead byte gives the length: C3 waits for one more byte, and after A9 the pair is put
        // out as one character. The sequence is only checked when it is complete.
        size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
        if (pending_.size() < need) return;
        std::string whole;
        // Swapping empties pending_ before anything is put out, so the next byte starts a new
        // character.
        whole.swap(pending_);
        if (Utf8SequenceLength(whole, 0) == need) Put(whole);
        else Put("\xEF\xBF\xBD");
    }

    void DropPending() {
        if (pending_.empty()) return;
        // Cleared first, and Put is used rather than Emit, which would call this function again.
        pending_.clear();
        Put("\xEF\xBF\xBD");
    }

    void FinishFontName() {
        std::string name(TrimBlanks(fontText_));
        fonts_[fontNumber_] = FontEntry{ValidUtf8(name), fontCodePage_};
        fontText_.clear();
        fontName_ = false;
    }

    // The way in for whole characters: unfinished UTF-8 bytes stand before them and are settled
    // first.
    void Emit(const std::string& text) {
        DropPending();
        Put(text);
    }

    // All page text ends up here, and text in other destinations is dropped. A waiting high
    // surrogate is forgotten even when the text is hidden, so a later low half cannot pair up
    // across it.
    void Put(const std::string& text) {
        if (stack_.empty() || Top().dest != Dest::Text || text.empty()) return;
        highSurrogate_ = 0;
        Group& g = Top();
        if (g.hidden || g.deleted) return;
        RtfCharStyle style = g.chr;
        int font = g.font >= 0 ? g.font : defaultFont_;
        auto f = fonts_.find(font);
        if (f != fonts_.end()) style.font = f->second.name;
        // The styles are compared after the font name is filled in, so formatting that changes and
        // changes back without text between leaves one run.
        if (!current_.runs.empty() && current_.runs.back().style == style)
            current_.runs.back().text += text;
        else
            current_.runs.push_back(RtfRun{text, style});
    }

    // Closes the cell in current_, empty or not. A 65th cell first ends the full row and then
    // opens the next one. The right border stays 0 until FinishRow works it out.
    void EndCell() {
        if (!stack_.empty() && Top().dest != Dest::Text) return;
        DropPending();
        if (rowCells_.size() >= kMaxCells) FinishRow(false);
        rowCells_.push_back(RtfCell{std::move(current_.runs), 0});
        current_.runs.clear();
    }

    // The row's cells side by side, each to the border the row's definition gives it. Text
    // after the last cell (a row whose last \cell is missing) is one more cell when takeText.
    void FinishRow(bool takeText) {
        if (!stack_.empty() && Top().dest != Dest::Text) return;
        if (takeText && !current_.runs.empty()) EndCell();
        if (rowCells_.empty()) return;
        if (doc_.paragraphs.size() >= kMaxParagraphs) throw RtfError("too many paragraphs for a page");
        RtfParagraph row;
        // Each cell starts where the previous one ended and is at least 360 twips wide. With
        // borders 1440 and 1000, the first cell ends at 1440 and the second at 1800. A third cell
        // without a border ends 1440 further on, at 3240.
        int left = 0;
        for (size_t i = 0; i < rowCells_.size(); ++i) {
            int right = i < rowBorders_.size() ? rowBorders_[i] : left + kDefaultCellTwips;
            // Borders out of order still give every cell some room.
            rowCells_[i].right = std::max(right, left + kDefaultCellTwips / 4);
            left = rowCells_[i].right;
        }
        row.cells = std::move(rowCells_);
        rowCells_.clear();
        doc_.paragraphs.push_back(std::move(row));
    }

    // With a mark an empty paragraph is kept as a blank line; without one, at the end of the file,
    // it is left out.
    void EndParagraph(bool mark) {
        if (!mark && current_.runs.empty()) return;
        if (!stack_.empty() && Top().dest != Dest::Text) return;
        DropPending();
        // A table whose last row was never ended stands before the paragraph that follows it.
        if (!rowCells_.empty()) FinishRow(false);
        if (doc_.paragraphs.size() >= kMaxParagraphs) throw RtfError("too many paragraphs for a page");
        // The formatting is that of the group holding the mark, not of the group where the text
        // began.
        const Paragraph& p = stack_.empty() ? lastPara_ : Top().para;
        current_.align = p.align;
        current_.leftIndent = p.leftIndent;
        current_.rightIndent = p.rightIndent;
        current_.firstLine = p.firstLine;
        current_.spaceBefore = p.spaceBefore;
        current_.spaceAfter = p.spaceAfter;
        current_.tabStops = p.tabStops;
        doc_.paragraphs.push_back(std::move(current_));
        // The next paragraph starts from defaults, since the moved-from object may keep old
        // values.
        current_ = RtfParagraph{};
    }

    std::string_view in_;
    size_t pos_ = 0;
    std::vector<Group> stack_;
    bool finished_ = false;
    // Fallback characters still to be passed over after a Unicode escape.
    int skip_ = 0;
    uint32_t highSurrogate_ = 0;
    // Used until \ansicpg names another page, and for files that never do.
    int codePage_ = 1252;
    int defaultFont_ = 0;
    std::map<int, FontEntry> fonts_;
    bool fontName_ = false;
    int fontNumber_ = 0, fontCodePage_ = 0;
    std::string fontText_;
    std::vector<std::optional<RtfColor>> colors_;
    RtfColor color_;
    bool colorSet_ = false;
    // Collects the text of a paragraph or of the open cell alike; EndCell takes only its runs.
    RtfParagraph current_;
    Paragraph lastPara_;
    std::string pending_;  // the first bytes of a UTF-8 character
    std::vector<int> rowBorders_;
    int rowLeft_ = 0;
    std::vector<RtfCell> rowCells_;
    RtfDocument doc_;
};

}  // namespace

RtfDocument ReadRtf(std::string_view bytes) { return Reader(bytes).Read(); }

}  // namespace numi
