/*
 * Turns the words after the program's name into one CommandLine and builds the help text.
 * ParseCommandLine works in two passes: a loop over the words collects the options, with the
 * worksheet ones in a SheetOptions, and then a chain of branches decides which action they add up
 * to. For a worksheet or a report it hands the collected options to SheetCommand or ReportCommand,
 * which judge the combination and build the command. The first thing found wrong ends the parsing
 * and comes back as Action::Mistake with a sentence for the person who typed it.
 */
#include "app/command_line.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "app/worksheet_kinds.h"
#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace numi {

namespace {

// The mistake travels in a new CommandLine, so whatever was gathered before it, such as the
// language or windowed, is dropped unless the caller puts it back.
CommandLine Mistake(std::string text) {
    CommandLine c;
    c.action = CommandLine::Action::Mistake;
    c.mistake = std::move(text);
    return c;
}

// A whole decimal number within [low, high], or nothing.
std::optional<long long> WholeNumber(const std::string& text, long long low, long long high) {
    // Ten digits are enough for 4294967295 and always fit a long long, so strtoll cannot overflow.
    // Signs, spaces and points fail the digit test. Leading zeros count towards the length:
    // "0000000005" is 5, while the same with one more zero is refused.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
    long long n = std::strtoll(text.c_str(), nullptr, 10);
    if (n < low || n > high) return std::nullopt;
    return n;
}

// An option rather than a value: "--count", "-o". A negative number is a value (a wrong one).
bool IsOptionWord(const std::string& word) {
    // "-5" counts as a value, so "--range -5" reaches WholeNumber and the message can quote it. A
    // lone "-" is a value too, because of the size test, which also keeps word[1] within the
    // string.
    return word.size() > 1 && word[0] == '-' && !(word[1] >= '0' && word[1] <= '9');
}

// The ending is compared without regard to case, and something must stand before it in the last
// part of the path: "a.PDF" passes, ".pdf" and "out/.pdf" do not. The length test has to come
// first, since both later tests count back from the end.
bool EndsWithPdf(const std::string& path) {
    return path.size() > 4 && AsciiLower(path.substr(path.size() - 4)) == ".pdf" && path[path.size() - 5] != '/';
}

// The options that make a worksheet instead of starting the program, as they were given.
struct SheetOptions {
    // An optional tells an option that was not given from one given with an empty value:
    // "--range=" stores an empty string, which counts as given and is then refused as no whole
    // number.
    std::optional<std::string> kind, range, count, seed, output, code;
    bool zero = false, key = false;
    // Even --key or -o alone counts, so a line with only "--key" goes to SheetCommand and is told
    // to name a kind instead of quietly starting the program.
    bool Any() const { return kind || range || count || seed || output || code || zero || key; }
};

// Builds the worksheet command either from a sheet's code or from the separate options; both ways
// end in the same checks. The order of the checks decides which mistake is told when there are
// several.
CommandLine SheetCommand(const SheetOptions& o, bool windowed) {
    if (!o.kind && !o.code) return Mistake("--range, --zero, --count, --seed, --key and -o make a worksheet: name its kind with --worksheet KIND");
    if (windowed) return Mistake("--windowed does not go with --worksheet: a sheet is made without a window");
    CommandLine c;
    c.action = CommandLine::Action::Worksheet;
    // A reference into c, so filling spec below, even by assigning a whole parsed one, fills the
    // command that is returned.
    WorksheetSpec& spec = c.worksheet;
    if (o.code) {
        // The key and the output are left out of this test because the code does not hold them:
        // "--code CODE --key -o a.pdf" is a full command.
        if (o.kind || o.range || o.count || o.seed || o.zero)
            return Mistake("--code already holds the kind, range, zero, count and seed: give it alone");
        std::optional<WorksheetSpec> parsed = ParseWorksheetCode(*o.code);
        if (!parsed) return Mistake("\"" + *o.code + "\" is not a sheet's code (KIND-RANGE[z]-COUNT-SEED, as printed at its foot)");
        spec = *parsed;
    } else {
        spec.kind = *o.kind;
        // An unknown kind gives null and is not refused at this point; the name stays in spec and
        // goes on to CheckWorksheetSpec with the rest.
        const WorksheetKind* kind = FindKind(WorksheetKinds(), spec.kind);
        // A kind whose smallest and largest range are the same leaves nothing to choose, so
        // --range may be left out. One that is given is still read and checked like any other.
        if (kind && !o.range && kind->minRange == kind->maxRange) {
            spec.range = kind->minRange;
        } else if (!o.range) {
            return Mistake("--worksheet needs --range N");
        } else if (std::optional<long long> n = WholeNumber(*o.range, 0, 100000)) {
            // The bound of 100000 only keeps the number well within an int. Whether it suits the
            // kind is left to CheckWorksheetSpec.
            spec.range = int(*n);
        } else {
            return Mistake("--range needs a whole number, not \"" + *o.range + "\"");
        }
        if (!o.count) return Mistake("--worksheet needs --count N (" + std::to_string(kMinSheetQuestions) + " to " +
                                     std::to_string(kMaxSheetQuestions) + " questions)");
        std::optional<long long> count = WholeNumber(*o.count, 0, 100000);
        if (!count) return Mistake("--count needs a whole number, not \"" + *o.count + "\"");
        spec.count = int(*count);
        if (!o.seed) return Mistake("--worksheet needs --seed S (any whole number up to 4294967295; the same seed makes the same sheet)");
        // The upper bound makes the cast to uint32_t below lossless. 4294967296 also has ten
        // digits and passes the length test in WholeNumber, so it is this bound that refuses it.
        std::optional<long long> seed = WholeNumber(*o.seed, 0, UINT32_MAX);
        if (!seed) return Mistake("--seed needs a whole number from 0 to 4294967295, not \"" + *o.seed + "\"");
        spec.seed = uint32_t(*seed);
        spec.zero = o.zero;
    }
    spec.key = o.key;
    // Runs for a parsed code as well as for separate options, so a code typed by hand meets the
    // same limits. An empty answer means nothing was wrong.
    if (std::string wrong = CheckWorksheetSpec(WorksheetKinds(), spec); !wrong.empty()) return Mistake(wrong);
    if (!o.output) return Mistake("--worksheet needs -o FILE.pdf, the file to write");
    // Only a PDF is ever written over: a slip of the keys must not replace another kind of file.
    if (!EndsWithPdf(*o.output)) return Mistake("the sheet is written as a PDF: the file's name must end in .pdf, not \"" + *o.output + "\"");
    c.output = *o.output;
    return c;
}

// The parent's report as a PDF, made without a window.
CommandLine ReportCommand(const SheetOptions& o, const std::optional<std::string>& child, bool windowed) {
    // The output is missing from this list on purpose: -o is shared by sheets and reports, and the
    // report needs it.
    if (o.kind || o.code || o.range || o.count || o.seed || o.zero || o.key)
        return Mistake("--report does not go with the worksheet options: make the report and the sheet one at a time");
    if (windowed) return Mistake("--windowed does not go with --report: the report is made without a window");
    // An empty child in the command means every child, so letting "--child=" through would turn a
    // request for one child into a report on all of them.
    if (child && child->empty()) return Mistake("--child needs the name of a child");
    if (!o.output) return Mistake("--report needs -o FILE.pdf, the file to write");
    if (!EndsWithPdf(*o.output)) return Mistake("the report is written as a PDF: the file's name must end in .pdf, not \"" + *o.output + "\"");
    CommandLine c;
    c.action = CommandLine::Action::Report;
    c.output = *o.output;
    c.child = child.value_or("");
    return c;
}

}  // namespace

