/*
 * Reveals pictures and crossing-out marks from two sets of a hundred slots that share the caller's
 * places, so mark k falls on picture k. The Show methods hide nothing, so Clear has to run before
 * a hint smaller than the last one.
 */
#include "exercises/picture_hint.h"

#include "services/shared_state.h"

namespace numi {
namespace {

Picture RandomPicture(Random& rng) { return Picture::LoadOrPlaceholder(Services().DataPath(std::to_string(rng.Next() % 100 + 1) + ".numi")); }

}  // namespace

PictureHint::PictureHint(Control* parent, const std::function<Point(int)>& place)
    : Slots(std::make_unique<PictureSlots>(parent, "Image", 1, 100, place)),
      CrossOuts(std::make_unique<PictureSlots>(parent, "Image_skr_", 1, 100, place)) {}

void PictureHint::Clear() {
    Slots->HideAll();
    CrossOuts->HideAll();
}

void PictureHint::ShowAddition(Random& rng, int a, int b) {
    Picture first = RandomPicture(rng);
    for (int k = 1; k <= a; ++k) Slots->Show(k, first);
    Picture second = RandomPicture(rng);
    for (int k = a + 1; k <= a + b; ++k) Slots->Show(k, second);
}

void PictureHint::ShowSubtraction(Random& rng, int a, int b) {
    Picture all = RandomPicture(rng);
    for (int k = 1; k <= a + b; ++k) Slots->Show(k, all);
    Picture cross = Picture::LoadOrPlaceholder(Services().DataPath("przekreslenie.numi"));
    // With a = 5 and b = 3 the marks go on 8, 7 and 6, leaving five pictures plain.
    for (int k = a + b; k > a; --k) CrossOuts->Show(k, cross);
}

}  // namespace numi
