// The main dialog without a display: its commands driven as messages, the file
// dialogs and boxes answered by a script.
#include "RosterwrightTestSupport.h"

#include "RosterwrightApp.h"
#include "RosterwrightDlg.h"
#include "RosterwrightResources.h"

#include "support/EstabFixture.h"
#include "editors/estab/EstabArchive.h"
#include "editors/estab/EstabContext.h"
#include "estab/EstabForce.h"
#include "estab/EstabVehicle.h"
#include "estab/EstabWeapon.h"
#include "platform/dc.h"
#include "platform/desktop.h"
#include "platform/dialog_window.h"
#include "platform/dialogs.h"
#include "platform/message.h"
#include "platform/system.h"
#include "platform/text.h"

using namespace rosterwright;

namespace {

// Sets the six record kinds but not `images`, which keeps whatever default ExportOptions gives it.
// Callers pass an image map to ExportXML as well.
ExportOptions DialogEverything()
{
    ExportOptions options;
    options.weapons = options.vehicles = options.radios = options.ammunition = options.forces =
        options.formationEffects = true;
    return options;
}

// A database file as XML with everything in it: two files with equal texts hold the same records.
std::string ExportedText(const std::string& path)
{
    // The context is a local one, so the dialog under test is not involved. The collected images
    // are dropped on return, which means that comparing two results covers the XML text and not
    // the picture data.
    EstabContext context;
    context.Open(path);
    std::string text;
    EstabImageMap images;
    context.ExportXML(DialogEverything(), text, &images);
    return text;
}

// The order matters: the state strings in the first test have one character per entry. Position 0
// is All, 1 is Equipment, 2 to 5 are the four kinds under Equipment, then forces and formation
// effects.
const std::int32_t kBoxes[] = {IDC_ALL,    IDC_EQUIPMENT, IDC_WEAPONS, IDC_VEHICLES,
                               IDC_RADIOS, IDC_AMMOS,     IDC_FORCES,  IDC_FORMATION_EFFECTS};

// Runs the real dialog headless and owns the process-wide hooks it needs: text engine, prompter,
// display mode and resource module. They are installed before the dialog is created and taken back
// after it is destroyed. A test queues file answers in `prompter`, sends commands, then reads the
// label, the log and the boxes.
class RosterwrightDialog : public RosterwrightTest {
protected:
    void SetUp() override
    {
        RosterwrightTest::SetUp();
        // the HTML export looks for its style sheet beside the running program, here the test's
        // (copied under a name of its own and renamed, as tests run side by side)
        const fs::path sheet = fs::path(platform::ProgramFolder()) / "Rosterwright.xsl";
        // The copy sits in the same folder as its target, so the rename stays within one file
        // system and replaces the sheet in one step. A test running alongside finds a complete
        // sheet, never a half-written one.
        const fs::path copy = sheet.string() + "." + std::to_string(::getpid());
        fs::copy_file(kProgramDir + "/Rosterwright.xsl", copy, fs::copy_options::overwrite_existing);
        fs::rename(copy, sheet);
        platform::SetTextEngine(platform::CreateFixedTextEngine());
        // The previous prompter is kept so that TearDown can put it back.
        before = platform::SetPrompter(&prompter);
        platform::SetDialogDisplay(platform::DialogDisplay::Headless);
        platform::RegisterResourceModule(&RosterwrightResources(platform::ResourceModuleKind::Program));
        dialog = std::make_unique<CRosterwrightDlg>();
        // A fatal failure here skips the test body, but TearDown still runs, so the hooks above
        // are undone in that case too.
        ASSERT_TRUE(dialog->Create());
    }
    void TearDown() override
    {
        // The dialog goes first, while the resources, prompter and text engine it was created with
        // are still in place. The prompter must be uninstalled before the fixture ends, because it
        // is a member and the global pointer to it would otherwise dangle.
        dialog.reset();
        platform::UnregisterResourceModule(&RosterwrightResources(platform::ResourceModuleKind::Program));
        platform::SetDialogDisplay(platform::DialogDisplay::Console);
        platform::SetPrompter(before);
        platform::SetTextEngine(nullptr);
        RosterwrightTest::TearDown();
    }