// When an option is repeated, the last value wins, except that each --child is also added to the
// list for a new class. Words are judged from left to right, so the leftmost bad word is the one
// reported; wrong combinations are looked for only after all words have been read.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    // --help and --version win over anything else on the line, as people expect of them; the
    // rest is still read first so that a mistake is never hidden behind them.
    bool help = false, version = false;
    SheetOptions sheet;
    bool report = false;
    std::optional<std::string> child;
    // "--child A --child B" leaves B in child and both names, in that order, in children. The
    // parent's report uses the first, --class-add the second.
    std::vector<std::string> children;
    std::optional<std::string> serverSetup, classReport, classAdd, className;
    // The value of an option that takes one, as "--range 20" or "--range=20". The next word is
    // not taken when it is an option itself: "--range --count 10" lacks the range, and saying so
    // beats calling the 10 a stray word.
    std::string valueMissing;
    // Takes i by reference because a value in the next word must be stepped over, or the loop
    // would read it again as a stray word. On failure it returns nothing and leaves the sentence
    // in valueMissing for the caller to return as a Mistake.
    auto value = [&](size_t& i, const std::string& option, const std::string& needs) -> std::optional<std::string> {
        const std::string& a = args[i];
        // Relies on is() having matched already: a word that is not the option itself starts with
        // the option and "=". For "--range=20" the cut is at 7 + 1, which leaves "20". This form
        // takes any text, so a file name starting with "-" can be given as "--output=-a.pdf".
        if (a != option) return a.substr(option.size() + 1);
        if (i + 1 < args.size() && !IsOptionWord(args[i + 1])) return args[++i];
        valueMissing = "option " + option + " needs " + needs;
        if (i + 1 < args.size()) valueMissing += ", not the option \"" + args[i + 1] + "\"";
        return std::nullopt;
    };
    // The "=" is part of the comparison, so "--ranges" does not pass for "--range" and ends as an
    // unknown option.
    auto is = [](const std::string& a, const std::string& option) { return a == option || a.rfind(option + "=", 0) == 0; };
    // Each row ties an option to the SheetOptions member it fills, so one loop serves them all.
    // "--output" and "-o" fill the same member, and whichever comes later on the line wins.
    const struct {
        const char* option;
        std::optional<std::string> SheetOptions::*field;
        const char* needs;
    } valued[] = {{"--worksheet", &SheetOptions::kind, "a kind of sheet"},
                  {"--range", &SheetOptions::range, "a number"},
                  {"--count", &SheetOptions::count, "a number"},
                  {"--seed", &SheetOptions::seed, "a number"},
                  {"--code", &SheetOptions::code, "a sheet's code"},
                  {"--output", &SheetOptions::output, "the name of a file"},
                  {"-o", &SheetOptions::output, "the name of a file"}};
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool taken = false;
        for (const auto& v : valued) {
            if (!is(a, v.option)) continue;
            std::optional<std::string> given = value(i, v.option, v.needs);
            if (!given) return Mistake(valueMissing);
            sheet.*v.field = *given;
            taken = true;
            break;
        }
        // The break above leaves only the loop over the table; without this the word would go on
        // to the chain below and be refused as unknown.
        if (taken) continue;
        if (is(a, "--child")) {
            std::optional<std::string> v = value(i, "--child", "the name of a child");
            if (!v) return Mistake(valueMissing);
            child = *v;
            children.push_back(*v);
        } else if (is(a, "--class-server-setup") || is(a, "--class-report") || is(a, "--class-add")) {
            // The bare name is needed again because value() compares the word with it and cuts at
            // its length, and it then picks the variable to fill.
            std::string option = is(a, "--class-report") ? "--class-report" : is(a, "--class-add") ? "--class-add" : "--class-server-setup";
            std::optional<std::string> v = value(i, option, "the class server's connection string");
            if (!v) return Mistake(valueMissing);
            (option == "--class-report" ? classReport : option == "--class-add" ? classAdd : serverSetup) = *v;
        } else if (is(a, "--class-name")) {
            std::optional<std::string> v = value(i, "--class-name", "the class's name");
            if (!v) return Mistake(valueMissing);
            className = *v;
        } else if (a == "--report") {
            // Switches are compared as whole words, so "--report=x" is not taken as --report but
            // refused as an unknown option.
            report = true;
        } else if (a == "--zero") {
            sheet.zero = true;
        } else if (a == "--key") {
            sheet.key = true;
        } else if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--windowed") {
            c.windowed = true;
        } else if (is(a, "--language")) {
            std::optional<std::string> given = value(i, "--language", "the name of a language");
            if (!given) return Mistake(valueMissing);
            const std::string& name = *given;
            // The name becomes one folder below LANGUAGE/: nothing that could lead elsewhere.
            if (!IsSingleDirectoryName(name))
                return Mistake("\"" + name + "\" is not a language name (one folder of LANGUAGE/, without \"/\" or \"..\")");
            c.language = name;
        } else if (a.rfind("-", 0) == 0) {
            // Reached by anything left that starts with "-", including a lone "-" or a stray "-5"
            // that no option took as its value.
            return Mistake("unknown option \"" + a + "\"");
        } else {
            return Mistake("numi takes no file or other word: \"" + a + "\"");
        }
    }
    // Combinations are not checked for help and version: "--help --range 5" shows the help
    // although no kind is named, while "--help --range" has already failed in the loop for want of
    // a value.
    if (help) c.action = CommandLine::Action::Help;
    else if (version) c.action = CommandLine::Action::Version;
    else if (classAdd) {
        if (serverSetup || classReport) return Mistake("--class-add, --class-server-setup and --class-report are made one at a time");
        if (!className || className->empty()) return Mistake("--class-add needs --class-name NAME, the class's name");
        // sheet.Any() includes the output, so -o is refused here as well: this command prints its
        // result and writes no file.
        if (report || sheet.Any() || c.windowed) return Mistake("--class-add takes no other option than --class-name and --child");
        std::string language = c.language;
        // Starting over from an empty command leaves just the language and the fields set below.
        c = CommandLine{};
        c.language = language;
        c.action = CommandLine::Action::ClassAdd;
        c.conninfo = *classAdd;
        c.className = *className;
        c.children = children;
    } else if (className) {
        return Mistake("--class-name names the class --class-add makes: it goes with --class-add");
    } else if (serverSetup || classReport) {
        if (serverSetup && classReport) return Mistake("--class-server-setup and --class-report are made one at a time");
        // The members are listed one by one instead of asking Any(), because -o has to pass for
        // --class-report and be refused for --class-server-setup.
        if (report || child || sheet.kind || sheet.code || sheet.range || sheet.count || sheet.seed || sheet.zero || sheet.key ||
            (serverSetup && sheet.output))
            return Mistake(std::string(serverSetup ? "--class-server-setup" : "--class-report") +
                           " takes no other option" + (serverSetup ? "" : " than -o FILE.pdf"));
        if (c.windowed) return Mistake("--windowed does not go with the class server's options");
        if (classReport && !sheet.output) return Mistake("--class-report needs -o FILE.pdf, the file to write");
        if (classReport && !EndsWithPdf(*sheet.output))
            return Mistake("the class report is written as a PDF: the file's name must end in .pdf, not \"" + *sheet.output + "\"");
        std::string language = c.language;
        c = CommandLine{};
        c.language = language;
        c.action = serverSetup ? CommandLine::Action::ClassServerSetup : CommandLine::Action::ClassReport;
        c.conninfo = serverSetup ? *serverSetup : *classReport;
        if (classReport) c.output = *sheet.output;
    } else if (child && !report) return Mistake("--child chooses whose report to make: it goes with --report");
    else if (report) {
        // ReportCommand returns a new command that knows nothing of the language, so it is kept
        // aside and put back, on a Mistake too. The worksheet branch below does the same.
        std::string language = c.language;
        c = ReportCommand(sheet, child, c.windowed);
        c.language = language;
    } else if (sheet.Any()) {
        std::string language = c.language;
        c = SheetCommand(sheet, c.windowed);
        c.language = language;
    }
    // If no branch applied, the action is still Run, with the language and windowed as the loop
    // set them.
    return c;
}

