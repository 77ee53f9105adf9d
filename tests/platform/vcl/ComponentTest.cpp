#include "platform/vcl/ComponentWeakRef.h"
#include "platform/vcl/Streams.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TCollection.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TEdit.h"
#include "platform/vcl/TFont.h"
#include "platform/vcl/TForm.h"
#include "platform/vcl/TObject.h"
#include "platform/vcl/TReader.h"
#include "platform/vcl/TStrings.h"
#include "platform/vcl/TWriter.h"
#include "platform/vcl/TypInfo.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> g_events;

class Recorded : public TComponent {
public:
    Recorded(TComponent* owner, std::string name) : TComponent(owner), m_label(std::move(name))
    {
        SetName(UnicodeString::FromUtf8(m_label));
    }
    ~Recorded() override { g_events.push_back("free " + m_label); }

    void AfterConstruction() override { g_events.push_back("after " + m_label + " " + ClassName()); }

    std::vector<std::string> removed;

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        TComponent::Notification(component, operation);
        if (operation == opRemove)
            removed.push_back(UTF8Encode(component->Name()));
    }

private:
    std::string m_label;
};

class Special : public Recorded {
public:
    explicit Special(TComponent* owner) : Recorded(owner, "special") {}
};

// Writes what it is told into a shared log; listens to its owner when asked.
class Listener : public TComponent {
public:
    Listener(TComponent* owner, std::string name, std::vector<std::string>& log, bool listen)
        : TComponent(owner), m_label(std::move(name)), m_log(log)
    {
        ListenToOwner(listen);
    }
    using TComponent::ListenToOwner;

protected:
    void Notification(TComponent* component, TOperation operation) override
    {
        m_log.push_back(m_label + (operation == opInsert ? " +" : " -") + UTF8Encode(component->Name()));
        TComponent::Notification(component, operation);
    }

private:
    std::string m_label;
    std::vector<std::string>& m_log;
};

// A component of that name inserted into the owner once it has its name, so that the owner's
// news can name it.
TComponent* insert_named(TComponent* owner, const char16_t* name)
{
    auto* component = new TComponent(nullptr);
    component->SetName(name);
    owner->InsertComponent(component);
    return component;
}

}

TEST(ComponentTest, OwnerFreesItsComponentsLastFirstAndEachLeavesItsOwner)
{
    g_events.clear();
    auto* owner = new Recorded(nullptr, "owner");
    auto* a = new Recorded(owner, "a");
    new Recorded(owner, "b");
    new Recorded(owner, "c");
    ASSERT_EQ(owner->ComponentCount(), 3);
    EXPECT_EQ(owner->Components(0), a);

    delete a;
    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->removed, std::vector<std::string>{"a"});

    delete owner;
    EXPECT_EQ(g_events, (std::vector<std::string>{"free a", "free owner", "free c", "free b"}));
}

TEST(ComponentTest, FreeNotificationTellsTheWatcherOnceAndIsMutual)
{
    Recorded watcher(nullptr, "watcher");
    auto* watched = new Recorded(nullptr, "watched");
    watched->FreeNotification(&watcher);
    delete watched;
    EXPECT_EQ(watcher.removed, std::vector<std::string>{"watched"});

    // The watcher going first must not leave the watched one with a dangling entry.
    auto* early = new Recorded(nullptr, "early");
    Recorded other(nullptr, "other");
    other.FreeNotification(early);
    delete early;
    EXPECT_EQ(other.removed, std::vector<std::string>{"early"});
}

TEST(ComponentTest, AfterConstructionRunsOnceTheMostDerivedConstructorHasFinished)
{
    g_events.clear();
    Special* object = make_object<Special>(nullptr);
    EXPECT_EQ(g_events, std::vector<std::string>{"after special Special"});
    delete object;
}

TEST(ComponentTest, OwnerPassesItsNewsToTheComponentsThatListenInTheirOrder)
{
    std::vector<std::string> log;
    Listener owner(nullptr, "owner", log, false);
    auto* first = new Listener(&owner, "first", log, true);
    new Listener(&owner, "deaf", log, false);
    auto* holder = new TComponent(&owner);  // does not listen, but owns a listener
    new Listener(&owner, "last", log, true);
    auto* deep = new Listener(holder, "deep", log, true);  // joins after "last", comes before it
    log.clear();

    insert_named(&owner, u"x");
    EXPECT_EQ(log, (std::vector<std::string>{"owner +x", "first +x", "deep +x", "last +x"}));

    log.clear();
    first->SetName(u"first");
    delete first;
    EXPECT_EQ(log, (std::vector<std::string>{"owner -first", "deep -first", "last -first"}));

    // Without its listener the holder no longer passes anything on.
    log.clear();
    delete deep;
    insert_named(&owner, u"y");
    EXPECT_EQ(log, (std::vector<std::string>{"owner +y", "last +y"}));
}

