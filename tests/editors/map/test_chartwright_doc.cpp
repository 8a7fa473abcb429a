// The map document: opening what may lie in a map file, saving in place and
// under a new name, and the question before closing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "editors/map/ChartwrightDoc.h"
#include "editors/map/CWAction.h"
#include "editors/map/MapDialog.h"
#include "map/Map.h"
#include "support/MapEditorSession.h"

namespace {

namespace fs = std::filesystem;
using testsupport::MapEditorSession;

// Reads in binary so that the byte comparisons see the file as it lies on disk, without newline
// translation. A file that cannot be opened gives an empty string, not an error.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces whatever the file held. The stream is a temporary that dies at the end of the
// statement, so the bytes are flushed and the file is closed before the function returns and a
// test opens it.
void WriteBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The demo written anew as a database of another data version.
void WriteDemoAsVersion(MapEditorSession& session, const std::string& path, int version)
{
    CPodDatabase db;
    // The demo is opened read-only and its objects go out through Create under the new path, so
    // the demo file itself stays as it is. A failed ASSERT here leaves only this helper; the
    // calling test runs on.
    ASSERT_TRUE(db.Open(session.Demo().c_str(), CPodDatabase::kReadOnly));
    ASSERT_TRUE(db.Create(path.c_str(), version, CChartwrightDoc::kNodeDataSize));
    db.Close();
}

TEST(ChartwrightDoc, OpensTheDemoUnchangedAndNamesTheZoomInItsCaption)
{
    MapEditorSession session;
    ASSERT_TRUE(session.Open(session.Demo()));
    EXPECT_TRUE(session.prompter.Shown().empty());
    EXPECT_FALSE(session.document->IsModified());
    // a view starts at 8 metres per pixel
    EXPECT_EQ(session.document->GetCaption(), session.Demo() + " - 8 Metres Per Pixel");
    // The argument is a zoom step and not a number of metres: step 3 reads as 16 metres per pixel.
    // The caption has to follow the view without the document being touched.
    session.view->ZoomTo(3);
    EXPECT_EQ(session.document->GetCaption(), session.Demo() + " - 16 Metres Per Pixel");
    EXPECT_EQ(CChartwrightDoc::FindOpen(session.Demo()), session.document.get());
    // The same file spelled with a detour through its parent folder must find the same document,
    // so comparing the path strings as given would not be enough. Otherwise one file could be open
    // in two documents.
    EXPECT_EQ(CChartwrightDoc::FindOpen(session.Path("Maps/../Maps/Valmoro.hbp")), session.document.get());
}

TEST(ChartwrightDoc, AZeroByteFileStartsANewMapThroughTheDialog)
{
    MapEditorSession session;
    WriteBytes(session.Path("Empty.hbp"), "");
    {
        // Each dialog player lives in a block of its own, so the first is destroyed before the
        // second one is set up.
        testsupport::DialogPlayer player("Map Data", MapDialog::kWidthEdit, "8128", platform::IDCANCEL);
        EXPECT_FALSE(session.Open(session.Path("Empty.hbp")));
        EXPECT_EQ(player.shown, "8128");
    }
    EXPECT_EQ(session.document->GetMap(), nullptr);
    {
        // the width typed goes down to a multiple of 64
        testsupport::DialogPlayer player("Map Data", MapDialog::kWidthEdit, "8150", platform::IDOK);
        ASSERT_TRUE(session.Open(session.Path("Empty.hbp")));
    }
    ASSERT_NE(session.document->GetMap(), nullptr);
    // 8150 lies between 127 * 64 = 8128 and 128 * 64 = 8192 and is rounded down, not to the
    // nearest. The height of 7168 is not typed by the test; it comes from the dialog as offered.
    EXPECT_EQ(session.document->GetMap()->GetSize(), ZRSize<int32_t>(8128, 7168));
    // Accepting the dialog makes the map in memory only; the empty file must still be empty until
    // the user saves.
    EXPECT_EQ(std::filesystem::file_size(session.Path("Empty.hbp")), 0u);
    EXPECT_NE(session.document->GetMap()->GetLayer(42), nullptr);
    // it has no file yet: saving asks for one
    session.prompter.AnswerFile(session.Path("New.hbp"));
    EXPECT_TRUE(session.document->OnFileSave());
    ASSERT_EQ(session.prompter.FileDialogsShown().size(), 1u);
    EXPECT_EQ(session.prompter.FileDialogsShown()[0].title, "Save As");
    EXPECT_EQ(session.document->GetPathName(), session.Path("New.hbp"));
    // The size is read again from the new file, which shows that the dialog's values were stored
    // and not just held by the document.
    EXPECT_TRUE(session.Reopen());
    EXPECT_EQ(session.document->GetMap()->GetSize(), ZRSize<int32_t>(8128, 7168));
}

TEST(ChartwrightDoc, FilesThatHoldNoUsableMapAreRefusedAndLeftAlone)
{
    MapEditorSession session;
    const std::string demo = ReadBytes(session.Demo());
    // a Pod database without the map object (an establishment file would be one)
    {
        CPodDatabase db;
        // 134 is also the version a normal save writes, so this file is turned down for its
        // missing map object and not for its version.
        ASSERT_TRUE(db.Create(session.Path("NoMap.hbp").c_str(), 134, 128));
        db.Close();
    }
    WriteBytes(session.Path("Truncated.hbp"), demo.substr(0, demo.size() / 2));
    WriteBytes(session.Path("Text.hbp"), "not a map at all");
    // a map whose size lies outside what a map may be
    {
        CPodDatabase db;
        ASSERT_TRUE(db.Open(session.Demo().c_str(), CPodDatabase::kReadOnly));
        auto* map = dynamic_cast<Map*>(db.GetObject(Map::StaticClassNumber(), 1));
        ASSERT_NE(map, nullptr);
        // The size is changed only in the objects held in memory. Create then writes them to the
        // new path, which leaves a file that is sound apart from the width of 0.
        map->SetSize(ZRSize<int32_t>(0, 5000));
        ASSERT_TRUE(db.Create(session.Path("NoSize.hbp").c_str(), 134, 128));
        db.Close();
    }
    for (const char* name : {"NoMap.hbp", "Truncated.hbp", "Text.hbp", "NoSize.hbp"}) {
        SCOPED_TRACE(name);
        // Clearing the prompter for each file lets the check below count exactly one box per
        // refusal.
        session.prompter.Clear();
        const std::string path = session.Path(name);
        const std::string before = ReadBytes(path);
        EXPECT_FALSE(session.Open(path));
        ASSERT_EQ(session.prompter.Shown().size(), 1u);
        // For the two files that are real databases the box must name the path. For the text and
        // the cut-off file only the number of boxes is checked.
        if (std::string(name) != "Text.hbp" && std::string(name) != "Truncated.hbp") {
            EXPECT_NE(session.prompter.Shown()[0].text.find(path), std::string::npos);
        }
        EXPECT_EQ(session.document->GetMap(), nullptr);
        // The document is closed before the bytes are compared, so that anything written while
        // closing would show up too.
        session.Close();
        EXPECT_EQ(ReadBytes(path), before);
    }
}

// Bytes damaged anywhere in the stored objects either still open or are
// refused with a box, never thrown out of the open, and the file is left alone.
TEST(ChartwrightDoc, DamagedObjectsRefuseTheFileAtItsOpening)
{
    MapEditorSession session;
    const std::string demo = ReadBytes(session.Demo());
    const std::string path = session.Path("Damaged.hbp");
    int damaged = 0;
    for (size_t step = 1; step < 64; ++step) {
        std::string bytes = demo;
        // Spreads 63 places over the second half of the file. With a demo of 128128 bytes, half is
        // 64064 and a step is 64000 / 64 = 1000 bytes, so damage starts at 65064 and last at
        // 127064. The sizes are unsigned: the demo must have at least 128 bytes, or the
        // subtraction would wrap.
        const size_t at = demo.size() / 2 + step * (demo.size() / 2 - 64) / 64;
        for (size_t i = at; i < at + 16 && i < bytes.size(); ++i)
            bytes[i] = char(0xA5);
        // The bytes are copied afresh from the demo in each round, so a file carries one damaged
        // run of up to 16 bytes and not those of earlier rounds.
        WriteBytes(path, bytes);
        session.prompter.Clear();
        bool opened = false;
        // The result is assigned inside the macro because EXPECT_NO_THROW yields no value. If the
        // open throws, opened stays false.
        EXPECT_NO_THROW(opened = session.Open(path)) << at;
        // Only refusals that speak of damage are counted. A round may also open, when the run hits
        // bytes that are not checked, or be refused with another text.
        if (!opened && !session.prompter.Shown().empty() &&
            session.prompter.Shown()[0].text.find("damaged") != std::string::npos) {
            ++damaged;
            EXPECT_EQ(session.document->GetMap(), nullptr);
        }
        session.Close();
        EXPECT_EQ(ReadBytes(path), bytes) << at;
    }
    // Without this the test would also pass if no round ever reached the refusal it is about.
    EXPECT_GT(damaged, 0) << "some damage lies in the objects the open reads";
}

TEST(ChartwrightDoc, ANewerVersionIsOpenedOnlyWhenTheUserSaysSo)
{
    MapEditorSession session;
    const std::string path = session.Path("Newer.hbp");
    // 135 is one above the 134 that saving writes, the smallest step that counts as newer.
    WriteDemoAsVersion(session, path, 135);
    const std::string before = ReadBytes(path);

    session.prompter.Answer(platform::IDNO);
    EXPECT_FALSE(session.Open(path));
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Open Map");
    EXPECT_EQ(session.prompter.Shown()[0].flags, platform::MB_YESNO | platform::MB_ICONQUESTION);
    session.Close();
    // Saying no must leave the newer file byte for byte as it was, also after closing.
    EXPECT_EQ(ReadBytes(path), before);

    session.prompter.Answer(platform::IDYES);
    ASSERT_TRUE(session.Open(path));
    ASSERT_NE(session.document->GetMap(), nullptr);
    // a file of another version is never written in place
    session.prompter.AnswerFile(session.Path("Current.hbp"));
    EXPECT_TRUE(session.document->OnFileSave());
    // A plain Save went through the file dialog although the document has a path, because of the
    // version it was opened with.
    EXPECT_EQ(session.prompter.FileDialogsShown().size(), 1u);
    session.Close();
    EXPECT_EQ(ReadBytes(path), before);
    CPodDatabase saved;
    ASSERT_TRUE(saved.Open(session.Path("Current.hbp").c_str(), CPodDatabase::kReadOnly));
    // The copy is written in the version of the program, 134, and does not carry on the 135 of the
    // file it came from.
    EXPECT_EQ(saved.GetDataVersion(), 134);
}

TEST(ChartwrightDoc, AMissingGraphicsFolderIsResetAndCountsAsAChange)
{
    MapEditorSession session;
    ASSERT_TRUE(session.Open(session.Demo()));
    ASSERT_TRUE(session.document->GetMap()->SetGraphicsFolder("Graphics\\Map\\Elsewhere"));
    // The bad folder has to reach the disk first, since it is the opening that checks it.
    ASSERT_TRUE(session.document->OnFileSave());
    session.prompter.Clear();
    ASSERT_TRUE(session.Reopen());
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Map Path Error");
    EXPECT_NE(session.prompter.Shown()[0].text.find("(Graphics\\Map\\Elsewhere)"), std::string::npos);
    EXPECT_EQ(session.document->GetMap()->GetGraphicsFolder(), Map::kDefaultGraphicsFolder);
    // Nothing was edited since the open, yet the reset makes the map differ from its file, so
    // closing has to offer a save.
    EXPECT_TRUE(session.document->IsModified());
}

TEST(ChartwrightDoc, AFileOpenedReadOnlyIsSavedUnderANewName)
{
    MapEditorSession session;
    ASSERT_TRUE(session.Open(session.Demo()));
    const std::string before = ReadBytes(session.Demo());
    CPodDatabase& db = session.document->GetDatabase();
    // The store is closed and opened again underneath the document, which keeps its path but can
    // no longer write in place. The map is then fetched from the reopened store, not through a
    // pointer taken earlier.
    db.Close();
    ASSERT_TRUE(db.Open(session.Demo().c_str(), CPodDatabase::kReadOnly));
    dynamic_cast<Map*>(db.GetObject(Map::StaticClassNumber(), 1))->SetName("Renamed");
    // cancelled: nothing written
    EXPECT_FALSE(session.document->OnFileSave());
    EXPECT_EQ(session.prompter.FileDialogsShown().size(), 1u);
    session.prompter.AnswerFile(session.Path("Copy.hbp"));
    EXPECT_TRUE(session.document->OnFileSave());
    EXPECT_EQ(session.document->GetPathName(), session.Path("Copy.hbp"));
    EXPECT_EQ(session.document->GetTitle(), session.Path("Copy.hbp"));
    session.Close();
    EXPECT_EQ(ReadBytes(session.Demo()), before);
    ASSERT_TRUE(session.Open(session.Path("Copy.hbp")));
    EXPECT_EQ(session.document->GetMap()->GetName(), "Renamed");
}

TEST(ChartwrightDoc, AFailedSaveKeepsTheDocumentAsItWas)
{
    MapEditorSession session;
    ASSERT_TRUE(session.Open(session.Demo()));
    session.document->SetMapName("Kept");
    // The folder does not exist, so the new file cannot be created and the save fails after the
    // dialog was answered.
    session.prompter.AnswerFile(session.Path("No Such Folder/Map.hbp"));
    EXPECT_FALSE(session.document->OnFileSaveAs());
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    EXPECT_EQ(session.prompter.Shown()[0].text, "Save failed!");
    EXPECT_EQ(session.prompter.Shown()[0].caption, "Chartwright");
    // A failed Save As must not take over the new name, lose the edit or clear the modified mark.
    EXPECT_EQ(session.document->GetPathName(), session.Demo());
    EXPECT_EQ(session.document->GetMap()->GetName(), "Kept");
    EXPECT_TRUE(session.document->IsModified());
    // the store let go of the old file when the new one failed: the next save asks again
    session.prompter.AnswerFile(session.Path("Maps/Second.hbp"));
    EXPECT_TRUE(session.document->OnFileSave());
    // Two dialogs in all: one from the failed Save As and one from this plain Save, which could
    // not go back to the demo by itself.
    EXPECT_EQ(session.prompter.FileDialogsShown().size(), 2u);
    ASSERT_TRUE(session.Reopen());
    EXPECT_EQ(session.document->GetMap()->GetName(), "Kept");
}

TEST(ChartwrightDoc, SaveModifiedAsksOnlyAboutChanges)
{
    MapEditorSession session;
    ASSERT_TRUE(session.Open(session.Demo()));
    EXPECT_TRUE(session.document->SaveModified());
    EXPECT_TRUE(session.prompter.Shown().empty());
    const std::string before = ReadBytes(session.Demo());

    session.document->SetMapName("Asked");
    session.prompter.Answer(platform::IDCANCEL);
    // False tells the caller to stop closing. Cancel neither saves nor discards.
    EXPECT_FALSE(session.document->SaveModified());
    ASSERT_EQ(session.prompter.Shown().size(), 1u);
    // The mask keeps only the button bits, so the icon is left open.
    EXPECT_EQ(session.prompter.Shown()[0].flags & platform::MB_TYPEMASK, platform::MB_YESNOCANCEL);
    EXPECT_NE(session.prompter.Shown()[0].text.find(session.Demo()), std::string::npos);
    EXPECT_EQ(ReadBytes(session.Demo()), before);

    session.prompter.Answer(platform::IDNO);
    // No lets the closing go on without writing, but the document still counts as modified: the
    // next call asks again and takes the yes.
    EXPECT_TRUE(session.document->SaveModified());
    EXPECT_EQ(ReadBytes(session.Demo()), before);

    session.prompter.Answer(platform::IDYES);
    EXPECT_TRUE(session.document->SaveModified());
    ASSERT_TRUE(session.Reopen());
    EXPECT_EQ(session.document->GetMap()->GetName(), "Asked");
}

TEST(ChartwrightDoc, AMapSourceOpensUntitledAndIsNeverWrittenBack)
{
    MapEditorSession session;
    const std::string source = session.Path("Valmoro.xml");
    fs::copy_file(MapEditorSession::DemoSource(), source);
    const std::string before = ReadBytes(source);
    ASSERT_TRUE(session.Open(source));
    EXPECT_EQ(session.document->GetTitle(), "Untitled");
    EXPECT_TRUE(session.document->GetPathName().empty());
    // a chosen source name gets the map extension
    session.prompter.AnswerFile(source);
    EXPECT_TRUE(session.document->OnFileSave());
    ASSERT_EQ(session.prompter.FileDialogsShown().size(), 1u);
    EXPECT_EQ(session.prompter.FileDialogsShown()[0].defaultExtension, ".hbp");
    // The extension is added and not exchanged: Valmoro.xml becomes Valmoro.xml.hbp, so the source
    // cannot be overwritten even when its own name is chosen.
    EXPECT_EQ(session.document->GetPathName(), source + ".hbp");
    EXPECT_EQ(ReadBytes(source), before);
    const testsupport::MapDigest saved = session.Digest();
    ASSERT_TRUE(session.Reopen());
    EXPECT_EQ(session.Digest(), saved);
}

TEST(ChartwrightDoc, SavingDropsShortShapesAndOrphansAndEndsTheHistory)
{
    MapEditorSession session;
    ASSERT_TRUE(session.Open(session.Demo()));
    CPodDatabase& db = session.document->GetDatabase();
    MapContainer* layer = session.UseLayer(42);
    ASSERT_NE(layer, nullptr);
    auto* shortLine = static_cast<MapLine*>(session.tool->NewShape(CWDrawState::kLines));
    // One point makes no line, so this shape is too short to be kept by a save.
    shortLine->AppendPoint(ZRPoint<int32_t>(10, 10), false);
    auto* orphan = new MapText("orphan");
    // The text is in the store but in no layer, which makes it an orphan.
    db.Add(orphan);
    // The numbers are taken now because the save drops both objects; after it only class and
    // number can be used to look for them.
    const int32_t shortId = shortLine->GetObjectID();
    const int32_t orphanId = orphan->GetObjectID();
    uint8_t group = 1;
    // The history now refers to the orphan. Saving has to end the history as well, or an undo
    // would reach for a shape the save has dropped.
    session.document->AddAction(new CWMoveTextTo(group, orphan, ZRPoint<int32_t>(5, 5)));
    EXPECT_TRUE(session.document->CanUndo());
    ASSERT_TRUE(session.document->OnFileSave());
    EXPECT_FALSE(session.document->CanUndo());
    EXPECT_FALSE(session.document->CanRedo());
    ASSERT_TRUE(session.Reopen());
    EXPECT_EQ(session.document->GetDatabase().GetObject(MapLine::StaticClassNumber(), shortId), nullptr);
    EXPECT_EQ(session.document->GetDatabase().GetObject(MapText::StaticClassNumber(), orphanId), nullptr);
}

} // namespace
