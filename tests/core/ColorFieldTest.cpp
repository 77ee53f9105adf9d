/*
 * Checks that a colour member read from or written to an XML element keeps its 32 bits in either
 * decimal form, signed or unsigned. Each case parses a small document and reads it once through
 * each field table into a colour preset to 0x11223344, so a text that did not convert shows up as
 * the preset left in place. The second half writes one colour through both tables and compares the
 * element texts.
 */
#include "core/ColorField.h"
#include "platform/vcl/Streams.h"
#include "platform/xmldom/XMLDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

struct Swatch {
    ColorValue color;
};

const xml::Field<Swatch> kSigned[] = {xml::color_field<&Swatch::color>("color", xml::ColorNumber::Signed)};
const xml::Field<Swatch> kUnsigned[] = {xml::color_field<&Swatch::color>("color", xml::ColorNumber::Unsigned)};

IXMLDocument document(const std::string& children)
{
    const std::string text = "<root>" + children + "</root>";
    TMemoryStream stream;
    stream.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    // Writing leaves the position at the end of the text; without going back to 0 the document
    // would load from there and find nothing.
    stream.SetPosition(0);
    IXMLDocument loaded = NewXMLDocument();
    loaded.LoadFromStream(&stream);
    return loaded;
}

}

TEST(ColorFieldTest, EachFileKeepsAllThirtyTwoBitsInItsOwnNumberForm)
{
    struct Case {
        const char* children;
        std::uint32_t readSigned;    // from the preset 0x11223344 where the text does not convert
        std::uint32_t readUnsigned;
    };
    // 4278223103 is 0xFF0080FF; less 2^32 (4294967296) it is -16744193, the same bits. Each table
    // refuses the other's form: the large number exceeds a signed 32-bit value, the negative one
    // has no unsigned reading.
    const Case cases[] = {
        {"<color>-16744193</color>", 0xFF0080FFu, 0x11223344u},
        {"<color>4278223103</color>", 0x11223344u, 0xFF0080FFu},
        {"<color>16744448</color>", 0x00FF8000u, 0x00FF8000u},  // no set-mark: no colour, kept as read
        {"<color>red</color>", 0x11223344u, 0x11223344u},
        {"", 0x11223344u, 0x11223344u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        IXMLDocument loaded = document(c.children);
        Swatch bySigned{ColorValue(0x11223344u)};
        xml::read_fields(xml::ChildNodes(loaded.DocumentElement()), bySigned, kSigned);
        EXPECT_EQ(bySigned.color.value(), c.readSigned);
        Swatch byUnsigned{ColorValue(0x11223344u)};
        xml::read_fields(xml::ChildNodes(loaded.DocumentElement()), byUnsigned, kUnsigned);
        EXPECT_EQ(byUnsigned.color.value(), c.readUnsigned);
    }

    IXMLDocument written = document("");
    // The texts expected below show the layout: red 0xFF ends in the lowest byte, and the top byte
    // is set to 0xFF.
    const Swatch orange{ColorValue::of(0xFF, 0x80, 0x00)};
    xml::write_fields(xml::ChildNodes(written.DocumentElement().AddChild(u"s")), orange, kSigned);
    xml::write_fields(xml::ChildNodes(written.DocumentElement().AddChild(u"u")), orange, kUnsigned);
    EXPECT_EQ(written.DocumentElement().ChildNodes()[0].ChildNodes()[0].Text(), UnicodeString(u"-16744193"));
    EXPECT_EQ(written.DocumentElement().ChildNodes()[1].ChildNodes()[0].Text(), UnicodeString(u"4278223103"));
}
