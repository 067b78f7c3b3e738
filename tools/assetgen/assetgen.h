#pragma once
#include <filesystem>

namespace assetgen {

// The folders of the installation tree being generated, and the content sources.
struct Tree {
    std::filesystem::path root, data, res, fonts, vocal, language;
    std::filesystem::path content;
};

void GenerateFormPictures(const Tree& tree);
void GenerateDataPictures(const Tree& tree);
// The launchers' pictograms, and the summary's stars and button glyphs.
void GeneratePictograms(const Tree& tree);
// The six labyrinth pictures, as metafiles.
void GenerateMazes(const Tree& tree);
// The multiplication-table sheet of the print screen, as a metafile.
void GenerateTableSheet(const Tree& tree);
void GenerateMusic(const Tree& tree);
void CopyFonts(const Tree& tree);
void CopyLanguages(const Tree& tree);
void GenerateVoicePacks(const Tree& tree);
// The help book's page pictures and its pages in every language.
void GenerateHelpPages(const Tree& tree);

}  // namespace assetgen
