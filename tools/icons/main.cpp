// brenso_icons: draws the plug-in's ribbon images and parameter icons as PNG files into the given
// plug-in folder. Every picture is drawn on a 32 x 32 grid and scaled for its size.

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

namespace {

using Drawing = std::function<void(cairo_t*)>;

// Channels run from 0 to 1, the range cairo takes, not 0 to 255; there is no alpha, so every
// colour set from it is opaque.
struct Rgb {
    double r;
    double g;
    double b;
};

constexpr Rgb kInk{0.18, 0.22, 0.28};
constexpr Rgb kBlue{0.16, 0.45, 0.80};
constexpr Rgb kGreen{0.20, 0.62, 0.28};
constexpr Rgb kRed{0.82, 0.20, 0.18};
constexpr Rgb kYellow{0.95, 0.76, 0.15};
constexpr Rgb kOrange{0.95, 0.52, 0.12};
constexpr Rgb kPaper{0.98, 0.98, 0.96};

void set(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

// Only builds the path and leaves filling or stroking to the caller. Four quarter arcs run
// clockwise from the top right corner, and cairo joins the end of one to the start of the next
// with the straight sides. The radius should be at most half the shorter side, or the corners run
// into each other.
void rounded_rect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // Drops the current point, so that the first arc is not joined by a line to whatever was drawn
    // before.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Consumes the current path. The line is centred on the edge, so half its width lies outside the
// shape: a width of 2 adds 1 unit all round.
void fill_and_outline(cairo_t* cr, Rgb fill, Rgb line, double width)
{
    set(cr, fill);
    // The preserving fill keeps the path for the stroke below; a plain fill would clear it and
    // leave no outline.
    cairo_fill_preserve(cr);
    set(cr, line);
    // The width is in the units of the current scale: 1.2 inside a truck drawn at 0.9 comes out as
    // 1.08 grid units.
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

// A side view of a truck between x and x + 26 (at scale 1), wheels on the line y.
void truck(cairo_t* cr, double x, double y, double scale, Rgb body)
{
    // The move and the scale hold for this truck alone; without the restore at the end, whatever
    // the caller draws next would be shifted and scaled too.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    // The origin is the wheel line and y grows downwards, so the body has negative y: the box
    // spans -14 to -3.
    rounded_rect(cr, 0, -14, 17, 11, 1);
    fill_and_outline(cr, body, kInk, 1.2);
    cairo_move_to(cr, 18, -3);
    cairo_line_to(cr, 18, -11);
    cairo_line_to(cr, 23, -11);
    cairo_line_to(cr, 26, -6);
    cairo_line_to(cr, 26, -3);
    cairo_close_path(cr);
    fill_and_outline(cr, kPaper, kInk, 1.2);
    // A wheel reaches 0.6 below the line y, or 1.0 with its outline. At scale 0.95 and y 31 that
    // is 31.95, just inside the grid. Each wheel is painted before the next begins, which keeps
    // lines from joining them.
    for (double wheel : {5.0, 13.0, 22.0}) {
        cairo_arc(cr, wheel, -2, 2.6, 0, 2 * M_PI);
        fill_and_outline(cr, kInk, kInk, 0.8);
    }
    cairo_restore(cr);
}

void eye(cairo_t* cr)
{
    cairo_move_to(cr, 3, 16);
    // The control points lie 10 above and below the corners, but a curve covers three quarters of
    // that: the lids reach y 8.5 and 23.5, leaving room for the iris from 10.5 to 21.5.
    cairo_curve_to(cr, 9, 6, 23, 6, 29, 16);
    cairo_curve_to(cr, 23, 26, 9, 26, 3, 16);
    cairo_close_path(cr);
    fill_and_outline(cr, kPaper, kInk, 2);
    cairo_arc(cr, 16, 16, 5.5, 0, 2 * M_PI);
    set(cr, kBlue);
    cairo_fill(cr);
    cairo_arc(cr, 16, 16, 2.4, 0, 2 * M_PI);
    set(cr, kInk);
    cairo_fill(cr);
}

void property_list(cairo_t* cr)
{
    rounded_rect(cr, 4, 2, 24, 28, 2);
    fill_and_outline(cr, kPaper, kInk, 1.5);
    for (int row = 0; row < 3; ++row) {
        // Rows start at y 7, 15 and 23; box, tick and line are all placed from this y.
        double y = 7 + row * 8;
        cairo_rectangle(cr, 7, y, 5, 5);
        fill_and_outline(cr, kPaper, kInk, 1.2);
        // The middle box stays empty, so the list shows both states.
        if (row != 1) {
            set(cr, kGreen);
            cairo_set_line_width(cr, 1.8);
            cairo_move_to(cr, 7.5, y + 2.5);
            cairo_line_to(cr, 9.5, y + 4.5);
            cairo_line_to(cr, 13, y - 0.5);
            cairo_stroke(cr);
        }
        set(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 15, y + 2.5);
        cairo_line_to(cr, 25, y + 2.5);
        cairo_stroke(cr);
    }
}

void truck_library(cairo_t* cr)
{
    for (int shelf = 0; shelf < 2; ++shelf) {
        set(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 2, 15 + shelf * 14);
        cairo_line_to(cr, 30, 15 + shelf * 14);
        cairo_stroke(cr);
    }
    // The shelf lines are 2 wide around y 15 and 29, so their upper edges are at 14 and 28, the
    // wheel lines of the two trucks. The trucks come after the shelves and their wheels overlap
    // the lines.
    truck(cr, 4, 14, 0.9, kBlue);
    truck(cr, 4, 28, 0.9, kOrange);
}

void transport_list(cairo_t* cr)
{
    for (int row = 0; row < 3; ++row) {
        double y = 4 + row * 6;
        cairo_rectangle(cr, 3, y, 4, 4);
        set(cr, row == 0 ? kRed : row == 1 ? kYellow : kGreen);
        cairo_fill(cr);
        set(cr, kInk);
        cairo_set_line_width(cr, 2);
        cairo_move_to(cr, 10, y + 2);
        cairo_line_to(cr, 29, y + 2);
        cairo_stroke(cr);
    }
    // Drawn last on purpose of overlap: the box's top is at 31 - 14 * 0.95 = 17.7, while the third
    // row reaches down to 20, so the truck covers part of that row.
    truck(cr, 4, 31, 0.95, kBlue);
}

void palette(cairo_t* cr)
{
    cairo_move_to(cr, 16, 3);
    cairo_curve_to(cr, 30, 3, 31, 17, 27, 21);
    cairo_curve_to(cr, 24, 24, 20, 20, 19, 25);
    cairo_curve_to(cr, 18, 30, 12, 30, 8, 27);
    cairo_curve_to(cr, 0, 21, 2, 3, 16, 3);
    cairo_close_path(cr);
    fill_and_outline(cr, {0.93, 0.86, 0.72}, kInk, 1.5);
    const Rgb dots[] = {kRed, kYellow, kGreen, kBlue};
    // Paired with the colours by index; a new dot needs an entry in both arrays and a higher loop
    // bound.
    const double places[][2] = {{9, 11}, {16, 8}, {23, 11}, {9, 19}};
    for (int i = 0; i < 4; ++i) {
        cairo_arc(cr, places[i][0], places[i][1], 2.8, 0, 2 * M_PI);
        set(cr, dots[i]);
        cairo_fill(cr);
    }
}

void traffic_light(cairo_t* cr)
{
    rounded_rect(cr, 9, 1, 14, 30, 4);
    fill_and_outline(cr, kInk, kInk, 1);
    const Rgb lights[] = {kRed, kYellow, kGreen};
    for (int i = 0; i < 3; ++i) {
        // Centres at y 7, 16 and 25, evenly spread over the housing from 1 to 31.
        cairo_arc(cr, 16, 7 + i * 9, 3.5, 0, 2 * M_PI);
        set(cr, lights[i]);
        cairo_fill(cr);
    }
}

void groups(cairo_t* cr)
{
    const Rgb tiles[] = {kBlue, kOrange, kGreen, kRed};
    for (int i = 0; i < 4; ++i) {
        // The remainder gives the column and the quotient the row: tile 3 lands at 17, 17. A step
        // of 14 with tiles of 12 leaves a gap of 2.
        rounded_rect(cr, 3 + (i % 2) * 14, 3 + (i / 2) * 14, 12, 12, 2);
        fill_and_outline(cr, tiles[i], kInk, 1.2);
    }
}

void funnel(cairo_t* cr)
{
    cairo_move_to(cr, 3, 5);
    cairo_line_to(cr, 29, 5);
    cairo_line_to(cr, 19, 17);
    cairo_line_to(cr, 19, 28);
    cairo_line_to(cr, 13, 24);
    cairo_line_to(cr, 13, 17);
    cairo_close_path(cr);
    fill_and_outline(cr, kBlue, kInk, 2);
}

// A truck with a plus (adding) or a minus sign.
void truck_with_sign(cairo_t* cr, bool plus)
{
    truck(cr, 1, 30, 1.0, kBlue);
    // The disc ends at y 15 and the truck's box starts at 16, so the two stay apart.
    cairo_arc(cr, 24, 8, 7, 0, 2 * M_PI);
    set(cr, plus ? kGreen : kRed);
    cairo_fill(cr);
    set(cr, kPaper);
    cairo_set_line_width(cr, 3);
    cairo_move_to(cr, 20, 8);
    cairo_line_to(cr, 28, 8);
    if (plus) {
        cairo_move_to(cr, 24, 4);
        cairo_line_to(cr, 24, 12);
    }
    cairo_stroke(cr);
}

// One of the parameters' icons: a tile of its own colour with one of six marks.
void parameter_icon(cairo_t* cr, int number)
{
    // The hue is a position on a colour wheel of six sectors, from 0 to below 6. Number 1 gives 47
    // / 60 = 0.78, sector 0, x = 0.78; number 8 wraps from 376 to 16. As 47 and 360 share no
    // factor, hues repeat only after 360 numbers. A negative number would give a negative index
    // below.
    double hue = std::fmod(number * 47.0, 360.0) / 60.0;
    double x = 1 - std::fabs(std::fmod(hue, 2.0) - 1);
    Rgb colours[] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    Rgb c = colours[static_cast<int>(hue) % 6];
    // Squeezes each channel into 0.25 to 0.85, so the pale mark stands out on every tile: number 1
    // becomes about 0.85, 0.72, 0.25.
    Rgb tile{0.25 + 0.6 * c.r, 0.25 + 0.6 * c.g, 0.25 + 0.6 * c.b};
    rounded_rect(cr, 2, 2, 28, 28, 5);
    fill_and_outline(cr, tile, kInk, 1.5);
    set(cr, kPaper);
    // Each case only leaves a path; the one fill after the switch paints it.
    switch (number % 6) {
    case 0:
        cairo_arc(cr, 16, 16, 8, 0, 2 * M_PI);
        break;
    case 1:
        cairo_rectangle(cr, 9, 9, 14, 14);
        break;
    case 2:
        cairo_move_to(cr, 16, 7);
        cairo_line_to(cr, 25, 24);
        cairo_line_to(cr, 7, 24);
        cairo_close_path(cr);
        break;
    case 3:
        cairo_move_to(cr, 16, 6);
        cairo_line_to(cr, 26, 16);
        cairo_line_to(cr, 16, 26);
        cairo_line_to(cr, 6, 16);
        cairo_close_path(cr);
        break;
    case 4:
        // Bars of height 5, 10 and 15, all standing on y 24.
        for (int bar = 0; bar < 3; ++bar)
            cairo_rectangle(cr, 8 + bar * 6, 24 - (bar + 1) * 5, 4, (bar + 1) * 5);
        break;
    default:
        cairo_arc(cr, 16, 16, 8, 0, 2 * M_PI);
        cairo_new_sub_path(cr);
        // The inner circle runs against the outer one, so under cairo's default winding rule the
        // two cancel and the middle stays a hole. Run the same way, it would be filled in.
        cairo_arc_negative(cr, 16, 16, 4, 2 * M_PI, 0);
        break;
    }
    cairo_fill(cr);
}

// A round sign of the colour with a white mark: a plus, a minus or a cross.
void sign(cairo_t* cr, Rgb colour, char mark)
{
    cairo_arc(cr, 16, 16, 13, 0, 2 * M_PI);
    set(cr, colour);
    cairo_fill(cr);
    set(cr, kPaper);
    cairo_set_line_width(cr, 5);
    // Any mark but 'x' gets the horizontal bar, and '+' adds the upright one; a minus is simply
    // what remains.
    if (mark == 'x') {
        cairo_move_to(cr, 10, 10);
        cairo_line_to(cr, 22, 22);
        cairo_move_to(cr, 22, 10);
        cairo_line_to(cr, 10, 22);
    } else {
        cairo_move_to(cr, 8, 16);
        cairo_line_to(cr, 24, 16);
        if (mark == '+') {
            cairo_move_to(cr, 16, 8);
            cairo_line_to(cr, 16, 24);
        }
    }
    cairo_stroke(cr);
}

// A thick arrow pointing up or down.
void arrow(cairo_t* cr, bool up)
{
    cairo_save(cr);
    if (!up) {
        // Together these map y to 32 - y, mirroring the arrow within the grid: the tip at 2 moves
        // to 30.
        cairo_translate(cr, 0, 32);
        cairo_scale(cr, 1, -1);
    }
    cairo_move_to(cr, 16, 2);
    cairo_line_to(cr, 29, 16);
    cairo_line_to(cr, 21, 16);
    cairo_line_to(cr, 21, 29);
    cairo_line_to(cr, 11, 29);
    cairo_line_to(cr, 11, 16);
    cairo_line_to(cr, 3, 16);
    cairo_close_path(cr);
    fill_and_outline(cr, kBlue, kInk, 1.5);
    cairo_restore(cr);
}

void open_folder(cairo_t* cr)
{
    cairo_move_to(cr, 2, 7);
    cairo_line_to(cr, 12, 7);
    cairo_line_to(cr, 15, 10);
    cairo_line_to(cr, 28, 10);
    cairo_line_to(cr, 28, 27);
    cairo_line_to(cr, 2, 27);
    cairo_close_path(cr);
    fill_and_outline(cr, kYellow, kInk, 1.5);
    // The front flap shares the bottom edge with the back and must come after it to cover it.
    cairo_move_to(cr, 2, 27);
    cairo_line_to(cr, 7, 15);
    cairo_line_to(cr, 31, 15);
    cairo_line_to(cr, 28, 27);
    cairo_close_path(cr);
    fill_and_outline(cr, kOrange, kInk, 1.5);
}

void disk(cairo_t* cr)
{
    rounded_rect(cr, 3, 3, 26, 26, 2);
    fill_and_outline(cr, kBlue, kInk, 1.5);
    cairo_rectangle(cr, 8, 3, 16, 9);
    fill_and_outline(cr, kPaper, kInk, 1.2);
    cairo_rectangle(cr, 7, 17, 18, 12);
    fill_and_outline(cr, kPaper, kInk, 1.2);
}

void pencil(cairo_t* cr)
{
    cairo_move_to(cr, 5, 27);
    cairo_line_to(cr, 7, 20);
    cairo_line_to(cr, 22, 5);
    cairo_line_to(cr, 27, 10);
    cairo_line_to(cr, 12, 25);
    cairo_close_path(cr);
    fill_and_outline(cr, kYellow, kInk, 1.5);
}

void sheets(cairo_t* cr)
{
    for (int i = 0; i < 2; ++i) {
        // The second sheet is shifted by 8 both ways and painted over the first, so it looks like
        // the front one.
        cairo_rectangle(cr, 4 + i * 8, 4 + i * 8, 16, 20);
        fill_and_outline(cr, kPaper, kInk, 1.5);
    }
}

void picture(cairo_t* cr)
{
    cairo_rectangle(cr, 3, 5, 26, 22);
    fill_and_outline(cr, kPaper, kInk, 1.5);
    cairo_move_to(cr, 5, 25);
    cairo_line_to(cr, 13, 14);
    cairo_line_to(cr, 19, 21);
    cairo_line_to(cr, 22, 17);
    cairo_line_to(cr, 27, 25);
    cairo_close_path(cr);
    set(cr, kGreen);
    cairo_fill(cr);
    cairo_arc(cr, 22, 11, 2.5, 0, 2 * M_PI);
    set(cr, kYellow);
    cairo_fill(cr);
}

// The parameter list editor's command pictures, params/0.png to params/10.png: add, remove, move
// up, move down, load, save, edit, copy, icon, properties, delete.
const Drawing kEditorPictures[] = {
    [](cairo_t* cr) { sign(cr, kGreen, '+'); }, [](cairo_t* cr) { sign(cr, kRed, '-'); },
    [](cairo_t* cr) { arrow(cr, true); },       [](cairo_t* cr) { arrow(cr, false); },
    open_folder,                                disk,
    pencil,                                     sheets,
    picture,                                    property_list,
    [](cairo_t* cr) { sign(cr, kRed, 'x'); },
};

// Returns false and reports on stderr when the file cannot be written. Pixels the drawing leaves
// untouched stay transparent.
bool write_png(const std::filesystem::path& path, int size, const Drawing& draw)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    // Maps the 32-unit grid to the image: at size 16 the factor is 0.5, so a line of 1.5 becomes
    // 0.75 pixels wide.
    cairo_scale(cr, size / 32.0, size / 32.0);
    // Joins and caps are set here once for all drawings, which rely on it for their rounded line
    // ends.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    draw(cr);
    // Context and surface are released on both outcomes, before the result is looked at.
    cairo_destroy(cr);
    bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written)
        std::fprintf(stderr, "brenso_icons: cannot write %s\n", path.c_str());
    return written;
}

// The ribbon button's large picture and, when wanted, its small one with "_small" in its name.
bool write_button(const std::filesystem::path& folder, const std::string& name, bool small, const Drawing& draw)
{
    bool written = write_png(folder / (name + ".png"), 32, draw);
    // The write stands left of the &&, so the small picture is attempted even when the large one
    // failed.
    if (small)
        written = write_png(folder / (name + "_small.png"), 16, draw) && written;
    return written;
}

}

