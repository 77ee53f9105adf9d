#pragma once
// A line edit for one decimal number: it keeps the typed text clean (allowed characters only, one
// decimal separator of the user's locale, no fraction where the separator is not allowed),
// shows the value through a number pattern after every exit, checks an optional range with the
// library's message box, and tells whether the value really changed.

#include "common/Localization.h"
#include "controls/KV_line_edit.h"

// May change the text a value is shown with.
using TFormatingEvent = std::function<void(TObject* Sender, double value, UnicodeString& text)>;
// May replace the range check: clearing `check` skips it and answers `result`.
using TPerformCheckEvent = std::function<void(TObject* Sender, bool& check, bool& result)>;

class KV_number_edit : public KV_line_edit {
public:
    static constexpr const char16_t* kDefaultFormat = u"0.########";

    explicit KV_number_edit(TComponent* owner);

    // With both bounds 0 there is no range check.
    double Min() const { return m_min; }
    void SetMin(double min) { m_min = min; }
    double Max() const { return m_max; }
    void SetMax(double max) { m_max = max; }
    // The value at the last exit differed from the value at its entry.
    bool ModifiedValue() const { return m_modified_value; }
    void SetModifiedValue(bool modified) { m_modified_value = modified; }
    const UnicodeString& Format() const { return m_format; }
    // Stores the pattern and shows the current value with it.
    void set_format(const UnicodeString& pattern);
    bool is_format_stored() const { return m_format != kDefaultFormat; }
    TAlignment Alignment() const { return m_alignment; }
    void set_alignment(TAlignment alignment);
    // The allowed characters; outside design time the first ',' (or else '.') in them becomes the
    // user's decimal separator, so a range with a separator allows fractions in any locale.
    void set_char_range(const UnicodeString& chars);

    double Value() { return get_value(); }
    void SetValue(double value) { set_value(value); }
    // Shows the value of the text.
    void set_text(const UnicodeString& text);
    // Cleans the text, shows it and answers its value: 0 for an empty text or one that is no number.
    double update_value(const UnicodeString& text);
    // Shows the value through Format and OnFormat.
    void set_value(double value);
    double get_value();
    // The range check: a value a hair outside a bound becomes the bound; one further out is shown
    // in a message box and answers false.
    bool check_value();
    // ',' and '.' type the user's decimal separator; a second separator is dropped.
    void check_char_range(char16_t& key) override;
    // Cuts the fraction when no separator is allowed, drops what CharRange does not allow, and
    // shows the result, keeping the modified flag.
    void remove_empty_places(UnicodeString& text);

    TFormatingEvent OnFormat;
    TPerformCheckEvent OnPerformCheck;

protected:
    void CreateParams(TCreateParams& params) override;
    void DoEnter() override;
    void DoExit() override;
    // The standard edit's own exit colours, without the line edit's modified step.
    void exit_colors() override { KV_standard_edit::exit_colors(); }

private:
    // The range error with the bound, in the library's message box.
    void show_range_error(TextId key, double bound);

    double m_min{0};
    double m_max{0};
    double m_entry_value{0};
    double m_value{0};
    bool m_modified_value{false};
    int m_entry_decimals{0};
    int m_decimals{3};
    UnicodeString m_format{kDefaultFormat};
    TAlignment m_alignment{taRightJustify};
};

// The language text with the number put into its one floating-point conversion (%f, %lf, %g, %e
// with flags, width and precision; the flag ' groups the whole part's digits and writes the
// user's separators, so "%'.0lf" gives "2 147 483 647"); a text with no such conversion, or with
// any other, is kept as it is and the number follows after a blank, grouped and with only the
// decimals it has. The text is never used as a format of its own.
UnicodeString format_bound_text(const UnicodeString& text, double bound);