TEST(ComponentTest, WeakReferenceIsClearedWhenTheOwnerFreesTheComponent)
{
    auto* owner = new TComponent(nullptr);
    auto* owned = new TComponent(owner);
    std::vector<TComponent*> freed;
    ComponentWeakRef<TComponent> ref(owned, [&](TComponent* gone) { freed.push_back(gone); });
    ComponentWeakRef<TComponent> quiet(owned);
    ComponentWeakRef<TComponent> early(owner);
    early.reset();  // dropped before the owner goes: the owner is not left with a link to it
    EXPECT_EQ(ref.get(), owned);
    delete owner;
    EXPECT_FALSE(ref);
    EXPECT_EQ(quiet.get(), nullptr);
    EXPECT_EQ(freed, std::vector<TComponent*>{owned});
}

namespace {

// A form owning `count` edit boxes with their windows, each watched by one component; half are
// freed from the front, the form frees the rest. Answers how long that took.
std::chrono::duration<double> build_and_free(int count)
{
    auto start = std::chrono::steady_clock::now();
    TForm form(nullptr, 0);
    std::vector<std::string> log;
    Listener watcher(nullptr, "watcher", log, false);
    std::vector<TEdit*> edits;
    for (int i = 0; i < count; ++i) {
        auto* edit = new TEdit(&form);
        edit->SetParent(&form);
        edit->HandleNeeded();
        watcher.FreeNotification(edit);
        edits.push_back(edit);
    }
    EXPECT_EQ(form.ComponentCount(), count);
    for (int i = 0; i < count; i += 2)
        delete edits[static_cast<size_t>(i)];
    EXPECT_EQ(form.Components(0), edits[1]);
    EXPECT_EQ(edits[3]->ComponentIndex(), 1);
    EXPECT_EQ(form.ControlCount(), count / 2);
    EXPECT_EQ(log.size(), static_cast<size_t>(count / 2));
    form.DestroyComponents();
    return std::chrono::steady_clock::now() - start;
}

}

// Work quadratic in the components took over half a minute at 10,000 with the sanitizers, so
// minutes at 20,000; done in linear time it takes a few seconds with them (six on a machine at a
// load of 25) and some tenths without. The bound catches only such a hang: the machine would have
// to run the test ten times slower than that to fail it. How the time grows with the components
// is measured by scripts/bench (step_benchmarks, "K edit boxes").
TEST(ComponentTest, TwentyThousandOwnedWindowedComponentsAreBuiltAndFreedWithoutAHang)
{
    EXPECT_LT(build_and_free(20000), std::chrono::seconds(60));
}

namespace {

// Published properties of three kinds: values, a string list and a sub-object.
class Settings : public TComponent {
public:
    explicit Settings(TComponent* owner) : TComponent(owner) {}
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    UnicodeString Title() const { return m_title; }
    void SetTitle(const UnicodeString& title) { m_title = title; }
    TStringList* Recent() const { return &m_recent; }
    TFont* Font() const { return &m_font; }

    const TPropList* PublishedProps() const override
    {
        static const TPropList list(nullptr, {published::integer("Count", &Settings::Count, &Settings::SetCount, 0),
                                              published::wide("Title", &Settings::Title, &Settings::SetTitle),
                                              published::object("Recent", &Settings::Recent),
                                              published::object("Font", &Settings::Font)});
        return &list;
    }

private:
    int m_count{0};
    UnicodeString m_title;
    mutable TStringList m_recent;
    mutable TFont m_font;
};

}

TEST(ComponentStreamTest, WrittenComponentReadsBackWithItsStringListAndSubObject)
{
    Settings written(nullptr);
    written.SetName(u"settings");
    written.SetCount(300);
    written.SetTitle(u"Łódź hall");
    written.Recent()->Add(u"first.tlf");
    written.Recent()->Add(u"second.tlf");
    written.Font()->SetName(u"Tahoma");
    written.Font()->SetSize(11);
    TMemoryStream stream;
    TWriter(&stream).WriteRootComponent(&written);

    Settings read(nullptr);
    read.Recent()->Add(u"stale");
    stream.SetPosition(0);
    TReader(&stream).ReadRootComponent(&read);
    EXPECT_EQ(read.Name(), UnicodeString(u"settings"));
    EXPECT_EQ(read.Count(), 300);
    EXPECT_EQ(read.Title(), UnicodeString(u"Łódź hall"));
    EXPECT_EQ(read.Recent()->Text(), UnicodeString(u"first.tlf\r\nsecond.tlf\r\n")) << "the list is replaced";
    EXPECT_EQ(read.Font()->Name(), UnicodeString(u"Tahoma"));
    EXPECT_EQ(read.Font()->Size(), 11);
    EXPECT_EQ(stream.Position(), stream.Size());
}