    // SendMessage returns after the handler has run, so a test can check the outcome on the next
    // line. The message goes straight to the dialog, so it also arrives for a button that is
    // disabled, which the first test relies on.
    void Command(std::int32_t id) { platform::SendMessage(dialog->Handle(), platform::msg::Command, id); }
    // A check box clicked: it toggles itself, then its command runs.
    void Click(std::int32_t id)
    {
        platform::TemplateDialog& d = dialog->Dialog();
        d.CheckItem(id, !d.IsItemChecked(id));
        Command(id);
    }
    std::string Label()
    {
        std::string text;
        dialog->Dialog().GetItemText(IDC_FILE_LABEL, text);
        return text;
    }
    std::string Log()
    {
        std::string text;
        dialog->Dialog().GetItemText(IDC_LOG, text);
        return text;
    }
    // The texts of the boxes shown since the last call; each is captioned with the program's name.
    std::vector<std::string> Boxes()
    {
        // Reading consumes: `seenBoxes` moves past what is returned, so a second call with no new
        // box gives an empty vector. After boxes A and B the first call returns both, and if C
        // follows, the next returns C alone. The prompter keeps its full history, so Shown() can
        // still be asked for flags afterwards.
        std::vector<std::string> texts;
        for (; seenBoxes < prompter.Shown().size(); ++seenBoxes) {
            const platform::MessageBoxRequest& box = prompter.Shown()[seenBoxes];
            EXPECT_EQ(box.caption, "Rosterwright");
            // The low four bits of the flags select the buttons. The icon bits lie above them and
            // are masked out, so information, warning and error boxes all pass here.
            EXPECT_EQ(box.flags & 0xF, platform::MB_OK);
            texts.push_back(box.text);
        }
        return texts;
    }
    std::string Path(const std::string& name) const { return (folder / name).string(); }

