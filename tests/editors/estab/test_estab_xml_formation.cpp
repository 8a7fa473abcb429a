/*
 * Formation effects records are written with ExportXML and read with ImportXML, and the tests
 * compare the text, the resulting objects, the counters and the log. An import makes a record for
 * each ID and fills it field by field. On a bad field it logs an error, counts a failure and goes
 * on with the next record. What was set before that stays, and so does the record.
 */
#include "EstabXMLTestSupport.h"

#include "editors/estab/EstabXML.h"
#include "estab/EstabFormationEffects.h"

namespace {

// Takes the stored integer, in which 4096 is 1.0.
CPodFloat FormationRaw(int32_t raw) { return CPodFloat::FromRaw(raw); }

EstabFormationEffects* FormationOf(EstabContext& context, int32_t id)
{
    return dynamic_cast<EstabFormationEffects*>(context.GetObject(PodClassNo::EstabFormationEffects, id));
}

// Uses EXPECT and not ASSERT, so every differing field is reported. The facing index is printed
// because one line compares four values; 0 to 3 are front, left, right and rear.
void ExpectSame(EstabFormationEffects& a, EstabFormationEffects& b)
{
    EXPECT_EQ(a.GetObjectID(), b.GetObjectID());
    EXPECT_EQ(a.GetFormationType(), b.GetFormationType());
    EXPECT_EQ(a.GetMovingCohesionLevel(), b.GetMovingCohesionLevel());
    EXPECT_EQ(a.GetFrontagePerMan(), b.GetFrontagePerMan());
    EXPECT_EQ(a.GetDepthPerMan(), b.GetDepthPerMan());
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(a.GetFiringPercentage(f), b.GetFiringPercentage(f)) << f;
        EXPECT_EQ(a.GetTargetPercentage(f), b.GetTargetPercentage(f)) << f;
        EXPECT_EQ(a.GetSecurity(f), b.GetSecurity(f)) << f;
    }
}

} // namespace

class EstabXMLFormationTest : public EstabXMLTest {};

TEST_F(EstabXMLFormationTest, ExportText)
{
    EstabContext context;
    // Only some fields are set, so the expected text also pins the defaults of a new record: a
    // moving cohesion of 0.5, a depth of 5.0, percentages of 0.0 and normal security.
    CPtr<EstabFormationEffects> record = new EstabFormationEffects();
    record->SetObjectID(4);
    record->SetFormationType(kFormationRoadColumn);
    record->SetFrontagePerMan(FormationRaw(6144));
    // Each of the three groups is changed in a different direction, front, rear and left, so a
    // mix-up of groups or directions moves a value to the wrong line. 1024 is a quarter of 4096,
    // hence 0.25.
    record->SetFiringPercentage(kDirectionFront, FormationRaw(4096));
    record->SetTargetPercentage(kDirectionRear, FormationRaw(1024));
    record->SetSecurity(kDirectionLeft, kSecurityMin);
    context.Add(record.Get());
    ExportOptions options;
    options.formationEffects = true;
    std::string text;
    context.ExportXML(options, text, nullptr);
    const std::string expected = "\t<formation-effects id=\"4\" type=\"road-column\">\n"
                                 "\t\t<moving-cohesion-level>0.5</moving-cohesion-level>\n"
                                 "\t\t<frontage-per-man>1.5</frontage-per-man>\n"
                                 "\t\t<depth-per-man>5.0</depth-per-man>\n"
                                 "\t\t<firing-percentages>\n"
                                 "\t\t\t<front>1.0</front>\n"
                                 "\t\t\t<left>0.0</left>\n"
                                 "\t\t\t<right>0.0</right>\n"
                                 "\t\t\t<rear>0.0</rear>\n"
                                 "\t\t</firing-percentages>\n"
                                 "\t\t<target-percentages>\n"
                                 "\t\t\t<front>0.0</front>\n"
                                 "\t\t\t<left>0.0</left>\n"
                                 "\t\t\t<right>0.0</right>\n"
                                 "\t\t\t<rear>0.25</rear>\n"
                                 "\t\t</target-percentages>\n"
                                 "\t\t<security>\n"
                                 "\t\t\t<front>normal</front>\n"
                                 "\t\t\t<left>min</left>\n"
                                 "\t\t\t<right>normal</right>\n"
                                 "\t\t\t<rear>normal</rear>\n"
                                 "\t\t</security>\n"
                                 "\t</formation-effects>\n";
    EXPECT_NE(text.find("<!--Formation Effects:-->"), std::string::npos) << text;
    EXPECT_NE(text.find(expected), std::string::npos) << text;
}

