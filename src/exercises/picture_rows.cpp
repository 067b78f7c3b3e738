/*
 * Builds five rows of ten framed pictures with a number at each end, then deals every row a
 * picture. The constructor makes all the controls once, with pictures and frames still hidden.
 * NewPictures starts a round on those same controls. Rows and columns count from 1 for callers,
 * while the arrays of rows are indexed from 0.
 */
#include "exercises/picture_rows.h"

#include "services/shared_state.h"

namespace numi {
namespace {

const Font kNumberFont{"Arial", 33, false, colors::White};
constexpr int kLeftNumberX = 16, kRightNumberX = 736, kNumberWidth = 36, kNumberHeight = 38;
constexpr int kLeftColumnX = 35, kRightColumnX = 704, kArrowAbove = 32;
// The lines stand in the gaps: left numbers end at 16 + 36 = 52, before 64, and the last picture
// ends at 664 + 32 = 696, before 720.
constexpr int kLeftBevelX = 64, kRightBevelX = 720, kBevelAbove = 8, kBevelHeight = 313;

}  // namespace

// Cells are 64 apart: column 10 starts at 88 + 576 = 664, row 5 at top + 256.
Point PictureRows::Place(int top, int row, int column) { return {88 + 64 * (column - 1), top + 64 * (row - 1)}; }

PictureRows::PictureRows(Control* parent, int top) {
    // Inside this class the plain name Picture is the method, so the type needs its namespace.
    numi::Picture frame = numi::Picture::LoadOrPlaceholder(Services().DataPath("zolta_ramka.numi"));
    for (int r = 1; r <= kRows; ++r) {
        auto place = [top, r](int c) { return Place(top, r, c); };
        std::string row = std::to_string(r) + "_";
        frames_[r - 1] = PictureSlots::Frames(parent, "Image_ramka" + row, 1, kColumns, place, frame);
        pictures_[r - 1] = std::make_unique<PictureSlots>(parent, "Image" + row, 1, kColumns, place);
        int y = top + 64 * (r - 1);
        // Holds r and y by reference, so it must be used within this pass of the loop.
        auto number = [&](const std::string& name, int x) {
            Label* l = parent->Add<Label>(name + std::to_string(r), Rect{x, y, kNumberWidth, kNumberHeight});
            l->SetFont(kNumberFont);
            l->SetAlignment(Align::Right);
            l->SetTransparent(true);
            return l;
        };
        Label_lewy[r - 1] = number("Label_lewy", kLeftNumberX);
        Label_prawy[r - 1] = number("Label_prawy", kRightNumberX);
    }
    // Over the left column the count goes to the right, over the right column to the left.
    Image_strzalka1 = parent->Add<Image>("Image_strzalka1", Rect{kLeftColumnX, top - kArrowAbove, 46, 12});
    Image_strzalka1->LoadPicture(Services().ResourcePath("strzalka_mala_prawo.numi"));
    Image_strzalka2 = parent->Add<Image>("Image_strzalka2", Rect{kRightColumnX, top - kArrowAbove, 46, 12});
    Image_strzalka2->LoadPicture(Services().ResourcePath("strzalka_mala_lewo.numi"));
    auto line = [&](const char* name, int x) {
        Bevel* b = parent->Add<Bevel>(name, Rect{x, top - kBevelAbove, 2, kBevelHeight});
        b->SetShape(Bevel::Shape::Frame);
        return b;
    };
    Bevel1 = line("Bevel1", kLeftBevelX);
    Bevel2 = line("Bevel2", kRightBevelX);
}

void PictureRows::NewPictures(Random& rng) {
    for (int r = 1; r <= kRows; ++r) {
        frames_[r - 1]->HideAll();
        numi::Picture picture = numi::Picture::LoadOrPlaceholder(Services().DataPath(std::to_string(rng.Next() % 100 + 1) + ".numi"));
        for (int c = 1; c <= kColumns; ++c) {
            pictures_[r - 1]->Show(c, picture);
            // Undoes any disabling left from the round before.
            Picture(r, c)->SetEnabled(true);
        }
    }
}

void PictureRows::SetOnClick(std::function<void(int row, int column)> onClick) {
    // Each row's handler keeps its own copy of onClick and its row number; the slot set supplies
    // the column.
    for (int r = 1; r <= kRows; ++r) pictures_[r - 1]->SetOnClick([onClick, r](int c) { onClick(r, c); });
}

}  // namespace numi