    // A file dialog takes a queued answer; with none queued it counts as cancelled. Queue one path
    // for each command that is meant to go through.
    platform::ScriptedPrompter prompter;
    std::size_t seenBoxes = 0;
    platform::Prompter* before = nullptr;
    std::unique_ptr<CRosterwrightDlg> dialog;
};

TEST_F(RosterwrightDialog, TheBoxesAndButtonsFollowTheContextAndEachOther)
{
    platform::TemplateDialog& d = dialog->Dialog();
    // Gives one character per box in the order of kBoxes. With `true` it shows the check marks as
    // x or a dot, with `false` the enabled state as e or a dash; "e-------" means that All alone
    // can be clicked.
    auto states = [&](bool checked) {
        std::string s;
        for (std::int32_t id : kBoxes)
            s += checked ? (d.IsItemChecked(id) ? 'x' : '.') : (d.IsItemEnabled(id) ? 'e' : '-');
        return s;
    };
    // All boxes start checked, so a fresh dialog exports everything, but they are disabled until
    // there is a context to export from.
    EXPECT_EQ(states(true), "xxxxxxxx");
    EXPECT_EQ(states(false), "--------");
    for (std::int32_t id : {IDC_EXPORT_XML, IDC_IMPORT_XML, IDC_EXPORT_HTML, IDC_EXPORT_EXA, IDC_IMPORT_EXA,
                            IDC_REMOVE_BLANK_PICTURES, IDC_FIX_BOMBARD})
        EXPECT_FALSE(d.IsItemEnabled(id)) << id;
    // Save As is enabled even before a context exists, which is why it is also among the commands
    // tried below without one.
    for (std::int32_t id : {IDC_NEW_ESTAB, IDC_OPEN_ESTAB, IDC_SAVE_ESTAB_AS})
        EXPECT_TRUE(d.IsItemEnabled(id)) << id;
    EXPECT_EQ(Label(), "<no estab file open>");

    // without a context the commands on it do nothing: no file dialog, no box, no crash
    for (std::int32_t id : {IDC_SAVE_ESTAB_AS, IDC_EXPORT_XML, IDC_IMPORT_XML, IDC_EXPORT_HTML, IDC_EXPORT_EXA,
                            IDC_IMPORT_EXA, IDC_REMOVE_BLANK_PICTURES, IDC_FIX_BOMBARD})
        Command(id);
    EXPECT_TRUE(prompter.FileDialogsShown().empty());
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(dialog->GetContext(), nullptr);

    Command(IDC_NEW_ESTAB);
    ASSERT_NE(dialog->GetContext(), nullptr);
    EXPECT_EQ(Label(), "<new estab file>");
    // All is still checked and overrides the rest, so it is the one box that becomes available.
    EXPECT_EQ(states(false), "e-------");
    EXPECT_TRUE(d.IsItemEnabled(IDC_EXPORT_XML));
    EXPECT_TRUE(d.IsItemEnabled(IDC_IMPORT_XML));
    Click(IDC_ALL);
    EXPECT_EQ(states(false), "ee----ee") << "the equipment boxes stay off while Equipment is checked";
    Click(IDC_EQUIPMENT);
    EXPECT_EQ(states(false), "eeeeeeee");

    // what an export takes from the boxes: images always, All or Equipment override the boxes below them
    struct Case {
        std::vector<std::int32_t> checked;
        const char* kinds; // weapons vehicles radios ammunition forces formation effects
    } cases[] = {
        {{}, "......"},
        {{IDC_ALL}, "xxxxxx"},
        {{IDC_EQUIPMENT}, "xxxx.."},
        {{IDC_WEAPONS, IDC_AMMOS, IDC_FORCES}, "x..xx."},
        {{IDC_VEHICLES, IDC_RADIOS, IDC_FORMATION_EFFECTS}, ".xx..x"},
    };
    // The boxes are set directly, without their commands, so no handler adjusts the others.
    // GetExportOptions must therefore work out the overrides itself: with Equipment alone checked
    // the four equipment kinds are on and the last two off, "xxxx..".
    for (const Case& c : cases) {
        for (std::int32_t id : kBoxes)
            d.CheckItem(id, false);
        for (std::int32_t id : c.checked)
            d.CheckItem(id, true);
        const ExportOptions o = dialog->GetExportOptions();
        std::string kinds;
        for (bool b : {o.weapons, o.vehicles, o.radios, o.ammunition, o.forces, o.formationEffects})
            kinds += b ? 'x' : '.';
        EXPECT_EQ(kinds, c.kinds);
        EXPECT_TRUE(o.images);
    }
    // checking All checks every box again
    Click(IDC_ALL);
    // The last case left All unchecked, so this click turned it on. The other boxes had mixed
    // states before it and are now checked and disabled.
    EXPECT_EQ(states(true), "xxxxxxxx");
    EXPECT_EQ(states(false), "e-------");
}

TEST_F(RosterwrightDialog, OpenKeepsTheOldContextWhenTheFileDoesNotOpen)
{
    const std::string bundled = kProgramDir + "/Estabs/Corps1944.hbe";
    prompter.AnswerFile(bundled);
    Command(IDC_OPEN_ESTAB);
    ASSERT_EQ(prompter.FileDialogsShown().size(), 1u);
    const platform::FileDialogRequest& request = prompter.FileDialogsShown()[0];
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.defaultExtension, ".hbe");
    EXPECT_EQ(request.filter, "Halberd Estab Files (*.hbe)|*.hbe||");
    EXPECT_EQ(request.fileName, "");
    EXPECT_TRUE(Boxes().empty());
    // Kept as a raw pointer to compare identity later: after a failed or cancelled open the dialog
    // must hold this very object, not another one with equal contents.
    EstabContext* opened = dialog->GetContext();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Label(), bundled);
    EXPECT_TRUE(dialog->Dialog().IsItemEnabled(IDC_IMPORT_XML));

    // Overwriting the first 64 bytes keeps the size unchanged, so the file is refused for its
    // contents and not for being missing or short.
    std::string damaged = ReadText(bundled);
    for (std::size_t i = 0; i < 64; ++i)
        damaged[i] = static_cast<char>(0xA5);
    // The stream is a temporary that closes at the end of this statement, so the bytes are on disk
    // before the dialog opens the file. The other one-line writes in these tests depend on the
    // same thing.
    std::ofstream(folder / "Damaged.hbe", std::ios::binary) << damaged;
    prompter.AnswerFile(Path("Damaged.hbe"));
    Command(IDC_OPEN_ESTAB);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot open the estab file"});
    EXPECT_EQ(dialog->GetContext(), opened);
    EXPECT_EQ(Label(), bundled);
    EXPECT_EQ(ReadText(folder / "Damaged.hbe"), damaged) << "the damaged file is left as it was";

    Command(IDC_OPEN_ESTAB); // no answer: cancelled
    // The third request proves that the dialog did ask. Cancelling is not an error, so no box
    // follows.
    EXPECT_EQ(prompter.FileDialogsShown().size(), 3u);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(dialog->GetContext(), opened);
    EXPECT_EQ(Label(), bundled);
}

