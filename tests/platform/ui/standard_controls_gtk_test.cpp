// The standard controls on a real display: each stands as its native
// widget, the user's changes there reach the control and its parent, and
// the program's own changes reach the widget without telling anybody.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "../../support/private_display.h"
#include "native_widgets.h"
#include "platform/ui/check_box.h"
#include "platform/ui/combo_box.h"
#include "platform/ui/dialog.h"
#include "platform/ui/gtk_host.h"
#include "platform/ui/list_view.h"
#include "platform/ui/radio_button.h"
#include "platform/ui/spin_control.h"

namespace platform {
namespace {

using testing_native::PumpUntil;

// Each command is recorded as "id code". kDeltaPos is the exception: the sender is cast to a
// SpinControl, so only a spin may send that code, and its Delta is appended.
class Owner : public Window {
  public:
    std::vector<std::string> told;
    void OnCommand(int id, int code, Window& from) override {
        std::string line = std::to_string(id) + " " + std::to_string(code);
        if (code == kDeltaPos) {
            line += " " + std::to_string(static_cast<SpinControl&>(from).Delta());
        }
        told.push_back(line);
    }
};

// Returns the index-th child, or null past the end. Only the list is freed; the widgets stay owned
// by the container.
GtkWidget* Child(GtkWidget* container, int index) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(container));
    GtkWidget* child = GTK_WIDGET(g_list_nth_data(children, static_cast<guint>(index)));
    g_list_free(children);
    return child;
}

