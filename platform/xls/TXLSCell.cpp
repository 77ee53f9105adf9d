/*
 * Reads and changes a cell's font, fill, alignment, borders, protection and number format. The
 * cell itself carries just a style index; the formatting is XML held by the workbook's XlsStyles.
 * A getter passes the index and a lambda that picks its value out of the XML. A setter passes the
 * index, a lambda that edits the XML and, except for number formats, a key made of the kind of
 * edit and its value, then stores the index it gets back. The key has to tell apart any two edits
 * that give different XML.
 */
#include "platform/xls/TXLSCell.h"

#include "platform/vcl/SysUtils.h"
#include "platform/xls/TXLSReadWriteII5.h"
#include "platform/xls/TXLSWorksheet.h"
#include "platform/xls/XlsStyles.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

using xls::XlsStyles;

// The child orders handed to ensure_child, so that an element which has to be created can be put
// in its place among its siblings.
const std::vector<const char*> kFontOrder{"b", "i", "strike", "condense", "extend", "outline", "shadow", "u",
                                          "vertAlign", "sz", "color", "name", "family", "charset", "scheme"};
const std::vector<const char*> kBorderOrder{"start", "left", "end", "right", "top", "bottom", "diagonal", "vertical", "horizontal"};
const std::vector<const char*> kFormatOrder{"alignment", "protection", "extLst"};

// The position in this table is the value of TXFontStyle, which the font style methods get by
// casting the loop index. The tables below are likewise indexed by their enums, so a table and its
// enum must change together.
const char* const kStyleElements[] = {"b", "i", "strike", "outline"};
const char* const kBorderSides[] = {"left", "top", "right", "bottom"};
// The first entry has no name to write: SetBorderStyle removes the attribute for cbsNone, and
// index_of steps over null.
const char* const kBorderStyles[] = {nullptr, "thin", "medium", "dashed", "dotted", "thick", "double", "hair"};
const char* const kHorizontal[] = {"general", "left", "center", "right", "fill", "justify"};
const char* const kVertical[] = {"top", "center", "bottom", "justify"};

std::string argb(std::uint32_t rgb)
{
    char text[9];
    // Eight hex digits and the terminator fill the nine bytes. The mask keeps the number to six
    // digits, so 0x0000FF gives "FF0000FF", with full alpha in front.
    std::snprintf(text, sizeof text, "FF%06X", static_cast<unsigned>(rgb & 0xFFFFFF));
    return text;
}

// The colour of a colour element: its ARGB value, or black for the palette's black and what
// cannot be told without the theme.
std::uint32_t rgb_of(pugi::xml_node colour)
{
    // The mask drops the alpha byte: "FFFF0000" gives 0xFF0000.
    if (pugi::xml_attribute value = colour.attribute("rgb"))
        return static_cast<std::uint32_t>(std::strtoul(value.value(), nullptr, 16)) & 0xFFFFFF;
    // The default of -1 keeps a missing attribute from being read as index 0.
    if (colour.attribute("indexed").as_int(-1) == xcWhite)
        return 0xFFFFFF;
    if (colour.attribute("indexed").as_int(-1) == xcRed)
        return 0xFF0000;
    return 0;
}

// Looks for the attribute first, because append_attribute would add a second one of the same name.
void set_attribute(pugi::xml_node node, const char* name, const char* value)
{
    (node.attribute(name) ? node.attribute(name) : node.append_attribute(name)) = value;
}

void set_colour(pugi::xml_node colour, std::uint32_t rgb)
{
    // Old attributes such as an index, a theme or a tint would otherwise remain beside the new rgb
    // value and compete with it.
    colour.remove_attributes();
    colour.append_attribute("rgb") = argb(rgb).c_str();
}

void set_flag(pugi::xml_node font, const char* name, bool on)
{
    if (!on)
        font.remove_child(name);
    else
        XlsStyles::ensure_child(font, name, kFontOrder);
}

bool flag_of(pugi::xml_node font, const char* name)
{
    pugi::xml_node flag = font.child(name);
    // The element's presence switches the flag on unless its val says otherwise: <b/> is true, <b
    // val="0"/> is false, and no element is false.
    return flag && flag.attribute("val").as_bool(true);
}

// The kinds of edit, for the keys the formats remember their edits by.
enum EditKind : unsigned {
    kFontColor = 1,
    kFontName,
    kFontSize,
    kFontStyle,
    kFontCharset,
    kFillColor,
    kHorizontalEdit,
    kVerticalEdit,
    kWrap,
    // Steps of 16 give the four sides the kinds 10, 26, 42 and 58, clear of the ranges that start
    // at 80 and 90 and of kProtection at 100.
    kBorderStyle,     // + side * 16
    kBorderRGB = 80,  // + side
    kBorderIndexed = 90,  // + side
    kProtection = 100,
};