// The parameters' icons, images/0.png to images/<count - 1>.png.
constexpr int kParameterIcons = 61;

// Exits with 0 when every picture was written, 1 when at least one failed and 2 on wrong usage.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: brenso_icons PLUGIN_FOLDER\n");
        return 2;
    }
    std::filesystem::path folder = argv[1];
    std::error_code error;
    // Also creates the plug-in folder itself if needed. The error code overload does not throw; a
    // folder that cannot be made shows up as failed writes below.
    std::filesystem::create_directories(folder / "images", error);
    std::filesystem::create_directories(folder / "params", error);

    bool ok = true;
    // With the call before && ok, one failure does not stop the remaining pictures, and ok stays
    // false once it is.
    ok = write_button(folder, "btn_select_only_visible", true, eye) && ok;
    ok = write_button(folder, "btn_choose_properties", true, property_list) && ok;
    ok = write_button(folder, "btn_truck_library", false, truck_library) && ok;
    ok = write_button(folder, "btn_transport_list", false, transport_list) && ok;
    ok = write_button(folder, "btn_coloring_settings", true, palette) && ok;
    ok = write_button(folder, "btn_show_status", true, traffic_light) && ok;
    ok = write_button(folder, "btn_configure_groups", true, groups) && ok;
    ok = write_png(folder / "btn_assign_trucks.png", 16, [](cairo_t* cr) { truck_with_sign(cr, true); }) && ok;
    ok = write_png(folder / "btn_remove_trucks.png", 16, [](cairo_t* cr) { truck_with_sign(cr, false); }) && ok;
    ok = write_png(folder / "filter.png", 16, funnel) && ok;
    // The position in the table is the file name, so reordering the entries would swap the
    // editor's pictures.
    for (std::size_t i = 0; i < std::size(kEditorPictures); ++i)
        ok = write_png(folder / "params" / (std::to_string(i) + ".png"), 16, kEditorPictures[i]) && ok;
    for (int i = 0; i < kParameterIcons; ++i)
        ok = write_png(folder / "images" / (std::to_string(i) + ".png"), 32, [i](cairo_t* cr) { parameter_icon(cr, i); }) && ok;
    return ok ? 0 : 1;
}