TEST_F(RosterwrightDialog, ImportXMLAndSaveAsGiveWhatTheConsoleCompileGives)
{
    // Leaves Corps.xml in the test's folder, where the scripted answer below points.
    CopyBundled("Corps");
    Command(IDC_NEW_ESTAB);
    prompter.AnswerFile(Path("Corps.xml"));
    Command(IDC_IMPORT_XML);
    EXPECT_EQ(prompter.FileDialogsShown().back().filter, "XML Files (*.xml)|*.xml||");
    EXPECT_EQ(prompter.FileDialogsShown().back().defaultExtension, ".xml");
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Import complete."});
    // The mask 0xF0 picks out the icon bits, the part that Boxes() does not check.
    EXPECT_EQ(prompter.Shown().back().flags & 0xF0, platform::MB_ICONINFORMATION);
    const std::string log = Log();
    EXPECT_NE(log.find("Importing weapons\r\n"), std::string::npos) << log.substr(0, 400);
    EXPECT_EQ(log.find("FAILED"), std::string::npos);
    // The size test comes first because `size() - 2` is unsigned and would wrap for a log of fewer
    // than two characters.
    EXPECT_EQ(log.size() >= 2 ? log.substr(log.size() - 2) : "", "\r\n");
    EXPECT_EQ(dialog->GetContext()->GetLogger(), dialog.get());

    prompter.AnswerFile(Path("Dialog.hbe"));
    Command(IDC_SAVE_ESTAB_AS);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_TRUE(prompter.FileDialogsShown().back().save);
    EXPECT_EQ(Label(), Path("Dialog.hbe"));
    // Both databases are compared through their XML export, so the test asks for the same records
    // and does not demand identical database files.
    EXPECT_EQ(ExportedText(Path("Dialog.hbe")), ExportedText(kProgramDir + "/Estabs/Corps1944.hbe"));

    // a save that fails says so and leaves the label
    prompter.AnswerFile(Path("no-such-folder/x.hbe"));
    Command(IDC_SAVE_ESTAB_AS);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot save the estab file"});
    EXPECT_EQ(Label(), Path("Dialog.hbe"));
}

TEST_F(RosterwrightDialog, AnImportWithAFailingRecordWarnsAndLogsIt)
{
    CopyBundled("Corps");
    std::string source = ReadText(folder / "Corps.xml");
    const std::string from = "<muzzle-velocity>760</muzzle-velocity>";
    // Spoils just the first match, hence the single failed weapon expected below. If the bundled
    // text no longer contains this value, find gives npos and replace throws, so the test cannot
    // pass by accident.
    source.replace(source.find(from), from.size(), "<muzzle-velocity>fast</muzzle-velocity>");
    std::ofstream(folder / "Corps.xml", std::ios::binary) << source;
    Command(IDC_NEW_ESTAB);
    prompter.AnswerFile(Path("Corps.xml"));
    Command(IDC_IMPORT_XML);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Import complete.  One or more objects failed to import correctly.  "
                                                "Please examine the log for details."});
    const std::string log = Log();
    EXPECT_NE(log.find("Node 'muzzle-velocity' is not a valid int"), std::string::npos) << log.substr(0, 400);
    EXPECT_NE(log.find("  1 weapon FAILED to import\r\n"), std::string::npos);
    // The remaining records still went in: one bad weapon is reported without stopping the import.
    EXPECT_NE(log.find(" imported\r\n"), std::string::npos);

    // a second import starts a fresh log
    CopyBundled("Clean");
    // The answer can be queued before the New command because New shows no file dialog and leaves
    // it for the import.
    prompter.AnswerFile(Path("Clean.xml"));
    Command(IDC_NEW_ESTAB);
    Command(IDC_IMPORT_XML);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Import complete."});
    EXPECT_EQ(Log().find("FAILED"), std::string::npos);
}

