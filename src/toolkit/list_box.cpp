#include "toolkit/list_box.h"

#include <algorithm>

#include "platform/text_encoding.h"
#include "toolkit/drawing.h"

namespace numi {

ListBox::ListBox(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

void ListBox::MouseDown(int x, int y) {
    int row = top_ + (y - 2) / RowHeight();
    if (row >= 0 && row < static_cast<int>(items_.size())) SetItemIndex(row);
    Control::MouseDown(x, y);
}

void ListBox::SetItems(std::vector<std::string> items) {
    std::sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
        return AsciiLower(a) != AsciiLower(b) ? AsciiLower(a) < AsciiLower(b) : a < b;
    });
    items_ = std::move(items);
    index_ = -1;
    top_ = 0;
    Invalidate();
}

void ListBox::SetItemIndex(int i) {
    index_ = i >= 0 && i < static_cast<int>(items_.size()) ? i : -1;
    int visible = std::max(1, (Height() - 4) / RowHeight());
    if (index_ >= 0 && index_ < top_) top_ = index_;
    if (index_ >= top_ + visible) top_ = index_ - visible + 1;
    Invalidate();
}

std::optional<std::string> ListBox::Selected() const {
    if (index_ < 0) return std::nullopt;
    return items_[index_];
}

void ListBox::SetFont(const Font& f) {
    font_ = f;
    Invalidate();
}

void ListBox::Paint(cairo_t* cr) {
    FillRect(cr, 0, 0, Width(), Height(), colors::White);
    Draw3dFrame(cr, Width(), Height(), false);
    int visible = std::max(1, (Height() - 4) / RowHeight());
    for (int i = top_; i < static_cast<int>(items_.size()) && i < top_ + visible; ++i) {
        double y = 2 + (i - top_) * RowHeight();
        Font f = font_;
        if (i == index_) {
            FillRect(cr, 2, y, Width() - 4, RowHeight(), colors::Navy);
            f.color = colors::White;
        }
        TextLayout line;
        line.Set(items_[i], f, 0, Align::Left);
        line.Draw(cr, 5, y + 1, 0);
    }
}

}  // namespace numi
