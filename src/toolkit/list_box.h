#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/control.h"
#include "toolkit/picture.h"
#include "toolkit/text.h"

namespace numi {

// A list to choose a name from.

// A list of names kept in alphabetical order; a click selects the item under the pointer and then
// runs OnClick.
class ListBox : public Control {
public:
    ListBox(Control* parent, std::string name, Rect bounds);
    void SetItems(std::vector<std::string> items);
    const std::vector<std::string>& Items() const { return items_; }
    int ItemIndex() const { return index_; }
    void SetItemIndex(int i);
    std::optional<std::string> Selected() const;
    void SetFont(const Font& f);
    bool IsWindowed() const override { return true; }
    void Paint(cairo_t* cr) override;
    int RowHeight() const { return font_.px + 4; }
    void MouseDown(int x, int y) override;

private:
    std::vector<std::string> items_;
    int index_ = -1;
    int top_ = 0;
    Font font_;
};

}  // namespace numi