TEST_F(RosterwrightDialog, ImportXMLRefusesWhatItCannotReadBeforeTouchingTheContext)
{
    Command(IDC_NEW_ESTAB);
    // larger than an establishment file may be, and never read
    {
        // The stream only creates an empty file and closes it at the end of the block. The resize
        // then stretches it to one byte over the limit without any content having to be written.
        std::ofstream big(folder / "Big.xml", std::ios::binary);
    }
    fs::resize_file(folder / "Big.xml", EstabArchive::kMaxXMLBytes + 1);
    prompter.AnswerFile(Path("Big.xml"));
    Command(IDC_IMPORT_XML);
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("Big.xml is larger than 64 MiB"), std::string::npos) << boxes[0];
    prompter.AnswerFile(Path("missing.xml"));
    Command(IDC_IMPORT_XML);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot read the file " + Path("missing.xml")});
    // Both refusals came before any record was processed, so nothing was logged.
    EXPECT_EQ(Log(), "");
    EXPECT_TRUE(dialog->Dialog().IsItemEnabled(IDC_IMPORT_XML)) << "the dialog stays usable";
}

TEST_F(RosterwrightDialog, ExportsWriteWholeFilesAndComeBackEqual)
{
    prompter.AnswerFile(kProgramDir + "/Estabs/Corps1944.hbe");
    Command(IDC_OPEN_ESTAB);
    std::string original;
    EstabImageMap originalImages;
    // Exported directly from the context as the reference for the rest of the test. The boxes are
    // still all checked, so the dialog's own export must produce the same text.
    dialog->GetContext()->ExportXML(DialogEverything(), original, &originalImages);
    ASSERT_FALSE(originalImages.empty());

    // a cancelled export writes nothing, not even the image folder
    Command(IDC_EXPORT_XML);
    EXPECT_TRUE(Boxes().empty());
    // The database was opened from the program's folder and not copied here, so the test's folder
    // holds nothing unless the export wrote to it.
    EXPECT_TRUE(fs::is_empty(folder));

    prompter.AnswerFile(Path("Out.xml"));
    Command(IDC_EXPORT_XML);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Export complete"});
    EXPECT_EQ(ReadText(folder / "Out.xml"), original);
    // The empty braces make a default directory iterator, which is the end marker, so the distance
    // is the number of entries in the image folder: one file per picture.
    EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(folder / "Out_Images"), {})),
              originalImages.size());

    // re-imported into a new context it is the same establishment
    Command(IDC_NEW_ESTAB);
    prompter.AnswerFile(Path("Out.xml"));
    Command(IDC_IMPORT_XML);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Import complete."});
    std::string again;
    EstabImageMap againImages;
    dialog->GetContext()->ExportXML(DialogEverything(), again, &againImages);
    EXPECT_EQ(again, original);

    // the archive's round trip
    prompter.AnswerFile(Path("Out.exa"));
    Command(IDC_EXPORT_EXA);
    EXPECT_EQ(prompter.FileDialogsShown().back().filter, "Estab XML Archive Files (*.exa)|*.exa||");
    // Unlike the XML export, a successful archive export shows no box.
    EXPECT_TRUE(Boxes().empty());
    Command(IDC_NEW_ESTAB);
    prompter.AnswerFile(Path("Out.exa"));
    Command(IDC_IMPORT_EXA);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Import complete."});
    // Emptied so that the text of the previous round trip cannot satisfy the comparison.
    again.clear();
    dialog->GetContext()->ExportXML(DialogEverything(), again, &againImages);
    EXPECT_EQ(again, original);

    prompter.AnswerFile(Path("Out.html"));
    Command(IDC_EXPORT_HTML);
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
    EXPECT_EQ(prompter.FileDialogsShown().back().filter, "HTML Files (*.html)|*.html||");
    EXPECT_EQ(prompter.FileDialogsShown().back().defaultExtension, ".html");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(ReadText(folder / "Out.html").find("Panzer IV Ausf H"), std::string::npos);

    // only the boxes' kinds go out
    platform::TemplateDialog& d = dialog->Dialog();
    // All has to be switched off first, since checking it would check every other box again.
    // Everything was checked until now, so each click here clears a box, and ammunition is the one
    // left.
    Click(IDC_ALL);
    Click(IDC_EQUIPMENT);
    for (std::int32_t id : {IDC_WEAPONS, IDC_VEHICLES, IDC_RADIOS, IDC_FORMATION_EFFECTS, IDC_FORCES})
        Click(id);
    ASSERT_TRUE(d.IsItemChecked(IDC_AMMOS));
    prompter.AnswerFile(Path("Ammo.xml"));
    Command(IDC_EXPORT_XML);
    // Takes the completion box off the list; its text does not matter here.
    Boxes();
    const std::string ammo = ReadText(folder / "Ammo.xml");
    // The space after the name keeps the search from matching a longer tag that merely begins with
    // the same letters.
    EXPECT_NE(ammo.find("<ammo "), std::string::npos);
    EXPECT_EQ(ammo.find("<weapon "), std::string::npos);
}

