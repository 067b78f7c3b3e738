#pragma once
#include <string>
#include <vector>

namespace numi {

class Form;

// One row of the credits: its text, colour ("0x00BBGGRR", empty for white), font key ("Tahoma",
// "TahomaB", "Arial", "Courier", "Times"; empty for Tahoma) and size in points (empty for 11).
struct CreditRow {
    std::string text, colour, font, size;
};

// A library or font numi uses, with the catalogue key ([credits]) of its licence's name.
struct CreditedWork {
    const char* name;
    const char* licence;
};
const std::vector<CreditedWork>& CreditedLibraries();
const std::vector<CreditedWork>& CreditedFonts();

// The rows, with the voices of the packs and the translators of the languages listed (directory
// names under vocal/ and LANGUAGE/, in the order the settings page lists them).
std::vector<CreditRow> BuildCreditRows(const std::vector<std::string>& voicePacks,
                                       const std::vector<std::string>& languages);

// A row's text as drawn: a single "&" is not shown and underlines the next letter, "&&" is one
// "&". underlineAt is the byte offset of the underlined letter, or -1.
std::string CreditText(const std::string& raw, int& underlineAt);

// Scrolls the credits over the menu form, pass after pass, until a menu action sets MenuMusicOn
// again. Returns at once when they already run.
void RunCredits(Form& menu, const std::vector<std::string>& voicePacks, const std::vector<std::string>& languages);

}  // namespace numi