TEST_F(EstabXMLFormationTest, RoundTripKeepsEveryRecord)
{
    EstabContext source;
    // Each i gives a record its own values. IDs run from 20 to 56 in steps of 3, so they match
    // neither the position nor the type, which runs from 0 to 12.
    for (int i = 0; i < 13; ++i) {
        CPtr<EstabFormationEffects> record = new EstabFormationEffects();
        record->SetObjectID(20 + i * 3);
        record->SetFormationType(i);
        record->SetMovingCohesionLevel(FormationRaw(-6144 + i));
        record->SetFrontagePerMan(FormationRaw(1 + i * 977));
        record->SetDepthPerMan(FormationRaw(INT32_MAX - i));
        for (int f = 0; f < 4; ++f) {
            record->SetFiringPercentage(f, FormationRaw(i * 100 + f));
            // Target percentages are negative where firing ones are positive, for i = 1 from -100
            // to -103 against 100 to 103, so rounding is covered on both sides of zero.
            record->SetTargetPercentage(f, FormationRaw(-i * 100 - f));
            // Cycles through 0, 1 and 2, so directions next to each other in the index differ.
            record->SetSecurity(f, (i + f) % 3);
        }
        source.Add(record.Get());
    }
    // a formation type outside the names travels as its number, with a warning
    CPtr<EstabFormationEffects> odd = new EstabFormationEffects();
    odd->SetObjectID(90);
    // The import has to take the number back as well: this record is part of the 14 expected below
    // and is compared like the others.
    odd->SetFormationType(57);
    source.Add(odd.Get());

    ExportOptions options;
    options.formationEffects = true;
    std::string text;
    source.ExportXML(options, text, nullptr);
    EXPECT_TRUE(LogHas(source, "Warning: object 90 (formation effects): FPFormationType has no name for the value "
                               "57; written as the number"));

    EstabContext target;
    EstabImageMap images;
    target.ImportXML(text, images);
    EXPECT_EQ(target.GetCounts(kXMLKindFormationEffects).imported, 14);
    EXPECT_FALSE(target.HasImportFailures());
    EXPECT_TRUE(LogHas(target, "  14 formation effects imported"));
    EXPECT_EQ(target.CountObjects(PodClassNo::EstabFormationEffects), 14);
    // Looks up each source record by its ID in the target. Together with the count checked above,
    // this leaves no room for lost or extra records.
    for (EstabClassWalk walk(source, PodClassNo::EstabFormationEffects); !walk.AtEnd(); walk.Next()) {
        auto* a = static_cast<EstabFormationEffects*>(walk.Current());
        EstabFormationEffects* b = FormationOf(target, a->GetObjectID());
        ASSERT_NE(b, nullptr) << a->GetObjectID();
        ExpectSame(*a, *b);
    }
}

