#include "host/RootElement.h"

namespace xml {

RootElement read_root(TStream* stream, const UnicodeString& name)
{
    RootElement read{NewXMLDocument(), {}};
    read.document.LoadFromStream(stream);
    IXMLNode root = read.document.DocumentElement();
    if (root && root.NodeName() == name)
        read.node = std::move(root);
    return read;
}

RootElement new_root(const UnicodeString& name)
{
    RootElement made{NewXMLDocument(), {}};
    made.document.SetActive(true);
    made.document.SetEncoding(u"UTF-8");
    made.node = made.document.AddChild(name);
    return made;
}

}
