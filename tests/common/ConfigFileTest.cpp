/*
 * Checks that configurations survive the trip through their XML files and that damage, failed
 * writes and odd streams do little harm. A test makes a configuration, which reads its file at
 * once, changes it, and saves it by a call or by freeing it; the bytes are then compared with
 * golden files or read back by a second object. Other tests write a component stream by hand and
 * convert it to XML directly. The decimal separator, the document encoding and the writer's sink
 * are shared by the whole process, so the fixture and several tests watch that they are put back.
 */
#include "common/KV_config.h"
#include "common/KV_config_list.h"
#include "common/KV_print_config.h"
#include "common/KvBuff.h"
#include "common/ObjectBinaryToXml.h"
#include "common/XmlWriter.h"
#include "platform/testing/FileSizeLimit.h"
#include "platform/testing/TemporaryFolder.h"
#include "platform/vcl/FormatSettings.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TWriter.h"
#include "platform/vcl/TypInfo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kGolden = fs::path(BRENSO_TEST_DATA_DIR) / "common" / "config";

// Reads bytes unchanged, so line endings count in the golden comparisons. A file that cannot be
// opened reads as an empty text.
std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

UnicodeString name_of(const fs::path& path) { return UTF8ToString(path.string()); }

enum Shape { shRound, shSquare, shTriangle };
enum Option { opFast, opSafe, opQuiet };

// A configuration with a property of every kind the files carry.
class SampleConfig : public KV_config {
public:
    // Names the font here, so that what is written does not hang on the default name of TFont.
    explicit SampleConfig(const UnicodeString& fileName) : KV_config(fileName) { m_font.SetName(u"Arial"); }

    Shape ShapeKind() const { return m_shape; }
    void SetShapeKind(Shape shape) { m_shape = shape; }
    Set<Option> Options() const { return m_options; }
    void SetOptions(Set<Option> options) { m_options = options; }
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    std::int64_t Big() const { return m_big; }
    void SetBig(std::int64_t big) { m_big = big; }
    std::int64_t Price() const { return m_price; }
    void SetPrice(std::int64_t price) { m_price = price; }
    double When() const { return m_when; }
    void SetWhen(double when) { m_when = when; }
    double Ratio() const { return m_ratio; }
    void SetRatio(double ratio) { m_ratio = ratio; }
    AnsiString Label() const { return m_label; }
    void SetLabel(const AnsiString& label) { m_label = label; }
    UnicodeString Title() const { return m_title; }
    void SetTitle(const UnicodeString& title) { m_title = title; }
    // A const getter hands out a writable object, as the published list needs; this is why the two
    // object members are mutable.
    KV_config_list* Recent() const { return &m_recent; }
    TFont* Font() const { return &m_font; }

    // Counts the calls, so a test can tell a file that was read, even a damaged one, from one that
    // was missing.
    void AfterLoadConfig() override { ++loads; }
    int loads{0};

    const TPropList* PublishedProps() const override
    {
        using namespace published;
        using C = SampleConfig;
        // Built once, on first use, and chained to the list of the base class so that its
        // properties are carried too. The last argument of enumeration, set, boolean and integer
        // is the default.
        static const TPropList list(KV_config::PublishedProps(), {
            enumeration("ShapeKind", &C::ShapeKind, &C::SetShapeKind, {{shRound, "shRound"}, {shSquare, "shSquare"}, {shTriangle, "shTriangle"}}, shRound),
            set("Options", &C::Options, &C::SetOptions, {{opFast, "opFast"}, {opSafe, "opSafe"}, {opQuiet, "opQuiet"}}, Set<Option>{}),
            boolean("Enabled", &C::Enabled, &C::SetEnabled, false),
            integer("Count", &C::Count, &C::SetCount, 0),
            int64("Big", &C::Big, &C::SetBig),
            currency("Price", &C::Price, &C::SetPrice),
            floating("When", &C::When, &C::SetWhen, tkDate),
            floating("Ratio", &C::Ratio, &C::SetRatio),
            ansi("Label", &C::Label, &C::SetLabel),
            wide("Title", &C::Title, &C::SetTitle),
            object("Recent", &C::Recent),
            object("Font", &C::Font),
        });
        return &list;
    }

private:
    Shape m_shape{shRound};
    Set<Option> m_options;
    bool m_enabled{false};
    int m_count{0};
    std::int64_t m_big{0};
    std::int64_t m_price{0};
    double m_when{0};
    double m_ratio{0};
    AnsiString m_label;
    UnicodeString m_title;
    mutable KV_config_list m_recent;
    mutable TFont m_font;
};

using SamplePtr = std::unique_ptr<SampleConfig, TObjectFree>;
using PrintPtr = std::unique_ptr<KV_print_config, TObjectFree>;

// The object has already tried to read its file when it is returned, so tests check it at once. An
// empty path is for tests that work through buffers alone.
SamplePtr make_sample(const fs::path& file) { return SamplePtr(make_object<SampleConfig>(name_of(file))); }

// Picks values that a lossy path would spoil: 300 needs more than a byte, 2^40 more than 32 bits,
// and the label holds characters that XML must escape. The price counts ten-thousandths, so
// -1234567 is -123.4567, and the .75 of the date is 18:00.
void fill_sample(SampleConfig& c)
{
    c.SetShapeKind(shTriangle);
    c.SetOptions({opFast, opQuiet});
    c.SetEnabled(true);
    c.SetCount(300);
    c.SetBig(std::int64_t(1) << 40);
    c.SetPrice(-1234567);
    c.SetWhen(45000.75);
    c.SetRatio(0.125);
    c.SetLabel("a<b & \"c\"");
    c.SetTitle(u"Zażółć");
    c.Recent()->Add(u"first");
    c.Recent()->Add(u"second");
    c.Font()->SetStyle({fsItalic});
}

