/*
 * Holds the program's single block of shared state and hands out references to its parts, so a
 * change made through one accessor is seen by every caller. The block is built at the first call
 * of State(). The rest looks up texts and builds paths from what start-up put into that block.
 */
#include "services/shared_state.h"

#include <system_error>

#include "platform/paths.h"
#include "services/screen_host.h"
#include "platform/text_encoding.h"

namespace numi {

namespace {

// Before the wiring (and in tests of a single service) no other screen exists.
class NoScreens : public ScreenHost {
public:
    Form* Screen(const std::string&) override { return nullptr; }
    void LaunchExercise(const std::string&, const Launch&) override {}
    void ShowSummary() override {}
    void SetSummaryBackground(const std::filesystem::path&) override {}
    void ShowSoundDialog() override {}
    void RunCredits(Form&, const std::vector<std::string>&, const std::vector<std::string>&) override {}
};

}  // namespace

ScreenHost& Screens() {
    // Callers always get a usable host, but its Screen returns null, so that result needs a check.
    static NoScreens none;
    return Services().Screens ? *Services().Screens : none;
}

SharedState& State() {
    static SharedState state;
    return state;
}

Settings& CurrentSettings() { return State().settings; }
RunState& CurrentRun() { return State().run; }
ProgramServices& Services() { return State().services; }

const std::string& ProgramServices::Text(const std::string& section, const std::string& key) const {
    static const std::string missing = "?";
    // Both parts are lowered before the lookup, so Texts must be filled with lower-case keys:
    // "Kids" and "Title" look for "kids/title".
    auto it = Texts.find(AsciiLower(section) + "/" + AsciiLower(key));
    return it == Texts.end() ? missing : it->second;
}

std::filesystem::path ProgramServices::DataPath(const std::string& name) const {
    return ResolveNoCase(ProgramDir, "data/" + name);
}

std::filesystem::path ProgramServices::ResourcePath(const std::string& name) const {
    return ResolveNoCase(ProgramDir, "res/" + name);
}

std::filesystem::path ProgramServices::SharedFolder(const std::string& name) const {
    std::error_code ec;
    if (!ContentOnly) {
        // If the current folder cannot be read or holds no such directory, the program's own
        // folder is used, without checking that it exists.
        std::filesystem::path here = ResolveNoCase(std::filesystem::current_path(ec), name);
        if (!ec && std::filesystem::is_directory(here, ec)) return here;
    }
    return ResolveNoCase(ProgramDir, name);
}

}  // namespace numi
