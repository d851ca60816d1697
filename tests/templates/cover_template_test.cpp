/*
 * Tests the template list editing helpers against the global TemplateList: deleting by index from
 * the main list or from a backup list, setting a template's position, size and hole, and copying
 * one template into another. Before each test the fixture fills the main list with three templates
 * named a, b and c. After each test it resets the whole list, so every test starts from the same
 * global state. Names joins the names of a list into one string, so a single comparison checks
 * both the order and the count.
 */
#include "templates/cover_template.h"
#include "template_print.h"

#include <gtest/gtest.h>

namespace {

// Builds a default template that differs only in its name, so list contents can be told apart by
// name alone.
CoverTemplate Named(const wchar_t* name) {
    CoverTemplate t;
    t.Name = name;
    return t;
}

class CoverTemplateTest : public testing::Test {
  protected:
    void SetUp() override { TemplateList.m_templates = {Named(L"a"), Named(L"b"), Named(L"c")}; }
    // Assigning a default-constructed list resets the global, including the backup that
    // DeleteTemplateFromTheBackup fills, so no test sees another's changes.
    void TearDown() override { TemplateList = CTemplateList(); }

    static std::wstring Names(const std::vector<CoverTemplate>& templates) {
        std::wstring names;
        for (const CoverTemplate& t : templates)
            names += t.Name;
        return names;
    }
};

TEST_F(CoverTemplateTest, DeleteTemplateRemovesOneAndKeepsTheOrder) {
    // Deleting index 2, then 0, then 0 trims the back, then the front, then the last entry: "abc"
    // -> "ab" -> "b" -> empty.
    EXPECT_TRUE(DeleteTemplate(2));
    EXPECT_EQ(Names(TemplateList.m_templates), L"ab");
    EXPECT_TRUE(DeleteTemplate(0));
    EXPECT_EQ(Names(TemplateList.m_templates), L"b");
    EXPECT_TRUE(DeleteTemplate(0));
    EXPECT_TRUE(TemplateList.m_templates.empty());
}

TEST_F(CoverTemplateTest, DeleteTemplateFromTheBackup) {
    TemplateList.m_backup = {Named(L"x"), Named(L"y")};
    // Given a list pointer, the delete acts on that list only; the main list must still read
    // "abc".
    EXPECT_TRUE(DeleteTemplate(0, &TemplateList.m_backup));
    EXPECT_EQ(Names(TemplateList.m_backup), L"y");
    EXPECT_EQ(Names(TemplateList.m_templates), L"abc");
}

TEST_F(CoverTemplateTest, IndexOutsideTheListChangesNothing) {
    // -1 lies below the list, 3 is one past its end and 1000 is far beyond it; each call must
    // return false and leave the list as it was.
    for (int index : {-1, 3, 1000}) {
        EXPECT_FALSE(DeleteTemplate(index));
        EXPECT_FALSE(SetTemplateGeometry(index, 1, 2, 3, 4, 5));
    }
    EXPECT_EQ(Names(TemplateList.m_templates), L"abc");
}

TEST_F(CoverTemplateTest, SetTemplateGeometrySetsPositionSizeAndHole) {
    // Keeping a copy from before lets the whole-template comparison prove that only the five
    // geometry fields changed.
    CoverTemplate before = TemplateList.m_templates[1];
    EXPECT_TRUE(SetTemplateGeometry(1, 6.5, 91.0, 118, 119, 41));
    CoverTemplate expected = before;
    expected.X = 6.5;
    expected.Y = 91.0;
    expected.Width = 118;
    expected.Height = 119;
    expected.HoleSize = 41;
    EXPECT_EQ(TemplateList.m_templates[1], expected);
}

TEST(CopyTemplate, CopiesEveryFieldAndOwnCopiesOfTheShapes) {
    CoverTemplate source{L"Slim",
                         5,
                         -3,
                         183,
                         268,
                         12,
                         6,
                         1,
                         1,
                         1,
                         1,
                         41,
                         {{COORD_LEFT, 0, 0, 0, 1}, {10, 0, 10, 120, 0}},
                         {{0, 0, 10, 10, 0}},
                         7,
                         8,
                         -4,
                         9001,
                         77};
    CoverTemplate target;
    CopyTemplate(source, target);
    EXPECT_EQ(target, source);

    // Changing the copy's shape must not reach the source, so the copied shape list may not share
    // storage with the source's.
    target.Lines[1].X1 = 99;
    EXPECT_EQ(source.Lines[1].X1, 10);
}

TEST(CopyTemplate, KeepsTheTargetsShapesInFront) {
    CoverTemplate source;
    source.Lines = {{1, 2, 3, 4, 1}};
    source.Rects = {{5, 6, 7, 8, 0}};
    CoverTemplate target;
    target.Lines = {{9, 9, 9, 9, 0}};
    // The target's own line stays first and the source's line is appended after it; the target had
    // no rects, so its rects end up equal to the source's.
    CopyTemplate(source, target);
    ASSERT_EQ(target.Lines.size(), 2u);
    EXPECT_EQ(target.Lines[0].X1, 9);
    EXPECT_EQ(target.Lines[1], source.Lines[0]);
    EXPECT_EQ(target.Rects, source.Rects);
}

}  // namespace
