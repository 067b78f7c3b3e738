// Who is playing: the picker after the start screen and from the menu, and the children box of
// the settings, all through the mouse and keyboard as a parent and a child use them.
#include <gtest/gtest.h>

#include "app/form_registry.h"
#include "app/start_screen.h"
#include "harness.h"
#include "menu/child_picker.h"
#include "menu/children_page.h"
#include "menu/main_menu.h"
#include "progress/child_names.h"
#include "progress/progress_store.h"
#include "services/shared_state.h"

namespace numi {
namespace {

ProgressKeeper& Keeper() { return *Services().Progress; }

// Steps run one after another, 100 ms of virtual time apart, in whatever modal loop is running
// then: a step that opens a dialog leaves the next steps to run inside it.
void Script(test::HeadlessApp& h, std::vector<std::function<void()>> steps) {
    int64_t at = h.clock().NowMs();
    for (auto& step : steps) h.At(at += 100, std::move(step));
}

std::string TopName(test::HeadlessApp& h) { return h.app().TopForm() ? h.app().TopForm()->Name() : ""; }

template <class T>
T* Named(Form& form, const std::string& name) {
    return static_cast<T*>(test::FindControl(form, name));
}

struct Family : test::AllForms {
    int64_t first, ola, zoe;
    Family() : AllForms("[inne]\r\nLanguage=english\r\n") {
        first = Keeper().CurrentChild();
        ola = Keeper().AddChild("Ola", 12);
        zoe = Keeper().AddChild("Zoë", 40);
        menu->ShowCurrentChild();
    }
    TForm_kto_gra& picker() { return *static_cast<TForm_kto_gra*>(Forms().Form_kto_gra); }
};

TEST(ChildPickerTest, FromTheMenuByItsButtonAndByKeys) {
    Family f;
    ASSERT_TRUE(f.menu->Panel_kto_gra->Visible());
    EXPECT_EQ(f.menu->Label_kto_gra->Caption(), "Child");  // the default child, in the language
    std::vector<std::string> names;
    Script(f.h, {[&] {
                     EXPECT_EQ(TopName(f.h), "Form_kto_gra");
                     for (int i = 0; i < 3; ++i) names.push_back(f.picker().Cards[i].name->Caption());
                     EXPECT_TRUE(f.picker().Cards[2].panel->Visible());
                     EXPECT_FALSE(f.picker().Cards[3].panel->Visible());
                     f.h.ClickOn(f.picker().Cards[2].name);
                 }});
    f.h.ClickOn(f.menu->Label_kto_gra);
    EXPECT_EQ(names, (std::vector<std::string>{"Child", "Ola", "Zoë"}));
    EXPECT_EQ(Keeper().CurrentChild(), f.zoe);
    EXPECT_EQ(f.menu->Label_kto_gra->Caption(), "Zoë");
    EXPECT_EQ(TopName(f.h), "Form_menu_glowne");

    // F10, then the digit of a button.
    Script(f.h, {[&] { f.h.Press(SDLK_2); }});
    f.h.Press(SDLK_F10);
    EXPECT_EQ(Keeper().CurrentChild(), f.ola);
    // Arrows and Enter; Escape keeps who played.
    Script(f.h, {[&] { f.h.Press(SDLK_LEFT); }, [&] { f.h.Press(SDLK_RETURN); }});
    f.h.Press(SDLK_F10);
    EXPECT_EQ(Keeper().CurrentChild(), f.first);
    Script(f.h, {[&] { f.h.Press(SDLK_3); }, [&] { f.h.Press(SDLK_ESCAPE); }});
    EXPECT_EQ(Keeper().CurrentChild(), f.first);
}

TEST(ChildPickerTest, OneChildChangesNothing) {
    test::AllForms f("[inne]\r\nLanguage=english\r\n");
    EXPECT_FALSE(f.menu->Panel_kto_gra->Visible());
    Forms().Form_poczatkowe->Show();
    bool pickerSeen = false;
    Script(f.h, {[&] { pickerSeen = TopName(f.h) == "Form_kto_gra"; }});
    f.h.Press(SDLK_SPACE);
    f.h.app().WaitMs(300);
    EXPECT_FALSE(pickerSeen);
    EXPECT_EQ(TopName(f.h), "Form_menu_glowne");
}

// With more than one child the picker follows the start screen, before the menu takes input.
TEST(ChildPickerTest, AfterTheStartScreen) {
    Family f;
    f.menu->Hide();
    Forms().Form_poczatkowe->Show();
    std::string top;
    Script(f.h, {[&] { top = TopName(f.h); }, [&] { f.h.Press(SDLK_2); }});
    f.h.Press(SDLK_SPACE);
    EXPECT_EQ(top, "Form_kto_gra");
    EXPECT_EQ(Keeper().CurrentChild(), f.ola);
    EXPECT_EQ(TopName(f.h), "Form_menu_glowne");
    EXPECT_EQ(f.menu->Label_kto_gra->Caption(), "Ola");
}

// Where a control's ink falls when it is painted alone: inside its bounds and outside them.
struct Ink {
    int inside = 0, outside = 0;
    explicit Ink(Control& c) {
        test::Painted p(c, 60);
        for (int y = -p.room; y < c.Height() + p.room; ++y)
            for (int x = -p.room; x < c.Width() + p.room; ++x) {
                if (p.At(x, y) >> 24 == 0) continue;
                bool in = x >= 0 && y >= 0 && x < c.Width() && y < c.Height();
                ++(in ? inside : outside);
            }
    }
};

// Names as long as a name may be, in the scripts families write them in.
const char* const kLongNames[] = {
    "Maria Magdalena Aleksandra Kowalska-Nowa",  // forty letters in words
    "Wolfeschlegelsteinhausenbergerdorffvoral",  // forty in one word
    "Александра Константиновна Вишневская",
    "مريم عبد الرحمن الهاشمي",
    "אביגיל שושנה רוזנברג",
    "山田花子山田花子山田花子山田花子山田花子山田花子",
};

// The picker's buttons and the menu's plate show the whole of every name inside its place (a
// name of forty letters showed its middle seventeen, cut at both ends).
TEST(ChildPickerTest, LongNamesInEveryScriptStayWholeOnTheButtonsAndThePlate) {
    test::AllForms f("[inne]\r\nLanguage=english\r\n");
    std::vector<int64_t> ids;
    for (const char* name : kLongNames) {
        ASSERT_EQ(CheckChildName(name).problem, NameProblem::None) << name;
        ids.push_back(Keeper().AddChild(name, 1));
    }
    auto& picker = *static_cast<TForm_kto_gra*>(Forms().Form_kto_gra);
    std::vector<std::string> seen;
    Script(f.h, {[&] {
                     for (size_t i = 0; i < ids.size(); ++i) {
                         Label* name = picker.Cards[i + 1].name;
                         SCOPED_TRACE(name->Caption());
                         seen.push_back(name->Caption());
                         Ink ink(*name);
                         EXPECT_GT(ink.inside, 0);
                         EXPECT_EQ(ink.outside, 0) << "cut at the button's edges";
                     }
                 },
                 [&] { f.h.Press(SDLK_ESCAPE); }});
    f.h.Press(SDLK_F10);
    EXPECT_EQ(seen, std::vector<std::string>(std::begin(kLongNames), std::end(kLongNames)));
    for (int64_t id : ids) {
        Keeper().ChooseChild(id);
        f.menu->ShowCurrentChild();
        SCOPED_TRACE(f.menu->Label_kto_gra->Caption());
        Ink ink(*f.menu->Label_kto_gra);
        EXPECT_GT(ink.inside, 0);
        EXPECT_EQ(ink.outside, 0) << "cut at the plate's edges";
    }
}

struct ChildrenBox : test::AllForms {
    ChildrenBox() : AllForms("[inne]\r\nLanguage=english\r\n") {}
    TForm_dzieci& page() { return *static_cast<TForm_dzieci*>(Forms().Form_dzieci); }
    // The settings page, then its children button; the steps run on the children page.
    void Open(std::vector<std::function<void()>> steps) {
        h.Press(SDLK_F8);
        steps.push_back([this] { h.Press(SDLK_ESCAPE); });
        Script(h, std::move(steps));
        h.ClickOn(menu->Panel_ustawienia->Btn_dzieci);
    }
    std::vector<std::string> Names() { return page().List_dzieci->Items(); }
    std::string Note() { return page().Label_uwaga->Caption(); }
    std::string DialogNote() { return page().NameDialog->Label_uwaga->Caption(); }
};

TEST(ChildrenBoxTest, AddAndRenameWithNamesInAnyScript) {
    ChildrenBox b;
    std::vector<std::string> afterAdd;
    std::string trimmedNote, emptyNote, longNote, controlNote;
    b.Open({
        [&] { b.h.ClickOn(b.page().Btn_dodaj); },
        // In the name dialog: nothing typed, then only spaces, then 200 letters, then a tab.
        [&] { b.h.Press(SDLK_RETURN); },
        [&] { emptyNote = b.DialogNote(); b.h.Type("   "); b.h.Press(SDLK_RETURN); },
        [&] {
            EXPECT_EQ(b.DialogNote(), emptyNote);
            for (int i = 0; i < 3; ++i) b.h.Press(SDLK_BACKSPACE);
            b.h.Type(std::string(200, 'a'));
            b.h.Press(SDLK_RETURN);
        },
        [&] {
            longNote = b.DialogNote();
            EXPECT_EQ(TopName(b.h), "Form_imie");
            for (int i = 0; i < 200; ++i) b.h.Press(SDLK_BACKSPACE);
            b.h.Type("A\tb");
            b.h.Press(SDLK_RETURN);
        },
        [&] {
            controlNote = b.DialogNote();
            for (int i = 0; i < 3; ++i) b.h.Press(SDLK_BACKSPACE);
            b.h.Type("  さくら ");
            b.h.Press(SDLK_RETURN);
        },
        [&] {
            afterAdd = b.Names();
            trimmedNote = b.Note();
            // Rename the new child: backspace takes whole characters, whatever their bytes.
            b.h.ClickOn(b.page().Btn_zmien);
        },
        [&] {
            EXPECT_EQ(b.page().NameDialog->Typed(), "さくら");
            b.h.Press(SDLK_BACKSPACE);
            b.h.Type("こ");
            b.h.Press(SDLK_RETURN);
        },
    });
    EXPECT_EQ(emptyNote, "A name needs at least one letter.");
    EXPECT_EQ(longNote, "A name can be at most 40 letters long.");
    EXPECT_NE(controlNote.find("control characters"), std::string::npos) << controlNote;
    EXPECT_EQ(afterAdd, (std::vector<std::string>{"Child", "さくら"}));
    EXPECT_EQ(trimmedNote, "Spaces before and after the name were left out.");
    std::vector<Child> children = Keeper().Children();
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[1].name, "さくこ");
    EXPECT_EQ(TopName(b.h), "Form_menu_glowne");
}

TEST(ChildrenBoxTest, RemoveWithAQuestionThenForget) {
    ChildrenBox b;
    int64_t ola = Keeper().AddChild("Ola", 5);
    Keeper().ChooseChild(ola);
    Keeper().BeginRun({"Form_waz", "", 2});
    Keeper().RecordAnswer("5", "6", false, 900);
    Keeper().EndRun(false, 0, 1);
    std::string question;
    auto answer = [&](const char* button) {
        Form* box = b.h.app().TopForm();
        ASSERT_EQ(box->Name(), "MessageBox");
        question = Named<Label>(*box, "Label_tekst")->Caption();
        b.h.ClickOn(test::FindControl(*box, button));
    };
    b.Open({
        // The child who plays is the one selected.
        [&] { EXPECT_EQ(b.page().List_dzieci->ItemIndex(), 1); b.h.ClickOn(b.page().Btn_usun); },
        [&] { answer("Btn_nie"); },
        [&] { EXPECT_EQ(b.Names().size(), 2u); b.h.ClickOn(b.page().Btn_usun); },
        [&] { answer("Btn_tak"); },
        [&] {
            EXPECT_EQ(b.Names(), std::vector<std::string>{"Child"});
            EXPECT_EQ(b.page().List_usuniete->Items(), std::vector<std::string>{"Ola"});
            EXPECT_EQ(Keeper().RunCount(ola), 1);  // the history stays
            b.h.ClickOn(b.page().Btn_zapomnij);
        },
        [&] { answer("Btn_tak"); },
    });
    EXPECT_NE(question.find("Forget everything Ola"), std::string::npos) << question;
    EXPECT_TRUE(Keeper().RemovedChildren().empty());
    EXPECT_EQ(Keeper().RunCount(ola), 0);
    ASSERT_EQ(Keeper().Children().size(), 1u);
}

// The name of the child whose picture is shown, by the picture's pixels.
std::string ShownChild(TForm_dzieci& page) {
    cairo_surface_t* shown = page.Image_dziecko->GetPicture().Surface();
    if (!shown) return "";
    for (const Child& child : Keeper().Children()) {
        cairo_surface_t* own = ChildPicture(child.picture).Surface();
        int h = cairo_image_surface_get_height(own), stride = cairo_image_surface_get_stride(own);
        if (cairo_image_surface_get_width(own) == cairo_image_surface_get_width(shown) &&
            h == cairo_image_surface_get_height(shown) && stride == cairo_image_surface_get_stride(shown) &&
            std::equal(cairo_image_surface_get_data(own), cairo_image_surface_get_data(own) + h * stride,
                       cairo_image_surface_get_data(shown)))
            return ChildDisplayName(child);
    }
    return "?";
}

// The row the parent sees highlighted is the child whose picture is shown and whom Remove takes:
// after adding a child whose name comes first in the alphabet, and after a click on a row.
TEST(ChildrenBoxTest, TheHighlightedChildIsTheOneShownAndRemoved) {
    ChildrenBox b;
    Keeper().AddChild("Zoë", 40);
    struct Look {
        std::string highlighted, shown;
    };
    Look afterAdding, afterClicking;
    std::string firstQuestion, question;
    auto look = [&] { return Look{b.page().List_dzieci->Selected().value_or(""), ShownChild(b.page())}; };
    auto answer = [&](const char* button, std::string& asked) {
        Form* box = b.h.app().TopForm();
        ASSERT_EQ(box->Name(), "MessageBox");
        asked = Named<Label>(*box, "Label_tekst")->Caption();
        b.h.ClickOn(test::FindControl(*box, button));
    };
    b.Open({
        [&] { b.h.ClickOn(b.page().Btn_dodaj); },
        [&] { b.h.Type("Ada"); b.h.Press(SDLK_RETURN); },
        [&] { afterAdding = look(); b.h.ClickOn(b.page().Btn_usun); },
        [&] { answer("Btn_nie", firstQuestion); },
        [&] {
            // A click on the row that reads "Zoë".
            ListBox* list = b.page().List_dzieci;
            const std::vector<std::string>& rows = list->Items();
            int row = static_cast<int>(std::find(rows.begin(), rows.end(), "Zoë") - rows.begin());
            Rect r = list->FormBounds();
            b.h.Click(r.x + 40, r.y + 2 + row * list->RowHeight() + list->RowHeight() / 2);
        },
        [&] { afterClicking = look(); b.h.ClickOn(b.page().Btn_usun); },
        [&] { answer("Btn_tak", question); },
    });
    EXPECT_EQ(afterAdding.highlighted, "Ada");
    EXPECT_EQ(afterAdding.shown, "Ada");
    EXPECT_NE(firstQuestion.find("Remove Ada"), std::string::npos) << firstQuestion;
    EXPECT_EQ(afterClicking.highlighted, "Zoë");
    EXPECT_EQ(afterClicking.shown, "Zoë");
    EXPECT_NE(question.find("Remove Zoë"), std::string::npos) << question;
    std::vector<std::string> removed;
    for (const Child& c : Keeper().RemovedChildren()) removed.push_back(c.name);
    EXPECT_EQ(removed, std::vector<std::string>{"Zoë"});
}

TEST(ChildrenBoxTest, PictureIsChosenFromTheHundred) {
    ChildrenBox b;
    b.Open({[&] { b.h.ClickOn(b.page().Btn_obrazek); },
            [&] { b.h.Press(SDLK_RIGHT); b.h.Press(SDLK_DOWN); b.h.Press(SDLK_RETURN); }});
    EXPECT_EQ(Keeper().Children()[0].picture, 12);
    b.Open({[&] { b.h.ClickOn(b.page().Btn_obrazek); }, [&] { b.h.ClickOn(b.page().PictureChooser->Pictures[99]); }});
    EXPECT_EQ(Keeper().Children()[0].picture, 100);
}

}  // namespace
}  // namespace numi