// The surface is flushed before its raw bytes are read. In CAIRO_FORMAT_RGB24 each pixel is a
// native-endian 32-bit word with red in bits 16..23, green in 8..15 and blue in 0..7. There is no
// bounds check, so x and y must lie inside the surface.
COLORREF PixelOf(cairo_surface_t* s, int x, int y) {
    cairo_surface_flush(s);
    const unsigned char* row =
        cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    uint32_t v;
    memcpy(&v, row + 4 * x, 4);
    return MakeColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

TEST(GtkStandardControls, NativeWidgetsCarryTheUsersChoicesAndTheProgramsQuietly) {
    ASSERT_TRUE(test_support::PrivateDisplay::Get()) << "no display";
    GtkHost host;
    Owner owner;
    owner.CreateTopLevel(nullptr, Rect::from_size(40, 40, 420, 300), {});
    CheckBox check;
    RadioButton inches, millimetres;
    ComboBox quality;
    SpinControl spin;
    ListView list;
    check.CreateChild(owner, 1053, Rect::from_size(10, 10, 150, 20), L"Label");
    inches.CreateChild(owner, 1045, Rect::from_size(10, 40, 150, 20), L"Inches");
    // inches starts the group, and millimetres, created after it, belongs to the same group.
    inches.SetGroupStart(true);
    millimetres.CreateChild(owner, 1046, Rect::from_size(10, 60, 150, 20), L"Millimeters");
    quality.CreateChild(owner, 1076, Rect::from_size(10, 90, 150, 120));
    spin.CreateChild(owner, 1089, Rect::from_size(170, 10, 18, 30));
    list.CreateChild(owner, 1047, Rect::from_size(200, 10, 200, 200));
    for (const wchar_t* q : {L"High", L"Standard", L"Draft"}) {
        quality.AddString(q);
    }
    list.SetStripeColors(0xF0FFF0, 0xFFFFFF);
    list.SetSelectionColors(0x00D7FF, 0x000000);
    for (int i = 0; i < 3; ++i) {
        // Row colours alternate, starting with 0xF0FFF0 for row 0.
        list.InsertItem(i, L"A & B", i % 2 ? 0xFFFFFF : 0xF0FFF0);
    }
    owner.Show(true);
    std::vector<StandardControl*> all = {&check, &inches, &millimetres, &quality, &spin, &list};
    // Native widgets exist and map only after the loop has run, so every one must be mapped before
    // it is touched.
    ASSERT_TRUE(PumpUntil([&] {
        for (StandardControl* c : all) {
            if (!c->NativeWidget() || !gtk_widget_get_mapped(c->NativeWidget())) {
                return false;
            }
        }
        return true;
    }));

    // Check box: the user's click, then the program's own setting.
    gtk_button_clicked(GTK_BUTTON(check.NativeWidget()));
    EXPECT_TRUE(check.IsChecked());
    // This program-side change reaches the widget, yet only one "1053" entry appears in told, so
    // the change is not reported.
    check.SetCheck(false);
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check.NativeWidget())));

    // Radio buttons: none on, then the user's choice.
    GtkWidget* inchesRadio = Child(inches.NativeWidget(), 0);
    GtkWidget* mmRadio = Child(millimetres.NativeWidget(), 0);
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(inchesRadio)));
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(mmRadio)));
    gtk_button_clicked(GTK_BUTTON(mmRadio));
    // The group value is the index within the group, counting from inches: millimetres gives 1,
    // and inches 0.
    EXPECT_EQ(GetRadioGroupValue(inches), 1);
    gtk_button_clicked(GTK_BUTTON(inchesRadio));
    EXPECT_EQ(GetRadioGroupValue(inches), 0);
    EXPECT_FALSE(gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(mmRadio)));

    // Drop-down list.
    gtk_combo_box_set_active(GTK_COMBO_BOX(quality.NativeWidget()), 2);
    EXPECT_EQ(quality.GetCurSel(), 2);
    quality.SetCurSel(0);
    EXPECT_EQ(gtk_combo_box_get_active(GTK_COMBO_BOX(quality.NativeWidget())), 0);

    // Spin: the upper arrow is up, -1.
    gtk_button_clicked(GTK_BUTTON(Child(spin.NativeWidget(), 0)));
    // Child 1 is the lower arrow, reported with a Delta of +1.
    gtk_button_clicked(GTK_BUTTON(Child(spin.NativeWidget(), 1)));

    // List view: the program's selection shows, the user's is told.
    list.SetItemState(0, kRowSelected | kRowFocused, kRowSelected | kRowFocused);
    GtkTreeView* tree = GTK_TREE_VIEW(gtk_bin_get_child(GTK_BIN(list.NativeWidget())));
    GtkTreeSelection* selection = gtk_tree_view_get_selection(tree);
    GtkTreePath* second = gtk_tree_path_new_from_indices(1, -1);
    EXPECT_FALSE(gtk_tree_selection_path_is_selected(selection, second));
    gtk_tree_selection_select_path(selection, second);
    gtk_tree_path_free(second);
    EXPECT_EQ(list.GetNextSelected(), 1);

    // told has collected every command since the controls were created, in order, and none of the
    // program's own changes appears in it.
    EXPECT_EQ(owner.told, (std::vector<std::string>{
                              "1053 0", "1046 0", "1045 0", "1076 9", "1076 1", "1089 1826 -1",
                              "1089 1826 1", "1047 1827", "1047 1827", "1047 1827", "1047 1827"}));

    // A new text changes the row in place; "&" stays as it is.
    list.SetItemText(2, L"C & D");
    GtkTreeModel* model = gtk_tree_view_get_model(tree);
    GtkTreeIter third;
    ASSERT_TRUE(gtk_tree_model_iter_nth_child(model, &third, nullptr, 2));
    gchar* shown = nullptr;
    gtk_tree_model_get(model, &third, 0, &shown, -1);
    EXPECT_STREQ(shown, "C & D");
    g_free(shown);
    GtkTreePath* selected = gtk_tree_path_new_from_indices(1, -1);
    EXPECT_TRUE(gtk_tree_selection_path_is_selected(selection, selected));
    gtk_tree_path_free(selected);

    // Under a modal run of another window the widgets take no input.
    owner.told.clear();
    // A disabled owner stands for a modal run of another window. The native click toggles the
    // widget, but the control stays unchecked, the widget is set back on a later loop pass, and no
    // command is sent.
    owner.Enable(false);
    gtk_button_clicked(GTK_BUTTON(check.NativeWidget()));
    EXPECT_FALSE(check.IsChecked());
    EXPECT_TRUE(PumpUntil(
        [&] { return !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(check.NativeWidget())); }));
    EXPECT_TRUE(owner.told.empty());
    owner.Enable(true);

    // Stripes under and below the rows, the selected row gold.
    GtkWidget* view = GTK_WIDGET(tree);
    int width = gtk_widget_get_allocated_width(view);
    int height = gtk_widget_get_allocated_height(view);
    // The view is sampled at 6 bands, each one row tall, so it must be at least six rows high.
    // Bands 0 to 2 are the rows, with row 1 selected; bands 3 to 5 show the stripes continuing
    // below them.
    cairo_surface_t* shot = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(shot);
    gtk_widget_draw(view, cr);
    cairo_destroy(cr);
    GdkRectangle row;
    GtkTreePath* first = gtk_tree_path_new_first();
    gtk_tree_view_get_background_area(tree, first, nullptr, &row);
    gtk_tree_path_free(first);
    ASSERT_GT(row.height, 0);
    struct Pixel {
        int band;
        COLORREF colour;
    };
    const Pixel pixels[] = {{0, 0xF0FFF0}, {1, 0x00D7FF}, {2, 0xF0FFF0},
                            {3, 0xFFFFFF}, {4, 0xF0FFF0}, {5, 0xFFFFFF}};
    for (const Pixel& p : pixels) {
        // Each sample is 3 pixels in from the right edge, in the middle of its band. With a row
        // height of 20, band 4 is read at y = 4 * 20 + 10 = 90.
        EXPECT_EQ(PixelOf(shot, width - 3, p.band * row.height + row.height / 2), p.colour)
            << "band " << p.band;
    }
    cairo_surface_destroy(shot);

    // The controls are destroyed before their owner.
    for (StandardControl* c : all) {
        c->DestroyWindow();
    }
    owner.DestroyWindow();
}

