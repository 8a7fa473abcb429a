// The framework document's steps: new and open drop the old contents, and the
// question before closing a changed document.
#include <gtest/gtest.h>

#include "platform/dialogs.h"
#include "platform/document.h"

namespace {

// The overrides only count calls and leave the base class's state alone, so the path and modified
// flag the tests read are the base's own work.
class CountingDocument : public platform::CDocument {
public:
    void DeleteContents() override { ++deleted; }
    bool DoFileSave() override
    {
        ++saves;
        return saveWorks;
    }
    int deleted = 0;
    int saves = 0;
    // What DoFileSave returns; false plays a save that failed or was called off.
    bool saveWorks = true;
};

TEST(PlatformDocument, NewAndOpenDropTheContentsAndTheFlag)
{
    CountingDocument document;
    document.SetPathName("/maps/old.hbp");
    document.SetModifiedFlag();
    EXPECT_TRUE(document.OnOpenDocument("/maps/a.hbp"));
    EXPECT_EQ(document.deleted, 1);
    EXPECT_FALSE(document.IsModified());
    // Opening cleared the flag, so it is set again; otherwise the check after OnNewDocument would
    // prove nothing.
    document.SetModifiedFlag();
    EXPECT_TRUE(document.OnNewDocument());
    EXPECT_EQ(document.deleted, 2);
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(document.GetPathName().empty());
}

TEST(PlatformDocument, SaveModifiedAsksOnlyAboutChangesAndFollowsTheAnswer)
{
    platform::ScriptedPrompter prompter;
    platform::Prompter* previous = platform::SetPrompter(&prompter);
    CountingDocument document;
    document.SetPathName("/maps/a.hbp");
    EXPECT_TRUE(document.SaveModified());
    EXPECT_TRUE(prompter.Shown().empty());

    // Set once for all four cases: this DoFileSave never clears the flag, so even a successful Yes
    // leaves the document changed and the next case asks again.
    document.SetModifiedFlag();
    struct Case {
        int answer;
        bool saveWorks;
        bool closes;
        int saves;
    };
    // The last row is the subtle one: Yes with a failing save tries once, then SaveModified
    // returns false, so the changes aren't lost by closing.
    const Case cases[] = {{platform::IDCANCEL, true, false, 0},
                          {platform::IDNO, true, true, 0},
                          {platform::IDYES, true, true, 1},
                          {platform::IDYES, false, false, 1}};
    for (const Case& c : cases) {
        document.saves = 0;
        document.saveWorks = c.saveWorks;
        prompter.Answer(c.answer);
        EXPECT_EQ(document.SaveModified(), c.closes) << c.answer;
        EXPECT_EQ(document.saves, c.saves) << c.answer;
    }
    ASSERT_EQ(prompter.Shown().size(), 4u);
    EXPECT_EQ(prompter.Shown()[0].text, "Save changes to /maps/a.hbp?");
    // The mask keeps just the button bits, so an icon flag can't affect the comparison.
    EXPECT_EQ(prompter.Shown()[0].flags & platform::MB_TYPEMASK, platform::MB_YESNOCANCEL);
    platform::SetPrompter(previous);
}

} // namespace