// A key value for a number: the number of its exact bytes.
std::uint32_t number_id(XlsStyles& styles, double value)
{
    // A double is wider than the 32 bits returned here, so its bytes are registered as a text and
    // the number of that text goes into the key. Sizes that differ in the last bit therefore get
    // different keys.
    char bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    return styles.text_id(std::string_view(bytes, sizeof bytes));
}

template <std::size_t N>
int index_of(const char* const (&names)[N], const char* name, int fallback)
{
    // A name that the table lacks gives the fallback, so a file's "mediumDashed" border is
    // reported as cbsNone.
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] != nullptr && std::strcmp(names[i], name) == 0)
            return static_cast<int>(i);
    return fallback;
}

}

int TXLSCell::style() const { return m_sheet->style_of(m_column, m_row); }

void TXLSCell::set_style(int style) { m_sheet->cell(m_column, m_row).style = style; }

std::uint32_t TXLSCell::FontColor() const
{
    // Also the answer for a font without a colour: pugixml returns a null node for the missing
    // child, and rgb_of gives 0 for that.
    std::uint32_t rgb = 0;
    m_sheet->m_book->styles().read_font(style(), [&](pugi::xml_node font) { rgb = rgb_of(font.child("color")); });
    return rgb;
}

void TXLSCell::SetFontColor(std::uint32_t rgb)
{
    // The key is masked just as argb masks the value, so two numbers that differ only in the top
    // byte count as the same edit.
    set_style(m_sheet->m_book->styles().with_font(style(), XlsStyles::key(kFontColor, rgb & 0xFFFFFF), [&](pugi::xml_node font) {
        set_colour(XlsStyles::ensure_child(font, "color", kFontOrder), rgb);
    }));
}

UnicodeString TXLSCell::FontName() const
{
    std::string name;
    m_sheet->m_book->styles().read_font(style(), [&](pugi::xml_node font) { name = font.child("name").attribute("val").as_string(); });
    return UnicodeString::FromUtf8(name);
}

void TXLSCell::SetFontName(const UnicodeString& name)
{
    std::string utf8 = UTF8Encode(name);
    XlsStyles& styles = m_sheet->m_book->styles();
    // The key holds numbers only, so text_id supplies one for the name. The lambda refers to the
    // local utf8, which outlives the call.
    set_style(styles.with_font(style(), XlsStyles::key(kFontName, styles.text_id(utf8)), [&](pugi::xml_node font) {
        set_attribute(XlsStyles::ensure_child(font, "name", kFontOrder), "val", utf8.c_str());
        // The scheme font would take the place of the name that was set.
        font.remove_child("scheme");
    }));
}

double TXLSCell::FontSize() const
{
    // The size is 11 both when no font is read and when the font has no sz element.
    double size = 11.0;
    m_sheet->m_book->styles().read_font(style(), [&](pugi::xml_node font) { size = font.child("sz").attribute("val").as_double(11.0); });
    return size;
}

void TXLSCell::SetFontSize(double points)
{
    XlsStyles& styles = m_sheet->m_book->styles();
    set_style(styles.with_font(style(), XlsStyles::key(kFontSize, number_id(styles, points)), [&](pugi::xml_node font) {
        pugi::xml_node size = XlsStyles::ensure_child(font, "sz", kFontOrder);
        size.remove_attributes();
        size.append_attribute("val") = points;
    }));
}

TXFontStyles TXLSCell::FontStyle() const
{
    TXFontStyles styles;
    m_sheet->m_book->styles().read_font(style(), [&](pugi::xml_node font) {
        for (int i = 0; i < 4; ++i)
            if (flag_of(font, kStyleElements[i]))
                styles << static_cast<TXFontStyle>(i);
    });
    return styles;
}

void TXLSCell::SetFontStyle(TXFontStyles styles)
{
    std::uint32_t flags = 0;
    // Sets one bit per style: the first and the third together give 1 + 4 = 5.
    for (int i = 0; i < 4; ++i)
        flags |= styles.Contains(static_cast<TXFontStyle>(i)) ? 1u << i : 0u;
    set_style(m_sheet->m_book->styles().with_font(style(), XlsStyles::key(kFontStyle, flags), [&](pugi::xml_node font) {
        // Handles all four styles, switching off those not in the set, so the outcome for them
        // does not depend on what the font had before. That is why the flags alone suffice as the
        // key's value.
        for (int i = 0; i < 4; ++i)
            set_flag(font, kStyleElements[i], styles.Contains(static_cast<TXFontStyle>(i)));
    }));
}