namespace {

// One component of a tree: its owner's index (-1 for the root, which comes first), name and values.
struct Node {
    int owner;
    const char* name;
    int count;
    const char16_t* title;
};

// Makes the tree under `root` with every value left at zero, as a form makes its components
// before it reads them; answers the components in the nodes' order.
std::vector<Settings*> make_tree(Settings& root, const std::vector<Node>& nodes)
{
    std::vector<Settings*> made{&root};
    root.SetName(UnicodeString::FromUtf8(nodes[0].name));
    for (std::size_t i = 1; i < nodes.size(); ++i) {
        auto* component = new Settings(made[static_cast<std::size_t>(nodes[i].owner)]);
        component->SetName(UnicodeString::FromUtf8(nodes[i].name));
        made.push_back(component);
    }
    return made;
}

void write_tree(TMemoryStream& stream, const std::vector<Node>& nodes)
{
    Settings root(nullptr);
    std::vector<Settings*> made = make_tree(root, nodes);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        made[i]->SetCount(nodes[i].count);
        made[i]->SetTitle(nodes[i].title);
    }
    TWriter(&stream).WriteRootComponent(&root);
    stream.SetPosition(0);
}

}

// Owned components are written after their owner's properties and read back into the components
// of the same names, each with its own values, also one owned by an owned one with a sibling
// after it.
TEST(ComponentStreamTest, OwnedComponentsReadBackIntoTheirNamesakes)
{
    const std::pair<const char*, std::vector<Node>> cases[] = {
        {"one owned", {{-1, "root", 300, u"hall"}, {0, "first", 1, u"Łódź"}}},
        {"two owned", {{-1, "root", 300, u"hall"}, {0, "first", 1, u"Łódź"}, {0, "second", 2, u"Kraków"}}},
        {"nested once",
         {{-1, "root", 300, u"hall"}, {0, "first", 1, u"Łódź"}, {1, "inner", 3, u"Gdańsk"}, {0, "second", 2, u"Kraków"}}},
    };
    for (const auto& [what, nodes] : cases) {
        SCOPED_TRACE(what);
        TMemoryStream stream;
        write_tree(stream, nodes);
        Settings root(nullptr);
        std::vector<Settings*> read = make_tree(root, nodes);
        TReader(&stream).ReadRootComponent(&root);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            SCOPED_TRACE(nodes[i].name);
            EXPECT_EQ(read[i]->Count(), nodes[i].count);
            EXPECT_EQ(read[i]->Title(), UnicodeString(nodes[i].title));
        }
        EXPECT_EQ(stream.Position(), stream.Size());
    }
}

// An owned component the reader does not have is reported and passed over with what it owns; the
// one after it is read.
TEST(ComponentStreamTest, AnOwnedComponentNotFoundIsPassedOverWithItsOwn)
{
    TMemoryStream stream;
    write_tree(stream, {{-1, "root", 300, u"hall"}, {0, "first", 1, u"Łódź"}, {1, "inner", 3, u"Gdańsk"}, {0, "second", 2, u"Kraków"}});
    Settings root(nullptr);
    std::vector<Settings*> read = make_tree(root, {{-1, "root", 0, u""}, {0, "second", 0, u""}});
    std::vector<std::string> errors;
    TReader reader(&stream);
    reader.OnError = [&errors](TReader*, const UnicodeString& message, bool& handled) {
        errors.push_back(UTF8Encode(message));
        handled = true;
    };
    reader.ReadRootComponent(&root);
    EXPECT_EQ(errors, std::vector<std::string>{"Component \"first\" not found"});
    EXPECT_EQ(read[1]->Count(), 2);
    EXPECT_EQ(read[1]->Title(), UnicodeString(u"Kraków"));
    EXPECT_EQ(stream.Position(), stream.Size());
}

// An owned component without a name, which the reader could not find, is not written; the named
// one after it is read.
TEST(ComponentStreamTest, AnOwnedComponentWithoutANameIsNotWritten)
{
    const std::vector<Node> nodes{{-1, "root", 300, u"hall"}, {0, "", 5, u"part"}, {0, "second", 2, u"Kraków"}};
    TMemoryStream stream;
    write_tree(stream, nodes);
    Settings root(nullptr);
    std::vector<Settings*> read = make_tree(root, nodes);
    TReader(&stream).ReadRootComponent(&root);
    EXPECT_EQ(read[1]->Count(), 0);
    EXPECT_EQ(read[2]->Count(), 2);
    EXPECT_EQ(stream.Position(), stream.Size());
}

