// The scenario's units as tab-separated text and back: what the export writes,
// how each line of an edited text is read, what the report says, and the two
// clipboard commands of the editor's frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documents/Win32GameDocument.h"
#include "editors/scenario/ForceDataText.h"
#include "editors/scenario/PlotwrightResources.h"
#include "platform/clipboard.h"
#include "scenario/model/ScenScenario.h"
#include "scenario/model/ScenSide.h"
#include "scenario/units/ScenRealForce.h"
#include "support/PlotwrightSession.h"
#include "support/StateDigest.h"

namespace {

using testsupport::PlotwrightSession;

// Splits the text at each separator and keeps empty pieces, so there is at least one: "a\tb\t"
// split at a tab gives "a", "b" and "". Callers that want just the fields drop that last piece.
// The separator must not be empty, because start would then stay where it is and the loop would
// not end.
std::vector<std::string> Pieces(const std::string& text, const std::string& separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + separator.size())
        pieces.push_back(text.substr(start, at - start));
    pieces.push_back(text.substr(start));
    return pieces;
}

// Puts a tab after every field, the last one included, which is the shape of an exported unit
// line. It undoes Pieces once the empty piece after the last tab is gone; with that piece left in,
// the line would end in two tabs.
std::string JoinFields(const std::vector<std::string>& fields)
{
    std::string line;
    for (const std::string& field : fields)
        line += field + "\t";
    return line;
}

// Nineteen titles with a tab between them and none after the last, unlike the unit lines, which
// end in a tab. The tests index fields by these positions: 0 is the id, 1 the name, 3 the
// deployment and 5 the cohesion.
const char* const kTitleLine =
    "ObjID\tName\tDesignation\tDeploy-ment\tPers %\tCohesion %\tFreshness %\tMorale %\tExperience %\tTraining %\t"
    "Fitness %\tAggro %\tStubbornness %\tCmdr Leadership %\tCmdr Aggro %\tCmdr Determination %\tCmdr Efficiency %\t"
    "Cmdr Judgement %\tStaff Quality %\r\n";

class ForceDataTextTest : public ::testing::Test {
protected:
    // Exports the demo once and takes its first unit line apart. A failed ASSERT here makes gtest
    // skip the test body, so the tests use scenario, first and unit without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(session.Start({session.Demo()}));
        ASSERT_NE(session.Document(), nullptr);
        scenario = session.Document()->GetScenario();
        text = ForceDataText(*scenario);
        lines = Pieces(text, "\r\n");
        ASSERT_GT(lines.size(), 3u);
        first = Pieces(lines[1], "\t");
        first.pop_back(); // after the last tab
        ASSERT_EQ(first.size(), 19u);
        unit = Unit(first[0]);
        ASSERT_NE(unit, nullptr);
    }
    // Gives null when the id belongs to an object of another type, through the dynamic_cast. The
    // text must start with a number that fits an int, since std::stoi throws otherwise.
    ScenRealForce* Unit(const std::string& id)
    {
        return dynamic_cast<ScenRealForce*>(scenario->GetDatabase()->GetObject(92, std::stoi(id)));
    }
    // The title line and the first unit's line with one field replaced.
    std::string FirstLineWith(std::size_t field, const std::string& value)
    {
        std::vector<std::string> fields = first;
        fields[field] = value;
        return kTitleLine + JoinFields(fields) + "\r\n";
    }

    PlotwrightSession session;
    // Looked up in the session's document, like unit below, so neither is used after a test has
    // closed that document.
    ScenScenario* scenario = nullptr;
    std::string text;
    std::vector<std::string> lines;
    std::vector<std::string> first;
    ScenRealForce* unit = nullptr;
};