void TXLSCell::SetFontCharset(int charset)
{
    set_style(m_sheet->m_book->styles().with_font(style(), XlsStyles::key(kFontCharset, static_cast<std::uint32_t>(charset)), [&](pugi::xml_node font) {
        pugi::xml_node node = XlsStyles::ensure_child(font, "charset", kFontOrder);
        node.remove_attributes();
        node.append_attribute("val") = charset;
    }));
}

std::uint32_t TXLSCell::CellColorRGB() const
{
    std::uint32_t rgb = 0xFFFFFF;
    m_sheet->m_book->styles().read_fill(style(), [&](pugi::xml_node fill) {
        pugi::xml_node pattern = fill.child("patternFill");
        // Only a solid fill has a single colour to report, and it is kept in fgColor, not bgColor.
        // No fill, a hatched pattern and a gradient all read as white.
        if (std::strcmp(pattern.attribute("patternType").as_string("none"), "solid") == 0)
            rgb = rgb_of(pattern.child("fgColor"));
    });
    return rgb;
}

void TXLSCell::SetCellColorRGB(std::uint32_t rgb)
{
    set_style(m_sheet->m_book->styles().with_fill(style(), XlsStyles::key(kFillColor, rgb & 0xFFFFFF), [&](pugi::xml_node fill) {
        // Removes the former pattern or gradient whole, so none of its colours stay behind.
        fill.remove_children();
        pugi::xml_node pattern = fill.append_child("patternFill");
        pattern.append_attribute("patternType") = "solid";
        set_colour(pattern.append_child("fgColor"), rgb);
        pattern.append_child("bgColor").append_attribute("indexed") = 64;
    }));
}

TCellHorizAlignment TXLSCell::HorizAlignment() const
{
    int alignment = chaGeneral;
    m_sheet->m_book->styles().read_format(style(), [&](pugi::xml_node format) {
        // A missing attribute reads as "general", and so does a value outside the table, such as
        // "distributed".
        alignment = index_of(kHorizontal, format.child("alignment").attribute("horizontal").as_string("general"), chaGeneral);
    });
    return static_cast<TCellHorizAlignment>(alignment);
}

void TXLSCell::SetHorizAlignment(TCellHorizAlignment alignment)
{
    set_style(m_sheet->m_book->styles().with_format(style(), XlsStyles::key(kHorizontalEdit, alignment), [&](pugi::xml_node format) {
        // The enum value indexes the table directly, so it must lie within 0 to 5. Only this
        // attribute changes; vertical alignment and wrapping share the element and stay.
        set_attribute(XlsStyles::ensure_child(format, "alignment", kFormatOrder), "horizontal", kHorizontal[alignment]);
        // Marks the alignment as applied by this format itself. The attribute sits on the format,
        // not on its alignment child.
        set_attribute(format, "applyAlignment", "1");
    }));
}

TCellVertAlignment TXLSCell::VertAlignment() const
{
    int alignment = cvaBottom;
    m_sheet->m_book->styles().read_format(style(), [&](pugi::xml_node format) {
        // The file format's default is bottom, not the table's first entry, so a cell without the
        // attribute must fall back to cvaBottom.
        alignment = index_of(kVertical, format.child("alignment").attribute("vertical").as_string("bottom"), cvaBottom);
    });
    return static_cast<TCellVertAlignment>(alignment);
}

void TXLSCell::SetVertAlignment(TCellVertAlignment alignment)
{
    set_style(m_sheet->m_book->styles().with_format(style(), XlsStyles::key(kVerticalEdit, alignment), [&](pugi::xml_node format) {
        set_attribute(XlsStyles::ensure_child(format, "alignment", kFormatOrder), "vertical", kVertical[alignment]);
        set_attribute(format, "applyAlignment", "1");
    }));
}

bool TXLSCell::WrapText() const
{
    bool wrap = false;
    m_sheet->m_book->styles().read_format(style(), [&](pugi::xml_node format) {
        // A format without an alignment element reads as not wrapped, since the null node yields
        // the default.
        wrap = format.child("alignment").attribute("wrapText").as_bool(false);
    });
    return wrap;
}

void TXLSCell::SetWrapText(bool wrap)
{
    set_style(m_sheet->m_book->styles().with_format(style(), XlsStyles::key(kWrap, wrap ? 1 : 0), [&](pugi::xml_node format) {
        // Writes "0" rather than removing the attribute, so switching wrapping off is stated
        // outright in the file.
        set_attribute(XlsStyles::ensure_child(format, "alignment", kFormatOrder), "wrapText", wrap ? "1" : "0");
        set_attribute(format, "applyAlignment", "1");
    }));
}

