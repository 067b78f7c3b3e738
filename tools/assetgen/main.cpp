// Generates numi's installation tree from the sources in the repository, the same bytes on every
// run: numi_assetgen OUTPUT_DIR CONTENT_DIR
#include <chrono>
#include <cstdio>
#include <exception>

#include "assetgen.h"

// Returns 2 for a wrong argument count, 1 when a step throws and 0 on success. The steps run one
// after another, so the first exception skips the rest; nothing is removed then, and files already
// written stay in the tree.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR CONTENT_DIR\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
    // A steady clock, so that a change of the system time during the run cannot distort the
    // duration.
    auto started = std::chrono::steady_clock::now();
    try {
        assetgen::Tree tree;
        tree.root = argv[1];
        tree.content = argv[2];
        tree.data = tree.root / "data";
        tree.res = tree.root / "res";
        tree.fonts = tree.root / "fonts";
        tree.vocal = tree.root / "vocal";
        tree.language = tree.root / "LANGUAGE";
        // Comes before the generators because they open files inside these directories.
        // Directories that exist already are accepted, so a second run into the same tree works.
        for (const fs::path& dir : {tree.data, tree.res, tree.fonts, tree.vocal, tree.language}) fs::create_directories(dir);
        assetgen::CopyFonts(tree);
        assetgen::GenerateFormPictures(tree);
        assetgen::GenerateDataPictures(tree);
        assetgen::GeneratePictograms(tree);
        assetgen::GenerateMazes(tree);
        assetgen::GenerateTableSheet(tree);
        assetgen::GenerateMusic(tree);
        assetgen::CopyLanguages(tree);
        assetgen::GenerateVoicePacks(tree);
        assetgen::GenerateHelpPages(tree);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "assetgen: %s\n", e.what());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("assetgen: installation tree written to %s in %.1f s\n", argv[1], seconds);
    return 0;
}
