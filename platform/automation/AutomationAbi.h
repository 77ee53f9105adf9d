#pragma once
// The C interface between a module's window automation and the program that drives it. A module
// that carries the platform exports the two functions below; the program finds them by name in
// the module, since the module's platform is its own copy, out of the program's reach. Texts are
// NUL-terminated UTF-8.

extern "C" {

// What the driving program answers for the user while an action runs.
struct PlatformAutomationHost {
    void* context;
    // A modal window came up. Answers a modal result (1 ok, 2 cancel) to end it at once; or runs
    // the next actions inside the window while `still_open(window)` answers non-zero and then
    // answers 0.
    int (*modal)(void* context, const char* caption, int (*still_open)(void* window), void* window);
    // A common dialog (kind: 0 open, 1 save, 2 colour, 3 folder, 4 input query; the CommonDialog
    // order): the chosen value (a path, "#RRGGBB", a text), or null when the user cancels it. The
    // text stays valid until the next call.
    const char* (*dialog)(void* context, int kind, const char* title);
    // A popup menu opened without an entry chosen ahead: the caption of the entry to click, or
    // null to close the menu.
    const char* (*menu)(void* context, const char* name);
    // A message box: the button pressed (IDOK, IDYES...).
    int (*message_box)(void* context, const char* text, const char* caption, unsigned flags);
};

// How platform_automation_run reports: a line of what happened, a line of what a print printed,
// or why the action failed.
enum PlatformAutomationReport { kAutomationSaid = 0, kAutomationPrinted = 1, kAutomationError = 2 };
using PlatformAutomationReporter = void (*)(void* context, int kind, const char* text);

// Makes `host` answer for the user in the module (null lets go); answers 1.
using PlatformAutomationAttach = int (*)(const PlatformAutomationHost* host);
// Runs one action given as words ("press", "OK"); answers 1 when it was done, 0 when it failed.
using PlatformAutomationRun = int (*)(int count, const char* const* words, PlatformAutomationReporter report,
                                      void* context);
}

constexpr const char* kPlatformAutomationAttach = "platform_automation_attach";
constexpr const char* kPlatformAutomationRun = "platform_automation_run";
