#include <gtest/gtest.h>

#include <string>

#include "EstabTestSupport.h"
#include "estab/EstabForce.h"
#include "estab/EstabWeapon.h"
#include "foundation/pod/PodDatabase.h"
#include "support/EstabFixture.h"
#include "support/PodCrashSweep.h"

using namespace estabtest;

namespace {

class EstabCrashSaveTest : public EstabTest {
protected:
    TempFolder m_folder;
};

// An establishment database saved in place after records were renamed, changed,
// removed and added, cut short at every call that changes the disk: the file opens
// as the old database or the new one, whole.
TEST_F(EstabCrashSaveTest, SaveCutShortAtAnyCallLeavesTheOldOrTheNewFile)
{
    podcrash::SaveCase saveCase;
    saveCase.name = "estab";
    saveCase.make = [](const std::string& path) { ASSERT_TRUE(estabfixture::CreateSmallEstabFile(path.c_str())); };
    saveCase.changeAndSave = [](const std::string& path) {
        CPodDatabase db;
        if (!db.Open(path.c_str(), CPodDatabase::kReadWrite))
            return false;
        EstabForce* infantry = estabfixture::FindForce(db, "Infantry battalion");
        EstabForce* mortars = estabfixture::FindForce(db, "Granatwerfer-Zug");
        if (!infantry || !mortars)
            return false;
        infantry->SetName("Infantry battalion (renamed, and with a name long enough to take another node)");
        infantry->SetDescription("changed");
        mortars->Delete();
        CPtr<EstabWeapon> pistol = new EstabWeapon;
        pistol->SetName("Pistol");
        db.Add(pistol);
        return db.Save();
    };
    const podcrash::SweepReport report = podcrash::RunSaveSweep(saveCase, m_folder.File(""));
    RecordProperty("calls", report.calls);
    RecordProperty("runs", report.runs);
    RecordProperty("ended_old", report.endedOld);
    RecordProperty("ended_new", report.endedNew);
    for (const std::string& failure : report.failures)
        ADD_FAILURE() << failure;
    EXPECT_GT(report.calls, 4);
    EXPECT_GT(report.endedOld, 0);
    EXPECT_GT(report.endedNew, 0);
}

} // namespace
