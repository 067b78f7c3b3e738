#include <gtest/gtest.h>

#include "app/command_line.h"
#include "harness.h"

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
        // An option where a value belongs is the value missing, not a stray word after it.
        {{"--range", "--count", "10"}, Action::Mistake, false, "", "option --range needs a number, not the option \"--count\""},
        {{"--worksheet", "adding", "--count", "--seed", "1"}, Action::Mistake, false, "", "option --count needs a number"},
        {{"--language", "--windowed"}, Action::Mistake, false, "", "option --language needs the name of a language"},
        {{"--report", "-o", "--child", "Ola"}, Action::Mistake, false, "", "option -o needs the name of a file"},
        {{"--report", "--child", "-o", "x.pdf"}, Action::Mistake, false, "", "option --child needs the name of a child"},
        {{"--seed"}, Action::Mistake, false, "", "option --seed needs a number"},
        // A negative number is a value, and a wrong one.
        {{"--worksheet", "adding", "--range", "-5", "--count", "20", "--seed", "1", "-o", "a.pdf"}, Action::Mistake, false, "",
         "--range needs a whole number, not \"-5\""},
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

// --help and --version whose words are lost (a full disk, a file system that refuses them) end
// with a failure and say why on stderr, so a script that keeps them learns it.
TEST(CommandLineTest, AnAnswerThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        std::string said = test::Output("cd " + test::Quoted(NUMI_INSTALL_DIR) + " && ./numi " + option +
                                        " 2>&1 >/dev/full; echo \"status $?\"");
        EXPECT_NE(said.find("cannot write"), std::string::npos) << said;
        EXPECT_NE(said.find("status 1"), std::string::npos) << said;
        said = test::Output("cd " + test::Quoted(NUMI_INSTALL_DIR) + " && ./numi " + option + " >/dev/null; echo \"status $?\"");
        EXPECT_EQ(said, "status 0\n");
    }
}

}  // namespace
}  // namespace numi
