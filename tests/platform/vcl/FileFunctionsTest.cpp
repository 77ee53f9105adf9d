// The parts of a path: a file's extension belongs to its name, never to a folder on its way.

#include "platform/vcl/FileFunctions.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

TEST(FileFunctionsTest, TheExtensionIsTakenFromTheFileNameOnly)
{
    struct Case {
        const char16_t* path;
        const char16_t* extension;
        const char16_t* changed;  // with the extension ".xml"
    };
    const Case cases[] = {
        {u"/data/list.tlm", u".tlm", u"/data/list.xml"},
        {u"/data/list.old.tlm", u".tlm", u"/data/list.old.xml"},
        {u"/data.v2/list", u"", u"/data.v2/list.xml"},
        {u"/data.v2/", u"", u"/data.v2/.xml"},
        {u"data.v2/list.tlm", u".tlm", u"data.v2/list.xml"},
        {u"list.", u".", u"list.xml"},
        {u"list", u"", u"list.xml"},
        {u"", u"", u".xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(UTF8Encode(c.path));
        EXPECT_EQ(ExtractFileExt(c.path), UnicodeString(c.extension));
        EXPECT_EQ(ChangeFileExt(c.path, u".xml"), UnicodeString(c.changed));
    }
}
