/*
 * Ends a copy that neither class handles with an EConvertError naming the source's class first,
 * then the destination's.
 */
#include "platform/vcl/TPersistent.h"

#include "platform/vcl/SysUtils.h"

void TPersistent::Assign(const TPersistent& source) { source.AssignTo(*this); }

void TPersistent::AssignTo(TPersistent& destination) const
{
    throw EConvertError(u"Cannot assign a " + UnicodeString(UTF8ToString(ClassName())) + u" to a " +
                        UnicodeString(UTF8ToString(destination.ClassName())));
}
