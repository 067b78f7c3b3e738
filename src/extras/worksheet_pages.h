#pragma once
#include <cairo.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "extras/worksheet.h"
#include "toolkit/picture.h"

namespace numi {

class PageWriter;

// The words printed on a sheet, in the chosen language.
struct SheetTexts {
    std::string title;    // "Adding – up to 20"
    std::string name;     // "Name:"
    std::string date;     // "Date:"
    std::string answers;  // "Answers", the key page's heading
};

// A language text by its key ([oth]) with its %1 filled in: the catalogue's Message().
using TextLookup = std::function<std::string(const std::string& key, const std::vector<std::string>& args)>;
SheetTexts SheetTextsFor(const WorksheetKind& kind, const WorksheetSpec& spec, const TextLookup& text);

// What the range control shows for a kind: "20", "3 · ?", "? · ?", "? : 3".
std::string RangeCaption(const WorksheetKind& kind, int range);

// The pictures to count, by number (1..100).
using PictureSource = std::function<Picture(int number)>;

struct Paper {
    double widthMm = 210, heightMm = 297;  // A4 portrait
};

// A sheet laid out on paper: the question pages, then the answer key on a page of its own with
// the same numbering. Pages are drawn with user space in millimetres from the paper's top-left
// corner, on the screen (the preview) and on paper alike.
class SheetPages {
public:
    SheetPages(Worksheet sheet, SheetTexts texts, PictureSource pictures, Paper paper = {});

    const Worksheet& Sheet() const { return sheet_; }
    const SheetTexts& Texts() const { return texts_; }
    const Paper& GetPaper() const { return paper_; }
    int Count() const { return questionPages_ + (sheet_.spec.key ? 1 : 0); }
    int QuestionsPerPage() const { return perPage_; }
    bool IsKeyPage(int page) const { return page >= questionPages_; }
    void Draw(cairo_t* cr, int page) const;

private:
    struct Cell {
        double x, y, w, h;
    };
    Cell QuestionCell(int indexOnPage) const;
    void DrawHeader(cairo_t* cr, PageWriter& w, const std::string& title) const;
    void DrawFooter(PageWriter& w, int page) const;
    void DrawWords(cairo_t* cr, PageWriter& w, const SheetQuestion& q, int number, const Cell& c) const;
    void DrawPictures(cairo_t* cr, PageWriter& w, const SheetQuestion& q, int number, const Cell& c) const;
    void DrawKey(PageWriter& w, cairo_t* cr) const;
    void DrawPicture(cairo_t* cr, int number, double x, double y, double side) const;

    Worksheet sheet_;
    SheetTexts texts_;
    PictureSource pictures_;
    // Each picture once: as the screen shows it, and its finest drawing for paper.
    struct Loaded {
        Picture picture;
        std::shared_ptr<cairo_surface_t> finest;
    };
    mutable std::map<int, Loaded> loaded_;
    Paper paper_;
    int columns_ = 1, rows_ = 1, perPage_ = 1, questionPages_ = 1;
    double rowPitch_ = 0;
    double typeSize_ = 0, boxW_ = 0, boxH_ = 0;  // question type and answer boxes
    double beforeW_ = 0;                           // the widest words before a box
    double keySize_ = 0;
    int picturesAcross_ = 5, pictureRows_ = 0;     // counting: the pictures' rows in each frame
};

// The whole sheet as one PDF document in memory (empty when cairo fails).
std::string SheetPdf(const SheetPages& pages);
// Writes it to path through a temporary file beside it that replaces path only when complete, so
// a failure leaves no half-written file. No error on success.
std::error_code WriteSheetPdf(const SheetPages& pages, const std::filesystem::path& path);

}  // namespace numi
