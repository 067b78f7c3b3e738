#pragma once
#include <SDL.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/picture.h"
#include "toolkit/scroll_bar.h"
#include "toolkit/text.h"

namespace numi {

// A list to choose a name from.

// A list of names kept in alphabetical order (or, when asked, in the order given); a click
// selects the item under the pointer and then runs OnClick. With more names than rows it shows a scroll bar (its thumb dragged, the trough
// beside it turning a page), and it scrolls with the mouse wheel and the arrow, page, Home and
// End keys its form hands it. A key that moves the selection runs OnClick as a click does.
class ListBox : public Control {
public:
    ListBox(Control* parent, std::string name, Rect bounds);
    // Items in the order given from the next SetItems on, where that order means something (the
    // order children were added, which their picker follows) and a row must stay the item it was
    // given as.
    void SetSorted(bool sorted) { sorted_ = sorted; }
    void SetItems(std::vector<std::string> items);
    const std::vector<std::string>& Items() const { return items_; }
    int ItemIndex() const { return index_; }
    // Selects an item (or none, -1) and scrolls it into view.
    void SetItemIndex(int i);
    std::optional<std::string> Selected() const;
    void SetFont(const Font& f);
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;
    int RowHeight() const { return font_.px + 4; }
    // How many rows the box shows at once.
    int VisibleRows() const;
    // The first row in view.
    int TopIndex() const { return top_; }
    // Clamped so that the last page stays full.
    void ScrollTo(int top);
    // Brings the selected item into view (a list shown again after it was scrolled away).
    void ShowSelected();
    bool HasScrollBar() const { return static_cast<int>(items_.size()) > VisibleRows(); }

    // One notch of the wheel: positive away from the user.
    void MouseWheel(int notches);
    // Up, Down, PageUp, PageDown, Home, End; false for any other key.
    bool KeyDown(SDL_Keycode key);

    void MouseDown(int x, int y) override;
    void MouseMove(int x, int y) override;
    void Press(bool down) override;
    void Click() override;

private:
    ScrollBar& Bar();
    std::vector<std::string> items_;
    int index_ = -1;
    int top_ = 0;
    Font font_;
    ScrollBar bar_;
    bool pressOnBar_ = false;
    bool sorted_ = true;
};

}  // namespace numi