TEST_F(EstabXMLFormationTest, MissingRearSecurityFailsAfterTheFieldsBeforeIt)
{
    EstabContext context;
    EstabImageMap images;
    context.ImportXML(Document("<formation-effects id=\"3\" type=\"vee\"><name>x</name><description>y</description>"
                               "<moving-cohesion-level>0.25</moving-cohesion-level>"
                               "<frontage-per-man>2.0</frontage-per-man><depth-per-man>3.0</depth-per-man>"
                               "<firing-percentages><front>1.0</front><left>2.0</left><right>3.0</right>"
                               "<rear>4.0</rear></firing-percentages>"
                               "<target-percentages><front>5.0</front><left>6.0</left><right>7.0</right>"
                               "<rear>8.0</rear></target-percentages>"
                               "<security><front>max</front><left>min</left><right>max</right></security>"
                               "</formation-effects>"
                               "<formation-effects id=\"4\" type=\"mob\"/>"),
                      images);
    EstabFormationEffects* record = FormationOf(context, 3);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->GetFormationType(), kFormationVee);
    EXPECT_EQ(record->GetMovingCohesionLevel(), FormationRaw(1024));
    // CPodFloat(int) is the whole number, not a raw value, so f + 1 matches the 1.0 to 4.0 given
    // for front, left, right and rear, and f + 5 the 5.0 to 8.0.
    for (int f = 0; f < 4; ++f) {
        EXPECT_EQ(record->GetFiringPercentage(f), CPodFloat(f + 1));
        EXPECT_EQ(record->GetTargetPercentage(f), CPodFloat(f + 5));
    }
    EXPECT_EQ(record->GetSecurity(kDirectionFront), kSecurityMax);
    EXPECT_EQ(record->GetSecurity(kDirectionLeft), kSecurityMin);
    EXPECT_EQ(record->GetSecurity(kDirectionRight), kSecurityMax);
    // Rear is the field that failed, so it still has the default; the input uses only max and min,
    // which keeps the default distinguishable.
    EXPECT_EQ(record->GetSecurity(kDirectionRear), kSecurityNormal);
    EXPECT_TRUE(LogHas(context, "ERROR: object 3 (formation effects): Required node security/rear missing on a "
                                "formation-effects element"));
    // the second record has its type and then fails, and stays in the database
    EstabFormationEffects* mob = FormationOf(context, 4);
    ASSERT_NE(mob, nullptr);
    EXPECT_EQ(mob->GetFormationType(), kFormationMob);
    // A failure is counted for a record with an error, not for an absent one: both objects are in
    // the database, yet neither counts as imported.
    EXPECT_EQ(context.GetCounts(kXMLKindFormationEffects).failed, 2);
    EXPECT_TRUE(LogHas(context, "  0 formation effects imported"));
    EXPECT_TRUE(LogHas(context, "  2 formation effects FAILED to import"));
}

TEST_F(EstabXMLFormationTest, TypeIsRequiredAndNamed)
{
    EstabContext context;
    EstabImageMap images;
    // The second error shows that the first does not end the import. 'Vee' fails by its capital
    // alone, since 'vee' is accepted in the test above.
    context.ImportXML(Document("<formation-effects id=\"3\"/><formation-effects id=\"5\" type=\"Vee\"/>"), images);
    EXPECT_TRUE(LogHas(context, "ERROR: object 3 (formation effects): Required node @type missing on a "
                                "formation-effects element"));
    EXPECT_TRUE(LogHas(context, "ERROR: object 5 (formation effects): Unrecognised string value for FPFormationType: "
                                "\"Vee\""));
}

TEST_F(EstabXMLFormationTest, SameTypeUnderTwoIdsMakesTwoRecords)
{
    EstabContext context;
    EstabImageMap images;
    // Holds every element a record needs, so that the shared type is the only thing left to cause
    // trouble.
    const std::string body = "<moving-cohesion-level>0.5</moving-cohesion-level><frontage-per-man>1</frontage-per-man>"
                             "<depth-per-man>1</depth-per-man><firing-percentages><front>1</front><left>1</left>"
                             "<right>1</right><rear>1</rear></firing-percentages><target-percentages><front>1</front>"
                             "<left>1</left><right>1</right><rear>1</rear></target-percentages><security>"
                             "<front>max</front><left>max</left><right>max</right><rear>max</rear></security>";
    context.ImportXML(Document("<formation-effects id=\"1\" type=\"line\">" + body +
                               "</formation-effects><formation-effects id=\"2\" type=\"line\">" + body +
                               "</formation-effects>"),
                      images);
    // The ID is the key, not the formation type: the second line record must not replace the
    // first.
    EXPECT_EQ(context.CountObjects(PodClassNo::EstabFormationEffects), 2);
    EXPECT_EQ(FormationOf(context, 2)->GetFormationType(), kFormationLine);
    EXPECT_FALSE(context.HasImportFailures());
}
