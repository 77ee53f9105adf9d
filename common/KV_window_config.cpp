/*
 * Applies saved window geometry to forms and records it back from them, one collection item per
 * form name. On opening, construct_form looks the item up and has it size, place and set the state
 * of the form; on closing, destruct_form stores the current geometry and the caller's text in the
 * same item. The main window uses item 0 instead, whichever item that is, so construct_main should
 * run on an empty collection before destruct_form adds other forms. It also remembers the item's
 * ID, without which destruct_main finds nothing.
 */
#include "common/KV_window_config.h"

#include "platform/vcl/TForm.h"
#include "platform/vcl/TScreen.h"
#include "platform/vcl/TypInfo.h"
#include "platform/win/WindowRecords.h"

#include <algorithm>
#include <cstdint>

namespace {

// "Okno główne" in Windows-1250.
const char kMainWindowId[] = "Okno g\xB3\xF3wne";

int clamp_to_int(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

// Keeps at least 100 pixels of a window of `size` at `position` between the two desktop edges.
int keep_on_desktop(int position, int size, int low, int high)
{
    // Sums are made in 64 bits because a stored position can be close to the int limits. With a
    // desktop from 0 to 1920 and a width of 800, position -750 becomes -700 and position 1900
    // becomes 1820; both leave 100 pixels in view.
    std::int64_t p = position;
    if (p + size - 100 < low)
        p = std::int64_t(low) - size + 100;
    else if (p + 100 > high)
        p = std::int64_t(high) - 100;
    return clamp_to_int(p);
}

}

KV_window_config::KV_window_config(TCollection* owner) : TCollectionItem(owner) {}

AnsiString KV_window_config::get(TForm* form)
{
    if (m_width != kUnset && m_width >= 1)
        form->SetWidth(m_width);
    if (m_height != kUnset && m_height >= 1)
        form->SetHeight(m_height);
    // This rectangle may start below zero when a monitor lies left of or above the primary one, so
    // both edges are passed on rather than a plain width and height.
    TRect desktop = Screen->DesktopRect();
    // While the form is not shown normally its own bounds are not the normal ones.
    int width = m_width != kUnset && m_width >= 1 ? m_width : form->Width();
    int height = m_height != kUnset && m_height >= 1 ? m_height : form->Height();
    if (m_left != kUnset)
        form->SetLeft(keep_on_desktop(m_left, width, desktop.Left, desktop.Right));
    if (m_top != kUnset)
        form->SetTop(keep_on_desktop(m_top, height, desktop.Top, desktop.Bottom));
    // The state goes last, so that the form already has its normal size and position when it is
    // maximised.
    form->SetWindowState(m_window_state);
    return m_data;
}

void KV_window_config::set(TForm* form, const AnsiString& data)
{
    WINDOWPLACEMENT placement{};
    // Windows requires the length to be filled in before the call.
    placement.length = sizeof placement;
    if (!GetWindowPlacement(form->Handle(), &placement))
        return;
    // A maximised or minimised form's own bounds are not those it returns to, so the normal
    // rectangle is used. Its right and bottom edges are turned into sizes: left 100 and right 900
    // give a width of 800.
    if (placement.showCmd == SW_SHOWMAXIMIZED || placement.showCmd == SW_SHOWMINIMIZED) {
        const RECT& r = placement.rcNormalPosition;
        m_left = r.left;
        m_top = r.top;
        m_width = clamp_to_int(std::int64_t(r.right) - r.left);
        m_height = clamp_to_int(std::int64_t(r.bottom) - r.top);
    } else {
        m_left = form->Left();
        m_top = form->Top();
        m_width = form->Width();
        m_height = form->Height();
    }
    // Since a minimised form is stored as normal, the next get shows it at its normal rectangle
    // instead of minimised.
    m_window_state = placement.showCmd == SW_SHOWMAXIMIZED ? wsMaximized : wsNormal;
    m_data = data;
}

void KV_window_config::Assign(const TPersistent& source)
{
    // A source of another type is left to the base class. The Id is copied too, so afterwards both
    // items answer to the same name, and within one collection find_item meets only the earlier.
    auto* other = dynamic_cast<const KV_window_config*>(&source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    m_id = other->m_id;
    m_left = other->m_left;
    m_top = other->m_top;
    m_width = other->m_width;
    m_height = other->m_height;
    m_window_state = other->m_window_state;
    m_data = other->m_data;
}

const TPropList* KV_window_config::PublishedProps() const
{
    using namespace published;
    using C = KV_window_config;
    // Built on the first call and kept for the life of the program, so the returned pointer stays
    // valid. It extends the base item's list.
    static const TPropList list(TCollectionItem::PublishedProps(), {
        ansi("Id", &C::Id, &C::SetId),
        integer("Left", &C::Left, &C::SetLeft, std::nullopt),
        integer("Top", &C::Top, &C::SetTop, std::nullopt),
        integer("Width", &C::Width, &C::SetWidth, std::nullopt),
        integer("Height", &C::Height, &C::SetHeight, std::nullopt),
        enumeration("WindowState", &C::WindowState, &C::SetWindowState,
                    {{wsNormal, "wsNormal"}, {wsMinimized, "wsMinimized"}, {wsMaximized, "wsMaximized"}}, wsNormal),
        ansi("Data", &C::Data, &C::SetData),
    });
    return &list;
}

KV_windows_config::KV_windows_config(TPersistent* owner)
    : TOwnedCollection(owner, collection_item_class<KV_window_config>())
{
}

KV_window_config* KV_windows_config::find_item(const AnsiString& name) const
{
    for (int i = 0; i < Count(); ++i) {
        if (item(i)->Id() == name)
            return item(i);
    }
    return nullptr;
}

AnsiString KV_windows_config::construct_form(const AnsiString& name, TForm* form)
{
    KV_window_config* found = find_item(name);
    return found != nullptr ? found->get(form) : AnsiString();
}

void KV_windows_config::destruct_form(const AnsiString& name, TForm* form, const AnsiString& data)
{
    if (name.IsEmpty())
        return;
    KV_window_config* found = find_item(name);
    if (found == nullptr) {
        found = static_cast<KV_window_config*>(Add());
        found->SetId(name);
    }
    found->set(form, data);
}

void KV_windows_config::remove_item(const AnsiString& name)
{
    // Later items with the same Id stay, and the next find_item would then return the first of
    // them.
    if (KV_window_config* found = find_item(name))
        Delete(found->Index());
}

AnsiString KV_windows_config::construct_main(TForm* form)
{
    if (Count() == 0)
        Add();
    KV_window_config* main = item(0);
    m_main_id = main->ID();
    // Item 0 takes the main window's Id whatever it was called before, but keeps its recorded
    // geometry, which is then applied.
    main->SetId(kMainWindowId);
    return main->get(form);
}

void KV_windows_config::destruct_main(TForm* form, const AnsiString& data)
{
    if (auto* main = static_cast<KV_window_config*>(FindItemID(m_main_id)))
        main->set(form, data);
}