TEST_F(RosterwrightDialog, AFolderThatCannotBeWrittenLeavesTheOldFilesWhole)
{
    prompter.AnswerFile(kProgramDir + "/Estabs/Corps1944.hbe");
    Command(IDC_OPEN_ESTAB);
    std::ofstream(folder / "Old.xml") << "old text";
    // where the image folder should go there is a file: the pictures cannot be written
    std::ofstream(folder / "Old_Images") << "in the way";
    prompter.AnswerFile(Path("Old.xml"));
    Command(IDC_EXPORT_XML);
    const std::vector<std::string> boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The wording of the error is left open. What counts is that there is one box and that it does
    // not claim success.
    EXPECT_NE(boxes[0], "Export complete");
    EXPECT_EQ(ReadText(folder / "Old.xml"), "old text");
    EXPECT_EQ(ReadText(folder / "Old_Images"), "in the way");

    // Root can write regardless of permission bits, so the saves below would succeed. The part
    // above does not depend on permissions and has already run.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not hold for the superuser";
    fs::create_directories(folder / "locked");
    std::ofstream(folder / "locked/Old.hbe") << "old database";
    // Read and execute allow listing and entering the folder, but no entry can be created, renamed
    // or deleted. Old.hbe itself keeps its own write permission, so a save that overwrote it in
    // place would get through; the expected failure shows that saving needs to add or replace an
    // entry in the folder.
    fs::permissions(folder / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    prompter.AnswerFile(Path("locked/Old.hbe"));
    Command(IDC_SAVE_ESTAB_AS);
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Cannot save the estab file"});
    prompter.AnswerFile(Path("locked/Old.html"));
    Command(IDC_EXPORT_HTML);
    EXPECT_EQ(Boxes().size(), 1u);
    // Write access is given back before the checks, so that the folder's contents can be deleted
    // again whatever their outcome.
    fs::permissions(folder / "locked", fs::perms::owner_all);
    EXPECT_EQ(ReadText(folder / "locked/Old.hbe"), "old database");
    EXPECT_FALSE(fs::exists(folder / "locked/Old.html"));
}

TEST_F(RosterwrightDialog, TheRepairsCountWhatTheyMendAndSaySo)
{
    Command(IDC_NEW_ESTAB);
    Command(IDC_REMOVE_BLANK_PICTURES);
    Command(IDC_FIX_BOMBARD);
    // The two commands differ when there is nothing to do: the picture repair uses its usual
    // sentence with a count of 0, while the bombard repair has a sentence of its own.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Done!  There were 0 items of equipment whose picture was blank.  These have been removed.",
                           "No forces were found with inconsistent bombard/on-call support capability"}));

    EstabContext& context = *dialog->GetContext();
    estabfixture::SmallEstab e = estabfixture::BuildSmallEstab(context);
    // the tank's picture has no pixels: blank, and now shown by two weapons as well
    ASSERT_NE(e.tank->GetPicture(), nullptr);
    // One blank picture is now shared by the tank and two weapons. The repair counts items and not
    // pictures, so the message below says 3.
    e.rifle->SetPicture(e.tank->GetPicture());
    e.machineGun->SetPicture(e.tank->GetPicture());
    for (EstabForce* force : {e.alliedInfantry, e.alliedArmour, e.axisInfantry}) {
        // This is a local copy, so the change takes effect only once SetCapability stores it back.
        // Capability 9 is switched on for three forces, which the repair is expected to find
        // inconsistent.
        EstabCapability bombard = force->GetCapability(9);
        bombard.SetCapable(true);
        force->SetCapability(9, bombard);
    }
    Command(IDC_REMOVE_BLANK_PICTURES);
    Command(IDC_FIX_BOMBARD);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{
                           "Done!  There were 3 items of equipment whose picture was blank.  These have been removed.",
                           "Done!  There were 3 forces with inconsistent bombard/on-call support capability.  These "
                           "have been fixed."}));
    EXPECT_EQ(e.rifle->GetPicture(), nullptr);
    // The repair settles the conflict by leaving the force with capability 10.
    EXPECT_TRUE(e.axisInfantry->IsCapable(10));
}

