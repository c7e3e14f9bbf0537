// The README's list of what the skin engine refuses gives each cut's message as the engine logs it,
// with its type: a message or a limit that changes fails here until the list says it too.
#include "tests/framework/appengine/parser/RecordingSkinParser.h"

#include "framework/appengine/parser/CParseBudget.h"
#include "framework/appengine/parser/SkinLoadReport.h"
#include "tests/support/CTempFolder.h"

#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>

using namespace Vesk;
using namespace Vesk::AppEngine;

namespace {

// A message as the README's table writes it: the type's letter (errors E, warnings W, none for the
// report's own lines) and the text in backticks.
std::string Listed(int32_t type, const std::string& text)
{
    const char* letter = type == 0 ? "E " : type == 1 ? "W " : "";
    return letter + ("`" + text + "`");
}

// The one warning or error a parse of the skin logs, with the template names the README writes as
// <name>.
std::string ParseMessage(const std::string& skin)
{
    CoreUtilities::CMemMessageLog log;
    Test::CRecordingSkinParser parser(&log);
    (void)parser.ParseString(skin.c_str());
    EXPECT_EQ(log.CountMessages(), 1) << skin;
    if (log.CountMessages() < 1)
        return {};
    return Listed(log.GetMessageType(0), std::regex_replace(log.GetMessageText(0), std::regex("'T[0-9]*"), "'<name>"));
}

// The last line of a text (without its line break).
std::string LastLine(std::string text)
{
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text.substr(text.rfind('\n') + 1);
}

void LogMany(CoreUtilities::CMemMessageLog& log, int count)
{
    for (int i = 0; i < count; ++i)
        log.Log(0, ("m" + std::to_string(i)).c_str(), 0);
}

} // namespace

TEST(SkinLimitsInTheReadme, EachCutIsListedWithTheMessageTheEngineLogs)
{
    std::vector<std::string> messages;
    // The budgets of a load, each asked for one more than its default limit.
    for (int kind = 0; kind < CParseBudget::kKindCount; ++kind) {
        const auto budgetKind = static_cast<CParseBudget::EKind>(kind);
        CoreUtilities::CMemMessageLog log;
        CParseBudget budget;
        EXPECT_FALSE(budget.Spend(budgetKind, budget.GetLimit(budgetKind) + 1, &log));
        ASSERT_EQ(log.CountMessages(), 1);
        messages.push_back(Listed(log.GetMessageType(0), log.GetMessageText(0)));
    }
    // A template that recurses, and templates that invoke each other 300 deep.
    messages.push_back(ParseMessage(R"(<SKIN><TEMPLATE id="T"><T/><T/></TEMPLATE><T/></SKIN>)"));
    std::string chain = "<SKIN>";
    for (int i = 0; i < 300; ++i)
        chain += "<TEMPLATE id=\"T" + std::to_string(i) + "\"><T" + std::to_string(i + 1) + "/></TEMPLATE>";
    messages.push_back(ParseMessage(chain + "<T0/></SKIN>"));
    // The report's box and file, each given one entry more than it lists.
    CoreUtilities::CMemMessageLog boxLog;
    LogMany(boxLog, 101);
    messages.push_back(Listed(-1, LastLine(ComposeSkinLoadReport(boxLog, true, false, nullptr).informativeText)));
    TestSupport::CTempFolder folder;
    CoreUtilities::CMemMessageLog fileLog;
    LogMany(fileLog, 1001);
    WriteSkinLoadReport(fileLog, folder.Sub("report.txt").c_str(), true, false, folder.Sub("skin.xml").c_str());
    // The file's last line is the last entry (the load's outcome); the count comes before it.
    std::string report = TestSupport::CTempFolder::ReadFile(folder.Sub("report.txt"));
    EXPECT_EQ(LastLine(report), "m1000");
    report.resize(report.rfind('\n', report.find_last_not_of('\n')));
    const std::string fileLine = LastLine(report);
    messages.push_back(Listed(-1, std::regex_replace(fileLine, std::regex("^[0-9]+ "), "<n> ")));

    const std::string readme = TestSupport::CTempFolder::ReadFile(LUMBRA_SOURCE_ROOT "/README.md");
    for (const std::string& message : messages)
        EXPECT_NE(readme.find("| " + message + " |"), std::string::npos) << "the README's skin limits lack " << message;
}
