#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#include "app/form_registry.h"
#include "extras/credits.h"
#include "harness.h"
#include "menu/main_menu.h"
#include "menu/settings_panel.h"
#include "platform/ini_file.h"
#include "services/language_catalogue.h"
#include "services/shared_state.h"

namespace numi {
namespace {

bool HasRow(const std::vector<CreditRow>& rows, const std::string& text) {
    return std::any_of(rows.begin(), rows.end(), [&](const CreditRow& r) { return r.text == text; });
}

TEST(CreditsTest, RowsNameEveryListedVoicePackAndLanguage) {
    test::AllForms f;
    const std::vector<std::string>& packs = f.menu->Panel_ustawienia->VocalDirs->Items();
    const std::vector<std::string>& languages = f.menu->Panel_ustawienia->LanguageDirs->Items();
    ASSERT_FALSE(packs.empty());
    ASSERT_GE(languages.size(), 2u);
    std::vector<CreditRow> rows = BuildCreditRows(packs, languages);
    for (const std::string& pack : packs) {
        SCOPED_TRACE(pack);
        IniFile info = IniFile::Load(f.cwd.dir() / "vocal" / pack / "info.ini");
        EXPECT_TRUE(HasRow(rows, info.ReadString("Info", "name", "")));
    }
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        IniFile texts = IniFile::Load(f.cwd.dir() / "LANGUAGE" / language / "text.ini");
        EXPECT_TRUE(HasRow(rows, texts.ReadString("Translator", "name", "")));
        EXPECT_TRUE(HasRow(rows, language));
    }
    // No made-up address stands among the names.
    for (const CreditRow& row : rows) EXPECT_EQ(row.text.find("example"), std::string::npos) << row.text;
    // Without packs and languages their sections are the headings and the gaps alone.
    std::vector<CreditRow> bare = BuildCreditRows({}, {});
    EXPECT_EQ(rows.size() - bare.size(), 5 * (packs.size() + languages.size()));
}

std::string RunAndRead(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

// The row right after the one that reads text; empty when there is none.
std::string RowAfter(const std::vector<CreditRow>& rows, const std::string& text) {
    for (size_t i = 0; i + 1 < rows.size(); ++i)
        if (rows[i].text == text) return rows[i + 1].text;
    return "";
}

// The library page names every library the program links (as the loader resolves it) and every
// font it ships, each followed by its licence in the catalogue's own words, under the
// catalogue's heading for libraries, in both languages; nothing of the content generator shows.
TEST(CreditsTest, LibraryPageNamesWhatIsLinkedAndShippedWithLicencesInTheChosenLanguage) {
    test::ResetState();
    const std::filesystem::path program = test::InstallDir() / "numi";
    const std::string needed = RunAndRead("objdump -p '" + program.string() + "'");
    const std::string loaded = RunAndRead("ldd '" + program.string() + "'");
    ASSERT_NE(needed.find("NEEDED"), std::string::npos) << needed;
    ASSERT_NE(loaded.find("libSDL2"), std::string::npos) << loaded;
    // The loader's file names of each credited library.
    const struct {
        const char* stem;
        const char* credit;
    } sonames[] = {
        {"libSDL2-2.0.so", "SDL2"},   {"libSDL2_image", "SDL2_image"}, {"libSDL2_mixer", "SDL2_mixer"},
        {"libcairo.so", "cairo"},     {"libpixman", "pixman"},         {"libpango-", "pango"},
        {"libpangocairo", "pango"},   {"libpangoft2", "pango"},        {"libfontconfig", "fontconfig"},
        {"libfreetype", "FreeType"},  {"libharfbuzz.so", "HarfBuzz"},  {"libglib-2.0", "GLib"},
        {"libgobject-2.0", "GLib"},   {"libcups.so", "libcups"},       {"libjpeg", "libjpeg-turbo"},
        {"libpng16", "libpng"},       {"libmodplug", "libmodplug"},    {"libmpg123", "mpg123"},
        {"libsqlite3", "SQLite"},     {"libz.so", "zlib"},             {"libpq.so", "libpq (PostgreSQL)"},
        {"libX11.so", "Xlib"},
    };
    // The C and C++ runtimes come with the system, not with numi.
    const char* runtime[] = {"libc.so", "libm.so", "libstdc++", "libgcc_s", "ld-linux", "libpthread", "libdl.so"};
    std::vector<std::string> languages = {"english", "polski"};
    std::vector<std::vector<CreditRow>> pages;
    for (const std::string& language : languages) {
        SCOPED_TRACE(language);
        IniFile texts = IniFile::Load(test::InstallDir() / "LANGUAGE" / language / "text.ini");
        LoadLanguage(test::InstallDir() / "LANGUAGE" / language);
        std::vector<CreditRow> rows = BuildCreditRows({}, {});
        const std::string heading = texts.ReadString("oth", "credits6", "");
        ASSERT_TRUE(HasRow(rows, heading));
        EXPECT_NE(heading, texts.ReadString("oth", "credits2", "")) << "libraries headed as the music";

        std::istringstream lines(needed);
        for (std::string line; std::getline(lines, line);) {
            size_t at = line.find("NEEDED");
            if (at == std::string::npos) continue;
            std::string soname = line.substr(line.find_first_not_of(' ', at + 6));
            if (std::any_of(std::begin(runtime), std::end(runtime), [&](const char* r) { return soname.rfind(r, 0) == 0; }))
                continue;
            auto known = std::find_if(std::begin(sonames), std::end(sonames),
                                      [&](const auto& s) { return soname.rfind(s.stem, 0) == 0; });
            EXPECT_NE(known, std::end(sonames)) << soname << " is linked but not credited";
        }
        for (const auto& s : sonames) {
            if (loaded.find(s.stem) == std::string::npos) continue;
            SCOPED_TRACE(s.stem);
            EXPECT_TRUE(HasRow(rows, s.credit));
        }
        for (const auto& font : std::filesystem::directory_iterator(test::InstallDir() / "fonts")) {
            std::string file = font.path().filename().string();
            const char* credit = file.rfind("tahoma", 0) == 0 ? "Tahoma (Wine)"
                                 : file.rfind("Liberation", 0) == 0 ? "Liberation Sans, Serif, Mono" : nullptr;
            ASSERT_TRUE(credit) << file << " is shipped but not credited";
            EXPECT_TRUE(HasRow(rows, credit)) << file;
        }
        for (const auto& list : {CreditedLibraries(), CreditedFonts()})
            for (const CreditedWork& work : list) {
                SCOPED_TRACE(work.name);
                std::string licence = texts.ReadString("credits", work.licence, "");
                EXPECT_FALSE(licence.empty());
                EXPECT_EQ(RowAfter(rows, work.name), licence);
            }
        for (const CreditRow& row : rows)
            for (const char* generator : {"assetgen", "tools/", "example.org", "?"})
                EXPECT_EQ(row.text.find(generator), std::string::npos) << row.text;
        pages.push_back(rows);
    }
    // The licences read in each language's words.
    EXPECT_NE(RowAfter(pages[0], "SDL2"), RowAfter(pages[1], "SDL2"));
}

TEST(CreditsTest, AmpersandsUnderlineOrDouble) {
    const struct {
        const char* raw;
        const char* shown;
        int underline;
    } cases[] = {
        {"Tom && Jerry", "Tom & Jerry", -1},
        {"&File", "File", 0},
        {"Sa&ve", "Save", 2},
        {"plain", "plain", -1},
        {"end&", "end", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        int at = -2;
        EXPECT_EQ(CreditText(c.raw, at), c.shown);
        EXPECT_EQ(at, c.underline);
    }
}

// F7 starts them with their own music; the background changes their pace; a second F7 does
// nothing; the addition key stops them, brings the menu tune back and opens its panel.
TEST(CreditsTest, StartedByF7AndStoppedByAnyMenuAction) {
    test::AllForms f;
    int64_t t = f.h.clock().NowMs();
    bool running = false, drawn = false;
    std::vector<int> delays;
    f.h.At(t + 1000, [&] {
        running = !Services().MenuMusicOn;
        cairo_surface_t* frame = f.h.app().Frame();
        // The band scrolls up from the bottom: one second in, its blue shows at the bottom.
        cairo_surface_flush(frame);
        const unsigned char* row = cairo_image_surface_get_data(frame) + 590 * cairo_image_surface_get_stride(frame);
        uint32_t px = reinterpret_cast<const uint32_t*>(row)[400] & 0xFFFFFF;
        drawn = px == 0x00007F;
    });
    for (int i = 0; i < 3; ++i)
        f.h.At(t + 1100 + 100 * i, [&] {
            f.menu->Image_tlo->Click();
            delays.push_back(Services().CreditsStepDelay);
        });
    f.h.KeyAt(t + 1500, SDLK_F7);
    f.h.KeyAt(t + 2000, SDLK_F2);
    f.h.Press(SDLK_F7);
    EXPECT_TRUE(running);
    EXPECT_TRUE(drawn);
    EXPECT_EQ(delays, (std::vector<int>{75, 15, 40}));
    EXPECT_TRUE(Services().MenuMusicOn);
    EXPECT_EQ(f.CountCalls("LoadMusic m0.numi"), 1);
    EXPECT_EQ(f.CountCalls("LoadMusic m0a.numi"), 1);
    EXPECT_TRUE(f.menu->Panel_dodawanie->Visible());
    EXPECT_GE(f.h.clock().NowMs(), t + 2000);
    EXPECT_LT(f.h.clock().NowMs(), t + 2100);
}

// Closing the window while the names scroll ends the program: the credits stop at once.
TEST(CreditsTest, EndingTheProgramStopsThem) {
    test::AllForms f;
    f.h.app().OnQuitRequest = [&] { f.h.app().Terminate(); };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const int64_t t = f.h.clock().NowMs();
    f.h.clock().Schedule(t + 1000, quit);
    // Credits that ignore the end spin without end: the test says so rather than hang.
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 200 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (!done) {
            std::fprintf(stderr, "the credits went on after the program ended\n");
            std::_Exit(1);
        }
    });
    f.h.Press(SDLK_F7);
    done = true;
    watchdog.join();
    EXPECT_TRUE(f.h.app().Terminated());
    EXPECT_LT(f.h.clock().NowMs(), t + 1100);
}

}  // namespace
}  // namespace numi