TCellBorderStyle TXLSCell::BorderStyle(TXLSBorderSide side) const
{
    int border = cbsNone;
    m_sheet->m_book->styles().read_border(style(), [&](pugi::xml_node node) {
        // A side without a style gives the empty string, which matches no table entry and so
        // becomes cbsNone.
        border = index_of(kBorderStyles, node.child(kBorderSides[side]).attribute("style").as_string(""), cbsNone);
    });
    return static_cast<TCellBorderStyle>(border);
}

void TXLSCell::SetBorderStyle(TXLSBorderSide side, TCellBorderStyle borderStyle)
{
    // The side is part of the kind, so the same style on two sides gives two keys: for side 2 the
    // kind is 10 + 32 = 42.
    std::uint64_t key = XlsStyles::key(kBorderStyle + 16 * static_cast<unsigned>(side), static_cast<std::uint32_t>(borderStyle));
    set_style(m_sheet->m_book->styles().with_border(style(), key, [&](pugi::xml_node border) {
        pugi::xml_node node = XlsStyles::ensure_child(border, kBorderSides[side], kBorderOrder);
        // Only the style goes. The side's element and its colour stay, and the colour shows again
        // once a style is set.
        if (borderStyle == cbsNone)
            node.remove_attribute("style");
        else
            set_attribute(node, "style", kBorderStyles[borderStyle]);
    }));
}

void TXLSCell::SetBorderColorRGB(TXLSBorderSide side, std::uint32_t rgb)
{
    std::uint64_t key = XlsStyles::key(kBorderRGB + static_cast<unsigned>(side), rgb & 0xFFFFFF);
    set_style(m_sheet->m_book->styles().with_border(style(), key, [&](pugi::xml_node border) {
        pugi::xml_node node = XlsStyles::ensure_child(border, kBorderSides[side], kBorderOrder);
        // Reuses the side's colour element if it has one, since a second would leave two colours
        // for one side. The line style is not touched.
        set_colour(node.child("color") ? node.child("color") : node.append_child("color"), rgb);
    }));
}

void TXLSCell::SetBorderColor(TXLSBorderSide side, TXc colour)
{
    // Indexed colours need a range of kinds apart from kBorderRGB: index 10 and the RGB value
    // 0x00000A are the same number but different edits.
    std::uint64_t key = XlsStyles::key(kBorderIndexed + static_cast<unsigned>(side), static_cast<std::uint32_t>(colour));
    set_style(m_sheet->m_book->styles().with_border(style(), key, [&](pugi::xml_node border) {
        pugi::xml_node node = XlsStyles::ensure_child(border, kBorderSides[side], kBorderOrder);
        pugi::xml_node colourNode = node.child("color") ? node.child("color") : node.append_child("color");
        // Clears an rgb or theme value left by an earlier edit, so that the index alone decides
        // the colour.
        colourNode.remove_attributes();
        colourNode.append_attribute("indexed") = static_cast<int>(colour);
    }));
}

TCellProtections TXLSCell::Protection() const
{
    TCellProtections protection;
    m_sheet->m_book->styles().read_format(style(), [&](pugi::xml_node format) {
        // A format that says nothing about protection is locked and not hidden, hence the two
        // different defaults.
        if (format.child("protection").attribute("locked").as_bool(true))
            protection << cpLocked;
        if (format.child("protection").attribute("hidden").as_bool(false))
            protection << cpHidden;
    });
    return protection;
}

void TXLSCell::SetProtection(TCellProtections protection)
{
    // Locked counts 1 and hidden 2, so the four combinations give the values 0 to 3.
    std::uint32_t flags = (protection.Contains(cpLocked) ? 1u : 0u) | (protection.Contains(cpHidden) ? 2u : 0u);
    set_style(m_sheet->m_book->styles().with_format(style(), XlsStyles::key(kProtection, flags), [&](pugi::xml_node format) {
        pugi::xml_node node = XlsStyles::ensure_child(format, "protection", kFormatOrder);
        // Both attributes are then written out in full, even where they equal the defaults. An
        // empty set must state locked="0", because leaving it out would mean locked.
        node.remove_attributes();
        node.append_attribute("locked") = protection.Contains(cpLocked) ? "1" : "0";
        node.append_attribute("hidden") = protection.Contains(cpHidden) ? "1" : "0";
        set_attribute(format, "applyProtection", "1");
    }));
}

UnicodeString TXLSCell::NumberFormat() const { return UnicodeString::FromUtf8(m_sheet->m_book->styles().number_format(style())); }

void TXLSCell::SetNumberFormat(const UnicodeString& code)
{
    // This setter passes no key and no lambda: the format code itself, in UTF-8, is all that
    // with_number_format receives beside the index.
    set_style(m_sheet->m_book->styles().with_number_format(style(), UTF8Encode(code)));
}
