// talmera: the stand-in of the host viewer. It loads the plug-in module the way the host does,
// reports what it sees of it, plays a session script when given one, and unloads it again.

#include "platform/viewer/SessionRunner.h"
#include "platform/viewer/Viewer.h"
#include "platform/win/CodePages.h"
#include "tools/talmera/TransportPrinter.h"

#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

// The exit code of a script that skipped itself, as test runners count a skipped test.
constexpr int kSkipped = 77;

// The command line's settings. An empty model_path or script means that step is left out;
// plugin_path gets its default in parse.
struct Options {
    std::string plugin_path;
    std::string model_path;
    std::string language{"en"};
    bool show_calls{true};
    std::string script;
};

void print_usage()
{
    std::cout << "usage: talmera [--plugin PATH] [--model PATH] [--language CODE] [--quiet] [--script PATH]\n"
                 "  --plugin PATH    the plug-in module (default: plugins/brenso.so beside talmera)\n"
                 "  --model PATH     an IFC model to open once the plug-in is loaded\n"
                 "  --language CODE  the host's language code (default: en)\n"
                 "  --quiet          do not list the host calls the plug-in made\n"
                 "  --script PATH    play the session script (- reads standard input)\n";
}

// Finds the folder of the running executable through /proc, so the default plug-in path does not
// depend on the directory talmera is started from. The current directory is the fallback when the
// link cannot be read.
std::filesystem::path program_folder()
{
    char buffer[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return std::filesystem::current_path();
    // readlink writes no terminating null, so the string is built from the returned length.
    return std::filesystem::path(std::string(buffer, static_cast<size_t>(length))).parent_path();
}

// Returns false for an unknown argument and also for an option whose value is missing, since the
// `i + 1 < argc` test then fails and the argument falls through to the last branch. The word after
// an option is taken as it is: "--script --quiet" names a script called "--quiet". A repeated
// option keeps its last value.
bool parse(int argc, char** argv, Options& options)
{
    // Set before the loop so that --plugin can replace it.
    options.plugin_path = (program_folder() / "plugins" / "brenso.so").string();
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--plugin" && i + 1 < argc) {
            options.plugin_path = argv[++i];
        } else if (arg == "--model" && i + 1 < argc) {
            options.model_path = argv[++i];
        } else if (arg == "--language" && i + 1 < argc) {
            options.language = argv[++i];
        } else if (arg == "--script" && i + 1 < argc) {
            options.script = argv[++i];
        } else if (arg == "--quiet") {
            options.show_calls = false;
        } else {
            return false;
        }
    }
    return true;
}

// Plug-in strings may be null, which prints as "(none)"; others are converted to UTF-8 for the
// console.
std::string text(const char16_t* value) { return value != nullptr ? win::utf16_to_utf8(value) : "(none)"; }

// A language file the plug-in asked for and could not read, and the one it reads instead.
void report_language(talmera::LoadedPlugin& plugin)
{
    const talmera::LanguageTexts& texts = plugin.texts();
    for (const std::string& path : texts.unread()) {
        std::cerr << "talmera: warning: the language file " << path << " is missing; ";
        // An empty path means that no other language file took the place of the unread one.
        if (texts.path().empty())
            std::cerr << "the plug-in shows its texts' keys\n";
        else
            std::cerr << "the plug-in uses " << texts.path() << " instead\n";
    }
}

void print_calls(talmera::CallLog& log)
{
    for (const talmera::HostCall& call : log.calls())
        std::cout << "  " << call.to_string() << "\n";
    // Clearing after each listing keeps a call from showing up again under the next heading.
    log.clear();
}

}

