/*
 * Keeps the one shared state, created on the first call of State, and finds texts and files
 * through it.
 */
#include "menu/shared_state.h"

#include "platform/paths.h"
#include "platform/text_encoding.h"

namespace numi {

SharedState& State() {
    static SharedState state;
    return state;
}

const std::string& SharedState::Text(const std::string& section, const std::string& key) const {
    static const std::string missing = "?";
    // Both parts are lowered, so Texts must hold lower-case keys: "KIDS" and "Picture" look for
    // "kids/picture".
    auto it = Texts.find(AsciiLower(section) + "/" + AsciiLower(key));
    return it == Texts.end() ? missing : it->second;
}

std::filesystem::path SharedState::DataPath(const std::string& name) const {
    return ResolveNoCase(ProgramDir, "data/" + name);
}

std::filesystem::path SharedState::ResourcePath(const std::string& name) const {
    return ResolveNoCase(ProgramDir, "res/" + name);
}

}  // namespace numi