// A stream of owned components cut short anywhere is refused.
TEST(ComponentStreamTest, OwnedComponentsCutShortAreRefused)
{
    const std::vector<Node> nodes{{-1, "root", 300, u"hall"}, {0, "first", 1, u"Łódź"}, {1, "inner", 3, u"Gdańsk"}};
    TMemoryStream whole;
    write_tree(whole, nodes);
    for (std::int64_t size = 0; size < whole.Size(); ++size) {
        SCOPED_TRACE(size);
        TMemoryStream cut;
        cut.WriteBuffer(whole.Memory(), size);
        cut.SetPosition(0);
        Settings root(nullptr);
        make_tree(root, nodes);
        EXPECT_THROW(TReader(&cut).ReadRootComponent(&root), EReadError);
    }
}

namespace {

// Names whose length byte lies past the last value type's byte (vaDouble, 21).
const std::string kName22(22, 'm');
const std::string kName255(255, 'n');

class LongNamed : public TComponent {
public:
    explicit LongNamed(TComponent* owner) : TComponent(owner) {}
    int Middle() const { return m_middle; }
    void SetMiddle(int value) { m_middle = value; }
    int Longest() const { return m_longest; }
    void SetLongest(int value) { m_longest = value; }
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }

    const TPropList* PublishedProps() const override
    {
        static const TPropList list(nullptr, {published::integer(kName22.c_str(), &LongNamed::Middle, &LongNamed::SetMiddle, 0),
                                              published::integer(kName255.c_str(), &LongNamed::Longest, &LongNamed::SetLongest, 0),
                                              published::integer("Count", &LongNamed::Count, &LongNamed::SetCount, 0)});
        return &list;
    }

private:
    int m_middle{0};
    int m_longest{0};
    int m_count{0};
};

}

// The end of a property list is told by its marker alone: a name's length byte is no value type,
// whatever its value.
TEST(ComponentStreamTest, PropertyNamesOfAnyLengthUpTo255ReadBack)
{
    LongNamed written(nullptr);
    written.SetName(UnicodeString(std::u16string(255, u'c')));
    written.SetMiddle(22);
    written.SetLongest(255);
    written.SetCount(7);
    TMemoryStream stream;
    TWriter(&stream).WriteRootComponent(&written);

    LongNamed read(nullptr);
    stream.SetPosition(0);
    TReader(&stream).ReadRootComponent(&read);
    EXPECT_EQ(read.Name(), written.Name());
    EXPECT_EQ(read.Middle(), 22);
    EXPECT_EQ(read.Longest(), 255);
    EXPECT_EQ(read.Count(), 7);
    EXPECT_EQ(stream.Position(), stream.Size());
}

TEST(ComponentStreamTest, OnlyTheEndMarkerEndsAListAndNothingIsTaken)
{
    const std::pair<unsigned char, bool> cases[] = {{0, true}, {7, false}, {21, false}, {22, false}, {255, false}};
    for (auto [byte, end] : cases) {
        SCOPED_TRACE(int(byte));
        TMemoryStream stream;
        stream.Write(&byte, 1);
        stream.SetPosition(0);
        TReader reader(&stream);
        EXPECT_EQ(reader.EndOfList(), end);
        EXPECT_EQ(stream.Position(), 0);
    }
}

namespace {

enum Flag { flA, flB, flC };

class Flagged : public TComponent {
public:
    explicit Flagged(TComponent* owner) : TComponent(owner) {}
    Set<Flag> Flags() const { return m_flags; }
    void SetFlags(Set<Flag> flags) { m_flags = flags; }
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }
    TStringList* Recent() const { return &m_recent; }

    const TPropList* PublishedProps() const override
    {
        static const TPropList list(
            nullptr, {published::set("Flags", &Flagged::Flags, &Flagged::SetFlags, {{flA, "flA"}, {flB, "flB"}, {flC, "flC"}}, Set<Flag>{}),
                      published::integer("Count", &Flagged::Count, &Flagged::SetCount, 0),
                      published::object("Recent", &Flagged::Recent)});
        return &list;
    }

private:
    Set<Flag> m_flags;
    int m_count{0};
    mutable TStringList m_recent;
};

}