// Must list the same values as fill_sample; each one checked here differs from its default, so a
// property that was not read shows up.
void expect_filled(const SampleConfig& c)
{
    EXPECT_EQ(c.ShapeKind(), shTriangle);
    EXPECT_EQ(c.Options(), (Set<Option>{opFast, opQuiet}));
    EXPECT_TRUE(c.Enabled());
    EXPECT_EQ(c.Count(), 300);
    EXPECT_EQ(c.Big(), std::int64_t(1) << 40);
    EXPECT_EQ(c.Price(), -1234567);
    EXPECT_DOUBLE_EQ(c.When(), 45000.75);
    EXPECT_DOUBLE_EQ(c.Ratio(), 0.125);
    EXPECT_EQ(c.Label(), AnsiString("a<b & \"c\""));
    EXPECT_EQ(c.Title(), UnicodeString(u"Zażółć"));
    // Guards the two reads below against a shorter list. ASSERT leaves only this helper, and the
    // calling test goes on.
    ASSERT_EQ(c.Recent()->Count(), 2);
    EXPECT_EQ(c.Recent()->Strings(0), UnicodeString(u"first"));
    EXPECT_EQ(c.Recent()->Strings(1), UnicodeString(u"second"));
    EXPECT_EQ(c.Font()->Style(), TFontStyles{fsItalic});
}

void expect_defaults(const SampleConfig& c)
{
    EXPECT_EQ(c.ShapeKind(), shRound);
    EXPECT_TRUE(c.Options().Empty());
    EXPECT_FALSE(c.Enabled());
    EXPECT_EQ(c.Count(), 0);
    EXPECT_EQ(c.Label(), AnsiString());
    EXPECT_EQ(c.Recent()->Count(), 0);
}

// Gives the text that a save would put in the file, without touching the disk. The length is taken
// from the buffer, not from a terminator.
std::string config_text(KV_config& config)
{
    KvBuff buffer;
    config.save_config(&buffer);
    return std::string(reinterpret_cast<const char*>(buffer.data), buffer.length);
}

// Starts a stored object of the given class, as a form's stream holds it.
void begin_object(TWriter& writer, const char* className)
{
    // The header is the signature, the class name and an empty object name, in this order. The
    // caller goes on with the properties and must close two lists: the properties and then the
    // child components.
    writer.WriteSignature();
    writer.WriteStr(className);
    writer.WriteStr("");
}

// The converter's text for a stored object, and whether it got through without a read error.
struct Converted {
    // False when the converter raised EReadError; the text then holds what was written up to that
    // point.
    bool finished;
    std::string text;
};

Converted convert_to_xml(TMemoryStream& stream)
{
    // The writer left the position at the end of the stream, so it is moved back for reading.
    stream.SetPosition(0);
    KvBuff buffer;
    set_encoding_type(ENCD_NONE);
    // The converter writes to the process-wide sink, so the sink is directed into the local buffer
    // first.
    buffer.xml_set_buffer_for_save(nullptr, 0);
    bool finished = true;
    try {
        ObjectBinaryToXml(&stream, 0);
    } catch (const EReadError&) {
        finished = false;
    }
    // Reached after a read error too, so the sink does not go on pointing to a buffer that is
    // about to disappear.
    xml_free_buffer_for_save();
    return {finished, std::string(reinterpret_cast<const char*>(buffer.data), buffer.length)};
}

class ConfigFileTest : public ::testing::Test {
protected:
    // The cases set the process-wide separators and encoding to show what the files leave behind.
    void SetUp() override
    {
        m_settings = FormatSettings;
        m_encoding = get_encoding_type();
    }
    void TearDown() override
    {
        FormatSettings = m_settings;
        set_encoding_type(m_encoding);
    }

    // Only builds the path; the file need not exist.
    fs::path file(const std::string& name) const { return m_folder.path() / name; }

    test_support::TemporaryFolder m_folder;
    TFormatSettings m_settings;
    ENCD_type m_encoding{ENCD_NONE};
};

TEST_F(ConfigFileTest, PrintConfigFromDefaultsWritesOnlyTheFontSubPropertiesAsTheGoldenFile)
{
    fs::path path = file("print.xml");
    PrintPtr config(make_object<KV_print_config>(name_of(path)));
    EXPECT_EQ(config->Device(), DEV_PRINTER);
    EXPECT_EQ(config->Orientation(), poPortrait);
    const int numbers[] = {config->MarginLeft(), config->MarginTop(), config->MarginRight(), config->MarginBottom(),
                           config->CopyCount(),  config->FirstPageNumber(), config->PageFrom(), config->PageTo()};
    // The margins come first, then copies, first page, and the page range 1 to 9999.
    EXPECT_EQ(std::vector<int>(std::begin(numbers), std::end(numbers)), (std::vector<int>{6, 6, 6, 6, 1, 1, 1, 9999}));
    EXPECT_EQ(config->FontTitle()->Size(), 12);
    // No save was called: freeing the configuration is what writes the file.
    config.reset();
    EXPECT_EQ(read_file(path), read_file(kGolden / "print_defaults.xml"));

    PrintPtr again(make_object<KV_print_config>(name_of(kGolden / "print_defaults.xml")));
    EXPECT_EQ(again->FontTitle()->Name(), UnicodeString(u"Arial"));
    EXPECT_EQ(again->FontTitle()->Charset(), 238);
    EXPECT_EQ(again->FontHeader()->Style(), TFontStyles{fsBold});
    EXPECT_EQ(again->FontNormal()->Color(), clBlack);
    // Read from the golden file, which must stay as it is.
    again->save_config(name_of(file("copy.xml")));
    EXPECT_EQ(read_file(file("copy.xml")), read_file(kGolden / "print_defaults.xml"));
}

TEST_F(ConfigFileTest, RegularTitleAndHeaderFontsComeBackRegular)
{
    fs::path path = file("print.xml");
    {
        PrintPtr config(make_object<KV_print_config>(name_of(path)));
        // An empty style has to be written as a value of its own. Were it left out, the header
        // font would come back with its default, bold.
        config->FontTitle()->SetStyle(TFontStyles{});
        config->FontHeader()->SetStyle(TFontStyles{});
        config->FontNormal()->SetStyle(TFontStyles{fsBold});
    }
    PrintPtr again(make_object<KV_print_config>(name_of(path)));
    EXPECT_EQ(again->FontTitle()->Style(), TFontStyles{});
    EXPECT_EQ(again->FontHeader()->Style(), TFontStyles{});
    EXPECT_EQ(again->FontNormal()->Style(), TFontStyles{fsBold});
}

