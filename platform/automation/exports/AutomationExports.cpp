// The module's automation entry: the C functions the driving program finds by name. The program
// answers for the user through the C host it attaches.

#include "platform/automation/Automation.h"
#include "platform/automation/AutomationAbi.h"
#include "platform/win/CodePages.h"

#include <memory>
#include <string>

#define AUTOMATION_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// UTF-8 crosses the C boundary, while the code inside works in UTF-16.
std::string utf8(const UnicodeString& text) { return win::utf16_to_utf8(text.str()); }
// A null pointer from the C side becomes an empty string, so callers needing to tell null from
// empty must test the pointer first.
UnicodeString utf16(const char* text) { return UnicodeString(win::utf8_to_utf16(text != nullptr ? text : "")); }

class CHost : public AutomationHost {
public:
    explicit CHost(const PlatformAutomationHost& host) : m_host(host) {}

    int modal(const UnicodeString& caption, const std::function<bool()>& still_open) override
    {
        // A lambda without captures converts to a plain C function pointer. The std::function
        // itself travels beside it as the opaque window argument, and the const_cast is needed
        // only because that argument is not const; ask casts the const back. The driver may call
        // ask only until modal returns, since still_open is a borrowed reference.
        auto ask = [](void* window) { return (*static_cast<const std::function<bool()>*>(window))() ? 1 : 0; };
        // The converted caption is a temporary that dies when this statement ends, so the driver
        // must copy it to keep it.
        return m_host.modal(m_host.context, utf8(caption).c_str(), ask,
                            const_cast<std::function<bool()>*>(&still_open));
    }

    std::optional<UnicodeString> dialog(CommonDialog kind, const UnicodeString& title) override
    {
        const char* value = m_host.dialog(m_host.context, static_cast<int>(kind), utf8(title).c_str());
        // Null means the user gave no answer; an empty string is still an answer. The text is
        // copied into a UnicodeString before returning.
        return value != nullptr ? std::optional<UnicodeString>(utf16(value)) : std::nullopt;
    }

    std::optional<UnicodeString> menu(const UnicodeString& name) override
    {
        const char* entry = m_host.menu(m_host.context, utf8(name).c_str());
        return entry != nullptr ? std::optional<UnicodeString>(utf16(entry)) : std::nullopt;
    }

    int message_box(const UnicodeString& text, const UnicodeString& caption, UINT flags) override
    {
        return m_host.message_box(m_host.context, utf8(text).c_str(), utf8(caption).c_str(), flags);
    }

private:
    PlatformAutomationHost m_host;
};

// Members are destroyed in reverse order, so the automation goes before the host it was built on.
struct Attached {
    std::unique_ptr<CHost> host;
    std::unique_ptr<Automation> automation;
};

Attached& attached()
{
    static Attached state;
    return state;
}

}

AUTOMATION_EXPORT int platform_automation_attach(const PlatformAutomationHost* host)
{
    Attached& state = attached();
    // The same order holds when attaching again: the automation is released before its host. A
    // null host stops here and leaves the module detached.
    state.automation.reset();
    state.host.reset();
    if (host != nullptr) {
        // CHost copies the struct, so the caller's may go after this call, but its context and
        // functions must stay usable while attached.
        state.host = std::make_unique<CHost>(*host);
        state.automation = std::make_unique<Automation>(*state.host);
    }
    return 1;
}

AUTOMATION_EXPORT int platform_automation_run(int count, const char* const* words, PlatformAutomationReporter report,
                                              void* context)
{
    Attached& state = attached();
    if (state.automation == nullptr) {
        report(context, kAutomationError, "the module's windows are not attached to a driver");
        return 0;
    }
    std::vector<UnicodeString> action;
    for (int i = 0; i < count; ++i)
        action.push_back(utf16(words[i]));
    // Lines are reported while the action is still running, and each text pointer is good only
    // during its report call. An empty error string means success.
    UnicodeString error = state.automation->run(action, [&](bool printed, const UnicodeString& line) {
        report(context, printed ? kAutomationPrinted : kAutomationSaid, utf8(line).c_str());
    });
    if (error.IsEmpty())
        return 1;
    report(context, kAutomationError, utf8(error).c_str());
    return 0;
}
