#include "platform/vcl/SysUtils.h"
#include "platform/vcl/TComponent.h"
#include "platform/vcl/TObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> g_events;

class Recorded : public TComponent {
public:
    Recorded(TComponent* owner, std::string name) : TComponent(owner), m_label(std::move(name))
    {
        SetName(UnicodeString(m_label));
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