TEST_F(ConfigFileTest, EveryKindOfValueIsWrittenAsTheGoldenFileAndReadBackEqual)
{
    // The file does not exist yet, so the sample starts from its defaults.
    SamplePtr config = make_sample(file("sample.xml"));
    fill_sample(*config);
    config.reset();
    EXPECT_EQ(read_file(file("sample.xml")), read_file(kGolden / "sample.xml"));

    SamplePtr again = make_sample(kGolden / "sample.xml");
    expect_filled(*again);
    EXPECT_EQ(again->loads, 1);
    // Saving what was read must give the same bytes, so nothing is lost or reordered on the way
    // in.
    EXPECT_EQ(config_text(*again), read_file(kGolden / "sample.xml"));
    // Saved under another name before the free, so that the golden file is not rewritten.
    again->save_config(name_of(file("ignored.xml")));
}

TEST_F(ConfigFileTest, AMissingFileKeepsTheDefaultsWithoutAfterLoadConfig)
{
    // Neither the file nor its two folders exist.
    SamplePtr config = make_sample(file("none/deeper/sample.xml"));
    expect_defaults(*config);
    EXPECT_EQ(config->loads, 0);
    config.reset();
    // The save on freeing makes the missing folders as well as the file.
    EXPECT_TRUE(fs::exists(file("none/deeper/sample.xml")));
}

TEST_F(ConfigFileTest, AMalformedFileKeepsTheDefaultsAndIsKeptAsBadBeforeTheFirstSave)
{
    // Cut short, and well-formed but with another root.
    const std::string kBroken[] = {
        "<?xml version=\"1.0\"  encoding=\"none\"?>\n<Object>\n<Property Name=\"Count\" Type=\"2\">5</Prop",
        "<?xml version=\"1.0\"  encoding=\"none\"?>\n<Foo><Bar/></Foo>\n",
    };
    for (const std::string& broken : kBroken) {
        SCOPED_TRACE(broken);
        fs::path path = m_folder.write("sample.xml", broken);
        SamplePtr config = make_sample(path);
        expect_defaults(*config);
        // The file was there, so the hook runs even though nothing could be read from it.
        EXPECT_EQ(config->loads, 1);
        // Only the first save keeps the damaged file: the second replaces a good one.
        config->save_config(UnicodeString());
        // The first save puts the damaged text aside, byte for byte, before the file is replaced.
        EXPECT_EQ(read_file(file("sample.xml.bad")), broken);
        config.reset();
        // Freeing saves a second time; by then the file is good and must not take the place of the
        // kept copy.
        EXPECT_EQ(read_file(file("sample.xml.bad")), broken);
        EXPECT_NE(read_file(path), broken);
        // A finished save leaves no temporary file behind.
        EXPECT_FALSE(fs::exists(file("sample.xml.tmp")));
        // The next round uses the same file name and must not find the copy of this one.
        fs::remove(file("sample.xml.bad"));
    }
    fs::path path = file("sample.xml");

    // The replaced file is good again, and no further copy is made.
    SamplePtr again = make_sample(path);
    again.reset();
    EXPECT_FALSE(fs::exists(file("sample.xml.bad")));
}

TEST_F(ConfigFileTest, UnknownPropertiesTypesAndValuesAreSkippedAndTheRestIsRead)
{
    // Good entries stand among entries that are each wrong in one way: an unknown name, type,
    // enumeration value or set member, a type that does not suit the property, a missing name, a
    // text that is no number. Each must be dropped alone, without the reader losing its place.
    fs::path path = m_folder.write("sample.xml", R"(<?xml version="1.0"  encoding="none"?>

<Object>
   <Property Name="Nothing" Type="2">1</Property>
   <Property Name="Count" Type="2">7</Property>
   <Property Name="Ratio" Type="99">4</Property>
   <Property Name="Ratio" Type="10">4</Property>
   <Property Name="ShapeKind" Type="7">shOval</Property>
   <Property Name="Options" Type="11">opSafe, opNone</Property>
   <Property Name="Enabled" Type="2">1</Property>
   <Property Name="Font.Nothing.Deeper" Type="6">x</Property>
   <Property Type="6">no name</Property>
   <Property Name="Count" Type="2">not a number</Property>
   <Property Name="Nothing" Type="1">
      <Property Type="2">1</Property>
      <Property Type="0">0</Property>
      <Property Type="6">b</Property>
   </Property>
   <Property Name="Recent.Strings" Type="1">
      <Property Type="18">x</Property>
      <Property Type="2">5</Property>
      <Property Type="6">y</Property>
   </Property>
   <Property Name="Label" Type="6">   kept</Property>
   <Property Name="Font.Style" Type="11"> fsBold ,fsUnderline </Property>
   <Object Name="Child">
      <Property Name="Count" Type="2">9</Property>
   </Object>
</Object>)");
    SamplePtr config = make_sample(path);
    // Neither the later "not a number" nor the 9 of the unknown child object replaces the 7.
    EXPECT_EQ(config->Count(), 7);
    EXPECT_EQ(config->ShapeKind(), shRound);
    // opSafe is known but opNone is not, and one unknown member drops the whole set.
    EXPECT_TRUE(config->Options().Empty());
    // The 1 came as an integer, type 2, which a boolean property does not accept.
    EXPECT_FALSE(config->Enabled());
    EXPECT_DOUBLE_EQ(config->Ratio(), 0);
    // The item stored as an integer is skipped between its two text neighbours.
    ASSERT_EQ(config->Recent()->Count(), 2);
    EXPECT_EQ(config->Recent()->Strings(1), UnicodeString(u"y"));
    // The reader skips leading white space of element text.
    EXPECT_EQ(config->Label(), AnsiString("kept"));
    // Blanks around the members and the comma do not count.
    EXPECT_EQ(config->Font()->Style(), (TFontStyles{fsBold, fsUnderline}));
    config->save_config(name_of(file("out.xml")));
}

