#pragma once
// What the viewer's desktop offers every module of the program besides message boxes: the shell
// requests to open documents, which are recorded and opened only when asked, and the printers
// the print spooler lists, which a session sets up.

#include "platform/viewer/ActionResult.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace talmera {

struct ShellRequest {
    std::u16string operation;
    std::u16string file;
    std::u16string parameters;
    std::u16string directory;
};

struct DesktopPrinter {
    std::u16string name;
    std::u16string port;
    std::uint32_t attributes{0};
    std::uint32_t status{0};
};

class DesktopServices {
public:
    void record_shell_request(ShellRequest request) { m_requests.push_back(std::move(request)); }
    const std::vector<ShellRequest>& shell_requests() const { return m_requests; }
    // Opens the file of the request (0 the first) with xdg-open, the file as its one argument
    // and no shell between; fails when there is no such request or xdg-open cannot be started.
    ActionResult open_shell_request(std::size_t index) const;

    // Adds a printer, or replaces the one of that name; `is_default` makes it the default.
    void add_printer(DesktopPrinter printer, bool is_default);
    const std::vector<DesktopPrinter>& printers() const { return m_printers; }
    // The spooler's list: one printer a line, "name<TAB>port<TAB>attributes<TAB>status<TAB>default".
    const std::u16string& spooler_text();

    // What the user does while a module's message pump gives the screen its turn; the session
    // runner sets it. A turn taken inside a turn does nothing.
    void set_turn(std::function<void()> turn) { m_turn = std::move(turn); }
    void take_turn();

private:
    std::function<void()> m_turn;
    bool m_in_turn{false};
    std::vector<ShellRequest> m_requests;
    std::vector<DesktopPrinter> m_printers;
    std::u16string m_default;
    std::u16string m_spooler_text;
};

}
