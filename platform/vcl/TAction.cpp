/*
 * Runs an enabled action's handler, passing the action as sender.
 */
#include "platform/vcl/TAction.h"

bool TAction::Execute()
{
    if (!m_enabled || !OnExecute)
        return false;
    OnExecute(this);
    return true;
}
