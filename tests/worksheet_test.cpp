// Worksheets made the way a teacher makes them from the command line, read back with pdftotext
// and pdfimages: every question keeps its exercise's range and zero rules, every answer on the
// key page is right, and the same seed makes the same sheet.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "extras/worksheet.h"
#include "harness.h"

namespace numi {
namespace {

namespace fs = std::filesystem;
using test::Numi;
using test::Output;
using test::PageTexts;
using test::Quoted;
using test::Ran;

// The pictures each page shows, as pdfimages finds them drawn (their see-through masks apart),
// and the coarsest resolution any of them is printed at.
struct Drawn {
    // Keyed by the page number pdfimages prints, which counts from 1. A page without pictures gets
    // no entry, and reading it with [] gives 0.
    std::map<int, int> perPage;
    // Starts above any real resolution so that the first picture's figure replaces it. With no
    // picture it stays at 1 << 30, so missing pictures show in perPage, not here.
    int coarsestPpi = 1 << 30;
};
Drawn PicturesDrawn(const fs::path& pdf) {
    std::istringstream in(Output("pdfimages -list " + Quoted(pdf.string())));
    Drawn drawn;
    std::string line;
    std::getline(in, line), std::getline(in, line);  // the heading and its rule
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::vector<std::string> f;
        for (std::string w; fields >> w;) f.push_back(w);
        // The columns used are page (0), type (2) and the horizontal and vertical ppi (12 and 13),
        // so a line needs 14 fields before f[13] may be read. Masks have another type than "image"
        // and drop out here.
        if (f.size() < 14 || f[2] != "image") continue;
        ++drawn.perPage[std::stoi(f[0])];
        drawn.coarsestPpi = std::min({drawn.coarsestPpi, std::stoi(f[12]), std::stoi(f[13])});
    }
    return drawn;
}

int N(const std::smatch& m, int group) { return std::stoi(m[group].str()); }

// One kind of sheet: how a question and a key line read, which parts of the key line the
// question shows, and the rules a key line must keep (empty when it keeps them).
struct KindCase {
    std::vector<std::string> args;  // --worksheet KIND --range N [--zero]
    const char* question;
    const char* key;
    // Each entry is set against the question's own groups from 2 on. For missing-number, {2, 3, 5}
    // pairs the question's groups 2, 3, 4 with the key's 2, 3, 5 and leaves out the key's group 4,
    // the number to be found.
    std::vector<int> shown;  // groups of the key line that stand in the question, in its order
    std::function<std::string(const std::smatch&)> broken;
};

// Gives an empty text for a rule that is kept, so results can be joined with + and stay empty only
// if all the rules hold. Two broken rules come out as both their texts run together.
std::string Unless(bool ok, const std::string& rule) { return ok ? "" : rule; }

// Sums and differences of a range: a + b = s with s at most the range and, without zero, no 0.
std::string SumRules(int a, const std::string& sign, int b, int result, int range, bool zero) {
    // A difference is checked as the sum it undoes: 12 – 5 = 7 has the sum 12 and the parts 7 and
    // 5. So 5 – 5 = 0 has a zero part and is refused without zero. Any sign other than + is read
    // as minus.
    bool plus = sign == "+";
    int sum = plus ? result : a, low = zero ? 0 : 1;
    int first = plus ? a : result;  // the two parts of the sum
    if ((plus ? a + b : a - b) != result) return "wrong arithmetic";
    if (sum > range) return "beyond the range";
    if (std::min(first, b) < low) return "a zero without the zero switch";
    return "";
}

// Put before both patterns of a case, so group 1 is the question's number and the case's own
// groups start at 2.
const std::string kNumber = R"((\d+)\.\s*)";

TEST(WorksheetTest, EveryKindKeepsItsRulesItsKeyIsRightAndItsSeedMakesItAgain) {
    // The signs – and · are several bytes long in UTF-8, and std::regex over char matches byte by
    // byte. They therefore stand in alternations such as (\+|–), where a bracket class would take
    // a single byte of them.
    const KindCase cases[] = {
        {{"--worksheet", "adding", "--range", "20"}, R"((\d+) ?\+ ?(\d+) ?=)", R"((\d+) ?\+ ?(\d+) ?= ?(\d+))", {2, 3},
         [](const std::smatch& m) { return SumRules(N(m, 2), "+", N(m, 3), N(m, 4), 20, false); }},
        {{"--worksheet", "subtracting", "--range", "20", "--zero"}, R"((\d+) ?– ?(\d+) ?=)", R"((\d+) ?– ?(\d+) ?= ?(\d+))", {2, 3},
         [](const std::smatch& m) { return SumRules(N(m, 2), "–", N(m, 3), N(m, 4), 20, true); }},
        {{"--worksheet", "mixed", "--range", "100"}, R"((\d+) ?(\+|–) ?(\d+) ?=)", R"((\d+) ?(\+|–) ?(\d+) ?= ?(\d+))", {2, 3, 4},
         [](const std::smatch& m) { return SumRules(N(m, 2), m[3], N(m, 4), N(m, 5), 100, false); }},
        {{"--worksheet", "missing-number", "--range", "15", "--zero"}, R"((\d+) ?(\+|–) ?\s+= ?(\d+))",
         R"((\d+) ?(\+|–) ?(\d+) ?= ?(\d+))", {2, 3, 5},
         [](const std::smatch& m) { return SumRules(N(m, 2), m[3], N(m, 4), N(m, 5), 15, true); }},
        {{"--worksheet", "plus-or-minus", "--range", "12"}, R"((\d+)\s+(\d+) ?= ?(\d+))", R"((\d+) ?(\+|–) ?(\d+) ?= ?(\d+))",
         {2, 4, 5}, [](const std::smatch& m) { return SumRules(N(m, 2), m[3], N(m, 4), N(m, 5), 12, false); }},
        {{"--worksheet", "times", "--range", "3"}, R"((\d+) ?· ?(\d+) ?=)", R"((\d+) ?· ?(\d+) ?= ?(\d+))", {2, 3},
         [](const std::smatch& m) {
             return Unless(N(m, 2) == 3, "not the table of 3") + Unless(N(m, 3) <= 10, "beyond 10") +
                    Unless(N(m, 2) * N(m, 3) == N(m, 4), "wrong product");
         }},
        {{"--worksheet", "times", "--range", "0"}, R"((\d+) ?· ?(\d+) ?=)", R"((\d+) ?· ?(\d+) ?= ?(\d+))", {2, 3},
         [](const std::smatch& m) {
             // With range 0 the first factor may be anything from 1 to 10, where the case above
             // insists on 3.
             return Unless(N(m, 2) >= 1 && N(m, 2) <= 10 && N(m, 3) <= 10, "beyond the tables") +
                    Unless(N(m, 2) * N(m, 3) == N(m, 4), "wrong product");
         }},
        {{"--worksheet", "divided", "--range", "4"}, R"((\d+) ?: ?(\d+) ?=)", R"((\d+) ?: ?(\d+) ?= ?(\d+))", {2, 3},
         [](const std::smatch& m) {
             // A line such as 28 : 4 = 7 passes because 7 * 4 = 28. Multiplying back also refuses
             // a quotient whose remainder was dropped, such as 30 : 4 = 7.
             return Unless(N(m, 3) == 4, "not divided by 4") + Unless(N(m, 4) <= 10, "beyond the table") +
                    Unless(N(m, 4) * N(m, 3) == N(m, 2), "wrong quotient");
         }},
        {{"--worksheet", "times-or-divided"}, R"((\d+)\s+(\d+) ?= ?(\d+))", R"((\d+) ?(·|:) ?(\d+) ?= ?(\d+))", {2, 4, 5},
         [](const std::smatch& m) {
             // What must stay within 10 besides b depends on the sign: the first factor in 3 · 4 =
             // 12, the quotient in 42 : 6 = 7. There a is 42 and is checked as 7 * 6.
             int a = N(m, 2), b = N(m, 4), r = N(m, 5);
             bool times = m[3] == "·";
             return Unless(b >= 1 && b <= 10 && (times ? a : r) <= 10, "beyond the tables") +
                    Unless(times ? a * b == r : a == r * b, "wrong sign");
         }},
        {{"--worksheet", "comparing", "--range", "50", "--zero"}, R"((\d+)\s+(\d+))", R"((\d+) ?(<|>|=) ?(\d+))", {2, 4},
         [](const std::smatch& m) {
             int a = N(m, 2), b = N(m, 4);
             std::string sign = a < b ? "<" : a > b ? ">" : "=";
             return Unless(a <= 50 && b <= 50, "beyond the range") + Unless(m[3] == sign, "wrong sign");
         }},
        {{"--worksheet", "counting", "--range", "10"}, R"(())", R"((\d+))", {},
         [](const std::smatch& m) { return Unless(N(m, 2) >= 1 && N(m, 2) <= 10, "beyond 1..10"); }},
    };
    test::TempDir dir;
    for (const KindCase& c : cases) {
        // The range goes into the name because times is made twice, as times-3 and times-0, which
        // would otherwise share a file. A case without --range has two arguments, so args[3] is
        // read only when it exists.
        std::string name = c.args[1] + (c.args.size() > 3 ? "-" + c.args[3] : "");
        SCOPED_TRACE(name);
        std::vector<std::string> args = c.args;
        for (const char* a : {"--count", "60", "--seed", "4711", "--key", "--language", "english", "-o"}) args.push_back(a);
        fs::path pdf = dir.path() / (name + ".pdf"), again = dir.path() / (name + "-again.pdf");
        // The output path has to stay the last argument: the second run further down replaces
        // args.back() and repeats the rest unchanged.
        args.push_back(pdf.string());
        Ran made = Numi(args);
        ASSERT_EQ(made.status, 0) << made.said;
        EXPECT_EQ(made.said, "");
        std::vector<std::string> pages = PageTexts(pdf);
        ASSERT_GE(pages.size(), 2u);
        // The key is the last page, and only the last.
        for (size_t p = 0; p < pages.size(); ++p)
            EXPECT_EQ(pages[p].find("Answers") != std::string::npos, p + 1 == pages.size()) << "page " << p + 1;

        // A std::smatch stores iterators into the searched text, not copies of it. The matches
        // kept here therefore rely on pages staying unchanged until the last comparison.
        std::map<int, std::smatch> keys;
        const std::string& key = pages.back();
        const std::regex keyLine(kNumber + c.key);
        for (auto it = std::sregex_iterator(key.begin(), key.end(), keyLine); it != std::sregex_iterator(); ++it) {
            int number = N(*it, 1);
            EXPECT_EQ(keys.count(number), 0u) << number;
            keys[number] = *it;
            std::string wrong = c.broken(*it);
            EXPECT_EQ(wrong, "") << it->str();
        }
        ASSERT_EQ(keys.size(), 60u) << key;
        // Sixty different whole numbers with 1 the lowest and 60 the highest leave no room for a
        // gap.
        EXPECT_EQ(keys.begin()->first, 1);
        EXPECT_EQ(keys.rbegin()->first, 60);

        // Each question shows what its key line says, but for the answer.
        const std::regex questionLine(kNumber + c.question);
        std::map<int, int> questionsOnPage;
        int seen = 0;
        // Leaves out the last page, the key, because a line such as 3. 4 + 5 = 9 would match the
        // question pattern too.
        for (size_t p = 0; p + 1 < pages.size(); ++p)
            for (auto it = std::sregex_iterator(pages[p].begin(), pages[p].end(), questionLine); it != std::sregex_iterator();
                 ++it) {
                int number = N(*it, 1);
                ++seen;
                // Stops the test on a number the key lacks, since keys[number] below would add an
                // empty match for it.
                ASSERT_EQ(keys.count(number), 1u) << it->str();
                for (size_t g = 0; g < c.shown.size(); ++g)
                    EXPECT_EQ((*it)[g + 2].str(), keys[number][c.shown[g]].str()) << it->str() << " / " << keys[number].str();
                questionsOnPage[number] = int(p) + 1;
            }
        EXPECT_EQ(seen, 60);
        if (c.args[1] == "counting") {
            // The pictures drawn on each page are as many as its answers add up to, each at print
            // resolution.
            std::map<int, int> answers;
            // A counting question has no shown groups to compare, so its pictures are counted
            // instead. If a page's questions have the answers 3, 5 and 2, pdfimages must list 10
            // pictures on it.
            for (const auto& [number, m] : keys) answers[questionsOnPage[number]] += N(m, 2);
            Drawn drawn = PicturesDrawn(pdf);
            for (const auto& [page, sum] : answers) EXPECT_EQ(drawn.perPage[page], sum) << "page " << page;
            EXPECT_GE(drawn.coarsestPpi, 300);
        }

        args.back() = again.string();
        ASSERT_EQ(Numi(args).status, 0);
        EXPECT_EQ(PageTexts(again), pages);
    }
    // Another seed, another sheet.
    fs::path other = dir.path() / "other.pdf";
    ASSERT_EQ(Numi({"--worksheet", "adding", "--range", "20", "--count", "60", "--seed", "4712", "-o", other.string()}).status, 0);
    EXPECT_NE(PageTexts(other).front(), PageTexts(dir.path() / "adding-20.pdf").front());
}

TEST(WorksheetTest, BadArgumentsEndWithTwoAndAFailedWriteWithOneLeavingNoFile) {
    test::TempDir dir;
    const fs::path pdf = dir.path() / "sheet.pdf";
    const std::string out = pdf.string();
    // A folder with a valid sheet name: the arguments pass and the failure comes with the writing,
    // hence status 1 and not 2.
    fs::create_directory(dir.path() / "taken.pdf");
    const struct {
        std::vector<std::string> args;
        int status;
        const char* said;  // in the message
    } cases[] = {
        {{"--worksheet", "dividing", "--range", "5", "--count", "20", "--seed", "1", "-o", out}, 2, "dividing"},
        {{"--worksheet", "adding", "--range", "101", "--count", "20", "--seed", "1", "-o", out}, 2, "2 to 100"},
        {{"--worksheet", "adding", "--range", "1", "--count", "20", "--seed", "1", "-o", out}, 2, "not 1"},
        {{"--worksheet", "counting", "--range", "41", "--count", "20", "--seed", "1", "-o", out}, 2, "1 to 40"},
        {{"--worksheet", "times", "--range", "11", "--count", "20", "--seed", "1", "-o", out}, 2, "0 to 10"},
        {{"--worksheet", "adding", "--range", "20", "--count", "9", "--seed", "1", "-o", out}, 2, "10 to 60"},
        {{"--worksheet", "adding", "--range", "20", "--count", "61", "--seed", "1", "-o", out}, 2, "10 to 60"},
        {{"--worksheet", "adding", "--range", "twenty", "--count", "20", "--seed", "1", "-o", out}, 2, "twenty"},
        {{"--worksheet", "times", "--range", "3", "--zero", "--count", "20", "--seed", "1", "-o", out}, 2, "--zero"},
        {{"--worksheet", "adding", "--range", "20", "--count", "20", "-o", out}, 2, "--seed"},
        {{"--worksheet", "adding", "--range", "20", "--count", "20", "--seed", "4294967296", "-o", out}, 2, "4294967296"},
        {{"--worksheet", "adding", "--range", "20", "--count", "20", "--seed", "-1", "-o", out}, 2, "-1"},
        {{"--worksheet", "adding", "--count", "20", "--seed", "1", "-o", out}, 2, "--range"},
        {{"--worksheet", "adding", "--range", "20", "--count", "20", "--seed", "1"}, 2, "-o"},
        {{"--worksheet", "adding", "--range", "20", "--count", "20", "--seed", "1", "-o", out + ".txt"}, 2, ".pdf"},
        {{"--worksheet", "adding", "--range", "20", "--count", "20", "--seed", "1", "--windowed", "-o", out}, 2, "--windowed"},
        {{"--range", "20", "--count", "20", "--seed", "1", "-o", out}, 2, "--worksheet"},
        {{"--code", "adding-20-20", "-o", out}, 2, "adding-20-20"},
        {{"--worksheet", "adding", "--range", "20", "--count", "20", "--seed", "1", "-o", out, "--seed"}, 2, "--seed"},
        // Written nowhere: a folder that is not there, a folder in the file's place.
        {{"--worksheet", "adding", "--range", "20", "--count", "20", "--seed", "1", "-o", (dir.path() / "no/sheet.pdf").string()},
         1, "no/sheet.pdf"},
        {{"--worksheet", "adding", "--range", "20", "--count", "20", "--seed", "1", "-o", (dir.path() / "taken.pdf").string()},
         1, "taken.pdf"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        Ran run = Numi(c.args);
        EXPECT_EQ(run.status, c.status) << run.said;
        EXPECT_NE(run.said.find(c.said), std::string::npos) << run.said;
        EXPECT_FALSE(fs::exists(pdf));
    }
    // Nothing half-written is left behind either.
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"taken.pdf"});
    // The folder in the file's place must not have had anything put into it either, which the
    // listing above, one level deep, would not show.
    EXPECT_TRUE(fs::is_empty(dir.path() / "taken.pdf"));
}

