#include "platform/vcl/TScreen.h"

#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TCustomForm.h"

#include <algorithm>

TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

void TScreen::set_size(int width, int height)
{
    m_width = width;
    m_height = height;
}

TCustomForm* TScreen::Forms(int index) const
{
    if (index < 0 || index >= FormCount())
        throw EListError(u"List index out of bounds (" + IntToStr(index) + u")");
    return m_forms[static_cast<size_t>(index)];
}

TCustomForm* TScreen::ActiveForm() const
{
    for (auto it = m_forms.rbegin(); it != m_forms.rend(); ++it) {
        if ((*it)->Visible())
            return *it;
    }
    return nullptr;
}

void TScreen::add_form(TCustomForm* form) { m_forms.push_back(form); }
void TScreen::remove_form(TCustomForm* form) { std::erase(m_forms, form); }

namespace {
TScreen g_screen(nullptr);
}

TScreen* Screen = &g_screen;