// Where the middle of `widget` lies on the screen.
bool ScreenCentre(GtkWidget* widget, int& x, int& y) {
    // The centre is first translated into the top-level window's coordinates, then shifted by that
    // window's origin on the screen. False is returned, leaving x and y untouched, when the
    // top-level window has no GdkWindow or the translation fails.
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GdkWindow* surface = gtk_widget_get_window(top);
    int inTop = 0, inTopY = 0;
    if (!surface || !gtk_widget_translate_coordinates(
                        widget, top, gtk_widget_get_allocated_width(widget) / 2,
                        gtk_widget_get_allocated_height(widget) / 2, &inTop, &inTopY)) {
        return false;
    }
    gdk_window_get_origin(surface, &x, &y);
    x += inTop;
    y += inTopY;
    return true;
}

TEST(GtkStandardControls, AHeldSpinArrowRepeatsAtTheDesktopsPace) {
    ASSERT_TRUE(test_support::PrivateDisplay::Get()) << "no display";
    GtkSettings* settings = gtk_settings_get_default();
    ASSERT_NE(settings, nullptr);
    GtkHost host;
    Owner owner;
    owner.CreateTopLevel(nullptr, Rect::from_size(40, 40, 200, 120), {});
    SpinControl spin;
    spin.CreateChild(owner, 1089, Rect::from_size(20, 20, 24, 60));
    owner.Show(true);
    // Pressed where the arrow stands for good: at the spin's own size.
    ASSERT_TRUE(PumpUntil([&] {
        GtkWidget* box = spin.NativeWidget();
        return box && gtk_widget_get_mapped(box) && gtk_widget_get_allocated_width(box) == 24 &&
               gtk_widget_get_allocated_height(box) == 60;
    }));
    ASSERT_TRUE(test_support::RunLoopUntilIdle());
    GtkWidget* down = Child(spin.NativeWidget(), 1);
    int x = 0, y = 0;
    ASSERT_TRUE(ScreenCentre(down, x, y));
    auto steps = [&] { return owner.told.size(); };

    // The desktop's settings decide the pace.
    g_object_set(settings, "gtk-timeout-initial", 300, "gtk-timeout-repeat", 20, nullptr);
    // Repeat reads the delay and interval from the desktop's settings as they are now.
    EXPECT_EQ(SpinControl::Repeat().delay, 300u);
    EXPECT_EQ(SpinControl::Repeat().interval, 20u);

    // Held: a step at once, then more.
    ASSERT_TRUE(test_support::PrivateDisplay::Run(
        {"xdotool", "mousemove", std::to_string(x), std::to_string(y), "mousedown", "1"}));
    EXPECT_TRUE(test_support::RunLoopUntil([&] { return steps() >= 5; }, std::chrono::seconds(60)));
    EXPECT_TRUE(spin.IsHeld());
    ASSERT_TRUE(test_support::PrivateDisplay::Run({"xdotool", "mouseup", "1"}));
    EXPECT_TRUE(
        test_support::RunLoopUntil([&] { return !spin.IsHeld(); }, std::chrono::seconds(60)));
    for (const std::string& line : owner.told) {
        EXPECT_EQ(line, "1089 1826 1");
    }

    // A click shorter than the delay is one step: the click GTK sends on
    // release adds none.
    g_object_set(settings, "gtk-timeout-initial", 20000, nullptr);
    owner.told.clear();
    ASSERT_TRUE(test_support::PrivateDisplay::Run({"xdotool", "click", "1"}));
    EXPECT_TRUE(test_support::RunLoopUntil([&] { return steps() >= 1 && !spin.IsHeld(); },
                                           std::chrono::seconds(60)));
    EXPECT_TRUE(test_support::RunLoopUntilIdle());
    EXPECT_EQ(owner.told, (std::vector<std::string>{"1089 1826 1"}));

    // The default settings object outlives this test, so it is set to 500 and 50 before leaving.
    g_object_set(settings, "gtk-timeout-initial", 500, "gtk-timeout-repeat", 50, nullptr);
    spin.DestroyWindow();
    owner.DestroyWindow();
}

