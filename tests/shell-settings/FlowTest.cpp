// The page protocol without windows: fake pages, scripted answers and a save that can fail.
#include "common/ScriptedPrompts.h"
#include "settings/SettingsPageFlow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Answer = ShellPrompts::Answer;

// A page with scripted answers. Apply leaves the modified flag alone, so when a test finds the
// flag cleared, the flow did that through SetModified.
class FakePage : public SettingsFlowPage {
public:
    explicit FakePage(bool needsConfirmation = false, bool accepts = true)
        : m_needsConfirmation(needsConfirmation), m_accepts(accepts)
    {
    }
    bool NeedsConfirmation() const override { return m_needsConfirmation; }
    bool Apply() override
    {
        // Counted before the answer is given, so a refused attempt counts too: the refusing page
        // below ends with applied at 1.
        ++applied;
        return m_accepts;
    }
    bool IsModified() const override { return modified; }
    void SetModified(bool value) override { modified = value; }

    int applied = 0;
    bool modified = false;

private:
    bool m_needsConfirmation;
    bool m_accepts;
};

class Flow : public ::testing::Test {
protected:
    void SetUp() override { ShellPrompts::Install(&prompts); }
    // The prompts are a member of the fixture, so they are uninstalled before the fixture is
    // destroyed.
    void TearDown() override { ShellPrompts::Install(nullptr); }

    testcommon::ScriptedPrompts prompts;
    int saves = 0;
    bool saveWorks = true;
    // The callback reads saveWorks when the flow saves, not when the flow is built, so a test can
    // still set it to false in its body. GoogleTest builds a new fixture for each test, so saves
    // starts at 0 and no confirmation carries over.
    SettingsPageFlow flow{[this] {
        ++saves;
        return saveWorks;
    }};
};

