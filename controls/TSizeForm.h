#pragma once
// The resizable form base of the library's dialogs: a minimum client size the user cannot drag
// below, size changes reported as deltas, no background erasing, the library-wide sizing flag
// during move and size loops, restyling hooks and the application's typing mode.

#include "controls/TKVForm.h"

#include <functional>

class KV_Panel;
class TControl;
struct KV_FONT;
struct TEXT_ELEM;

// Which minimum `set_min_dimentions` and `get_min_dimentions` address.
enum MIN_VALUE_type { MIN_HEIGHT = 0, MIN_WIDTH = 1 };

// The application's restyling of a control: (control, recursive, screen fonts, screen element,
// printer fonts, printer element).
using TSizeFormDesign = std::function<void(TControl*, bool, KV_FONT*, TEXT_ELEM*, KV_FONT*, TEXT_ELEM*)>;

// Asked by a new form for the application's typing mode: lParam 1 on entry, 0 back for overwrite.
constexpr UINT WM_KV_INSERT_MODE = 5028;

class TSizeForm : public TKVForm {
public:
    // From the designed form, without owner; initialised.
    TSizeForm();
    // An empty form without owner, for dialogs that build their controls in code; initialised.
    explicit TSizeForm(bool flag);
    // The platform's constructor: the owner is not used and the form is not initialised.
    explicit TSizeForm(TComponent* owner);
    ~TSizeForm() override;

    void initialize();
    // Shows the form's class name in its bottom-left corner, replacing an earlier name panel; the
    // panel is placed again when the form is shown.
    void createPanelName();
    KV_Panel* name_panel() const { return m_name_panel; }

    // Sets both minimums and takes the current size as the last one.
    void construct_form(int min_width, int min_height);
    void set_min_dimentions(int value, int which);
    // 0 for an unknown `which`.
    int get_min_dimentions(int which) const;
    // Grows the form to its minimums where it is smaller.
    void reset_dimentions();
    // Keeps the minimums, then answers the change of size since the last call.
    void size_dxdy(int& dx, int& dy);
    // Keeps the drag rectangle of WM_SIZING at least as large as the minimums need.
    void form_sizing(TMessage& message);

    void WndProc(TMessage& message) override;
    void AfterConstruction() override;

    // Focuses the next (or previous) tab stop after `control`.
    void SelectTabStopped(TWinControl* control, bool forward);

    static void set_default_elem_font(TSizeFormDesign design, KV_FONT* screen_fonts, TEXT_ELEM* screen_elem,
                                      KV_FONT* printer_fonts, TEXT_ELEM* printer_elem);
    void set_elem_font(KV_FONT* screen_fonts, TEXT_ELEM* screen_elem, KV_FONT* printer_fonts, TEXT_ELEM* printer_elem);
    KV_FONT* screen_fonts() const { return m_fnt_scr; }
    TEXT_ELEM* screen_elem() const { return m_elem_scr; }

    virtual void update_design();
    virtual void update_design_control(TControl* control);
    virtual void set_insert_mode(bool on);

    // The active control of the form holding this one, or null.
    TWinControl* get_active_control() const;
    // Does nothing when the control or a parent below the form is hidden or disabled; never raises.
    void set_active_control(TWinControl* control);

    static bool isDebugMode;
    static KV_FONT* m_stat_fnt_scr;
    static TEXT_ELEM* m_stat_elem_scr;
    static KV_FONT* m_stat_fnt_prnt;
    static TEXT_ELEM* m_stat_elem_prnt;
    static TSizeFormDesign m_stat_update_design;

protected:
    void DoShow() override;

private:
    // Names the panel after the form and puts it in the bottom-left corner.
    void place_name_panel();

    int m_last_width{0};
    int m_last_height{0};
    int m_min_width{0};
    int m_min_height{0};
    KV_FONT* m_fnt_scr{nullptr};
    TEXT_ELEM* m_elem_scr{nullptr};
    KV_FONT* m_fnt_prnt{nullptr};
    TEXT_ELEM* m_elem_prnt{nullptr};
    KV_Panel* m_name_panel{nullptr};
};