namespace {

// One line of the help for each worksheet kind, taken from the same table SheetCommand looks kinds
// up in, so a new kind shows up here by itself.
std::string KindList() {
    std::string list;
    for (const WorksheetKind& k : WorksheetKinds()) {
        std::string line = "    " + k.name;
        // Pads to column 24 but keeps at least one space: a name of 9 letters makes 13 characters
        // and is filled to 24, one of 25 makes 29 and grows to 30.
        line.resize(std::max<size_t>(line.size() + 1, 24), ' ');
        // A single number marks the kinds that can do without --range.
        line += k.minRange == k.maxRange ? std::to_string(k.minRange)
                                         : std::to_string(k.minRange) + ".." + std::to_string(k.maxRange);
        if (k.reading == RangeReading::Factor || k.reading == RangeReading::Divisor) line += " (0: every table)";
        if (k.zeroSwitch) line += ", --zero";
        list += line + "\n";
    }
    return list;
}

}  // namespace

// The question limits and the kinds are put in from the constants and the table the parser uses,
// so they follow a change there. The option descriptions and exit statuses are plain text and must
// be changed by hand.
std::string UsageText(const std::string& programName) {
    return "Usage: " + programName +
           " [OPTION]...\n"
           "An arithmetic and counting trainer for young children, on the whole screen.\n"
           "\n"
           "  --windowed        play in a window instead of on the whole screen\n"
           "  --language NAME   start in the language NAME (english, polski, ...) for this run\n"
           "  --help            show this text and end\n"
           "  --version         show the version and end\n"
           "\n"
           "Worksheets, written as a PDF file without opening a window:\n"
           "  --worksheet KIND --range N [--zero] --count N --seed S [--key] -o FILE.pdf\n"
           "  --code CODE [--key] -o FILE.pdf   the sheet whose code is printed at its foot\n"
           "    --range N   the largest number (for times and divided: the table, 0 for all)\n"
           "    --zero      let 0 appear, where the exercise has a zero switch\n"
           "    --count N   " + std::to_string(kMinSheetQuestions) + " to " + std::to_string(kMaxSheetQuestions) + " questions\n"
           "    --seed S    0 to 4294967295: the same seed makes the same sheet\n"
           "    --key       add a page with the answers\n"
           "  The sheet's words are in the language of the settings (or of --language).\n"
           "  Kinds (range):\n" + KindList() +
           "\n"
           "The parent's report, written as a PDF file (A4, a page per child) without opening a window:\n"
           "  --report [--child NAME] -o FILE.pdf\n"
           "    --child NAME   only the child of that name (all children when not given)\n"
           "  The report's words are in the language of the settings (or of --language).\n"
           "\n"
           "A class on the school's PostgreSQL server (CONNINFO as libpq takes it, e.g.\n"
           "\"host=school.example dbname=numi user=... sslmode=verify-full\"; passwords in ~/.pgpass):\n"
           "  --class-server-setup CONNINFO   create or update the server's schema and roles\n"
           "  --class-report CONNINFO -o FILE.pdf   the teacher's report of the whole class\n"
           "  --class-add CONNINFO --class-name NAME [--child NAME]...\n"
           "                                  a new class with the teacher's list of children; prints the\n"
           "                                  logins, passwords and join code to hand out\n"
           "\n"
           "Exit status: 0 written, 1 the file could not be written, 2 a mistake on the command line.\n"
           "\n"
           "Settings are kept per user in $XDG_CONFIG_HOME/numi/numi.ini (~/.config/numi/) when numi\n"
           "is installed, or beside the program in a folder of its own that can be written.\n";
}

}  // namespace numi
