/*
 * Compares two cell values by type first and then by the one field that type uses; leftovers in
 * the other fields play no part.
 */
#include "schedule/TEditorValue.h"

namespace KV {

bool operator!=(const TEditorValue& a, const TEditorValue& b)
{
    if (a.Type != b.Type)
        return true;
    switch (a.Type) {
    case etText:
    case etMultiLine:
        return a.Text != b.Text;
    case etNumber:
        return a.Number != b.Number;
    case etDateTime:
        return double(a.Date) != double(b.Date);
    case etBool:
        return a.Checked != b.Checked;
    default:
        return true;
    }
}

}