TEST(WorksheetTest, HelpListsEveryKind) {
    Ran help = Numi({"--help"});
    EXPECT_EQ(help.status, 0);
    // The spaces around the name make it stand alone: times is not found in times-or-divided, nor
    // is divided at its end.
    for (const char* kind : {"adding", "subtracting", "mixed", "missing-number", "plus-or-minus", "times", "divided",
                             "times-or-divided", "comparing", "counting"})
        EXPECT_NE(help.said.find("    " + std::string(kind) + " "), std::string::npos) << kind;
}

// The code at a sheet's foot makes the same request again.
TEST(WorksheetTest, TheCodeStandsForItsSheet) {
    // Seeds 0 and 4294967295 are the ends of a 32-bit unsigned number. The kind times-or-divided
    // has hyphens of its own, which must not be taken for those between the parts of the code.
    const WorksheetSpec specs[] = {{"adding", 20, true, 60, 4711, false},
                                   {"times-or-divided", 10, false, 10, 0, false},
                                   {"counting", 40, false, 35, 4294967295u, false}};
    for (const WorksheetSpec& s : specs) {
        std::optional<WorksheetSpec> back = ParseWorksheetCode(WorksheetCode(s));
        ASSERT_TRUE(back) << WorksheetCode(s);
        EXPECT_EQ(back->kind, s.kind);
        EXPECT_EQ(back->range, s.range);
        EXPECT_EQ(back->zero, s.zero);
        EXPECT_EQ(back->count, s.count);
        EXPECT_EQ(back->seed, s.seed);
    }
    // In turn: nothing, a kind alone, the seed left out, no kind, a letter in the range, and a
    // seed one past 32 bits.
    for (const char* wrong : {"", "adding", "adding-20-60", "-20-60-1", "adding-2x-60-1", "adding-20-60-4294967296"})
        EXPECT_FALSE(ParseWorksheetCode(wrong)) << wrong;
    // The code carries kind, range, zero rule, count and seed but not the key, which is asked for
    // beside it. The code written back is the same with the key switched on.
    CommandLine c = ParseCommandLine({"--code", "missing-number-15z-30-99", "--key", "-o", "a.pdf"});
    ASSERT_EQ(c.action, CommandLine::Action::Worksheet) << c.mistake;
    EXPECT_EQ(WorksheetCode(c.worksheet), "missing-number-15z-30-99");
    EXPECT_TRUE(c.worksheet.key);
    EXPECT_EQ(c.output, "a.pdf");
}

}  // namespace
}  // namespace numi
