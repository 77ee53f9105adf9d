#pragma once
// Free helpers of the library for windows and dialogs: centring, rectangles, tab order and the
// typing mode of edits.

#include "platform/vcl/TColor.h"
#include "platform/vcl/TObject.h"
#include "platform/vcl/Types.h"
#include "platform/win/WinTypes.h"

class TCanvas;
class TCustomForm;
class TMemoryStream;
class UnicodeString;
class TWinControl;
class TGroupBox;

// The left of a `width` wide window centred in `area_width` (the screen's width for -1); may be
// negative when the window is wider.
int get_center_x_left(int width, int area_width);
// The top of a `height` high window centred in `area_height` (the screen's height for -1).
int get_center_y_top(int height, int area_height);

// `src` grown by dx on the left and right and by dy on the top and bottom (negative shrinks).
void resize_rect(TRect& dst, const TRect& src, int dx, int dy);

// The next (or previous) tab stop of the form's tab order after `current`, wrapping round;
// `current` itself when it is the only one. Null for a null form, a control outside the tab order
// or a tab order without tab stops.
TWinControl* get_next_dialog_control(TCustomForm* form, TWinControl* current, bool forward);

// The Tag of the first radio button directly in the group box that is switched on; -1 when none
// is or the group box is null.
int get_active_radio(TGroupBox* group);
// Switches on the first radio button directly in the group box whose Tag is `tag`; nothing when
// none has it or the group box is null.
void set_active_radio(TGroupBox* group, int tag);
// Stretches every push button, check box and radio button directly in the container to 4 pixels
// short of its right edge.
void update_groupbox_size(TWinControl* container);

// Sets the typing mode (insert or overwrite) of every library edit inside the container, however
// deep; a null container does nothing.
void set_insert_mode(TWinControl* container, bool on);

// Moves the window to the middle of the screen's width and one third down its free height,
// without sizing, reordering or activating it; the platform's answer.
BOOL center_window(HWND window);

// Formats the 8-bit text (cut at 503 characters) and shows it in the platform's message box,
// owned by the form when one is given: type 0 an error with OK, 1 a question with OK and Cancel,
// any other a plain OK. Answers the button pressed.
int show_message(int type, TCustomForm* form, const char* format, ...) __attribute__((format(printf, 3, 4)));

// The program the shell opens files of the extension with, in `out`. A probe file with a fresh
// name in the temporary folder is asked about and removed again. False when there is none, or
// for an extension that holds a path separator or "..".
bool get_default_browser(UnicodeString& out, const UnicodeString& extension);

// Shows the file (or folder) selected in the file manager; false when the path does not exist or
// the folder could not be opened.
bool browse_to_file(const UnicodeString& path);

// A line from the rectangle's top-left to its bottom-right corner (the end point left out) in the
// colour; the pen keeps its colour.
void draw_c_line(TCanvas* canvas, TColor colour, const TRect* rect);
// A classic three-dimensional button frame, up or pressed, its middle in the button face.
void draw_button(TCanvas* canvas, bool down, const TRect& rect);

// The canvas's area as a PNG in a new stream the caller owns, positioned at its end; null when
// the canvas cannot be copied.
TMemoryStream* take_png_from_canvas(TCanvas* canvas, const TRect* rect);
