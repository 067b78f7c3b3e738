// The exercise kit: each piece's rules as a table, and each piece once through the real input path.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "exercises/answer_keys.h"
#include "exercises/card_grid.h"
#include "exercises/number_pad.h"
#include "exercises/operands.h"
#include "exercises/picture_boxes.h"
#include "exercises/picture_hint.h"
#include "exercises/picture_slots.h"
#include "exercises/sign_choice.h"
#include "harness.h"
#include "services/shared_state.h"

namespace numi {
namespace {

using Part = test::HeadlessApp::Part;

// Not finding a key is reported in two ways: NumberForKey and CardForKey give -1, because 0 is a
// real number and a real card, while SignForKey counts signs from 1 and gives 0.
TEST(KitKeysTest, NumberAndCardKeys) {
    const struct {
        SDL_Keycode key;
        // The largest number the caller can accept. F10 is 10 when the limit is 10 but -1 when it
        // is 9, and the digit 9 is refused when the limit is 5.
        int highest;
        int number;
    } numbers[] = {
        {SDLK_0, 10, 0},   {SDLK_7, 10, 7},  {SDLK_KP_0, 10, 0}, {SDLK_KP_9, 10, 9}, {SDLK_F1, 10, 1},
        {SDLK_F9, 10, 9},  {SDLK_F10, 10, 10}, {SDLK_F10, 9, -1}, {SDLK_F11, 10, -1}, {SDLK_F12, 10, -1},
        {SDLK_a, 10, -1},  {SDLK_KP_ENTER, 10, -1}, {SDLK_9, 5, -1},
    };
    for (const auto& c : numbers) EXPECT_EQ(NumberForKey(c.key, c.highest), c.number) << SDL_GetKeyName(c.key);
    // Three keyboard columns read downwards, Q-A-Z, W-S-X and E-D-C, give cards 0 to 8, the same
    // column-by-column order in which CardGrid lays out its cards.
    const std::map<SDL_Keycode, int> cards = {{SDLK_q, 0}, {SDLK_a, 1}, {SDLK_z, 2}, {SDLK_w, 3}, {SDLK_s, 4},
                                              {SDLK_x, 5}, {SDLK_e, 6}, {SDLK_d, 7}, {SDLK_c, 8}, {SDLK_r, -1},
                                              {SDLK_1, -1}, {SDLK_f, -1}};
    for (const auto& [key, card] : cards) EXPECT_EQ(CardForKey(key), card) << SDL_GetKeyName(key);
    // A sign's number is its position in this list plus one, so reordering the entries changes
    // what SignForKey returns.
    const std::vector<SignButton> signs = {{"Btn_plus", {}, "znak_plus.numi", {SDLK_KP_PLUS, SDLK_EQUALS}},
                                           {"Btn_minus", {}, "znak_minus.numi", {SDLK_KP_MINUS, SDLK_MINUS}}};
    // Key codes must be listed to match: SDLK_EQUALS chooses the plus sign, but SDLK_PLUS is in
    // neither list and so gives 0.
    const std::map<SDL_Keycode, int> chosen = {{SDLK_KP_PLUS, 1}, {SDLK_EQUALS, 1}, {SDLK_KP_MINUS, 2}, {SDLK_MINUS, 2},
                                               {SDLK_PLUS, 0},    {SDLK_KP_MULTIPLY, 0}};
    for (const auto& [key, sign] : chosen) EXPECT_EQ(SignForKey(signs, key), sign) << SDL_GetKeyName(key);
}

TEST(KitOperandsTest, EveryDrawFitsItsRangeAndZeroOnlyWhenAllowed) {
    const struct {
        int range;
        bool zero;
        // Without zero the smallest sum is 1 + 1, so ranges below 2 are raised to 2; with zero
        // allowed, a negative range is raised to 0.
        int usable;  // the range actually drawn from
    } cases[] = {{2, false, 2}, {3, false, 3}, {10, false, 10}, {0, true, 0}, {1, true, 1}, {10, true, 10},
                 {1, false, 2}, {-5, false, 2}, {-5, true, 0}};
    for (const auto& c : cases) {
        Random rng;
        std::set<std::pair<int, int>> seen;
        // Seeding afresh for each draw ties every pair to one seed. The largest case has 66
        // possible pairs, so 400 seeds leave room for each of them to turn up.
        for (uint32_t seed = 0; seed < 400; ++seed) {
            rng.Seed(seed);
            Operands o = DrawOperands(rng, c.range, c.zero);
            ASSERT_GE(o.a, c.zero ? 0 : 1) << c.range;
            ASSERT_GE(o.b, c.zero ? 0 : 1) << c.range;
            ASSERT_LE(o.a + o.b, c.usable) << c.range;
            seen.insert({o.a, o.b});
        }
        // Every pair the range allows comes up: (u+1)(u+2)/2 with zero, u(u-1)/2 without.
        size_t pairs = c.zero ? (c.usable + 1) * (c.usable + 2) / 2 : c.usable * (c.usable - 1) / 2;
        // The assertions above keep out pairs that do not belong, so an equal count means the
        // whole set was drawn. Range 10 gives 11 * 12 / 2 = 66 pairs with zero and 10 * 9 / 2 = 45
        // without.
        EXPECT_EQ(seen.size(), pairs) << c.range << (c.zero ? " with zero" : "");
    }
}

// A form for a piece to live on, shown, with the installation's pictures; its keys go to `keys`.
struct KeyForm : Form {
    using Form::Form;
    // Empty until a test has built its piece, since the handler refers to that piece; keys that
    // arrive before then are ignored.
    std::function<void(SDL_Keycode)> keys;
    void FormKeyDown(SDL_Keycode key) override {
        if (keys) keys(key);
    }
};

// The order of the members matters: the application is built before the form and destroyed after
// it. A test declares its piece after the fixture, so the piece goes before the form it lives on.
struct PieceFixture {
    test::HeadlessApp h;
    KeyForm form{"Form_test"};
    PieceFixture() {
        test::ResetState();
        form.Show();
        h.app().ProcessMessages();
    }
};

// Keys outside a pad's range must press nothing. In the first case F11 and B are dropped, in the
// second both zeros, and in the third F10, because that pad ends at 9.
TEST(KitNumberPadTest, ButtonsAndKeysPressTheirNumberEvenWhenHidden) {
    const struct {
        int first, last;
        std::vector<SDL_Keycode> keys;
        std::vector<int> pressed;
    } cases[] = {
        {0, 10, {SDLK_0, SDLK_KP_5, SDLK_F1, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_b}, {0, 5, 1, 9, 10}},
        {1, 10, {SDLK_0, SDLK_KP_0, SDLK_3, SDLK_F10}, {3, 10}},
        {0, 9, {SDLK_F10, SDLK_9}, {9}},
    };
    for (const auto& c : cases) {
        PieceFixture f;
        std::vector<int> pressed;
        NumberPadLayout layout;
        layout.first = c.first;
        layout.last = c.last;
        // Called with the button's number, not its position in the row: a pad that starts at 1 has
        // its first button at x = 70, and number 10 is at x = 610.
        layout.place = [](int n) { return Rect{10 + 60 * n, 400, 57, 49}; };
        NumberPad pad(&f.form, layout, [&](int n) { pressed.push_back(n); });
        f.form.keys = [&](SDL_Keycode key) { pad.HandleKey(key); };
        // Hides every button but the last before the keys are pressed, so the numbers recorded
        // below show that keys work without a visible button.
        pad.ShowOnly(c.last);
        for (SDL_Keycode key : c.keys) f.h.Press(key);
        EXPECT_EQ(pressed, c.pressed) << c.first << ".." << c.last;
        pressed.clear();
        f.h.ClickOn(pad[c.last]);
        f.h.ClickOn(pad[c.first]);  // hidden: the click falls on the form
        EXPECT_EQ(pressed, std::vector<int>{c.last});
        EXPECT_FALSE(pad[c.first]->Visible());
        pad.ShowAll();
        f.h.ClickOn(pad[c.first]);
        EXPECT_EQ(pressed, (std::vector<int>{c.last, c.first}));
    }
}

// Signs are numbered from 1 in list order, and clicks and keys report through the same callback.
// The two clicks give 3 and 1; then Down gives 2, comma 3, Up nothing and period 1.
TEST(KitSignChoiceTest, ThreeSignsByClickAndKey) {
    PieceFixture f;
    std::vector<int> chosen;
    SignChoice signs(&f.form,
                     {{"Btn_wiecej", {200, 400, 83, 62}, "znak_wiecej.numi", {SDLK_RIGHT, SDLK_PERIOD}},
                      {"Btn_rowno", {290, 400, 83, 62}, "znak_rowno.numi", {SDLK_DOWN, SDLK_EQUALS}},
                      {"Btn_mniej", {380, 400, 83, 62}, "znak_mniej.numi", {SDLK_LEFT, SDLK_COMMA}}},
                     [&](int sign) { chosen.push_back(sign); });
    f.form.keys = [&](SDL_Keycode key) { signs.HandleKey(key); };
    f.h.ClickOn(signs.Button(3));
    f.h.ClickOn(signs.Button(1));
    for (SDL_Keycode key : {SDLK_DOWN, SDLK_COMMA, SDLK_UP, SDLK_PERIOD}) f.h.Press(key);
    EXPECT_EQ(chosen, (std::vector<int>{3, 1, 2, 3, 1}));
    EXPECT_EQ(f.form.FindByName("Btn_rowno"), signs.Button(2));
}

TEST(KitCardGridTest, PickHoverTakeAndDisable) {
    PieceFixture f;
    std::vector<int> picked;
    CardGridLayout layout;
    layout.columns = {160, 328, 496};
    layout.rows = {144, 248, 352};
    layout.card = {131, 68};
    layout.framePicture = Services().DataPath("kwadrat_obramowanie.numi");
    CardGrid grid(&f.form, layout, [&](int k) { picked.push_back(k); });
    f.form.keys = [&](SDL_Keycode key) { grid.HandleKey(key); };
    for (int k = 0; k < 9; ++k) grid.SetCard(k, Picture::Load(Services().DataPath("kwadrat" + std::to_string(k) + ".numi")));
    // Card k in column k div 3, row k mod 3; the frame 8 up and left of the card under the pointer.
    const struct {
        int card;
        Point at;
    } places[] = {{0, {160, 144}}, {2, {160, 352}}, {3, {328, 144}}, {7, {496, 248}}, {8, {496, 352}}};
    // Card 7, for example, has 7 div 3 = 2 and 7 mod 3 = 1, so it stands at column 496 and row
    // 248, with its frame at (488, 240).
    for (const auto& p : places) {
        EXPECT_EQ(grid.Card(p.card)->Left(), p.at.x);
        EXPECT_EQ(grid.Card(p.card)->Top(), p.at.y);
        f.h.MoveOver(grid.Card(p.card));
        EXPECT_TRUE(grid.Image_obramowanie->Visible());
        EXPECT_EQ(grid.Image_obramowanie->Left(), p.at.x - 8);
        EXPECT_EQ(grid.Image_obramowanie->Top(), p.at.y - 8);
    }
    f.h.ClickOn(grid.Card(4));  // the frame lies under the card: the click reaches the card
    grid.Take(4);
    EXPECT_FALSE(grid.Image_obramowanie->Visible());
    f.h.ClickOn(grid.Card(4));  // gone from the screen
    f.h.Press(SDLK_s);          // but its key still reaches it
    grid.Disable(6);
    f.h.ClickOn(grid.Card(6));  // disabled: stays on screen, does nothing
    f.h.Press(SDLK_q);
    // The first 4 is the click before Take, the second is the S key after it, and the 0 is Q. The
    // clicks on the taken card and on the disabled card 6 add nothing.
    EXPECT_EQ(picked, (std::vector<int>{4, 4, 0}));
    EXPECT_TRUE(grid.Card(6)->Visible());
    // Undoes both states: the taken card is visible again and the disabled one answers clicks.
    grid.ShowAll();
    f.h.ClickOn(grid.Card(6));
    EXPECT_TRUE(grid.Card(4)->Visible());
    EXPECT_EQ(picked.back(), 6);
}

TEST(KitPictureSlotsTest, ClickedByNumberAndFramedAroundTheirPicture) {
    PieceFixture f;
    // Slots count from 1, ten to a row, hence the k - 1: slot 10 is at (460, 100) and slot 11
    // starts the second row at (100, 140).
    auto place = [](int k) { return Point{100 + 40 * ((k - 1) % 10), 100 + 40 * ((k - 1) / 10)}; };
    Picture frame = Picture::Load(Services().DataPath("zolta_ramka.numi"));
    // Made before the picture slots, which have to lie above the frames for the clicks below to
    // reach them.
    auto frames = PictureSlots::Frames(&f.form, "Image_ramka", 1, 20, place, frame);
    PictureSlots slots(&f.form, "Image", 1, 20, place);
    std::vector<int> clicked;
    slots.SetOnClick([&](int n) { clicked.push_back(n); });
    Picture picture = Picture::Load(Services().DataPath("7.numi"));
    // The first and last slots of both rows, where a mistake in the numbering or the row change
    // would show.
    for (int k : {1, 10, 11, 20}) {
        slots.Show(k, picture);
        frames->Show(k);
        EXPECT_EQ((*frames)[k]->Left(), place(k).x - 8);
        EXPECT_EQ((*frames)[k]->Top(), place(k).y - 8);
        EXPECT_EQ((*frames)[k]->Width(), 49);
        f.h.ClickOn(slots[k]);  // on top of its frame
    }
    f.h.ClickOn(slots[5]);  // hidden: nothing
    EXPECT_EQ(clicked, (std::vector<int>{1, 10, 11, 20}));
    EXPECT_EQ(slots[11]->Cursor(), CursorKind::Hand);
}

TEST(KitPictureBoxesAndHintTest, BoxesAndRowsHoldTheirCounts) {
    PieceFixture f;
    // Boxes count from 0 but slots from 1. Slots go two to a row, so slot 10 is at (4 + 36, 4 +
    // 160) = (40, 164) within its panel.
    PictureBoxes boxes(&f.form, {[](int box) { return Rect{10 + 78 * box, 10, 76, 209}; },
                                 [](int slot, int) { return Point{4 + 36 * ((slot - 1) % 2), 4 + 40 * ((slot - 1) / 2)}; },
                                 colors::Navy});
    PictureHint hint(&f.form, [](int k) { return Point{100 + 40 * ((k - 1) % 10), 240 + 32 * ((k - 1) / 10)}; });
    Picture picture = Picture::Load(Services().DataPath("3.numi"));
    const struct {
        int groups, size;
    } products[] = {{3, 4}, {10, 10}, {1, 0}, {7, 1}};
    for (const auto& p : products) {
        boxes.Clear();
        boxes.Show(p.groups, p.size, picture);
        int panels = 0, pictures = 0;
        for (int box = 0; box < 10; ++box) {
            panels += boxes.Panels[box]->Visible();
            // Picture numbers run on from box to box: box 0 holds 1 to 10 and box 2 holds 21 to
            // 30. One group of size 0 still shows its panel, with no picture in it.
            for (int k = 1; k <= 10; ++k) pictures += (*boxes.Images[box])[box * 10 + k]->Visible();
        }
        EXPECT_EQ(panels, p.groups);
        EXPECT_EQ(pictures, p.groups * p.size);
        EXPECT_EQ(boxes.Images[p.groups - 1]->First(), (p.groups - 1) * 10 + 1);
    }
    const struct {
        int a, b;
        bool subtraction;
    } sums[] = {{3, 4, false}, {0, 5, false}, {60, 40, false}, {7, 3, true}, {5, 5, true}, {4, 0, true}};
    for (const auto& s : sums) {
        // One hint serves all the sums, so each starts from a cleared one; otherwise the 100
        // pictures of 60 + 40 could be counted with the next.
        hint.Clear();
        // For a subtraction, a is what remains and b what is taken away, not the number started
        // from: 7 and 3 stand for 10 - 3, with ten pictures shown and numbers 8 to 10 crossed out.
        if (s.subtraction) hint.ShowSubtraction(Services().Rng, s.a, s.b);
        else hint.ShowAddition(Services().Rng, s.a, s.b);
        std::vector<bool> shown, crossed;
        for (int k = 1; k <= 100; ++k) shown.push_back((*hint.Slots)[k]->Visible()), crossed.push_back((*hint.CrossOuts)[k]->Visible());
        for (int k = 1; k <= 100; ++k) {
            EXPECT_EQ(shown[k - 1], k <= s.a + s.b) << k;
            EXPECT_EQ(crossed[k - 1], s.subtraction && k > s.a && k <= s.a + s.b) << k;
        }
        // An addition's two numbers are two kinds of picture only where both exist; a difference is one kind.
        if (s.subtraction && s.a > 0) {
            // Compares the first picture, which remains, with the last, which is crossed out when
            // b is above 0; both must share one surface.
            EXPECT_EQ((*hint.Slots)[1]->GetPicture().Surface(), (*hint.Slots)[s.a + s.b]->GetPicture().Surface());
        }
    }
}

}  // namespace
}  // namespace numi