TEST(GtkStandardControls, ArrowKeysOnANativeRadioButtonMoveTheCheckInItsGroup) {
    ASSERT_TRUE(test_support::PrivateDisplay::Get()) << "no display";
    GtkHost host;
    // The empty-template dialog serves only as the parent of the three radios, which form one
    // group starting at left.
    Dialog dialog(DialogTemplate{}, nullptr);
    dialog.CreateTopLevel(nullptr, Rect::from_size(60, 60, 240, 120), {});
    RadioButton left, right, top;
    left.CreateChild(dialog, 1014, Rect::from_size(10, 10, 200, 20), L"Left");
    left.SetGroupStart(true);
    right.CreateChild(dialog, 1030, Rect::from_size(10, 40, 200, 20), L"Right");
    top.CreateChild(dialog, 1031, Rect::from_size(10, 70, 200, 20), L"Top");
    dialog.Show(true);
    ASSERT_TRUE(PumpUntil([&] {
        for (RadioButton* r : {&left, &right, &top}) {
            GtkWidget* w = r->NativeWidget();
            if (!w || !gtk_widget_get_mapped(w) || gtk_widget_get_allocated_height(w) != 20) {
                return false;
            }
        }
        return true;
    }));
    ASSERT_TRUE(test_support::RunLoopUntilIdle());
    int x = 0, y = 0;
    // Clicking left's inner radio button both checks it and gives it the focus, which the arrow
    // keys then start from.
    ASSERT_TRUE(ScreenCentre(Child(left.NativeWidget(), 0), x, y));
    ASSERT_TRUE(test_support::PrivateDisplay::Run(
        {"xdotool", "mousemove", std::to_string(x), std::to_string(y), "click", "1"}));
    ASSERT_TRUE(test_support::RunLoopUntil([&] { return left.IsChecked() && left.HasFocus(); },
                                           std::chrono::seconds(60)));

    struct Press {
        const char* key;
        RadioButton* checked;
    };
    // Down from right reaches top, and Down from top wraps to left. Up from left wraps back to
    // top, and Left goes on to right.
    const Press presses[] = {
        {"Down", &right}, {"Right", &top}, {"Down", &left}, {"Up", &top}, {"Left", &right}};
    for (const Press& p : presses) {
        ASSERT_TRUE(test_support::PrivateDisplay::Run({"xdotool", "key", p.key}));
        EXPECT_TRUE(test_support::RunLoopUntil(
            [&] { return p.checked->IsChecked() && p.checked->HasFocus(); },
            std::chrono::seconds(60)))
            << p.key;
        for (RadioButton* r : {&left, &right, &top}) {
            // After each key, exactly one radio in the group is checked.
            EXPECT_EQ(r->IsChecked(), r == p.checked) << p.key << " " << r->Id();
        }
    }

    for (RadioButton* r : {&left, &right, &top}) {
        r->DestroyWindow();
    }
    dialog.DestroyWindow();
}

}  // namespace
}  // namespace platform
