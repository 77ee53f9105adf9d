/*
 * Holds recorded shell requests, the printer list and the user's turn. Requests only pile up until
 * one is opened by its index, which starts a process and waits for it to end.
 */
#include "platform/viewer/DesktopServices.h"

#include "platform/win/CodePages.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace talmera {

ActionResult DesktopServices::open_shell_request(std::size_t index) const
{
    if (index >= m_requests.size())
        return ActionResult::failure("there is no shell request " + std::to_string(index + 1) + " to open");
    std::string file = win::utf16_to_utf8(m_requests[index].file);
    std::string program = "xdg-open";
    char* arguments[] = {program.data(), file.data(), nullptr};
    pid_t child = 0;
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    int error = posix_spawnp(&child, program.c_str(), nullptr, nullptr, arguments, environ);
    if (error != 0)
        return ActionResult::failure("cannot start xdg-open: " + std::string(std::strerror(error)));
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return ActionResult::failure("xdg-open could not open " + file);
    return ActionResult::success();
}

void DesktopServices::take_turn()
{
    if (!m_turn || m_in_turn)
        return;
    m_in_turn = true;
    // The destructor clears the flag even when the turn throws; otherwise every later turn would
    // be refused.
    struct Leave {
        bool& flag;
        ~Leave() { flag = false; }
    } leave{m_in_turn};
    m_turn();
}

void DesktopServices::add_printer(DesktopPrinter printer, bool is_default)
{
    // Done before the printer is moved from. Passing false leaves an earlier default in place.
    if (is_default)
        m_default = printer.name;
    for (DesktopPrinter& known : m_printers) {
        if (known.name == printer.name) {
            known = std::move(printer);
            return;
        }
    }
    m_printers.push_back(std::move(printer));
}

// Refills one member string, so the text behind the returned reference changes with the next call.
const std::u16string& DesktopServices::spooler_text()
{
    m_spooler_text.clear();
    auto number = [](std::uint32_t value) {
        std::string digits = std::to_string(value);
        return std::u16string(digits.begin(), digits.end());
    };
    for (const DesktopPrinter& printer : m_printers) {
        m_spooler_text += printer.name + u'\t' + printer.port + u'\t' + number(printer.attributes) + u'\t' +
                          number(printer.status) + u'\t' + (printer.name == m_default ? u"1" : u"0") + u'\n';
    }
    return m_spooler_text;
}

}
