/*
 * Opens or creates an XML document and hands it back together with its document element, and reads
 * number attributes with a length limit.
 */
#include "host/RootElement.h"

#include <cstddef>

namespace xml {

RootElement read_root(TStream* stream, const UnicodeString& name)
{
    RootElement read{NewXMLDocument(), {}};
    read.document.LoadFromStream(stream);
    IXMLNode root = read.document.DocumentElement();
    // The null test comes first, so NodeName is not asked of a missing element.
    if (root && root.NodeName() == name)
        read.node = std::move(root);
    return read;
}

XMLValue number_attribute(const IXMLNode& element, const UnicodeString& name)
{
    // Twenty digits for 64 bits, a sign, and room for blanks or leading zeros.
    constexpr std::size_t kLongestNumber = 64;
    // The largest unsigned 64-bit value, 18446744073709551615, takes 20 of the 64 places.
    return element.Attributes(name, kLongestNumber);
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
