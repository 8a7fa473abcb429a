#include "foundation/base/ZRTextFilter.h"

#include <gtest/gtest.h>

TEST(ZRTextFilter, RewritesBackslashPairsAndBackslashCC)
{
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"(\\\\)", R"(\\)"},       // four become two
        {R"(\\\)", R"(\\)"},        // three become two
        {R"(a\CCb)", "aSSb"},
        {R"(end\CC)", "endSS"},     // also at the very end
        {R"(\Cc)", R"(\Cc)"},
        {R"(x\C)", R"(x\C)"},       // a single C at the end stays
        {R"(\\CC)", R"(\CC)"},      // the surviving backslash is not looked at again
        {R"(\)", R"(\)"},
        {"plain text", "plain text"},
        {"", ""},
        {"Maps\\\\North\\CCamp", "Maps\\NorthSSamp"},
    };
    ZRTextFilter filter;
    for (const Case& c : cases) {
        std::string text = c.in;
        filter.Filter(text);
        EXPECT_EQ(text, c.out) << "from " << c.in;
    }
}

TEST(ZRTextFilter, InstalledAsTheArchiveFilter)
{
    CPodTextFilter* before = GetArchiveTextFilter();
    SetArchiveTextFilter(&ZRTextFilter::GetInstance());
    ASSERT_EQ(GetArchiveTextFilter(), &ZRTextFilter::GetInstance());
    std::string text = "\\\\";
    GetArchiveTextFilter()->Filter(text);
    EXPECT_EQ(text, "\\");
    CPodTextFilter base;
    text = "\\\\";
    base.Filter(text); // the base filter changes nothing
    EXPECT_EQ(text, "\\\\");
    SetArchiveTextFilter(before);
}