// Loads the plug-in, shows its details, then opens the model and plays the script if they were
// given, and unloads last. The exit code is 2 for a bad command line, 1 for a failure to load,
// open or play, kSkipped for a script that skipped itself, and 0 otherwise.
int main(int argc, char** argv)
{
    // A write past the file-size limit (ulimit -f) then fails as on a full disk and the save says
    // so, instead of the signal ending the session with the scratch file left behind.
    std::signal(SIGXFSZ, SIG_IGN);

    Options options;
    if (!parse(argc, argv, options)) {
        print_usage();
        return 2;
    }

    talmera::Viewer viewer;
    // The language is set before the plug-in is added, so it is in place by the time the plug-in
    // loads.
    viewer.set_language(win::utf8_to_utf16(options.language));

    auto module = talmera::PluginModule::open(options.plugin_path);
    if (!module.loaded()) {
        std::cerr << "talmera: cannot load the plug-in: " << module.error() << "\n";
        return 1;
    }
    std::cout << "talmera: loaded " << module.path() << "\n";
    // The module moves into the viewer here; from now on it is reached through `plugin`, and
    // `module` must not be used again.
    talmera::LoadedPlugin& plugin = viewer.add_plugin(std::move(module));

    if (!plugin.attach()) {
        std::cerr << "talmera: the module has no entry point\n";
        return 1;
    }
    auto version = plugin.api_version();
    auto info = plugin.info();
    // Both results are needed, as the lines below dereference them without further tests.
    if (!version || !info) {
        std::cerr << "talmera: the module does not export get_api_verion and get_plugin_info\n";
        return 1;
    }
    std::cout << "plug-in API version: " << version->major << "." << version->minor << "\n"
              << "plug-in information:\n"
              << "  name: " << text(info->name) << "\n"
              << "  producer: " << text(info->producer) << "\n"
              << "  web page: " << text(info->web_page) << "\n"
              << "  e-mail: " << text(info->email) << "\n"
              << "  description: " << text(info->description) << "\n"
              << "  folder: " << text(info->folder) << "\n";

    if (!plugin.load(viewer.main_window())) {
        std::cerr << "talmera: the module does not export on_plugin_load\n";
        return 1;
    }
    // Pushes the plug-in's details out before any language warning goes to standard error, which
    // keeps them in order when both streams share a terminal or log.
    std::cout.flush();
    report_language(plugin);
    if (options.show_calls) {
        std::cout << "host calls while loading:\n";
        print_calls(viewer.calls());
    }

    if (!options.model_path.empty()) {
        talmera::IfcReadResult result = viewer.open_model(options.model_path);
        if (!result) {
            std::cerr << "talmera: cannot open " << options.model_path << ": " << result.message() << "\n";
            // The plug-in is already loaded at this point, so this early return unloads it first.
            viewer.remove_plugins();
            return 1;
        }
        // Warnings do not stop the run; the model stays open and the script is still played.
        for (const talmera::IfcReadWarning& warning : result.warnings)
            std::cerr << "talmera: warning: " << options.model_path << ": " << warning.message() << "\n";
        // Pending events are handled before the counts and the call list, so calls the plug-in
        // makes in answer to them are listed under opening the model.
        viewer.process_events();
        std::cout << "model: " << options.model_path << "\n"
                  << "  objects: " << viewer.model()->size() << "\n"
                  << "  IfcElementAssembly objects: " << viewer.model()->count_of_type("IfcElementAssembly") << "\n";
        if (options.show_calls) {
            std::cout << "host calls while opening the model:\n";
            print_calls(viewer.calls());
        }
    }

    int exit_code = 0;
    // A failure is said last, after the unload, so that whatever reads the last line finds it.
    std::string failure;
    if (!options.script.empty()) {
        // The runner lives only inside this block, so it and the printers that refer to it are
        // gone before the plug-in is unloaded.
        talmera::SessionRunner runner(viewer, std::cout);
        // Must come before run_file, or the script could not use `print transports`.
        talmera::add_transport_printer(runner);
        // A failure takes precedence: the skip text is looked at only when the script played
        // without an error.
        if (talmera::ActionResult played = runner.run_file(options.script); !played) {
            failure = played.error;
            exit_code = 1;
        } else if (!runner.skipped().empty()) {
            std::cout << "talmera: skipped the script: " << runner.skipped() << "\n";
            exit_code = kSkipped;
        }
    }

    // Unloading comes before the last listing so that the calls made during it are included. The
    // heading is left out when the log is empty.
    viewer.remove_plugins();
    if (options.show_calls && !viewer.calls().calls().empty()) {
        std::cout << "host calls while unloading:\n";
        print_calls(viewer.calls());
    }
    std::cout << "talmera: plug-in unloaded\n";
    if (!failure.empty()) {
        // Standard output is flushed first so that the failure really ends up as the last line
        // when both streams go to one place.
        std::cout.flush();
        std::cerr << "talmera: " << failure << "\n";
    }
    return exit_code;
}