namespace {

// A component a configuration may own, with a value of its own.
class Part : public TComponent {
public:
    // The name matters: the reader finds the component to fill by it.
    Part(TComponent* owner, const UnicodeString& name) : TComponent(owner) { SetName(name); }
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }

    const TPropList* PublishedProps() const override
    {
        static const TPropList list(nullptr, {published::integer("Count", &Part::Count, &Part::SetCount, 0)});
        return &list;
    }

private:
    int m_count{0};
};

}

// Owned components are kept as Object elements inside their owner's and read back into the
// components of the same names.
TEST_F(ConfigFileTest, OwnedComponentsAreWrittenAsObjectsAndReadBack)
{
    fs::path path = file("owned.xml");
    {
        // The parts belong to the configuration, so the test does not delete them. The file is
        // written at the end of this block and must still contain them.
        SamplePtr config = make_sample(path);
        config->SetCount(3);
        (new Part(config.get(), u"first"))->SetCount(7);
        (new Part(config.get(), u"second"))->SetCount(8);
    }
    const std::string text = read_file(path);
    EXPECT_NE(text.find(R"(<Object Name="first">)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"(<Object Name="second">)"), std::string::npos) << text;

    // Making the object reads its file at once, before it can own any parts. It is therefore made
    // with a file that does not exist, given its parts, and only then loaded.
    SamplePtr again = make_sample(file("none.xml"));
    auto* first = new Part(again.get(), u"first");
    auto* second = new Part(again.get(), u"second");
    again->load_config(name_of(path));
    EXPECT_EQ(again->Count(), 3);
    EXPECT_EQ(first->Count(), 7);
    EXPECT_EQ(second->Count(), 8);
}

// A set member is a short string of the stream: a longer one drops the property, where writing it
// would wrap its length byte and spoil every property after it.
TEST_F(ConfigFileTest, ASetMemberLongerThanAShortStringDropsOnlyItsProperty)
{
    // At 255 bytes the member fits a short string but is unknown; at 256 it does not fit. The
    // outcome has to be the same.
    for (std::size_t length : {std::size_t(255), std::size_t(256)}) {
        SCOPED_TRACE(length);
        fs::path path = m_folder.write("sample.xml", "<Object>\n<Property Name=\"Options\" Type=\"11\">opSafe, " +
                                                         std::string(length, 'm') + "</Property>\n" +
                                                         "<Property Name=\"Count\" Type=\"2\">7</Property>\n" +
                                                         "<Property Name=\"Enabled\" Type=\"9\"></Property>\n</Object>");
        SamplePtr config = make_sample(path);
        // The valid opSafe goes with the rest of the property, while Count and Enabled after it
        // show that the stream kept its step.
        EXPECT_TRUE(config->Options().Empty());
        EXPECT_EQ(config->Count(), 7);
        // Type 9 alone means true; the element has no text.
        EXPECT_TRUE(config->Enabled());
    }
}

namespace {

// Property names, identifiers and the object's name are short strings of the component stream:
// 255 bytes is the longest kept.
const std::string kName254(254, 'p');
// The longest length that a one-byte count can hold.
const std::string kName255(255, 'q');
const std::string kIdent254(254, 'i');
const std::string kIdent255(255, 'j');

enum Reach { rcNone, rcNear, rcLast };

class LongNameConfig : public KV_config {
public:
    explicit LongNameConfig(const UnicodeString& fileName) : KV_config(fileName) {}

    int Near() const { return m_near; }
    void SetNear(int value) { m_near = value; }
    int Last() const { return m_last; }
    void SetLast(int value) { m_last = value; }
    Reach ReachKind() const { return m_reach; }
    void SetReachKind(Reach reach) { m_reach = reach; }
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }

    const TPropList* PublishedProps() const override
    {
        using C = LongNameConfig;
        // The long names come from strings at namespace scope, so the pointers stay valid for as
        // long as the tests use the list.
        static const TPropList list(
            KV_config::PublishedProps(),
            {published::integer(kName254.c_str(), &C::Near, &C::SetNear, 0),
             published::integer(kName255.c_str(), &C::Last, &C::SetLast, 0),
             published::enumeration("ReachKind", &C::ReachKind, &C::SetReachKind,
                                    {{rcNone, "rcNone"}, {rcNear, kIdent254.c_str()}, {rcLast, kIdent255.c_str()}}, rcNone),
             published::integer("Count", &C::Count, &C::SetCount, 0)});
        return &list;
    }

private:
    int m_near{0};
    int m_last{0};
    Reach m_reach{rcNone};
    int m_count{0};
};

using LongNamePtr = std::unique_ptr<LongNameConfig, TObjectFree>;

}

TEST_F(ConfigFileTest, NamesAndIdentifiersOf254And255BytesReadBackWhatIsWritten)
{
    // The pair changes the identifier and the length of the object's name; the two long property
    // names are used in both rounds.
    const std::pair<Reach, std::size_t> cases[] = {{rcNear, 254}, {rcLast, 255}};
    for (auto [reach, length] : cases) {
        SCOPED_TRACE(length);
        fs::path path = file("long" + std::to_string(length) + ".xml");
        // The letter n takes one byte when encoded, so the count of characters is also the count
        // of bytes.
        const UnicodeString name(std::u16string(length, u'n'));
        {
            LongNamePtr written(make_object<LongNameConfig>(name_of(path)));
            written->SetName(name);
            written->SetNear(11);
            written->SetLast(22);
            written->SetReachKind(reach);
            written->SetCount(7);
        }
        // The block above has ended, so the file is written and this object reads it.
        LongNamePtr read(make_object<LongNameConfig>(name_of(path)));
        EXPECT_EQ(read->Name(), name);
        EXPECT_EQ(read->Near(), 11);
        EXPECT_EQ(read->Last(), 22);
        EXPECT_EQ(read->ReachKind(), reach);
        EXPECT_EQ(read->Count(), 7);
    }
}

// 256 bytes do not fit the length byte: the writer refuses such a name, and the reader drops it
// and reads what follows.
TEST_F(ConfigFileTest, ANameOrIdentifierOf256BytesIsRefusedWhole)
{
    LongNamePtr unsaved(make_object<LongNameConfig>(UnicodeString()));
    unsaved->SetName(UnicodeString(std::u16string(256, u'n')));
    KvBuff buffer;
    // The error reaches the caller when saving to a buffer; a shortened name would read back as a
    // different one.
    EXPECT_THROW(unsaved->save_config(&buffer), EWriteError);

    const std::string longer(256, 'q');
    // The object's name, a property's name and an enumeration value are each one byte too long.
    // Count comes last, so it is read correctly only if the three were dropped whole.
    fs::path path = m_folder.write("long.xml", "<Object Name=\"" + longer + "\">\n" +
                                                   "<Property Name=\"" + longer + "\" Type=\"2\">5</Property>\n" +
                                                   "<Property Name=\"ReachKind\" Type=\"7\">" + longer + "</Property>\n" +
                                                   "<Property Name=\"Count\" Type=\"2\">7</Property>\n</Object>");
    LongNamePtr read(make_object<LongNameConfig>(name_of(path)));
    EXPECT_EQ(read->Name(), UnicodeString());
    EXPECT_EQ(read->Last(), 0);
    EXPECT_EQ(read->ReachKind(), rcNone);
    EXPECT_EQ(read->Count(), 7);
}

struct RoundTrip {
    const char* name;
    std::int64_t big;
    std::int64_t price;
    double when;
};

TEST_F(ConfigFileTest, CurrencyDatesAndInt64ReadBackWhatIsWritten)
{
    // The ends of the 64-bit range, a negative date with a fraction, an integer one below the
    // 32-bit minimum, and about one second as a fraction of a day.
    const RoundTrip cases[] = {
        {"limits", std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min(), 2958465.99999},
        {"small", -5, 1, -693593.5},
        {"int32 edge", std::int64_t(std::numeric_limits<std::int32_t>::min()) - 1, 10000, 0.000011574},
    };
    for (const RoundTrip& c : cases) {
        SCOPED_TRACE(c.name);
        SamplePtr config = make_sample({});
        config->SetBig(c.big);
        config->SetPrice(c.price);
        config->SetWhen(c.when);
        KvBuff buffer;
        config->save_config(&buffer);
        // A fresh object starts from the defaults, so the values can only come from the buffer.
        SamplePtr again = make_sample({});
        again->load_config(&buffer);
        EXPECT_EQ(again->Big(), c.big);
        EXPECT_EQ(again->Price(), c.price);
        EXPECT_DOUBLE_EQ(again->When(), c.when);
    }
}

TEST_F(ConfigFileTest, AFailedSaveKeepsTheOldFileAndClearsTheSavedFlag)
{
    fs::path path = m_folder.write("sample.xml", "old");
    SamplePtr config = make_sample(path);
    {
        // While this object lives no file can grow, so the save fails as on a full disk. The limit
        // ends with the block.
        test_support::FileSizeLimit full(0);
        config->save_config(UnicodeString());
    }
    // The failed save does not throw; the flag is the only report of it.
    EXPECT_FALSE(config->saved());
    EXPECT_EQ(read_file(path), "old");
    // Only sample.xml is left: neither a temporary file nor a copy of the old one.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_folder.path()), {}), 1) << "nothing left beside it";

    // With the limit gone the same object saves normally and the flag recovers.
    config->save_config(UnicodeString());
    EXPECT_TRUE(config->saved());
    EXPECT_NE(read_file(path), "old");
}

// A configuration whose writing stops with an error after its properties.
class RaisingConfig : public SampleConfig {
public:
    using SampleConfig::SampleConfig;
    void write_config(int indent) override
    {
        // The properties are written first, so the error strikes with the sink open and part of
        // the text in the buffer.
        SampleConfig::write_config(indent);
        throw std::runtime_error("stopped");
    }
};

TEST_F(ConfigFileTest, AWriteThatRaisesGivesTheDocumentsEncodingBackAndClosesTheSink)
{
    const ENCD_type before = get_encoding_type();
    // Set to an encoding that the files do not use, since otherwise a forgotten restore would go
    // unnoticed.
    set_encoding_type(ENCD_UTF_8);
    std::unique_ptr<RaisingConfig, TObjectFree> config(make_object<RaisingConfig>(UnicodeString()));
    KvBuff buffer;
    EXPECT_THROW(config->save_config(&buffer), std::runtime_error);
    EXPECT_EQ(get_encoding_type(), ENCD_UTF_8);
    const auto written = buffer.length;
    // A probe: raw text goes to whatever sink is open, so a longer buffer would mean it was left
    // open.
    xml_txt_raw("more");
    EXPECT_EQ(buffer.length, written) << "the writer's sink is still open";
    set_encoding_type(before);
}

// Keeps the saved flag as it stood when the configuration was freed.
class RaisingClosedConfig : public RaisingConfig {
public:
    using RaisingConfig::RaisingConfig;
    // Runs during the free, after the last save was tried. The flag goes to a static member
    // because the object is gone when the test looks.
    ~RaisingClosedConfig() override { s_saved_when_freed = saved(); }
    static inline bool s_saved_when_freed = true;
};

TEST_F(ConfigFileTest, FreeingGoesOnWhenTheLastSaveRaisesAndClearsTheSavedFlag)
{
    fs::path path = file("raising.xml");
    // Starts as true, so that the false expected below must come from this free.
    RaisingClosedConfig::s_saved_when_freed = true;
    {
        std::unique_ptr<RaisingClosedConfig, TObjectFree> config(make_object<RaisingClosedConfig>(name_of(path)));
        // A new configuration counts as saved although its file does not exist.
        EXPECT_TRUE(config->saved());
    }
    // The error raised by the last save did not leave the free, or the test would have ended
    // before this line.
    EXPECT_FALSE(RaisingClosedConfig::s_saved_when_freed);
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(ConfigFileTest, SavingThroughALinkKeepsTheLinkAndTheFilesPermissions)
{
    fs::path kept = m_folder.write("kept/sample.xml", "");
    // Sets an explicit pattern, so that permissions given to a newly made file would differ from
    // it.
    fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::path link = file("sample.xml");
    fs::create_symlink(kept, link);
    SamplePtr config = make_sample(link);
    config->save_config(UnicodeString());
    EXPECT_TRUE(config->saved());
    // Renaming a new file over the link would have turned the link into a plain file and left the
    // target empty.
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_NE(read_file(kept), "");
    EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Lists nested as deep as the component reader takes convert (the object counts as one level);
// one level more raises before the text grows with the square of the depth.
TEST_F(ConfigFileTest, TheConverterStopsAtTheComponentReadersDepth)
{
    // The object takes one level, so kMaxDepth - 1 lists are the most that convert and kMaxDepth
    // is the first count refused.
    for (int lists : {TReader::kMaxDepth - 1, TReader::kMaxDepth, 1000}) {
        SCOPED_TRACE(lists);
        TMemoryStream stream;
        {
            TWriter writer(&stream);
            begin_object(writer, "TObject");
            writer.WritePropName("Nested");
            // Opens every list before closing any, so the depth equals the count. The two further
            // ends below close the properties and the children.
            for (int level = 0; level < lists; ++level)
                writer.WriteListBegin();
            for (int level = 0; level < lists; ++level)
                writer.WriteListEnd();
            writer.WriteListEnd();
            writer.WriteListEnd();
        }
        Converted converted = convert_to_xml(stream);
        EXPECT_EQ(converted.finished, lists < TReader::kMaxDepth);
        // Indentation grows with depth, so text written for every level of a deep stream would
        // soon pass this bound.
        EXPECT_LT(converted.text.size(), 300u * 1024u);
    }
}

// A binary value has no text: it is passed over whole, and the property after it converts.
TEST_F(ConfigFileTest, TheConverterPassesOverBinaryValues)
{
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        begin_object(writer, "Name");
        writer.WritePropName("Data");
        // The payload contains the readable word Width. If the converter looked inside instead of
        // skipping the nine bytes, the word would turn up in the text.
        writer.WriteBinary("\x02\x05Width\x02\x09", 9);
        writer.WritePropName("Height");
        writer.WriteInteger(7);
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    Converted converted = convert_to_xml(stream);
    EXPECT_TRUE(converted.finished);
    const std::string& text = converted.text;
    EXPECT_NE(text.find("Height"), std::string::npos) << text;
    // The 7 can only be found if the reader resumed exactly behind the binary value.
    EXPECT_NE(text.find(">7</Property>"), std::string::npos) << text;
    EXPECT_EQ(text.find("Width"), std::string::npos) << text;
}

// Values without a payload write one digit each, and the property after them still converts.
TEST_F(ConfigFileTest, TheConverterWritesValuesWithoutPayloadAsOneDigit)
{
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        begin_object(writer, "TMain");
        writer.WritePropName("Off");
        writer.WriteBoolean(false);
        writer.WritePropName("None");
        writer.WriteValue(vaNil);
        writer.WritePropName("Empty");
        writer.WriteValue(vaNull);
        writer.WritePropName("On");
        writer.WriteBoolean(true);
        writer.WritePropName("Size");
        writer.WriteInteger(3);
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    Converted converted = convert_to_xml(stream);
    EXPECT_TRUE(converted.finished);
    // Nil, null and false all have the text 0, so only the type number tells them apart: 13, 0 and
    // 8. True is 9 with the text 1.
    EXPECT_EQ(converted.text, "<?xml version=\"1.0\"  encoding=\"none\"?>\n"
                              "\n<Object>\n"
                              "   <Property Name=\"Off\" Type=\"8\">0</Property>\n"
                              "   <Property Name=\"None\" Type=\"13\">0</Property>\n"
                              "   <Property Name=\"Empty\" Type=\"0\">0</Property>\n"
                              "   <Property Name=\"On\" Type=\"9\">1</Property>\n"
                              "   <Property Name=\"Size\" Type=\"2\">3</Property>\n"
                              "</Object>");
}

// Each kind of text keeps its own type number in the file but a UTF-8 string, which is written as
// a wide string (18); read back, an 18 holds UTF-8 and a 20 the ANSI code page's bytes.
TEST_F(ConfigFileTest, TextTypesAreWrittenAndReadByTheirNumbers)
{
    // One character more than a short string holds, so it is stored as a long string and gets type
    // 12, not 6.
    const std::string longText(256, 'x');
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        begin_object(writer, "TMain");
        writer.WritePropName("Short");
        writer.WriteString("ab");
        writer.WritePropName("Long");
        writer.WriteString(AnsiString(longText.c_str()));
        writer.WritePropName("Wide");
        writer.WriteWideString(u"wide");
        writer.WritePropName("Utf");
        writer.WriteUTF8Str("utf");
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    Converted converted = convert_to_xml(stream);
    EXPECT_TRUE(converted.finished);
    for (const std::string& line : std::initializer_list<std::string>{"<Property Name=\"Short\" Type=\"6\">ab</Property>",
                                    "<Property Name=\"Long\" Type=\"12\">" + longText + "</Property>",
                                    "<Property Name=\"Wide\" Type=\"18\">wide</Property>",
                                    "<Property Name=\"Utf\" Type=\"18\">utf</Property>"})
        EXPECT_NE(converted.text.find(line), std::string::npos) << line << "\n" << converted.text;

    // The same title in two encodings: its third letter takes the two bytes C5 BC under type 18
    // and the single byte BF under type 20. The type number alone decides how the bytes are read.
    const struct {
        const char* type;
        std::string bytes;
    } stored[] = {
        {"18", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},  // UTF-8
        {"20", "Za\xBF\xF3\xB3\xE6"},                      // Windows-1250
    };
    for (const auto& s : stored) {
        SCOPED_TRACE(s.type);
        fs::path path = m_folder.write(std::string("title") + s.type + ".xml",
                                       "<?xml version=\"1.0\"  encoding=\"none\"?>\n\n<Object>\n"
                                       "   <Property Name=\"Title\" Type=\"" + std::string(s.type) + "\">" + s.bytes +
                                           "</Property>\n</Object>");
        SamplePtr config = make_sample(path);
        EXPECT_EQ(config->Title(), UnicodeString(u"Zażółć"));
    }
}

// An item's order number is written whatever integer size it was stored in.
TEST_F(ConfigFileTest, TheConverterWritesItemOrderNumbersOfEverySize)
{
    // These take one, two, four and eight bytes in the stream.
    const std::int64_t orders[] = {5, 300, 70000, 1099511627776};
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        begin_object(writer, "TMain");
        writer.WritePropName("Items");
        // Each item is its order number followed by a property list with its own end. After the
        // loop, three ends close the collection, the object's properties and its children.
        writer.WriteValue(vaCollection);
        for (std::int64_t order : orders) {
            writer.WriteInteger(order);
            writer.WriteListBegin();
            writer.WritePropName("W");
            writer.WriteInteger(1);
            writer.WriteListEnd();
        }
        writer.WriteListEnd();
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    Converted converted = convert_to_xml(stream);
    EXPECT_TRUE(converted.finished);
    // The line end after the number makes the match exact, so 5 is not found at the start of a
    // longer number.
    for (std::int64_t order : orders)
        EXPECT_NE(converted.text.find("<Item>" + std::to_string(order) + "\n"), std::string::npos) << converted.text;
}

// A separator that is neither the converter's '.' nor the default ',' shows a slip to either.
TEST_F(ConfigFileTest, TheDecimalSeparatorIsPutBackAlsoAfterADamagedStream)
{
    FormatSettings.DecimalSeparator = u'#';
    TMemoryStream stream;
    TWriter writer(&stream);
    begin_object(writer, "Name");
    writer.WritePropName("Ratio");
    writer.WriteFloat(1.5);
    // Breaks the stream right after a good value: the converter has used its own separator by then
    // and must restore the old one while failing.
    writer.WriteValue(TValueType(40));
    Converted converted = convert_to_xml(stream);
    EXPECT_FALSE(converted.finished);
    EXPECT_EQ(FormatSettings.DecimalSeparator, u'#');
    // The number is written with a point whatever separator the process has set.
    EXPECT_NE(converted.text.find(">1.5</Property>"), std::string::npos) << converted.text;
}

// A configuration written to a buffer and to its file, and read back, leaves the process-wide
// decimal separator and document encoding as it found them (each distinct from what the file uses).
TEST_F(ConfigFileTest, WritingAndReadingPutBackTheDecimalSeparatorAndTheDocumentEncoding)
{
    FormatSettings.DecimalSeparator = u'#';
    // The file itself declares "none", so this value must come back through a deliberate restore.
    set_encoding_type(ENCD_ISO_8859_2);
    SamplePtr config = make_sample(file("sample.xml"));
    fill_sample(*config);
    KvBuff buffer;
    config->save_config(&buffer);
    const std::string text(reinterpret_cast<const char*>(buffer.data), buffer.length);
    EXPECT_NE(text.find(">0.125</Property>"), std::string::npos) << text;
    EXPECT_EQ(FormatSettings.DecimalSeparator, u'#');
    EXPECT_EQ(get_encoding_type(), ENCD_ISO_8859_2);
    // The writer's sink is closed again: what is written next lands nowhere.
    xml_txt_raw("more");
    EXPECT_EQ(buffer.length, text.size());

    // An empty name means the configuration's own file. The same checks follow for this way of
    // saving.
    config->save_config(UnicodeString());
    EXPECT_TRUE(config->saved());
    EXPECT_EQ(FormatSettings.DecimalSeparator, u'#');
    EXPECT_EQ(get_encoding_type(), ENCD_ISO_8859_2);

    // Changed again before reading, so that a value left over from the saves cannot pass for a
    // restored one.
    set_encoding_type(ENCD_UTF_8);
    SamplePtr read = make_sample(file("sample.xml"));
    expect_filled(*read);
    EXPECT_EQ(FormatSettings.DecimalSeparator, u'#');
    EXPECT_EQ(get_encoding_type(), ENCD_UTF_8);
}

TEST_F(ConfigFileTest, PrintConfigAssignsOnlyToItsOwnClassAndReadsWindowTextAsBlack)
{
    fs::path path = m_folder.write("print.xml", R"(<?xml version="1.0"  encoding="none"?>

<Object>
   <Property Name="Device" Type="7">DEV_PDF</Property>
   <Property Name="Orientation" Type="7">poLandscape</Property>
   <Property Name="FontNormal.Color" Type="7">clWindowText</Property>
   <Property Name="FontNormal.Height" Type="2">-20</Property>
</Object>)");
    PrintPtr source(make_object<KV_print_config>(name_of(path)));
    EXPECT_EQ(source->Device(), DEV_PDF);
    // The stored clWindowText is replaced when read; an explicit black comes back.
    EXPECT_EQ(source->FontNormal()->Color(), clBlack);
    PrintPtr copy(make_object<KV_print_config>(UnicodeString()));
    copy->Assign(*source);
    EXPECT_EQ(copy->Orientation(), poLandscape);
    EXPECT_EQ(copy->FontNormal()->Height(), -20);
    TFont font;
    // Calls the base method by its full name, so the request reaches the general conversion, which
    // refuses a class it does not know.
    EXPECT_THROW(font.TPersistent::Assign(*source), EConvertError);
    SamplePtr other = make_sample({});
    // Having a common configuration base is not enough for an assignment.
    EXPECT_THROW(other->Assign(*source), EConvertError);
}

// Every published property set off its default: the copy must save exactly what its source saves.
TEST_F(ConfigFileTest, PrintConfigAssignCopiesEveryPublishedProperty)
{
    PrintPtr source(make_object<KV_print_config>(UnicodeString()));
    source->SetDevice(DEV_PDF);
    source->SetMarginLeft(11);
    source->SetMarginTop(12);
    source->SetMarginRight(13);
    source->SetMarginBottom(14);
    source->SetCopyCount(3);
    source->SetFirstPageNumber(5);
    source->SetPageFrom(2);
    source->SetPageTo(40);
    source->SetOrientation(poLandscape);
    const char16_t* names[] = {u"Courier New", u"Verdana", u"Tahoma"};
    for (int i = 0; i < 3; ++i) {
        TFont font;
        font.SetName(names[i]);
        font.SetSize(20 + i);
        font.SetStyle({fsItalic});
        font.SetColor(clRed);
        font.SetCharset(0);
        // The font is copied: the local object ends with each round, and the values are checked
        // after the loop.
        source->set_font(i, &font);
    }
    TFont ignored;
    ignored.SetName(u"Ignored");
    // Indexes outside 0 to 2 and a null font are ignored. The search for "Ignored" below would
    // reveal a write to the wrong font.
    source->set_font(3, &ignored);
    source->set_font(-1, &ignored);
    source->set_font(0, nullptr);
    // The order follows the indexes of set_font: title 0, normal 1, header 2.
    const TFont* fonts[] = {source->FontTitle(), source->FontNormal(), source->FontHeader()};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(fonts[i]->Name(), UnicodeString(names[i]));
        EXPECT_EQ(fonts[i]->Size(), 20 + i);
    }

    const std::string saved = config_text(*source);
    const char* properties[] = {"Device", "MarginLeft", "MarginTop", "MarginRight", "MarginBottom", "CopyCount",
                                "FirstPageNumber", "PageFrom", "PageTo", "Orientation", "FontTitle.Name",
                                "FontNormal.Name", "FontHeader.Name"};
    // Values equal to their default are left out of the text, so each name found here proves that
    // its property really differs. Without this, the comparison below could miss one that Assign
    // forgot.
    for (const char* property : properties)
        EXPECT_NE(saved.find("Name=\"" + std::string(property) + "\""), std::string::npos) << property;
    EXPECT_EQ(saved.find("Ignored"), std::string::npos);

    PrintPtr copy(make_object<KV_print_config>(UnicodeString()));
    copy->Assign(*source);
    EXPECT_EQ(config_text(*copy), saved);
    // The copy keeps font objects of its own instead of sharing the source's.
    EXPECT_NE(copy->FontHeader(), source->FontHeader());
}

TEST(ConfigListTest, AddValueKeepsTheNewestOnTopWithinTheMaximum)
{
    KV_config_list list;
    list.SetMaxCount(3);
    // Each value goes on top, so adding c, b, a leaves the order a, b, c.
    for (const char16_t* value : {u"c", u"b", u"a"})
        list.AddValue(value);
    // The value is trimmed, placed on top, and pushes c out, as the maximum is 3.
    list.AddValue(u" d ");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Text(), UnicodeString(u"d\r\na\r\nb\r\n"));
    // Matches the old "b" without regard to case: that entry goes and the new spelling takes the
    // top.
    list.AddValue(u"B");
    EXPECT_EQ(list.Text(), UnicodeString(u"B\r\nd\r\na\r\n"));
    // A value of blanks alone is not added.
    list.AddValue(u"  ");
    EXPECT_EQ(list.Count(), 3);
    // Deleting ignores case too.
    list.DeleteValue(u"D");
    EXPECT_EQ(list.Text(), UnicodeString(u"B\r\na\r\n"));
    list.AddValues(&list);  // a list added to itself stays as it is
    list.AddValues(nullptr);
    EXPECT_EQ(list.Text(), UnicodeString(u"B\r\na\r\n"));

    KV_config_list sorted;
    sorted.SetSorted(true);
    sorted.AddValue(u"m");
    sorted.AddValues(&list);
    // A sorted list places values by order, not on top, and B falls between a and m because case
    // does not count.
    EXPECT_EQ(sorted.Text(), UnicodeString(u"a\r\nB\r\nm\r\n"));
}

TEST(ConfigListTest, DeleteInvalidFilesStopsAtTheFirstExistingFile)
{
    test_support::TemporaryFolder folder;
    fs::path y = folder.write("y", "");
    KV_config_list list;
    list.Add(name_of(folder.path() / "x"));
    list.Add(name_of(y));
    list.Add(name_of(folder.path() / "z"));
    list.DeleteInvalidFiles();
    // The missing x goes, y exists and ends the check, so the missing z behind it stays.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Strings(0), name_of(y));
    list.Clear();
    // An empty list has no first entry to test and must be accepted.
    list.DeleteInvalidFiles();
    EXPECT_EQ(list.Count(), 0);
}

// Cut, flipped and shuffled golden files never crash the reader, and whatever it applies leaves
// the configuration usable and writable.
TEST_F(ConfigFileTest, DamagedGoldenFilesNeverCrashTheReader)
{
    const std::string golden = read_file(kGolden / "sample.xml");
    ASSERT_FALSE(golden.empty());
    // A fixed seed gives the same damage in every run, so a failure can be repeated.
    std::mt19937 random(20261213);
    auto load = [](const std::string& text) {
        SamplePtr config = make_sample({});
        KvBuff buffer;
        buffer.cpy(text.data(), int(text.size()));
        config->load_config(&buffer);
        // The hook runs once for any damage, even for the empty text of the first cut below.
        EXPECT_EQ(config->loads, 1);
        // Saving afterwards shows that whatever was applied left an object that can still be
        // written.
        EXPECT_FALSE(config_text(*config).empty());
    };
    // Cuts the text after 0, 7, 14 and so on bytes; the step keeps the number of loads small while
    // still landing inside tags, names and values.
    for (size_t length = 0; length < golden.size(); length += 7)
        load(golden.substr(0, length));
    for (int round = 0; round < 300; ++round) {
        std::string text = golden;
        // Overwrites one to four bytes at random places. A place may be hit twice or get its old
        // value again, so some rounds change less.
        for (int flips = 1 + int(random() % 4); flips > 0; --flips)
            text[random() % text.size()] = static_cast<char>(random() % 256);
        load(text);
    }
}

}
