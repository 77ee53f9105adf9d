/*
 * Checks how numbers and property rows become display text, and how text is read back as a number.
 * The converter writes a blank between groups of three digits and a comma before the decimals; the
 * reading side also takes a dot. Rows are built by hand, so no host is involved.
 */
#include "core/FastIterator.h"
#include "core/ValueConverter.h"
#include "platform/vcl/SysUtils.h"

#include <gtest/gtest.h>

using property::ValueConverter;

TEST(ValueConverterTest, IntegersGroupByThreeWithTheSignAttached)
{
    // The sign is no digit of a group: -123 gets no gap, -123456 gets one. The smallest int is
    // written as a subtraction because 2147483648 does not fit an int.
    const std::pair<int, const char16_t*> cases[] = {
        {1234567, u"1 234 567"}, {999, u"999"},     {123456, u"123 456"}, {0, u"0"},
        {-12, u"-12"},           {-1234, u"-1 234"}, {-123, u"-123"},      {-123456, u"-123 456"},
        {-2147483647 - 1, u"-2 147 483 648"},
    };
    ValueConverter converter;
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(converter.toString(value), UnicodeString(text));
    }
}

TEST(ValueConverterTest, RealsDropTrailingZerosAndGroupTheWholePart)
{
    struct Case {
        double value;
        int decimals;
        const char16_t* text;
    };
    // Rounding comes before zeros are dropped: 3.04 at one decimal is 3,0 and then 3. A negative
    // count leaves up to six decimals here, so 0.1234567 ends in 57. At zero decimals 1234.4 is
    // expected without a gap.
    const Case cases[] = {
        {1234.5, 6, u"1 234,5"}, {1000.0, 6, u"1 000"}, {0.126, 2, u"0,13"},   {1234.56, 1, u"1 234,6"},
        {3.04, 1, u"3"},         {1234.4, 0, u"1234"},  {-1234.5, 1, u"-1 234,5"}, {-999.25, 2, u"-999,25"},
        {1234.5, -1, u"1 234,5"}, {0.1234567, -3, u"0,123457"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        ValueConverter converter;
        converter.decimals = c.decimals;
        EXPECT_EQ(converter.toString(c.value), UnicodeString(c.text));
    }
}

TEST(ValueConverterTest, PropertyRowsByType)
{
    auto row = [](std::int32_t kind, std::int32_t type, const char16_t* text, double number) {
        viewer::PropertySetData data{};
        data.kind = kind;
        data.valueType = type;
        data.text = text;
        data.number = number;
        return data;
    };
    ValueConverter converter;
    EXPECT_EQ(converter.toString(row(0, 0, u"C30/37", 0)), UnicodeString(u"C30/37"));
    EXPECT_EQ(converter.toString(row(0, 0, nullptr, 0)), UnicodeString());
    EXPECT_EQ(converter.toString(row(0, 1, nullptr, 2500.75)), UnicodeString(u"2 500,75"));
    // Type 2 cuts the fraction off towards zero and does not round: 12345.9 gives 12 345, and -7.9
    // gives -7.
    EXPECT_EQ(converter.toString(row(0, 2, nullptr, 12345.9)), UnicodeString(u"12 345"));
    EXPECT_EQ(converter.toString(row(0, 2, nullptr, -7.9)), UnicodeString(u"-7"));
    // The value is beyond 32 bits, so the row's number must not pass through an int.
    EXPECT_EQ(converter.toString(row(0, 2, nullptr, 1e12)), UnicodeString(u"1 000 000 000 000"));
    // The host's boolean is false at 0 alone, whatever other number it holds.
    for (double number : {0.0, -0.0})
        EXPECT_EQ(converter.toString(row(0, 3, nullptr, number)), UnicodeString(u"no")) << number;
    // 0.5 and -0.5 would become 0 if cut to an integer before the test.
    for (double number : {1.0, 2.0, -1.0, 0.5, -0.5})
        EXPECT_EQ(converter.toString(row(0, 3, nullptr, number)), UnicodeString(u"yes")) << number;
    // An unknown type gives an empty text even when the row has one, and so does a row of kind 1.
    EXPECT_EQ(converter.toString(row(0, 9, u"x", 1)), UnicodeString());
    EXPECT_EQ(converter.toString(row(1, 0, u"Pset", 0)), UnicodeString());

    converter.decimals = 0;
    EXPECT_EQ(converter.toString(row(0, 1, nullptr, 1234.4)), UnicodeString(u"1234"));
    converter.decimals = -1;
    EXPECT_EQ(converter.toString(row(0, 1, nullptr, 0.1)), UnicodeString(u"0,1"));
    EXPECT_EQ(FloatToStr(1.5e-5), UnicodeString(u"1,5E-5"));
    EXPECT_EQ(FloatToStr(1e20), UnicodeString(u"1E20"));
}

TEST(FastIteratorTest, StringToDouble)
{
    // The first comma or dot is the decimal sign and a second one ends the number, so "1,234.5"
    // reads as 1.234. Letters end it too, and a text without digits gives 0.
    const std::pair<const char16_t*, double> cases[] = {
        {u"1 234,5", 1234.5}, {u"12.5 kg", 12.5}, {u"1,234.5", 1.234}, {u"abc", 0.0}, {u"", 0.0}, {u"-3,25", -3.25},
    };
    // The null handle is enough because the test fills the count and the first record itself.
    property::FastIterator iterator(nullptr);
    iterator.count = 1;
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(UTF8Encode(text));
        iterator.records[0] = viewer::PropertySetData{};
        iterator.records[0].text = text;
        EXPECT_DOUBLE_EQ(iterator.stringToDouble(), value);
    }
    // The last text, -3,25, is still in the record, yet neither it nor the number 4 is returned:
    // only text rows are read.
    iterator.records[0].valueType = viewer::RealValue;
    iterator.records[0].number = 4.0;
    EXPECT_EQ(iterator.stringToDouble(), 0.0);
}
