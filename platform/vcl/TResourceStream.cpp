/*
 * Finds a resource, copies its bytes into the memory stream and rewinds, so that the first read
 * begins at the resource's start.
 */
#include "platform/vcl/TResourceStream.h"

#include "platform/win/Resources.h"

TResourceStream::TResourceStream(HINSTANCE instance, const UnicodeString& name, LPCWSTR type)
{
    HRSRC resource = FindResourceW(instance, name.c_str(), type);
    if (resource == nullptr)
        throw EResNotFound(u"Resource " + name + u" not found");
    WriteBuffer(LockResource(LoadResource(instance, resource)), SizeofResource(instance, resource));
    SetPosition(0);
}
