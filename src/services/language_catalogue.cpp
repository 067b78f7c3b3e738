/*
 * Turns a language folder's text.ini into the texts and remark lists that the screens read from
 * Services(), and words the program's messages from them. The saved or chosen language fixes a
 * folder, LoadLanguage picks between its catalogue, the copy beside the program and the built-in
 * English, and LoadLanguageTexts copies the values of the keys listed in CatalogueKeys into
 * Services().Texts. Message, ReportText and ClassText then look a key up there, fall back to the
 * English tables below and put the arguments in through FillIn. State is shared through Services()
 * and CurrentSettings(), so LanguageName and LanguageDir have to be set before a load.
 */
#include "services/language_catalogue.h"

#include <algorithm>

#include <cerrno>

#include "platform/files.h"
#include "services/english_catalogue.h"
#include "services/shared_state.h"
#include "platform/paths.h"
#include "platform/shell.h"
#include "platform/text_encoding.h"
#include "toolkit/application.h"
#include "toolkit/errors.h"
#include "toolkit/message_box.h"

namespace numi {
namespace fs = std::filesystem;

namespace {

// The program's own messages ([oth] of the catalogue), with the English said when no catalogue
// can be read. %1, %2, ... stand for the file and the like.
struct MessageText {
    // The key within a section. The section itself is not stored here but given by CatalogueKeys
    // and by the lookup, so two tables may use the same key: "title" and "button" stand in both
    // the report's and the class page's.
    const char* key;
    const char* english;
};
// An entry here is enough to make a new message work: CatalogueKeys registers the whole table
// under [oth], and EnglishMessage searches it. Markers run from %1 to %9 and follow the order of
// the arguments given to Message, so renumbering them means changing the callers too.
constexpr MessageText kMessages[] = {
    {"error1", "The screen could not be switched to 800 x 600. numi goes on at the current size."},
    {"error2", "No sound card was found. numi works without sound."},
    {"error3", "The settings could not be saved."},
    {"error4", "The picture %1 is missing or damaged, so it cannot be shown. Reinstall numi to bring it back."},
    {"error5", "numi may not write in this folder. Make the folder writable for this user, or install numi in a "
               "folder of the user's own."},
    {"error6", "The disk is full. Make some room on it, then start and close numi again to keep the settings."},
    {"error7", "Check that the folder is there and the disk works, then start and close numi again to keep the "
               "settings."},
    {"error8", "The texts of the language %1 could not be read from the file %2 (%3), so numi shows its own "
               "English texts. Choose another language in the settings, or reinstall numi to mend that file."},
    {"error9", "Something went wrong: %1. If it happens again, reinstall numi."},
    {"error10", "The printing service of this computer is not running, so nothing was printed. Start it (or ask whoever looks after the computer), then try again."},
    {"error11", "No printer is set up on this computer, so nothing was printed. Add a printer in the computer's printer settings, then try again."},
    {"error12", "The printer did not take the page, so nothing was printed. Check that the printer is switched on and has paper, then try again. The printing service said: %1"},
    {"error13", "The log cannot be written at %1 (%2), so the child's work is not being recorded. Start numi from a folder it may write in, or turn the log off."},
    {"error14", "The printing service did not answer within %1 seconds, so nothing was printed. Check that the printer and the network work, then try again."},
    {"print1", "Print the times tables"},
    {"print2", "Printer:"},
    {"print3", "Copies:"},
    {"print4", "Print"},
    {"print5", "Cancel"},
    {"print6", "Printing... Escape stops waiting."},
    {"print7", "Sent to the printer %1 as job %2."},
    {"error15", "The printer %1 is paused, so nothing was sent to it. Resume it in the computer's printer settings (or choose another printer), then try again. %2"},
    {"error17", "Settings not saved!"},
    {"error16", "The printer %1 is set to reject jobs, so nothing was sent to it. Let it accept jobs again in the "
                "computer's printer settings (or choose another printer), then try again. %2"},
    {"hlp1", "This help page is missing. Go on to the next page, or reinstall numi to bring it back."},
    {"hlp2", "This help page cannot be read:"},
    // The worksheets of the print screen: the kinds, the maker's controls, the sheet's words.
    {"ws1", "Adding"},
    {"ws2", "Taking away"},
    {"ws3", "Adding and taking away"},
    {"ws4", "Missing number"},
    {"ws5", "Missing sign + or \u2013"},
    {"ws6", "Times"},
    {"ws7", "Sharing"},
    {"ws8", "Missing sign \u00B7 or :"},
    {"ws9", "Comparing numbers"},
    {"ws10", "Counting pictures"},
    {"sheet1", "Worksheets"},
    {"sheet2", "Times tables"},
    {"sheet3", "Range:"},
    {"sheet4", "Questions:"},
    {"sheet5", "Answer page"},
    {"sheet6", "New sheet"},
    {"sheet7", "Save as PDF in:"},
    {"sheet8", "Home"},
    {"sheet9", "Documents"},
    {"sheet10", "Desktop"},
    {"sheet11", "Saved: %1"},
    {"sheet12", "The sheet could not be saved as %1."},
    {"sheet13", "numi may not write in this folder. Choose another folder."},
    {"sheet14", "The disk is full. Make some room on it, then save again."},
    {"sheet15", "Check that the folder is there and the disk works, then save again."},
    {"sheet16", "Name:"},
    {"sheet17", "Date:"},
    {"sheet18", "Answers"},
    {"sheet19", "up to %1"},
    {"sheet20", "by %1"},
    {"sheet21", "all tables"},
};

// The children's texts (the picker, the children box, names, the progress store's faults), with
// the English words for catalogues made before them.
constexpr MessageText kKidsTexts[] = {
    {"default", "Child"},
    {"who", "Who is playing?"},
    {"box", "Children"},
    {"add", "Add"},
    {"rename", "Rename"},
    {"picture", "Picture"},
    {"remove", "Remove"},
    {"forget", "Forget"},
    {"removed", "Removed (history kept):"},
    {"choose", "Who plays"},
    {"name_prompt", "Type the child's name, then press Enter."},
    {"name_empty", "A name needs at least one letter."},
    {"name_long", "A name can be at most %1 letters long."},
    {"name_control", "A name cannot hold control characters (tabs, line breaks and the like)."},
    {"name_bad", "That name is not readable text."},
    {"name_trimmed", "Spaces before and after the name were left out."},
    {"too_many", "numi keeps at most %1 children."},
    {"remove_question", "Remove %1 from the list? Their history is kept until you also forget it."},
    {"forget_question", "Forget everything %1 has played? This cannot be undone."},
    {"mistakes", "Mistakes come back"},
    {"progress_noplace", "Progress is not being kept: there is no home folder to keep it in (HOME is not set). numi works as usual."},
    {"progress_corrupt", "The progress file was damaged and could not be read. It was moved aside to %1 (nothing was deleted) and a new one was begun. Details: %2"},
    {"progress_locked", "Progress is not being kept this time: the file %1 is in use by another program for too long. Close other copies of numi and start it again. Details: %2"},
    {"progress_readonly", "Progress is not being kept: the file %1 or its folder cannot be written. Check the folder's permissions or free some disk space. Details: %2"},
    {"progress_newer", "Progress is not being kept: the file %1 comes from a newer numi. Use that newer numi, or move the file away to start afresh. It was not changed."},
    {"progress_other", "Progress is not being kept: the file %1 could not be opened. Details: %2"},
    {"progress_write", "Progress stopped being kept while the children played: writing to %1 failed. Check the free disk space and the folder. Details: %2"},
    {"progress_children_read", "The children were read from it: choose who plays as usual. What they play now is kept only until numi ends."},
    {"progress_one_child", "Its list of children could not be read either: until numi ends, everything played is kept for \u201C%3\u201D."},
    {"session_only", "Progress is not being kept in a file now: children added or changed here, and what they play, last only until numi ends."},
};

// The summary's words: the count of right answers and the two big buttons.
constexpr MessageText kSummaryTexts[] = {
    {"right", "%1 of %2 right"},
    {"again", "Again"},
    {"menu", "Menu"},
};

// The parent's report (the screen and its PDF), with the English words for catalogues made
// before it. The exercises' names are keyed by their form names.
constexpr MessageText kReportTexts[] = {
    {"class_title", "Class %1"},
    {"class_week", "Practised in the last %1 days"},
    {"class_not_week", "Not practised in these days"},
    {"class_hardest", "The facts the class finds hardest (right at the first try)"},
    {"title", "Progress of %1"},
    {"period", "The last %1 days: %2 to %3"},
    {"date", "%3-%2-%1"},
    {"summary", "Runs: %1, answers: %2 in all. Practised %3 in these days."},
    {"minutes", "%1 min"},
    {"hours", "%1 h %2 min"},
    {"daily", "Time practised each day (minutes)"},
    {"per_exercise", "Time per exercise in these days"},
    {"more", "and %1 more"},
    {"accuracy", "Right at the first try, the last runs of each exercise"},
    {"trend_line", "%1: %2 → %3 (runs: %4)"},
    {"runs_axis", "older runs ← → latest run"},
    {"times_grid", "Times table a · b, right at the first try (%)"},
    {"sums_grid", "Adding a + b, right at the first try (%)"},
    {"grid_empty", "Not asked yet."},
    {"weakest", "Weakest: %1"},
    {"slowest", "Slowest (▲): %1"},
    {"fact_count", "%1 (%2 of %3)"},
    {"fact_time", "%1 (%2 s)"},
    {"legend", "Numbers are per cent right; blank: never asked; ▲ marks the slowest facts."},
    {"next", "Practise next"},
    {"next_fact", "%1 in %2: right %3 of %4 times lately"},
    {"next_exercise", "%1: right %2 of %3 first answers lately"},
    {"next_none", "Nothing stands out: the questions of the last runs were mostly right the first time."},
    {"left_out", "Left out of the times, as they cannot be right (a clock that changed, numi left open): answer times %1, run lengths %2."},
    {"future", "Runs dated after today (the clock went back since), not among the days: %1."},
    {"other_runs", "Runs of exercises this numi does not know, counted as \"other\": %1."},
    {"first_try", "\"Right at the first try\" counts the first answer to each question of a run."},
    {"empty_title", "%1 has not played yet"},
    {"empty_text", "Once %1 plays, this page shows how long, how well and what to practise next. Choose %1 in \"Who is playing?\" at the start (or with F10 in the menu), then pick an exercise."},
    {"other", "Other exercises"},
    {"previous", "« Previous child"},
    {"following", "Next child »"},
    {"save", "Save as PDF in:"},
    {"print", "Print"},
    {"saved", "Saved: %1"},
    {"save_failed", "The report could not be saved as %1."},
    {"child_of", "Child %1 of %2"},
    {"made", "numi, made on %1"},
    {"button", "Report"},
    {"Form_liczenie_1_10", "Counting pictures"},
    {"Form_wyszukaj_kropki", "Finding dots"},
    {"Form_brakujacy_znak1", "Missing sign + –"},
    {"Form_waz", "Snake"},
    {"Form_wiecej_mniej", "More or less (pictures)"},
    {"Form_dodawanie_odejmowanie1", "Adding and subtracting dots"},
    {"Form_mnozenie1", "Multiplication drill"},
    {"Form_zaznacz_rysunek1", "Marking pictures"},
    {"Form_dodawanie_odejmowanie2", "Adding and subtracting"},
    {"Form_labirynt", "Labyrinth"},
    {"Form_brakujacy_znak2", "Missing sign · :"},
    {"Form_wiecej_mniej2", "More or less (numbers)"},
    {"Form_ktory_obrazek", "Which picture"},
    {"Form_mnozenie_dzielenie", "Times and divided"},
    {"Form_wybierz_dzialanie1", "Find the operation"},
};

// The credits' own words: who made the music and the voices, and the licences of the libraries
// and fonts numi uses, for catalogues made before them.
// The class page: joining the school's class server, and the teacher's report read from it.
constexpr MessageText kClassTexts[] = {
    {"button", "Class…"},
    {"title", "Class"},
    {"intro", "When the teacher has set up a class on the school's server, this machine can join it: the answers played here are then also sent there, and the teacher sees the whole class."},
    {"server", "Server: %1"},
    {"server_prompt", "The school server's address (a name such as school.local, or an IP address), as the teacher gave it."},
    {"port", "Port: %1"},
    {"port_prompt", "The server's port. Leave it empty for the usual 5432."},
    {"port_bad", "A port is a number from 1 to 65535."},
    {"database", "Database: %1"},
    {"database_prompt", "The database's name on the server, as the teacher gave it."},
    {"login", "Login: %1"},
    {"login_prompt", "This machine's login for the class, as the teacher gave it."},
    {"password", "Password: %1"},
    {"password_prompt", "The login's password. numi keeps it in the file %1, which only you can read, never in its settings."},
    {"password_kept", "kept"},
    {"password_none", "not given"},
    {"code", "Join code: %1"},
    {"code_prompt", "The class's join code, as the teacher gave it."},
    {"empty", "—"},
    {"check", "Check the server's certificate (the school's certificate in ~/.postgresql/root.crt)"},
    {"join", "Join the class"},
    {"leave", "Leave the class"},
    {"needed", "The server, the login and the join code are needed to join a class."},
    {"not_joined", "This machine is in no class. Answers are kept on this machine only."},
    {"trying", "Joining the class…"},
    {"sent", "In the class: every answer is on the server."},
    {"waiting", "In the class: %1 answers wait to be sent."},
    {"problem", "The class server cannot be reached now; the answers are kept here and sent later. Details: %1"},
    {"password_failed", "The password could not be kept in %1. Details: %2"},
    {"teacher", "Teacher's report"},
    {"teacher_login", "The teacher's login for this class."},
    {"teacher_password", "The teacher's password. It is used for this report only and not kept."},
    {"report_failed", "The class could not be read from the server. Details: %1"},
};

// Registered under [credits] by CatalogueKeys, so a catalogue without that section, or with only
// some of its keys, gets the remaining words from here key by key.
constexpr MessageText kCreditTexts[] = {
    {"author", "The numi team"},
    {"music1", "Menu tunes"},
    {"music2", "Exercise tunes 1 \u2013 5"},
    {"music3", "Exercise tunes 6 \u2013 9"},
    {"music4", "The credits tune"},
    {"music5", "The voices of the voice packs"},
    {"composer", "numi's own tune writer"},
    {"tunes", "melodies in the public domain"},
    {"speaker", "espeak-ng"},
    {"speech", "a speech synthesiser, recorded for numi"},
    {"fonts", "Fonts"},
    {"lic_zlib", "zlib licence"},
    {"lic_cairo", "GNU LGPL 2.1 or Mozilla Public Licence 1.1"},
    {"lic_lgpl2", "GNU LGPL 2 or later"},
    {"lic_lgpl21", "GNU LGPL 2.1"},
    {"lic_lgpl21plus", "GNU LGPL 2.1 or later"},
    {"lic_mit", "MIT licence"},
    {"lic_freetype", "FreeType licence or GNU GPL 2"},
    {"lic_apache", "Apache licence 2.0"},
    {"lic_jpeg", "IJG licence and BSD licence"},
    {"lic_png", "libpng licence"},
    {"lic_public", "public domain"},
    {"lic_ofl", "SIL Open Font Licence 1.1"},
    {"lic_postgresql", "PostgreSQL licence"},
};

// Finds the English of a message by a plain search of kMessages. The pointer is to a string
// literal, so it stays valid for the whole run. An unknown key gives nullptr, which Message has to
// check before making a string of it.
const char* EnglishMessage(const std::string& key) {
    for (const MessageText& m : kMessages)
        if (EqualsNoCase(m.key, key)) return m.english;
    return nullptr;
}

// Gives LoadLanguage a place to write the outcome of the latest load, while CatalogueProblem hands
// the same string out read-only. Each load overwrites it, with an empty string when a usable
// catalogue was found, so an old problem does not outlive a good load.
std::string& LastCatalogueProblem() {
    static std::string problem;
    return problem;
}

}  // namespace

// The list of texts to load, built at the first call and kept. LoadLanguageTexts copies just these
// keys, so a line in text.ini whose key is not listed here does not reach Services().Texts through
// it. The third field is the text used when no catalogue has the key.
const std::vector<TextKey>& CatalogueKeys() {
    static const std::vector<TextKey> keys = [] {
        std::vector<TextKey> k;
        // Adds a run of keys counted from 1: ("oth", "dz", 3) gives dz1, dz2 and dz3. The count is
        // the highest number loaded, so a further numbered text needs a larger count here as well
        // as a line in the catalogues.
        auto numbered = [&k](const char* section, const char* prefix, int count) {
            for (int i = 1; i <= count; ++i) k.push_back({section, prefix + std::to_string(i), "?"});
        };
        numbered("mnu", "mnu", 10);
        numbered("p", "p", 13);
        // Instructions of their own for the dot cards and for multiplying and dividing, which
        // once shared the sums' words.
        k.push_back({"p", "p14", "Count the dots, add or take away, then click the answer."});
        k.push_back({"p", "p15", "Multiply or divide, then type the answer."});
        // Said on the title when nobody has clicked for a while.
        k.push_back({"start", "start1", "Click or press a key!"});
        numbered("oth", "logi", 4);
        numbered("oth", "rmk", 6);
        for (const char* c : {"credits1", "credits2", "credits4", "credits5", "credits6"}) k.push_back({"oth", c, "?"});
        numbered("oth", "str", 5);
        numbered("oth", "l", 9);
        numbered("oth", "d", 6);
        numbered("oth", "o", 6);
        numbered("oth", "m", 5);
        numbered("oth", "dz", 3);
        // The fallback is empty here, not the "?" of the numbered keys: a catalogue without these
        // lines leaves the text blank instead of showing a question mark.
        for (const char* c : {"vclLector", "vclLang", "vclVer", "vclInfo", "lngTranslator"}) k.push_back({"oth", c, ""});
        // The log switch of the settings page; catalogues made before it had a caption of its own
        // show the original one.
        k.push_back({"oth", "logBox", "[ Logi ]"});
        k.push_back({"oth", "logSwitch", "Generuj logi"});
        // The switch that keeps the desktop's resolution, newer still.
        k.push_back({"oth", "scr1", "Screen"});
        k.push_back({"oth", "scr2", "Keep desktop size"});
        // The program's messages (see kMessages).
        for (const MessageText& m : kMessages) k.push_back({"oth", m.key, m.english});
        // The section names must be the ones the lookups use: ReportText asks for "report" and
        // ClassText for "class". With a different name here the translations would not be found
        // under the section asked for.
        for (const MessageText& m : kKidsTexts) k.push_back({"kids", m.key, m.english});
        for (const MessageText& m : kSummaryTexts) k.push_back({"summary", m.key, m.english});
        for (const MessageText& m : kReportTexts) k.push_back({"report", m.key, m.english});
        for (const MessageText& m : kClassTexts) k.push_back({"class", m.key, m.english});
        for (const MessageText& m : kCreditTexts) k.push_back({"credits", m.key, m.english});
        // The address the menu links to; none shows no link.
        k.push_back({"oth", "www", ""});
        return k;
    }();
    return keys;
}

fs::path LanguageRoot() { return Services().SharedFolder("LANGUAGE"); }

// Finds the language code in a list of locale values, the most important first. {"",
// "pl_PL.UTF-8"} skips the empty value and gives "pl"; "de:en" gives "de". An empty result means
// that the locale asks for no particular language.
std::string LocaleLanguageCode(const std::vector<std::string>& localeValues) {
    for (const std::string& value : localeValues) {
        // LANGUAGE is a list of preferences; the first is what the desktop asks for.
        std::string first = value.substr(0, value.find(':'));
        // Cuts off the country, the encoding and the variant, whichever comes first: "pt_BR.UTF-8"
        // becomes "pt" and "sr@latin" becomes "sr". With none of the three signs the whole value
        // is kept.
        std::string code = AsciiLower(first.substr(0, first.find_first_of("_.@")));
        if (code.empty()) continue;
        // Ends the search instead of going on to the next value: a plain C or POSIX locale counts
        // as an answer, so a less important value after it is not consulted. "C.UTF-8" has already
        // been cut to "c" here.
        if (code == "c" || code == "posix") return "";
        // Language codes have two or three letters. Anything else, such as "english" or "x1", is
        // passed over and the next value is tried. Testing a to z is enough because the code is
        // already in lower case.
        bool letters = code.size() >= 2 && code.size() <= 3 &&
                       std::all_of(code.begin(), code.end(), [](char c) { return c >= 'a' && c <= 'z'; });
        if (letters) return code;
    }
    return "";
}

// Tells which language a catalogue folder holds: first by the locale key of its text.ini, then by
// the folder's name. The file is read at each call. The declared value is later compared whole, so
// a catalogue has to state the bare code, "pl" and not "pl_PL".
std::string CatalogueLanguageCode(const std::string& entry) {
    // The entry is about to be joined to a path, so it must be one folder name; one with further
    // path parts would lead out of the language folder.
    if (!IsSingleDirectoryName(entry)) return "";
    std::string code = AsciiLower(std::string(TrimBlanks(
        IniFile::Load(ResolveNoCase(ResolveNoCase(LanguageRoot(), entry), "text.ini")).ReadString("Translator", "locale", ""))));
    if (!code.empty()) return code;
    // Catalogues made before the key was there, by the names they are known under.
    static const struct {
        const char* name;
        const char* code;
    } kKnown[] = {{"english", "en"}, {"polski", "pl"},   {"espanol", "es"},   {"deutsch", "de"},
                  {"francais", "fr"}, {"italiano", "it"}, {"cestina", "cs"},   {"slovensky", "sk"},
                  {"magyar", "hu"},  {"nederlands", "nl"}, {"portugues", "pt"}, {"svenska", "sv"}};
    // Reached when the catalogue declares no code. A declared code wins over the name, so a folder
    // called "english" whose file says "de" counts as German.
    for (const auto& k : kKnown)
        if (EqualsNoCase(entry, k.name)) return k.code;
    // An unknown catalogue has an empty code. It can still be chosen by name, but
    // CatalogueForLocale will not pick it.
    return "";
}

// Picks the catalogue that fits the user's locale. When two have the same code, the one earlier in
// the entries wins, so their order matters. The result is the folder name as it is spelled in the
// entries.
std::optional<std::string> CatalogueForLocale(const std::vector<std::string>& localeValues,
                                              const std::vector<std::string>& entries) {
    std::string wanted = LocaleLanguageCode(localeValues);
    // This check must come before the loop: a catalogue of unknown language also has an empty
    // code, so an empty wanted code would match the first such folder.
    if (wanted.empty()) return std::nullopt;
    for (const std::string& e : entries)
        if (CatalogueLanguageCode(e) == wanted) return e;
    return std::nullopt;
}

// Prepares the saved language without reading any texts: it sets LanguageDir and returns the
// matching entry, which ApplyLanguage can then load. The folder is set even when no entry matches,
// so ApplyLanguage called with nullopt still tries it, and LoadLanguage reports the file it could
// not use.
std::optional<std::string> SetUpLanguage(const std::vector<std::string>& entries) {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    // The name comes from the saved settings and is to become part of a path, so anything but a
    // single folder name is refused. The cleared LanguageDir makes LoadLanguage treat the
    // catalogue as missing.
    if (!IsSingleDirectoryName(settings.LanguageName)) {
        services.LanguageDir.clear();
        return std::nullopt;
    }
    services.LanguageDir = ResolveNoCase(LanguageRoot(), settings.LanguageName).string();
    // Returns the spelling of the entries, not of the settings: with "POLSKI" saved and a folder
    // "polski" listed, the result is "polski", and ApplyLanguage writes that back to the settings.
    return [&]() -> std::optional<std::string> {
        for (const std::string& e : entries)
            if (EqualsNoCase(e, settings.LanguageName)) return e;
        return std::nullopt;
    }();
}

// Makes a language the current one and loads it. The setting and the folder are changed before
// LoadLanguage because that function names the language from the setting when it reports a
// problem. With no entry, or one that is not a single folder name, the current folder is loaded
// again and the translator's details in Services() stay as they were.
std::optional<TranslatorInfo> ApplyLanguage(const std::optional<std::string>& entry) {
    Settings& settings = CurrentSettings();
    ProgramServices& services = Services();
    std::optional<TranslatorInfo> translator;
    if (entry && IsSingleDirectoryName(*entry)) {
        settings.LanguageName = *entry;
        services.LanguageDir = ResolveNoCase(LanguageRoot(), *entry).string();
    }
    // The catalogue is read once: its translator's lines come from the same reading as its texts.
    IniFile ini = LoadLanguage(services.LanguageDir);
    if (entry && IsSingleDirectoryName(*entry)) {
        // LoadLanguage returns an empty IniFile when the catalogue was unusable. All four fields
        // are then empty, which also clears the previous translator's name, so nobody is credited
        // for the built-in English.
        translator = TranslatorInfo{ini.ReadString("Translator", "name", ""), ini.ReadString("Translator", "email", ""),
                                    ini.ReadString("Translator", "version", ""), ini.ReadString("Translator", "info", "")};
        services.TranslatorName = translator->name;
        services.TranslatorEmail = translator->email;
    }
    // A message box needs a running application. Without one the problem is not lost: it stays
    // readable through CatalogueProblem until the next load.
    if (!CatalogueProblem().empty() && Application::Exists())
        ShowMessageBox(CatalogueProblem(), "numi", MessageIcon::Warning);
    return translator;
}

// Loads a catalogue into Services(), replacing the listed texts and both remark lists, whatever
// the outcome. The returned IniFile serves for the translator's lines and is empty when the
// built-in English had to be used. An empty dir counts as a missing file and reads nothing from
// the disk.
IniFile LoadLanguage(const fs::path& dir) {
    fs::path file = dir.empty() ? fs::path() : ResolveNoCase(dir, "text.ini");
    FileRead got = file.empty() ? FileRead{"", ReadProblem::Missing} : ReadFileOfKind(file, FileKind::Catalogue);
    std::optional<std::string> bytes;
    if (got.ok()) bytes = std::move(got.bytes);
    IniFile read = bytes ? IniFile::Parse(*bytes) : IniFile{};
    // One of the three main sections is enough. A half-finished translation is therefore still
    // used, and its gaps are filled key by key from the fallbacks, while a file without any of
    // them counts as damaged.
    auto isUsable = [](const IniFile& ini) { return ini.HasSection("mnu") || ini.HasSection("oth") || ini.HasSection("p"); };
    bool usable = isUsable(read);
    // Started from a folder whose LANGUAGE/ has the language without its catalogue, a portable
    // numi takes the catalogue beside the program rather than its English.
    if (!bytes && !dir.empty()) {
        std::error_code ec;
        // Tried only when the first file could not be read at all; one that was read but is
        // damaged is reported instead. The folder of the same name is looked for beside the
        // program, so "LANGUAGE/polski" here leads to "polski" there.
        fs::path own = ResolveNoCase(ResolveNoCase(Services().ProgramDir, "LANGUAGE"), dir.filename().string());
        // If both paths are the same folder, a second reading would gain nothing. The calls taking
        // an error code do not throw when a folder does not exist: equivalent then gives false,
        // and is_directory turns a missing folder away.
        if (!fs::equivalent(own, dir, ec) && fs::is_directory(own, ec)) {
            fs::path ownFile = ResolveNoCase(own, "text.ini");
            std::optional<std::string> ownBytes = ReadFileBytes(ownFile, FileKind::Catalogue);
            IniFile ownRead = ownBytes ? IniFile::Parse(*ownBytes) : IniFile{};
            if (isUsable(ownRead)) {
                // The four values change together and only after the second file proved usable.
                // Otherwise file still names the catalogue first asked for, and the message below
                // reports that one. LanguageDir moves too, so a later reload without an entry goes
                // straight to the folder that worked.
                read = std::move(ownRead);
                file = ownFile;
                usable = true;
                Services().LanguageDir = own.string();
            }
        }
    }
    // A catalogue that is not there, cannot be read or holds none of the program's texts: the
    // captions are the English built in (never a "?" on every button), and the parent is told
    // which file and why, in the language still loaded (English at start-up, when there is none).
    std::string name = CurrentSettings().LanguageName.empty() ? dir.filename().string() : CurrentSettings().LanguageName;
    // The reason belongs to the first reading, as does the file named below. A successful first
    // reading can only end up unusable through isUsable, hence the fixed words for that case. When
    // a catalogue was usable, this text is not shown.
    std::string why = !got.ok() ? got.Reason() : "it is damaged: it holds none of numi's texts";
    const fs::path named = file.empty() ? LanguageRoot() / name / "text.ini" : file;
    // Has to stay ahead of LoadLanguageTexts, which replaces the texts that Message looks up.
    // After it, the problem would be told in the built-in English instead of the language the
    // parent was just reading.
    LastCatalogueProblem() = usable ? std::string() : Message("error8", {"\"" + name + "\"", named.string(), why});
    const IniFile english = usable ? IniFile{} : IniFile::Parse(BuiltInEnglishCatalogue());
    // The damaged catalogue is still asked first, so a key it does hold wins over the built-in
    // English. A usable one gets nullptr, and its gaps are filled from the fallbacks of
    // CatalogueKeys.
    LoadLanguageTexts(read, usable ? nullptr : &english);
    // The translator's block is the file's own: none when it could not be used.
    return usable ? read : IniFile{};
}

// The reference is to the one string that each load rewrites, so a caller that needs the words
// after another LoadLanguage must copy them.
const std::string& CatalogueProblem() { return LastCatalogueProblem(); }

// Puts arguments in place of %1 to %9. "%1 of %2 right" with {"7", "10"} gives "7 of 10 right". A
// marker used twice is filled both times. Only the text is scanned, not what was put in, so a file
// name that contains "%1" comes out unchanged.
std::string FillIn(const std::string& text, const std::vector<std::string>& args) {
    // Each %n once, left to right; what the text does not place goes on lines of its own, so a
    // translation that forgot the file still names it.
    std::string out;
    std::vector<bool> placed(args.size(), false);
    for (size_t i = 0; i < text.size(); ++i) {
        // A % that is not followed by a digit from 1 to 9 is ordinary text, as in "right at the
        // first try (%)". One digit is read, so "%10" means the first argument followed by a 0.
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            size_t n = static_cast<size_t>(text[i + 1] - '1');
            // A marker without an argument is copied as it stands: "%3" with two arguments remains
            // "%3" in the result.
            if (n < args.size()) {
                out += args[n];
                placed[n] = true;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    // If a translation reads "%1 right", the arguments {"7", "10"} give "7 right" with "10" on a
    // line below it.
    for (size_t n = 0; n < args.size(); ++n)
        if (!placed[n]) out += "\n" + args[n];
    return out;
}

// Words one of the program's messages. Keys the catalogue lacks got their English when the texts
// were loaded; the check here also catches a text that is blank or just "?". A key that is in no
// table is shown itself, so the message is not empty even then.
std::string Message(const std::string& key, const std::vector<std::string>& args) {
    std::string text = Services().Text("oth", key);
    if (TrimBlanks(text).empty() || text == "?") {
        const char* english = EnglishMessage(key);
        text = english ? english : key;
    }
    return FillIn(text, args);
}

namespace {

// A text of a section the catalogue may not have (made before the section was), from its English table.
template <size_t N>
std::string SectionText(const char* section, const MessageText (&english)[N], const std::string& key,
                        const std::vector<std::string>& args) {
    // The table's length is deduced from the array, so one helper serves tables of different
    // sizes. The table passed must be the one CatalogueKeys registers under the same section, or
    // the English of a blank translation would come from the wrong words.
    std::string text = Services().Text(section, key);
    if (TrimBlanks(text).empty() || text == "?") {
        text = key;
        for (const MessageText& m : english)
            if (EqualsNoCase(m.key, key)) text = m.english;
    }
    return FillIn(text, args);
}

}  // namespace

// Also names the exercises, since their form names are keys of the table: "Form_waz" gives "Snake"
// when the catalogue has no name of its own. An exercise that is not in the table comes back under
// its own key.
std::string ReportText(const std::string& key, const std::vector<std::string>& args) {
    return SectionText("report", kReportTexts, key, args);
}

// ClassText("waiting", {"12"}) gives "In the class: 12 answers wait to be sent." in the English
// words.
std::string ClassText(const std::string& key, const std::vector<std::string>& args) {
    return SectionText("class", kClassTexts, key, args);
}

// A picture's error carries its file name, so the parent can be told which picture to restore. For
// any other exception the text of what() is put into the general message as it is, untranslated.
std::string ErrorMessageFor(const std::exception& e) {
    if (const auto* picture = dynamic_cast<const PictureError*>(&e)) return Message("error4", {picture->file()});
    return Message("error9", {e.what()});
}

// Builds three parts on separate lines: that the settings were not saved, the path, and advice
// that depends on the reason. A reason that fits no case, an empty error code included, gets the
// general advice of error7. EDQUOT is compared by its number because std::errc has no name for a
// used-up disk quota.
std::string SaveFailureMessage(const fs::path& path, std::error_code reason) {
    const char* advice = "error7";
    if (reason == std::errc::permission_denied || reason == std::errc::operation_not_permitted ||
        reason == std::errc::read_only_file_system)
        advice = "error5";
    else if (reason == std::errc::no_space_on_device || reason.value() == EDQUOT)
        advice = "error6";
    return Message("error3") + "\n" + path.string() + "\n" + Message(advice);
}

// Sorts the reasons as SaveFailureMessage does, but returns the advice alone, in the words for a
// saved sheet. A reason added to one of the two functions belongs in the other as well.
std::string SavedFileAdvice(std::error_code reason) {
    if (reason == std::errc::permission_denied || reason == std::errc::operation_not_permitted ||
        reason == std::errc::read_only_file_system)
        return Message("sheet13");
    if (reason == std::errc::no_space_on_device || reason.value() == EDQUOT) return Message("sheet14");
    return Message("sheet15");
}

// Stores each text under its section and key in lower case, so logBox of [oth] becomes
// "oth/logbox". The value comes from ini, else from instead if given, else from the key's
// fallback. As every listed key is written each time, no text of the previous language is left
// among them.
void LoadLanguageTexts(const IniFile& ini, const IniFile* instead) {
    ProgramServices& services = Services();
    for (const TextKey& k : CatalogueKeys())
        services.Texts[AsciiLower(k.section) + "/" + AsciiLower(k.key)] =
            ini.ReadString(k.section, k.key, instead ? instead->ReadString(k.section, k.key, k.fallback) : k.fallback);
    // Remarks are replaced a whole section at a time, so built-in English remarks are not mixed
    // into a list that the catalogue does have. Without instead, an empty section goes on to
    // LoadRemarkList, which puts in its own stand-by entries.
    auto remarks = [&](const char* section) -> const IniFile& { return instead && ini.Keys(section).empty() ? *instead : ini; };
    LoadRemarkList(remarks("kd"), "kd", services.PraiseList);
    LoadRemarkList(remarks("kz"), "kz", services.CorrectionList);
}

std::string CatalogueWebAddress() {
    std::string address(TrimBlanks(Services().Text("oth", "www")));
    if (address.empty()) return "";
    if (address.rfind("http://", 0) != 0 && address.rfind("https://", 0) != 0) {
        // A scheme of another kind (file:, javascript:) is refused rather than taken for a host.
        if (address.find(':') != std::string::npos && address.find(':') < address.find_first_of("/.")) return "";
        address = "http://" + address;
    }
    // The check comes last so that it sees the address in its final form, with the scheme that may
    // have been added above.
    return IsSafeWebAddress(address) ? address : "";
}

// Leaves out the scheme for display, skipping the three characters of "://". A text without it is
// returned unchanged, so an address that has already been shortened can be passed again.
std::string WebAddressShown(const std::string& address) {
    size_t scheme = address.find("://");
    return scheme == std::string::npos ? address : address.substr(scheme + 3);
}

void LoadRemarkList(const IniFile& ini, const std::string& section, std::vector<std::string>& list) {
    // Emptied first, or the remarks of the previous language would stay in the list after a
    // change.
    list.clear();
    // The keys' names do not matter here: each key of the section adds one remark, so a catalogue
    // may have as many as it likes.
    for (const std::string& key : ini.Keys(section)) list.push_back(ini.ReadString(section, key, "?!?"));
    if (list.empty()) list.assign(3, "?" "?!!?" "?");
}

}  // namespace numi