TEST_F(ForceDataTextTest, TheExportWritesEverySidesTreeAndReadsBackUnchanged)
{
    EXPECT_EQ(text.substr(0, std::string(kTitleLine).size()), kTitleLine);
    // Every line a unit, its 19 values each followed by a tab; the sides' top units in order.
    int units = 0;
    for (std::size_t l = 1; l + 1 < lines.size(); ++l, ++units) {
        EXPECT_EQ(lines[l].back(), '\t') << lines[l];
        EXPECT_EQ(Pieces(lines[l], "\t").size(), 20u) << lines[l];
    }
    EXPECT_EQ(lines.back(), "") << "the text ends with CR LF";
    std::vector<std::string> tops;
    for (const CPodIDPtr<ScenSide>& side : scenario->GetSides())
        if (side.Get() && side.Get()->GetTopForce())
            tops.push_back(std::to_string(side.Get()->GetTopForce()->GetObjectID()));
    ASSERT_EQ(tops.size(), 2u);
    EXPECT_EQ(first[0], tops[0]);
    EXPECT_EQ(first[1], unit->GetName());
    // The raw value carries 12 fraction bits, so adding a half and shifting by 12 rounds to the
    // nearest whole percent. If 0.6 is held as 2457/4096, times 100 it is 59.99, plus 0.5 it is
    // 60.49, and the shift leaves 60; without the half it would leave 59.
    const int percent = (unit->GetCohesion() * 100 + CPodFloat(0.5)).GetRaw() >> 12;
    EXPECT_EQ(first[5], std::to_string(percent));

    // Read back unchanged: every unit updated, and the text it then gives is the same.
    const std::string report = ImportForceData(*scenario, text);
    EXPECT_EQ(report, "Import operation complete:\n\n" + std::to_string(units) +
                          " force(s) were successfully updated.\n");
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Import Force Data");
    EXPECT_EQ(session.prompter.Shown()[0].text, report);
    // The text holds whole percents, so the import may round a unit's value; the comparison is
    // between the two texts, where such rounding does not show.
    EXPECT_EQ(ForceDataText(*scenario), text);
}

TEST_F(ForceDataTextTest, EachLineIsReadOrCountedWithItsReasonAndTheReportSaysSo)
{
    const std::string none = "Import operation complete:\n\n0 force(s) were successfully updated.\n";
    EXPECT_EQ(ApplyForceDataText(*scenario, ""), none);
    EXPECT_EQ(ApplyForceDataText(*scenario, kTitleLine), none);
    EXPECT_EQ(ApplyForceDataText(*scenario, "no title at all"), none) << "the first line is skipped whatever it holds";

    EXPECT_EQ(ApplyForceDataText(*scenario, std::string(kTitleLine) + first[0] + "\t" + first[1] + "\t\r\n"),
              none + "\n1 force(s) were skipped due to lack of data.\n");

    // An id that names a side, not a unit; then eleven ids the scenario does not hold.
    const std::string side = std::to_string(scenario->GetSides()[0].Get()->GetObjectID());
    EXPECT_EQ(ApplyForceDataText(*scenario, FirstLineWith(0, side)),
              none + "\n1 force(s) were skipped due to unknown object IDs.\n(bad object IDs: " + side + ")\n");
    std::string eleven = kTitleLine;
    for (int i = 0; i < 11; ++i) {
        std::vector<std::string> fields = first;
        // The eleventh id is not a number, and it is counted with the unknown ids instead of
        // stopping the import. The report names the first ten and puts "..." for the rest, so x
        // itself does not appear.
        fields[0] = i == 10 ? "x" : std::to_string(900000 + i);
        eleven += JoinFields(fields) + "\r\n";
    }
    EXPECT_EQ(ApplyForceDataText(*scenario, eleven),
              none + "\n11 force(s) were skipped due to unknown object IDs.\n(bad object IDs: 900000, 900001, 900002, "
                     "900003, 900004, 900005, 900006, 900007, 900008, 900009, ...)\n");

    // A deployment of 6, and a tab inside the name that shifts the columns: the unit is left as it was.
    const std::string before = ForceDataText(*scenario);
    // Badly formed lines are listed by name, taken from the text and not from the scenario: the
    // line split by a tab is reported as Split.
    const std::string bad = none + "\n1 force(s) were skipped due to badly formed data.\n(forces with badly formed data: ";
    EXPECT_EQ(ApplyForceDataText(*scenario, FirstLineWith(3, "6")), bad + first[1] + ")\n");
    EXPECT_EQ(ApplyForceDataText(*scenario, FirstLineWith(1, "Split\tName")), bad + "Split)\n");
    EXPECT_EQ(ForceDataText(*scenario), before);
}

