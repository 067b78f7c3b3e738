#include "app/command_line.h"

#include "platform/paths.h"

namespace numi {

namespace {

CommandLine Mistake(std::string text) {
    CommandLine c;
    c.action = CommandLine::Action::Mistake;
    c.mistake = std::move(text);
    return c;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    // --help and --version win over anything else on the line, as people expect of them; the
    // rest is still read first so that a mistake is never hidden behind them.
    bool help = false, version = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--help" || a == "-h") {
            help = true;
        } else if (a == "--version") {
            version = true;
        } else if (a == "--windowed") {
            c.windowed = true;
        } else if (a == "--language" || a.rfind("--language=", 0) == 0) {
            std::string name;
            if (a == "--language") {
                if (i + 1 >= args.size()) return Mistake("option --language needs the name of a language");
                name = args[++i];
            } else {
                name = a.substr(std::string("--language=").size());
            }
            // The name becomes one folder below LANGUAGE/: nothing that could lead elsewhere.
            if (!IsSingleDirectoryName(name))
                return Mistake("\"" + name + "\" is not a language name (one folder of LANGUAGE/, without \"/\" or \"..\")");
            c.language = name;
        } else if (a.rfind("-", 0) == 0) {
            return Mistake("unknown option \"" + a + "\"");
        } else {
            return Mistake("numi takes no file or other word: \"" + a + "\"");
        }
    }
    if (help) c.action = CommandLine::Action::Help;
    else if (version) c.action = CommandLine::Action::Version;
    return c;
}

std::string UsageText(const std::string& programName) {
    return "Usage: " + programName +
           " [OPTION]...\n"
           "An arithmetic and counting trainer for young children, on the whole screen.\n"
           "\n"
           "  --windowed        play in a window instead of on the whole screen\n"
           "  --language NAME   start in the language NAME (english, polski, ...) for this run\n"
           "  --help            show this text and end\n"
           "  --version         show the version and end\n"
           "\n"
           "Settings are kept per user in $XDG_CONFIG_HOME/numi/numi.ini (~/.config/numi/) when numi\n"
           "is installed, or beside the program in a folder of its own that can be written.\n";
}

}  // namespace numi
