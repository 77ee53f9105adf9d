/*
 * Holds print settings and three fonts that are loaded and saved by the configuration base class.
 * PublishedProps appends them to the base list of properties, through which they are streamed.
 * After each read the fonts' colours are adjusted, and AssignTo copies the settings to another
 * object of this class.
 */
#include "common/KV_print_config.h"

#include "platform/vcl/TypInfo.h"

namespace {

// The Central European character set the fonts ask for.
constexpr TFontCharset kEastEuropeCharset = 238;

std::unique_ptr<TFont> make_font(int points, bool bold)
{
    auto font = std::make_unique<TFont>();
    font->SetName(u"Arial");
    font->SetSize(points);
    font->SetStyle(bold ? TFontStyles{fsBold} : TFontStyles{});
    font->SetCharset(kEastEuropeCharset);
    font->SetColor(clBlack);
    return font;
}

}

KV_print_config::KV_print_config(const UnicodeString& fileName) : KV_config(fileName)
{
    // All three slots are filled before any load and stay filled, since set_font copies into them;
    // the other methods rely on this and do not test for null.
    m_fonts[0] = make_font(12, true);
    m_fonts[1] = make_font(8, false);
    m_fonts[2] = make_font(8, true);
}

KV_print_config::~KV_print_config() = default;

void KV_print_config::set_font(int index, TFont* font)
{
    if (index < 0 || index > 2 || font == nullptr)
        return;
    // Copies the contents, so the caller keeps its own font and two configurations do not share
    // one.
    m_fonts[index]->Assign(*font);
}

void KV_print_config::read_config(Xml_Tree_Node* root)
{
    // The base read comes first because it is what sets the colours; the system's window text
    // colour is then replaced by fixed black.
    KV_config::read_config(root);
    for (const auto& font : m_fonts) {
        if (font->Color() == clWindowText)
            font->SetColor(clBlack);
    }
}

void KV_print_config::AssignTo(TPersistent& destination) const
{
    auto* other = dynamic_cast<KV_print_config*>(&destination);
    if (other == nullptr) {
        KV_config::AssignTo(destination);
        return;
    }
    // The file name and the saved state are not copied and stay the destination's own.
    other->m_device = m_device;
    other->m_margin_left = m_margin_left;
    other->m_margin_top = m_margin_top;
    other->m_margin_right = m_margin_right;
    other->m_margin_bottom = m_margin_bottom;
    other->m_copy_count = m_copy_count;
    other->m_first_page_number = m_first_page_number;
    other->m_page_from = m_page_from;
    other->m_page_to = m_page_to;
    other->m_orientation = m_orientation;
    for (int i = 0; i < 3; ++i)
        other->set_font(i, m_fonts[i].get());
}

const TPropList* KV_print_config::PublishedProps() const
{
    using namespace published;
    using C = KV_print_config;
    // Built on the first call and shared by all objects, as its entries hold member functions and
    // not values. The quoted names identify the values in saved files, so a renamed entry no
    // longer finds its old value.
    static const TPropList list(KV_config::PublishedProps(), {
        enumeration("Device", &C::Device, &C::SetDevice, {{DEV_PRINTER, "DEV_PRINTER"}, {DEV_PDF, "DEV_PDF"}}, DEV_PRINTER),
        integer("MarginLeft", &C::MarginLeft, &C::SetMarginLeft, 6),
        integer("MarginTop", &C::MarginTop, &C::SetMarginTop, 6),
        integer("MarginRight", &C::MarginRight, &C::SetMarginRight, 6),
        integer("MarginBottom", &C::MarginBottom, &C::SetMarginBottom, 6),
        integer("CopyCount", &C::CopyCount, &C::SetCopyCount, 1),
        integer("FirstPageNumber", &C::FirstPageNumber, &C::SetFirstPageNumber, 1),
        integer("PageFrom", &C::PageFrom, &C::SetPageFrom, 1),
        integer("PageTo", &C::PageTo, &C::SetPageTo, 9999),
        enumeration("Orientation", &C::Orientation, &C::SetOrientation, {{poPortrait, "poPortrait"}, {poLandscape, "poLandscape"}}, poPortrait),
        object("FontTitle", &C::FontTitle, &C::SetFontTitle),
        object("FontNormal", &C::FontNormal, &C::SetFontNormal),
        object("FontHeader", &C::FontHeader, &C::SetFontHeader),
    });
    return &list;
}
