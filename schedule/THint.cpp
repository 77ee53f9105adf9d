#include "schedule/THint.h"

namespace KV {

THint::THint(TComponent* owner) : TCustomControl(owner)
{
    SetColor(clWhite);
    SetVisible(false);
}

}
