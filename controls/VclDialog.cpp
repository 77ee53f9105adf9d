/*
 * Makes a window free-standing by handing it a parent window handle and then stripping the child
 * style, places it from the rectangle of the host's view, and translates its caption apart from
 * the walk over its controls.
 */
#include "controls/VclDialog.h"

#include "host/ViewerApi.h"

namespace vcl {

Dialog::Dialog(vcl::PluginBase* base, TForm* owner) : Window(base)
{
    SetParentWindow(owner != nullptr ? owner->Handle() : hostWindow);
}

Dialog::Dialog(vcl::PluginBase* base, int marker) : Window(base, marker) {}

void Dialog::CreateParams(TCreateParams& params)
{
    // The base fills params first; the bit is then cleared from what it put there.
    Window::CreateParams(params);
    params.Style &= ~WS_CHILD;
}

void Dialog::setPosition(Position position)
{
    // For a view from 100 to 901 and a width of 300, centreX is 500 - 150 = 350.
    viewer::ViewRect view{0, 0, 0, 0};
    viewer::get_view_rect(pluginHandle, &view);
    // Halves drop their fraction toward zero.
    int centreX = (view.left + view.right) / 2 - Width() / 2;
    switch (position) {
    case Centered:
        SetBounds(centreX, (view.top + view.bottom) / 2 - Height() / 2, Width(), Height());
        break;
    case TopCentered:
        SetBounds(centreX, view.top + 20, Width(), Height());
        break;
    case TopLeft:
        SetBounds(view.left + 20, view.top + 20, Width(), Height());
        break;
    default:
        break;
    }
}

void Dialog::localize()
{
    SetCaption(getText(Caption()));
    localizeControl(this);
}

}
