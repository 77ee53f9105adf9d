/*
 * Shows one sheet at a time by switching the visibility of child sheets. Sheet and control point
 * at each other, so each destructor clears the other's pointer.
 */
#include "platform/dx/TcxPageControl.h"

TcxTabSheet::TcxTabSheet(TComponent* owner) : TCustomControl(owner) { SetAlign(alClient); }

TcxTabSheet::~TcxTabSheet()
{
    if (m_page_control != nullptr && m_page_control->ActivePage() == this)
        m_page_control->SetActivePage(nullptr);
}

void TcxTabSheet::SetPageControl(TcxPageControl* control)
{
    if (control == m_page_control)
        return;
    m_page_control = control;
    // The parent is set before activation because SetActivePage finds its pages among the
    // children.
    SetParent(control);
    // The first sheet added to a control without an active page becomes the active one.
    if (control != nullptr && control->ActivePage() == nullptr)
        control->SetActivePage(this);
}

TcxPageControl::TcxPageControl(TComponent* owner) : TCustomControl(owner) {}

TcxPageControl::~TcxPageControl()
{
    // Sheets destroyed later must not call back into this control.
    m_active = nullptr;
    for (int i = 0; i < PageCount(); ++i)
        Pages(i)->m_page_control = nullptr;
}

int TcxPageControl::PageCount() const
{
    int count = 0;
    for (int i = 0; i < ControlCount(); ++i)
        count += dynamic_cast<TcxTabSheet*>(Controls(i)) != nullptr ? 1 : 0;
    return count;
}

TcxTabSheet* TcxPageControl::Pages(int index) const
{
    for (int i = 0; i < ControlCount(); ++i) {
        auto* sheet = dynamic_cast<TcxTabSheet*>(Controls(i));
        // The index counts down on sheets only: with a button, sheet A and sheet B as children,
        // Pages(1) is B.
        if (sheet != nullptr && index-- == 0)
            return sheet;
    }
    return nullptr;
}

void TcxPageControl::SetActivePage(TcxTabSheet* sheet)
{
    if (sheet == m_active)
        return;
    m_active = sheet;
    for (int i = 0; i < PageCount(); ++i)
        Pages(i)->SetVisible(Pages(i) == sheet);
    Invalidate();
}

void TcxPageControl::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
}