TEST_F(RosterwrightDialog, TheLogGrowsByAppendingAndTheMenuHasTheAboutItem)
{
    for (int i = 0; i < 3; ++i)
        dialog->WriteLine("line " + std::to_string(i));
    EXPECT_EQ(Log(), "line 0\r\nline 1\r\nline 2\r\n");
    // Windows-1252 in the log
    dialog->WriteLine("Fla\xe4k");
    // Four lines have been written, each ending in a line break, and the empty line after the last
    // break counts too: 4 + 1 = 5.
    EXPECT_EQ(dialog->Dialog().GetItemLineCount(IDC_LOG), 5u);

    const auto& menu = dialog->SystemMenu();
    ASSERT_GE(menu.size(), 2u);
    EXPECT_EQ(menu.back().text, "&About Rosterwright...");
    EXPECT_EQ(menu.back().command, 16u);
    // An entry with empty text stands before the About item as a separator.
    EXPECT_EQ(menu[menu.size() - 2].text, "");
    // The argument 1 asks for the large icon and 0 for the small one. The drag icon queried below
    // must be the same handle as the large one.
    EXPECT_NE(platform::SendMessage(dialog->Handle(), platform::msg::GetIcon, 1, 0), 0);
    EXPECT_NE(platform::SendMessage(dialog->Handle(), platform::msg::GetIcon, 0, 0), 0);
    EXPECT_EQ(platform::SendMessage(dialog->Handle(), platform::msg::QueryDragIcon, 0, 0),
              platform::SendMessage(dialog->Handle(), platform::msg::GetIcon, 1, 0));
    // minimised, the dialog shows its icon in the middle of its client area
    platform::SendMessage(dialog->Handle(), platform::msg::SysCommand, platform::sc::Minimize, 0);
    ASSERT_TRUE(dialog->IsIconic());
    const platform::Size client = dialog->Dialog().ClientSize();
    const platform::Image iconic = dialog->Snapshot();
    // The snapshot includes the frame and caption, whereas the client size does not. The client
    // area's origin is therefore added: the border across, and the border plus the caption height
    // down.
    const int cx = platform::kFrameBorder + client.cx / 2, cy = platform::kFrameBorder + platform::kCaptionHeight + client.cy / 2;
    EXPECT_NE(iconic.GetColor(cx, cy), iconic.GetColor(cx - 40, cy)) << "the icon at the centre";
    // Both points lie 40 pixels or more from the centre, clear of the icon, and must show the same
    // plain background.
    EXPECT_EQ(iconic.GetColor(cx - 40, cy), iconic.GetColor(cx + 40, cy + 40)) << "nothing else in the client area";
    fs::create_directories("test-output");
    EXPECT_TRUE(platform::WritePngFile(iconic, "test-output/rosterwright-dialog-minimised.png"));
    platform::SendMessage(dialog->Handle(), platform::msg::SysCommand, platform::sc::Restore, 0);
    EXPECT_FALSE(dialog->IsIconic());

    dialog->Repaint();
    EXPECT_TRUE(platform::WritePngFile(dialog->Snapshot(), "test-output/rosterwright-dialog-headless.png"));
}