TEST_F(Flow, LeavingAPageWithChanges)
{
    struct Case {
        const char* name;
        bool needsConfirmation;
        bool accepts;
        std::vector<Answer> answers;
        bool mayLeave;
        std::vector<int> asked;
        int applied;
        bool modifiedAfter;
    };
    const Case cases[] = {
        {"No leaves without applying, the edit kept until the next Load", false, true, {Answer::No}, true, {488}, 0, true},
        {"Yes applies and saves", false, true, {Answer::Yes}, true, {488}, 1, false},
        {"Yes with a refusing page stays", false, false, {Answer::Yes}, false, {488}, 1, true},
        {"Cancel stays", false, true, {Answer::Cancel}, false, {488}, 0, true},
        {"a band page asks 490 once, Yes", true, true, {Answer::Yes}, true, {490}, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompts.asked.clear();
        prompts.answers.assign(c.answers.begin(), c.answers.end());
        // Each row needs a flow of its own. A flow remembers a Cancel and a given confirmation, so
        // with a shared one the Cancel row would make the band row return false without asking
        // 490.
        SettingsPageFlow fresh([] { return true; });
        FakePage page(c.needsConfirmation, c.accepts);
        page.modified = true;
        EXPECT_EQ(fresh.MayLeave(&page), c.mayLeave);
        EXPECT_EQ(prompts.AskedIds(), c.asked);
        EXPECT_EQ(page.applied, c.applied);
        EXPECT_EQ(page.modified, c.modifiedAfter);
    }
    // No page yet, or a clean one: no question.
    prompts.asked.clear();
    FakePage clean;
    EXPECT_TRUE(flow.MayLeave(nullptr));
    EXPECT_TRUE(flow.MayLeave(&clean));
    EXPECT_TRUE(prompts.asked.empty());
}

TEST_F(Flow, CancelledQuestionUndoesTheNextChangeOnceWithoutAsking)
{
    FakePage page;
    page.modified = true;
    prompts.answers = {Answer::Cancel};
    // This false comes from the Cancel answer, the next one from the flow's memory of it, which is
    // why two calls leave a single 488. The third call asks again, so the memory is used up by one
    // call.
    EXPECT_FALSE(flow.MayLeave(&page));
    EXPECT_FALSE(flow.MayLeave(&page));
    EXPECT_EQ(prompts.AskedIds(), std::vector<int>{488});
    prompts.answers = {Answer::No};
    EXPECT_TRUE(flow.MayLeave(&page));
    EXPECT_EQ(prompts.AskedIds(), (std::vector<int>{488, 488}));
}

TEST_F(Flow, ConfirmationIsAskedOncePerDialog)
{
    FakePage band(true);
    band.modified = true;
    prompts.answers = {Answer::No};
    // No to question 490 stops the step before Apply: nothing is counted and the edit stays. The
    // answer is not remembered, so the next step asks again.
    EXPECT_FALSE(flow.ApplyStep(band));
    EXPECT_EQ(band.applied, 0);
    EXPECT_TRUE(band.modified);

    prompts.answers = {Answer::Yes};
    EXPECT_TRUE(flow.ApplyStep(band));
    EXPECT_TRUE(flow.IsConfirmed());
    band.modified = true;
    // A second page that needs confirmation shows that the Yes belongs to the flow and not to the
    // page that asked.
    FakePage otherBand(true);
    otherBand.modified = true;
    EXPECT_TRUE(flow.ApplyStep(band));
    EXPECT_TRUE(flow.ApplyStep(otherBand));
    EXPECT_EQ(prompts.AskedIds(), (std::vector<int>{490, 490}));
    // Two steps on band after the Yes and one on otherBand; the step answered No saved nothing.
    EXPECT_EQ(saves, 3);

    // A new dialog asks again.
    SettingsPageFlow next([] { return true; });
    otherBand.modified = true;
    prompts.answers = {Answer::Yes};
    EXPECT_TRUE(next.ApplyStep(otherBand));
    EXPECT_EQ(prompts.AskedIds(), (std::vector<int>{490, 490, 490}));
}

TEST_F(Flow, OkAndCancel)
{
    // OK on a page needing confirmation: No drops the change and closes; Cancel keeps it open.
    FakePage band(true);
    band.modified = true;
    prompts.answers = {Answer::Cancel};
    EXPECT_FALSE(flow.Ok(band));
    EXPECT_TRUE(band.modified);
    prompts.answers = {Answer::No};
    // No means something else here than in ApplyStep: Ok drops the edit, clears the flag and
    // returns true, still without applying or saving.
    EXPECT_TRUE(flow.Ok(band));
    EXPECT_EQ(band.applied, 0);
    EXPECT_FALSE(band.modified);
    EXPECT_EQ(saves, 0);

    // OK on a page that refuses stays open; on a clean page closes without applying.
    FakePage refusing(false, false);
    refusing.modified = true;
    EXPECT_FALSE(flow.Ok(refusing));
    EXPECT_TRUE(refusing.modified);
    FakePage clean;
    EXPECT_TRUE(flow.Ok(clean));
    EXPECT_EQ(clean.applied, 0);

    // Cancel after an applied change: the applied change stays saved.
    FakePage console;
    console.modified = true;
    EXPECT_TRUE(flow.ApplyStep(console));
    console.modified = true;
    flow.Cancel(console);
    EXPECT_FALSE(console.modified);
    // The one save is the ApplyStep on console. The refused Ok, the clean Ok and the Cancel add
    // none.
    EXPECT_EQ(saves, 1);
}

TEST_F(Flow, AFailingSaveKeepsThePageModifiedAndTheDialogOpen)
{
    saveWorks = false;
    FakePage page;
    page.modified = true;
    EXPECT_FALSE(flow.ApplyStep(page));
    EXPECT_TRUE(page.modified);
    EXPECT_FALSE(flow.Ok(page));
    prompts.answers = {Answer::Yes};
    EXPECT_FALSE(flow.MayLeave(&page));
    // ApplyStep, Ok and MayLeave each reached Apply, since the page is applied before the save is
    // tried. The flag stays set after a failed save, so a page has to stand being applied again
    // with the same edit.
    EXPECT_EQ(page.applied, 3);
    EXPECT_TRUE(page.modified);
}

}  // namespace
