#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>

#include <unistd.h>

namespace numi {
namespace {

namespace fs = std::filesystem;

// The folder of src/ a file or an include belongs to: "toolkit", "exercises", "exercises/addsub".
std::string LayerOf(const std::string& relativePath) {
    fs::path dir = fs::path(relativePath).parent_path();
    return dir.generic_string();
}

// Which other folders a folder may include from. Folders not named here (the exercise modules)
// follow the exercises' rule; the app may include anything.
bool Allowed(const std::string& from, const std::string& to) {
    if (from == to || from == "app") return true;
    static const std::map<std::string, std::set<std::string>> below = {
        {"platform", {}},
        {"formats", {"platform"}},
        {"toolkit", {"formats", "platform"}},
        {"services", {"toolkit", "formats", "platform"}},
        {"progress", {"services", "toolkit", "formats", "platform"}},
        {"exercises", {"progress", "services", "toolkit", "formats", "platform"}},
        // The class page is the settings' screen of the class server, as the children page is the
        // progress's: both below the menu, never the other way.
        {"menu", {"classroom", "progress", "services", "toolkit", "formats", "platform"}},
        {"extras", {"progress", "services", "toolkit", "formats", "platform"}},
        {"classroom", {"progress", "services", "toolkit", "formats", "platform"}},
    };
    auto rule = below.find(from);
    if (rule != below.end()) return rule->second.count(to) > 0;
    // An exercise module: the kit and what the kit may use, never another exercise.
    if (from.rfind("exercises/", 0) == 0) return to == "exercises" || below.at("exercises").count(to) > 0;
    return false;
}

std::vector<std::string> WrongIncludes(const fs::path& root) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::vector<std::string> wrong;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        std::string from = LayerOf(fs::relative(entry.path(), root).generic_string());
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            std::string to = LayerOf(m[1].str());
            if (!Allowed(from, to))
                wrong.push_back(fs::relative(entry.path(), root).generic_string() + ":" + std::to_string(number) + " " +
                                m[1].str());
        }
    }
    return wrong;
}

TEST(LayersTest, TheRuleItself) {
    const struct {
        const char* from;
        const char* to;
        bool allowed;
    } cases[] = {
        {"services", "toolkit", true},        {"services", "menu", false},
        {"services", "exercises", false},     {"toolkit", "services", false},
        {"platform", "formats", false},       {"formats", "platform", true},
        {"exercises/addsub", "exercises", true}, {"exercises/addsub", "exercises/counting", false},
        {"exercises/addsub", "menu", false},  {"exercises", "exercises/addsub", false},
        {"menu", "extras", false},            {"extras", "menu", false},
        {"app", "exercises/muldiv", true},    {"menu", "app", false},
        {"progress", "services", true},       {"services", "progress", false},
        {"menu", "progress", true},           {"exercises/addsub", "progress", true},
        {"extras", "progress", true},         {"progress", "menu", false},
        {"progress", "extras", false},
        {"classroom", "progress", true},      {"menu", "classroom", true},
        {"classroom", "menu", false},         {"exercises", "classroom", false},
        {"app", "classroom", true},           {"progress", "classroom", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Allowed(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(LayersTest, NoIncludePointsUpwardOrSideways) {
    std::vector<std::string> wrong = WrongIncludes(fs::path(NUMI_SOURCE_DIR) / "src");
    std::string list;
    for (const std::string& w : wrong) list += w + "\n";
    EXPECT_TRUE(wrong.empty()) << list;
}

// The check looks at real files: a sideways include in a scratch tree is found.
TEST(LayersTest, AWrongIncludeInATreeIsFound) {
    fs::path root = fs::temp_directory_path() / ("numi-layers-" + std::to_string(::getpid()));
    fs::create_directories(root / "services");
    fs::create_directories(root / "exercises" / "addsub");
    std::ofstream(root / "services" / "a.cpp") << "#include \"services/a.h\"\n#include \"menu/main_menu.h\"\n";
    std::ofstream(root / "exercises" / "addsub" / "b.h") << "  #  include \"exercises/counting/c.h\"\n#include <vector>\n";
    std::vector<std::string> wrong = WrongIncludes(root);
    fs::remove_all(root);
    std::set<std::string> found(wrong.begin(), wrong.end());
    EXPECT_EQ(found, (std::set<std::string>{"services/a.cpp:2 menu/main_menu.h", "exercises/addsub/b.h:1 exercises/counting/c.h"}));
}

}  // namespace
}  // namespace numi