// The screen as the import's first log line finds it.
struct Probe : CRosterwrightDlg {
    void WriteLine(const std::string& text) override
    {
        // An image of width 0 means that nothing has been captured yet, so only the first line
        // takes a picture. It is taken before the base class adds the line, in the middle of the
        // import command.
        if (during.Width() == 0)
            during = platform::ComposeDesktop();
        CRosterwrightDlg::WriteLine(text);
    }
    platform::Image during;
};

TEST_F(RosterwrightDialog, TheWaitBoxIsOnTheScreenWhileTheImportRuns)
{
    // The fixture's own dialog is removed so that it does not appear in the captured desktop.
    // Command() works through that pointer, so the messages below are sent to the probe's handle
    // instead; TearDown's reset of an empty pointer does nothing.
    dialog.reset();
    CopyBundled("Corps");
    Probe probe;
    ASSERT_TRUE(probe.Create());
    platform::SendMessage(probe.Handle(), platform::msg::Command, IDC_NEW_ESTAB);
    prompter.AnswerFile(Path("Corps.xml"));
    platform::SendMessage(probe.Handle(), platform::msg::Command, IDC_IMPORT_XML);
    // Without this check a run that logged nothing would go on to read pixels from an empty image.
    ASSERT_GT(probe.during.Width(), 0);
    const platform::Image after = platform::ComposeDesktop();
    // the box is centred: its caption bar crosses the middle of the screen a little above it
    const platform::Color caption = platform::GetSysColor(platform::COLOR_ACTIVECAPTION);
    const int cx = after.Width() / 2;
    int captionRows = 0;
    // Looks at the 60 rows above the middle of the screen, in the centre column. A row counts if
    // it has the caption colour during the import and not afterwards, so a caption that stays on
    // the screen, such as the main dialog's, adds nothing.
    for (int y = after.Height() / 2 - 60; y < after.Height() / 2; ++y)
        captionRows += probe.during.GetColor(cx, y) == caption && after.GetColor(cx, y) != caption ? 1 : 0;
    // Nearly the full height of a caption bar must have appeared and gone again; two rows are
    // allowed as tolerance.
    EXPECT_GE(captionRows, platform::kCaptionHeight - 2);
    fs::create_directories("test-output");
    EXPECT_TRUE(platform::WritePngFile(probe.during, "test-output/rosterwright-dialog-wait.png"));
}

TEST_F(RosterwrightDialog, ACommandLineErrorIsShownInABoxWhereThereIsADisplay)
{
    // The current directory belongs to the whole process. It is restored before the first
    // assertion that could leave the test early, so later tests with relative paths are
    // unaffected.
    const std::string folderBefore = platform::GetCurrentDirectory();
    CRosterwrightApp app;
    // The option is given without the file name it requires. Initialisation then returns false,
    // and the exit code from Run is 1.
    app.SetArguments({"-compile"});
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.Run(), 1);
    platform::SetCurrentDirectory(folderBefore);
    ASSERT_EQ(prompter.Shown().size(), 1u);
    EXPECT_EQ(prompter.Shown()[0].text, "Command line error:\nERROR: Missing: Name of file to compile.\n");
    EXPECT_EQ(prompter.Shown()[0].caption, "Rosterwright");
    EXPECT_EQ(prompter.Shown()[0].flags, platform::MB_OK | platform::MB_ICONERROR);
}

} // namespace
