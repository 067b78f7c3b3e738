#pragma once
#include "toolkit/controls.h"
#include "toolkit/form.h"

namespace numi {

// The look the parent's pages of the settings share (the children page, the class page and the
// line dialog over them): a cream page, a title beside the exit button, navy buttons, notes in red.
namespace parent_page {
constexpr Color kBackground{255, 244, 214};
const Font kTitleFont{"Tahoma", 32, true, colors::Navy};
const Font kButtonFont{"Tahoma", 16, true, colors::Navy};
const Font kNoteFont{"Tahoma", 14, true, Color{180, 20, 20}};
}  // namespace parent_page

// The page's colour, its exit button (which closes it) and its title, as every such page has them.
struct ParentPageTop {
    SpeedButton* exit;
    Label* title;
};
ParentPageTop MakeParentPageTop(Form& page);

}  // namespace numi