TEST_F(ForceDataTextTest, NumberFieldsReadAsTheirLeadingDecimalOrMakeTheLineBadlyFormed)
{
    // The proportion is a hundredth of the field: 55.5 gives 0.555. Text after the number is
    // dropped and a negative value is kept, while a field without a leading number, one that is
    // not finite or one too large for the fixed point spoils the whole line.
    struct Case {
        const char* field;
        bool read;
        double proportion;
    } cases[] = {
        {"55.5", true, 0.555}, {" 55abc", true, 0.55}, {"-5", true, -0.05}, {"abc", false, 0},
        {"", false, 0},        {"nan", false, 0},      {"inf", false, 0},   {"1e300", false, 0},
    };
    for (const Case& c : cases) {
        // Taken anew for each row, because the rows that are read change the unit: after "-5" the
        // cohesion is -0.05, and the five refused rows must leave it there.
        const CPodFloat before = unit->GetCohesion();
        const std::string report = ApplyForceDataText(*scenario, FirstLineWith(5, c.field));
        if (c.read) {
            EXPECT_NE(report.find("1 force(s) were successfully updated"), std::string::npos) << c.field;
            EXPECT_EQ(unit->GetCohesion().GetRaw(), CPodFloat(c.proportion).GetRaw()) << c.field;
        } else {
            EXPECT_NE(report.find("badly formed data: " + first[1]), std::string::npos) << c.field << report;
            EXPECT_EQ(unit->GetCohesion().GetRaw(), before.GetRaw()) << c.field;
        }
    }
    // The deployment reads as an integer: spaces around it, nothing else.
    struct Deployment {
        const char* field;
        int32_t value; // -1: badly formed
    } deployments[] = {{" 2 ", 2}, {"3", 3}, {"2x", -1}, {"1 2", -1}, {"-1", -1}};
    // A refused row must keep the value of the row before: "3" sets 3, and "2x", "1 2" and "-1"
    // leave 3. A negative deployment is refused, so -1 is free to mark the refused rows.
    for (const Deployment& d : deployments) {
        const int32_t before = unit->GetDeployment();
        ApplyForceDataText(*scenario, FirstLineWith(3, d.field));
        EXPECT_EQ(unit->GetDeployment(), d.value < 0 ? before : d.value) << d.field;
    }
}

