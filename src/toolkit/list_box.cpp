#include "toolkit/list_box.h"

#include <algorithm>

#include "platform/text_encoding.h"
#include "toolkit/drawing.h"

namespace numi {
namespace {
// Inside the box's sunken frame.
constexpr int kFrame = 2;
// Rows one notch of the wheel scrolls, as desktops do.
constexpr int kWheelRows = 3;
// Where a row's words begin (from the list's edge), and the room kept after them.
constexpr int kTextLeft = 5, kTextRight = 3;
// How far below a row's top the list's own font begins.
constexpr int kTextTop = 1;
}  // namespace

ListBox::ListBox(Control* parent, std::string name, Rect bounds) : Control(parent, std::move(name), bounds) {}

int ListBox::VisibleRows() const { return std::max(1, (Height() - 2 * kFrame) / RowHeight()); }

ScrollBar& ListBox::Bar() {
    bar_.Set(Rect{Width() - kFrame - ScrollBar::kWidth, kFrame, ScrollBar::kWidth, Height() - 2 * kFrame},
             static_cast<int>(items_.size()), VisibleRows(), top_);
    return bar_;
}

void ListBox::MouseDown(int x, int y) {
    pressOnBar_ = HasScrollBar() && x >= Bar().Track().x;
    if (pressOnBar_) {
        if (int page = bar_.Press({x, y})) ScrollTo(top_ + page * VisibleRows());
    } else {
        int row = top_ + (y - kFrame) / RowHeight();
        if (y >= kFrame && row < top_ + VisibleRows() && row < static_cast<int>(items_.size())) SetItemIndex(row);
    }
    Control::MouseDown(x, y);
}

void ListBox::MouseMove(int x, int y) {
    if (bar_.Dragging()) ScrollTo(Bar().DragTo(y));
    Control::MouseMove(x, y);
}

void ListBox::Press(bool down) {
    if (!down) bar_.Release();
}

// Scrolling is not choosing: a click on the scroll bar leaves the form's handler out.
void ListBox::Click() {
    if (pressOnBar_) {
        pressOnBar_ = false;
        return;
    }
    Control::Click();
}

void ListBox::SetItems(std::vector<std::string> items) {
    if (sorted_)
        std::sort(items.begin(), items.end(), [](const std::string& a, const std::string& b) {
            return AsciiLower(a) != AsciiLower(b) ? AsciiLower(a) < AsciiLower(b) : a < b;
        });
    items_ = std::move(items);
    index_ = -1;
    top_ = 0;
    bar_.Release();
    Invalidate();
}

void ListBox::SetItemIndex(int i) {
    index_ = i >= 0 && i < static_cast<int>(items_.size()) ? i : -1;
    ShowSelected();
    Invalidate();
}

std::optional<std::string> ListBox::Selected() const {
    if (index_ < 0) return std::nullopt;
    return items_[index_];
}

void ListBox::ShowSelected() {
    if (index_ < 0) return;
    if (index_ < top_) ScrollTo(index_);
    else if (index_ >= top_ + VisibleRows()) ScrollTo(index_ - VisibleRows() + 1);
}

void ListBox::ScrollTo(int top) {
    top = std::clamp(top, 0, std::max(0, static_cast<int>(items_.size()) - VisibleRows()));
    if (top == top_) return;
    top_ = top;
    Invalidate();
}

void ListBox::MouseWheel(int notches) { ScrollTo(top_ - notches * kWheelRows); }

bool ListBox::KeyDown(SDL_Keycode key) {
    int last = static_cast<int>(items_.size()) - 1;
    int page = std::max(1, VisibleRows() - 1);
    // With nothing chosen yet, the first key chooses the row at the top of the view.
    int from = index_ >= 0 ? index_ : top_;
    int to;
    switch (key) {
        case SDLK_UP: to = index_ >= 0 ? from - 1 : from; break;
        case SDLK_DOWN: to = index_ >= 0 ? from + 1 : from; break;
        case SDLK_PAGEUP: to = from - page; break;
        case SDLK_PAGEDOWN: to = from + page; break;
        case SDLK_HOME: to = 0; break;
        case SDLK_END: to = last; break;
        default: return false;
    }
    if (last < 0) return true;
    to = std::clamp(to, 0, last);
    if (to == index_) return true;
    SetItemIndex(to);
    Control::Click();
    return true;
}

void ListBox::SetFont(const Font& f) {
    font_ = f;
    Invalidate();
}

void ListBox::Paint(cairo_t* cr) {
    FillRect(cr, 0, 0, Width(), Height(), colors::White);
    Draw3dFrame(cr, Width(), Height(), false);
    bool bar = HasScrollBar();
    int rowWidth = Width() - 2 * kFrame - (bar ? ScrollBar::kWidth : 0);
    // Every row's words stand on the baseline the list's own font gives them, whatever font their
    // script falls back to (a Hebrew name in another font would sit lower and reach into the next
    // row), and are made smaller when they would run past the row's end or out of its height.
    TextLayout probe;
    probe.Set("x", font_, 0, Align::Left);
    const double baseline = kTextTop + probe.Baseline();
    cairo_save(cr);
    cairo_rectangle(cr, kFrame, kFrame, rowWidth, Height() - 2 * kFrame);
    cairo_clip(cr);
    for (int i = top_; i < static_cast<int>(items_.size()) && i < top_ + VisibleRows(); ++i) {
        double y = kFrame + (i - top_) * RowHeight();
        Font f = font_;
        if (i == index_) {
            FillRect(cr, kFrame, y, rowWidth, RowHeight(), colors::Navy);
            f.color = colors::White;
        }
        TextLayout line;
        line.SetOnOneLine(items_[i], f, Size{kFrame + rowWidth - kTextLeft - kTextRight, RowHeight()}, Align::Left);
        auto [inkTop, inkHeight] = line.InkRows();
        double top = std::min(y + baseline - line.Baseline(), y + RowHeight() - inkTop - inkHeight);
        top = std::max(top, y - inkTop);
        line.Draw(cr, kTextLeft, top, 0);
    }
    cairo_restore(cr);
    if (bar) Bar().Paint(cr, colors::ButtonFace, colors::ButtonShadow);
}

}  // namespace numi
