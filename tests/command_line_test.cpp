#include <gtest/gtest.h>

#include "app/command_line.h"

namespace numi {
namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, OptionsAndMistakes) {
    const struct {
        std::vector<std::string> args;
        Action action;
        bool windowed;
        std::string language;
        std::string mistakeMentions;  // a word the message must name, for Action::Mistake
    } cases[] = {
        {{}, Action::Run, false, "", ""},
        {{"--windowed"}, Action::Run, true, "", ""},
        {{"--language", "english"}, Action::Run, false, "english", ""},
        {{"--language=polski", "--windowed"}, Action::Run, true, "polski", ""},
        // The last of two language options counts, as with most programs.
        {{"--language", "english", "--language", "polski"}, Action::Run, false, "polski", ""},
        {{"--help"}, Action::Help, false, "", ""},
        {{"-h"}, Action::Help, false, "", ""},
        {{"--version"}, Action::Version, false, "", ""},
        {{"--windowed", "--version", "--help"}, Action::Help, true, "", ""},
        // A mistake is never hidden behind --help.
        {{"--help", "--fullscreen"}, Action::Mistake, false, "", "--fullscreen"},
        {{"--fullscreen"}, Action::Mistake, false, "", "--fullscreen"},
        {{"-w"}, Action::Mistake, false, "", "-w"},
        {{"--Windowed"}, Action::Mistake, false, "", "--Windowed"},
        {{"--windowed=yes"}, Action::Mistake, false, "", "--windowed=yes"},
        {{"lesson.ini"}, Action::Mistake, false, "", "lesson.ini"},
        {{"--language"}, Action::Mistake, false, "", "--language"},
        {{"--language="}, Action::Mistake, false, "", "language"},
        // A language is one folder of LANGUAGE/: no way out of it.
        {{"--language", "../../etc"}, Action::Mistake, false, "", "../../etc"},
        {{"--language=english/../.."}, Action::Mistake, false, "", "english/../.."},
        {{"--language", ".."}, Action::Mistake, false, "", ".."},
        {{"--language", "a\\b"}, Action::Mistake, false, "", "a\\b"},
        {{"--language", "/usr/share"}, Action::Mistake, false, "", "/usr/share"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        CommandLine parsed = ParseCommandLine(c.args);
        EXPECT_EQ(parsed.action, c.action);
        if (c.action == Action::Mistake) {
            EXPECT_NE(parsed.mistake.find(c.mistakeMentions), std::string::npos) << parsed.mistake;
            continue;
        }
        EXPECT_TRUE(parsed.mistake.empty());
        EXPECT_EQ(parsed.windowed, c.windowed);
        EXPECT_EQ(parsed.language, c.language);
    }
}

}  // namespace
}  // namespace numi