TEST_F(ForceDataTextTest, TheFramesCommandsPutTheExportOnTheClipboardAndImportItAfterAsking)
{
    // The prompter keeps its boxes in order for the whole test, so the counts below add up: one
    // for the export, one for the question answered No, two for the import and two for the empty
    // clipboard.
    session.Command(plotwright::kExportForces);
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Export Force Data");
    EXPECT_EQ(session.prompter.Shown()[0].text, "Force data has been exported");
    std::string clipboard;
    ASSERT_TRUE(platform::GetClipboardText(clipboard));
    EXPECT_EQ(clipboard, text);

    // No: nothing is read.
    platform::SetClipboardText(FirstLineWith(5, "60"));
    // The answer is set before the command, because the question is asked inside that call.
    session.prompter.Answer(platform::IDNO);
    const CPodFloat before = unit->GetCohesion();
    session.Command(plotwright::kImportForces);
    ASSERT_EQ(session.prompter.Shown().size(), 2u);
    EXPECT_EQ(session.prompter.Shown()[1].caption, "Import Force Data");
    EXPECT_EQ(session.prompter.Shown()[1].text,
              "This will replace all forces with the values found on the clipboard.\n\nAre you sure you want to do this?");
    EXPECT_EQ(unit->GetCohesion().GetRaw(), before.GetRaw());

    // Yes: the report.
    session.prompter.Answer(platform::IDYES);
    session.Command(plotwright::kImportForces);
    // Box 2 is the question again, so the report is box 3.
    ASSERT_EQ(session.prompter.Shown().size(), 4u);
    EXPECT_EQ(session.prompter.Shown()[3].text, "Import operation complete:\n\n1 force(s) were successfully updated.\n");
    EXPECT_EQ(unit->GetCohesion().GetRaw(), CPodFloat(0.6).GetRaw());

    // An empty clipboard: its box, after the question.
    platform::SetClipboardText("");
    session.prompter.Answer(platform::IDYES);
    session.Command(plotwright::kImportForces);
    ASSERT_EQ(session.prompter.Shown().size(), 6u);
    EXPECT_EQ(session.prompter.Shown()[5].text, "There is no force data on the clipboard");
    EXPECT_EQ(session.prompter.Shown()[5].caption, "Import Force Data");
}

// Follows one edit through the text, the model, the saved file, the reopened document and a
// running game. The digest ties the reopened scenario to the one that was in memory.
TEST_F(ForceDataTextTest, TheAlliedCohesionSetThroughTheTextIsSavedReopenedAndPlayed)
{
    // Every Allied unit's cohesion to 60 %.
    const ScenRealForce* top = scenario->GetSides()[0].Get()->GetTopForce();
    ASSERT_NE(top, nullptr);
    std::string edited = kTitleLine;
    int allied = 0;
    for (std::size_t l = 1; l + 1 < lines.size(); ++l) {
        std::vector<std::string> fields = Pieces(lines[l], "\t");
        fields.pop_back();
        const ScenRealForce* force = Unit(fields[0]);
        ASSERT_NE(force, nullptr);
        if (force->GetSide() == top->GetSide()) {
            fields[5] = "60";
            ++allied;
        }
        edited += JoinFields(fields) + "\r\n";
    }
    ASSERT_GT(allied, 1);
    ApplyForceDataText(*scenario, edited);
    for (std::size_t l = 1; l + 1 < lines.size(); ++l) {
        const ScenRealForce* force = Unit(Pieces(lines[l], "\t")[0]);
        if (force->GetSide() == top->GetSide()) {
            EXPECT_EQ(force->GetCohesion().GetRaw(), CPodFloat(0.6).GetRaw()) << force->GetName();
        }
    }

    const std::string path = session.Path("Scenarios/Cohesion.hbs");
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kSaveAs);
    ASSERT_EQ(session.Frame()->Text(), "Cohesion - Plotwright for Halberd");
    // Computed before the close, while scenario still points into an open document.
    const std::string saved = scentest::ComputeStateDigest(*scenario).ToString();
    session.Command(plotwright::kClose);
    session.prompter.AnswerFile(path);
    session.Command(plotwright::kOpen);
    ASSERT_NE(session.Document(), nullptr);
    EXPECT_EQ(scentest::ComputeStateDigest(*session.Document()->GetScenario()).ToString(), saved);
    session.prompter.Answer(platform::IDNO);
    session.Stop();

    std::unique_ptr<Win32GameDocument> game;
    // The editor is stopped by now and the game reads the file by its path, so what runs is what
    // was saved.
    ASSERT_NO_THROW(game = CreateGameDocumentForScenario(path));
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->GetScenario()->PrepareNewGame()); // started as a new game, not only opened
    // Gives one digest for each of the 120 minutes. It takes no document as an argument, so the
    // game has to be created and prepared first.
    const std::vector<scentest::StateDigest> minutes = scentest::RunMinutes(120);
    EXPECT_EQ(minutes.size(), 120u);
}

} // namespace