// What the instance cannot take goes to OnError and is passed over whole, a set or a collection
// with its item numbers included, also a collection given to a number or to an object that holds
// none; the reader stays in step and reads what follows.
TEST(ComponentStreamTest, WhatCannotBeAppliedIsReportedAndPassedOverInStep)
{
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        writer.WriteSignature();
        writer.WriteStr("Flagged");
        writer.WriteStr("");
        writer.WritePropName("Unknown");
        writer.WriteValue(vaSet);
        writer.WriteStr("flA");
        writer.WriteStr("");
        writer.WritePropName("Gone");
        writer.WriteValue(vaCollection);
        writer.WriteInteger(3);
        writer.WriteListBegin();
        writer.WritePropName("Count");
        writer.WriteInteger(5);
        writer.WriteListEnd();
        writer.WriteListEnd();
        writer.WritePropName("Count");
        writer.WriteValue(vaCollection);
        writer.WriteListEnd();
        writer.WritePropName("Recent");
        writer.WriteValue(vaCollection);
        writer.WriteListBegin();
        writer.WriteListEnd();
        writer.WriteListEnd();
        writer.WritePropName("Flags");
        writer.WriteValue(vaSet);
        writer.WriteStr("flB");
        writer.WriteStr("flC");
        writer.WriteStr("");
        writer.WritePropName("Count");
        writer.WriteInteger(7);
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    Flagged read(nullptr);
    std::vector<std::string> errors;
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.OnError = [&errors](TReader*, const UnicodeString& message, bool& handled) {
        errors.push_back(UTF8Encode(message));
        handled = true;
    };
    reader.ReadRootComponent(&read);
    EXPECT_EQ(errors, (std::vector<std::string>{"Property Unknown does not exist", "Property Gone does not exist",
                                                "Property Count holds no collection", "Property Recent holds no collection"}));
    EXPECT_EQ(read.Flags(), (Set<Flag>{flB, flC}));
    EXPECT_EQ(read.Count(), 7);
    EXPECT_EQ(stream.Position(), stream.Size());
}

namespace {

class StreamedRow : public TCollectionItem {
public:
    explicit StreamedRow(TCollection* collection) : TCollectionItem(collection) {}
    int Width() const { return m_width; }
    void SetWidth(int width) { m_width = width; }

    const TPropList* PublishedProps() const override
    {
        static const TPropList list(nullptr, {published::integer("Width", &StreamedRow::Width, &StreamedRow::SetWidth, 0)});
        return &list;
    }

private:
    int m_width{0};
};

class StreamedRows : public TComponent {
public:
    explicit StreamedRows(TComponent* owner) : TComponent(owner) {}
    TCollection* Items() const { return &m_items; }
    int Count() const { return m_count; }
    void SetCount(int count) { m_count = count; }

    const TPropList* PublishedProps() const override
    {
        static const TPropList list(nullptr, {published::object("Items", &StreamedRows::Items),
                                              published::integer("Count", &StreamedRows::Count, &StreamedRows::SetCount, 0)});
        return &list;
    }

private:
    mutable TCollection m_items{collection_item_class<StreamedRow>()};
    int m_count{0};
};

}

// Items stored with their order numbers (as older files have them, in every integer size) read in
// the order they stand, each with its own values, and what follows the list is read in step.
TEST(ComponentStreamTest, CollectionItemsWithOrderNumbersReadInTheOrderTheyStand)
{
    const std::int64_t orders[] = {5, 300, 70000, 1099511627776};
    TMemoryStream stream;
    {
        TWriter writer(&stream);
        writer.WriteSignature();
        writer.WriteStr("StreamedRows");
        writer.WriteStr("");
        writer.WritePropName("Items");
        writer.WriteValue(vaCollection);
        int width = 10;
        for (std::int64_t order : orders) {
            writer.WriteInteger(order);
            writer.WriteListBegin();
            writer.WritePropName("Width");
            writer.WriteInteger(width++);
            writer.WriteListEnd();
        }
        writer.WriteListBegin(); // and one without a number
        writer.WritePropName("Width");
        writer.WriteInteger(width);
        writer.WriteListEnd();
        writer.WriteListEnd();
        writer.WritePropName("Count");
        writer.WriteInteger(7);
        writer.WriteListEnd();
        writer.WriteListEnd();
    }
    StreamedRows read(nullptr);
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.ReadRootComponent(&read);
    std::vector<int> widths;
    for (int i = 0; i < read.Items()->Count(); ++i)
        widths.push_back(static_cast<const StreamedRow*>(read.Items()->Items(i))->Width());
    EXPECT_EQ(widths, (std::vector<int>{10, 11, 12, 13, 14}));
    EXPECT_EQ(read.Count(), 7);
    EXPECT_EQ(stream.Position(), stream.Size());
}
