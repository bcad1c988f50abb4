// The programming panel's Edit menu: each scene command reaches the current playback, by
// its number at the moment of the command, and the keys of the menu.
#include "core/DeskState.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "engine/frmPlayBackManager.h"
#include "palettes/model/clsPalettePreset.h"
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "programming/PanelRecorder.h"
#include "support/PlaybackFixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <functional>

namespace quill::test {
namespace {

// Fires the programming panel's Edit menu and checks the results in the cuelists, the desk's scene
// clipboard and the playback manager. A test builds its playbacks, sets their current steps,
// writes a number into desk().currentPlayback and then triggers an action, because the command
// looks up its playback when it runs. Copy, paste and the inserts share one clipboard array on the
// desk state, so what one command leaves there can reach the next. Priority 10 on a playback makes
// the editing commands do nothing, while copying still works.
class MainSceneEditingTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        patchChannels(1, 10);
    }
    static Main::PanelMenus &menus() { return Main::instance().menus(); }
};

// The captions are compared as one ordered list, so a moved, added or missing entry fails, and so
// would a separator, which Qt also returns from actions(), with an empty text.
TEST_F(MainSceneEditingTest, TheEditMenuHoldsTheSceneCommandsWithTheirKeys)
{
    const QList<QAction *> items = menus().editMenu->actions();
    QStringList captions;
    for (QAction *a : items)
        captions << a->text();
    EXPECT_EQ(captions,
        (QStringList {"Copy Scene", "Paste Scene", "Insert Scene", "Insert Blackout Scene", "Remove Scene",
            "Show Embeded Preset Data"}));
    EXPECT_EQ(menus().copyscene->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
    EXPECT_EQ(menus().pastescene->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_EQ(menus().insertscene->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
    // The blackout insert is the one scene command here without a key.
    EXPECT_TRUE(menus().clkInsertBlackoutScene->shortcut().isEmpty());
    EXPECT_EQ(menus().removescene->shortcut(), QKeySequence(Qt::Key_Delete));
}

// Step 2 of playback 1 (levels 11, 22 and 33, fade 4, follow 9) is copied onto step 2 of playback
// 2. The current number changes between the two triggers, which shows that copy and paste each
// read it afresh.
TEST_F(MainSceneEditingTest, CopyAndPasteGoAcrossPlaybacksWithTheSourceStepsTimes)
{
    frmPlayBackControl &one = makePlayback(1, 2);
    frmPlayBackControl &two = makePlayback(2, 3);
    own(one, 1, 3);
    setLevels(one, 2, {{1, 11}, {2, 22}, {3, 33}});
    one.cuelist().setCurrentStep(2);
    one.cuelist().setFadeUpTime(2, 4.0f);
    one.cuelist().setFollowTime(2, 9.0f);
    two.cuelist().setCurrentStep(2);
    DeskState &d = desk();
    d.currentPlayback = 1;
    menus().copyscene->trigger();
    EXPECT_EQ(d.sceneClipboard[2], 22);
    // The clipboard array is indexed by channel and has no place for its origin, so the manager
    // keeps the source playback and step beside it.
    EXPECT_EQ(frmPlayBackManager::instance().sceneMemoryBelongsToPlayBackNumber, 1);
    EXPECT_EQ(frmPlayBackManager::instance().sceneCopiedFrom, 2);

    d.currentPlayback = 2;
    menus().pastescene->trigger();
    EXPECT_EQ(two.cuelist().currentStep(), 2) << "the pasted step is current again";
    EXPECT_EQ(two.cuelist().level(1, 2), 11);
    EXPECT_EQ(two.cuelist().level(3, 2), 33);
    EXPECT_FLOAT_EQ(two.cuelist().fadeUpTime(2), 4.0f);
    EXPECT_FLOAT_EQ(two.cuelist().followTime(2), 9.0f);
    // Channel 1 was given to playback 1 above; the paste hands it over to the playback that
    // received the scene.
    EXPECT_EQ(d.channelOwnerPlayback[1], 2) << "taken under the priority rule";
    EXPECT_FALSE(d.sequenceCreated);
}

// Playback 2 goes from 3 steps to 4 and 5 with the two inserts and back to 4 with the removal,
// while playback 1 keeps its 2 steps throughout.
TEST_F(MainSceneEditingTest, InsertAndRemoveActOnTheCurrentPlaybackOnly)
{
    frmPlayBackControl &one = makePlayback(1, 2);
    frmPlayBackControl &two = makePlayback(2, 3);
    two.cuelist().setCurrentStep(2);
    desk().currentPlayback = 2;

    menus().insertscene->trigger();
    EXPECT_EQ(two.cuelist().stepCount(), 4);
    menus().clkInsertBlackoutScene->trigger();
    EXPECT_EQ(two.cuelist().stepCount(), 5);
    menus().removescene->trigger();
    EXPECT_EQ(two.cuelist().stepCount(), 4);
    EXPECT_EQ(one.cuelist().stepCount(), 2);
}

// Events carry a step number of their own, so inserting or removing a scene has to renumber them
// or they would fire on the wrong step. Their order in the list stays as it was.
TEST_F(MainSceneEditingTest, PresetEventsFollowTheirScenes)
{
    frmPlayBackControl &p = makePlayback(1, 4);
    p.cuelist().setCurrentStep(2);
    desk().currentPlayback = 1;
    // The active category decides which events a removal drops: at step 3 the Color event goes,
    // while the Gobo event stays on its number.
    setActivePaletteCategory(QStringLiteral("Color"));
    // The reference is taken once and read again after each command, so the commands must change
    // this list in place and not swap it for a new one.
    EventCollection &events = *playbackentry::presets(p.entry()).myEventCollection;
    const auto add = [&events](const QString &type, int32_t step) {
        auto e = std::make_shared<clsEvent>();
        e->eventType = type;
        e->eventStepNumber = step;
        events.push_back(e);
    };
    add(QStringLiteral("Color"), 1);
    add(QStringLiteral("Color"), 2);
    add(QStringLiteral("Gobo"), 2);
    add(QStringLiteral("Color"), 3);
    const auto steps = [&events] {
        std::vector<std::pair<QString, int32_t>> list;
        for (const auto &e : events)
            list.emplace_back(e->eventType, e->eventStepNumber);
        return list;
    };
    using List = std::vector<std::pair<QString, int32_t>>;

    // An insert at step 2 moves the events of steps 2 and on one step later.
    menus().insertscene->trigger();
    EXPECT_EQ(steps(), (List {{"Color", 1}, {"Color", 3}, {"Gobo", 3}, {"Color", 4}}));

    // Removing step 3 drops its events of the category on show; the later ones move down.
    p.cuelist().setCurrentStep(3);
    menus().removescene->trigger();
    EXPECT_EQ(steps(), (List {{"Color", 1}, {"Gobo", 3}, {"Color", 3}}));
    // Ends the category selection made above, so that it does not outlast this test.
    setActivePaletteCategory(QString());
}

// Inserting does not preserve an earlier copy: channel 1 holds 40 after the copy and 0 after the
// blackout insert.
TEST_F(MainSceneEditingTest, AnInsertOverwritesTheClipboard)
{
    frmPlayBackControl &one = makePlayback(1, 2);
    own(one, 1, 1);
    setLevels(one, 1, {{1, 40}});
    one.cuelist().setCurrentStep(1);
    desk().currentPlayback = 1;
    menus().copyscene->trigger();
    // Without a level other than 0 here, the final check would pass even if the insert left the
    // clipboard alone.
    ASSERT_EQ(desk().sceneClipboard[1], 40);
    // The blackout insert puts 0 for the dimmer channels into the clipboard.
    menus().clkInsertBlackoutScene->trigger();
    EXPECT_EQ(desk().sceneClipboard[1], 0);
}

// The current number is 6 but playback 1 is the only one, so the lookup finds nothing. The
// commands must then leave steps, clipboard and current number alone, and do so without a message.
TEST_F(MainSceneEditingTest, WithoutAPlaybackOfTheCurrentNumberNothingHappens)
{
    makePlayback(1, 2);
    desk().currentPlayback = 6;
    // A marker that a copy or a blackout insert would overwrite if it went ahead.
    desk().sceneClipboard[1] = 5;
    for (QAction *a : {menus().copyscene, menus().pastescene, menus().insertscene,
             menus().clkInsertBlackoutScene, menus().removescene})
        a->trigger();
    // A missing number must not make a command create the playback.
    EXPECT_EQ(frmPlayBackManager::instance().DocumentCount, 1);
    EXPECT_EQ(frmPlayBackManager::instance().playbackWithNumber(1)->cuelist().stepCount(), 2);
    EXPECT_EQ(desk().sceneClipboard[1], 5);
    EXPECT_EQ(desk().currentPlayback, 6);
    EXPECT_TRUE(dialogs().shown().empty());
}

// Runs the commands that change a cuelist against a playback of priority 10 and compares a full
// snapshot after each one.
TEST_F(MainSceneEditingTest, ALockedCurrentPlaybackRefusesEveryRecordingAndEdit)
{
    DeskState &d = desk();
    frmPlayBackControl &source = makePlayback(1, 2);
    own(source, 4, 6);
    setLevels(source, 1, {{4, 90}, {5, 91}, {6, 92}});
    source.cuelist().setCurrentStep(1);
    d.currentPlayback = 1;
    menus().copyscene->trigger(); // a scene in the clipboard a paste or an insert would use

    frmPlayBackControl &locked = makePlayback(2, 3);
    own(locked, 1, 3);
    setLevels(locked, 2, {{1, 5}, {2, 6}, {3, 7}});
    locked.cuelist().setCurrentStep(2);
    locked.playbackPriority = 10;
    // 200 differs from the stored 5, 6 and 7, so a recording that slipped through would show in
    // the snapshot.
    for (int32_t c = 1; c <= 3; ++c)
        d.dmxLevels[c] = 200; // the live look a recording would take
    d.currentPlayback = 2;
    // Flattens the cuelist into one list of numbers: step count, current step, then ten levels for
    // each step. Three steps give 2 + 30 = 32 values.
    const auto cuelist = [&locked] {
        std::vector<int32_t> v {locked.cuelist().stepCount(), locked.cuelist().currentStep()};
        for (int32_t step = 1; step <= locked.cuelist().stepCount(); ++step)
            for (int32_t c = 1; c <= 10; ++c)
                v.push_back(locked.cuelist().level(c, step));
        return v;
    };
    const std::vector<int32_t> before = cuelist();
    Main &panel = Main::instance();

    struct Command {
        const char *what;
        std::function<void()> run;
    };
    const Command commands[] = {
        {"Edit menu: Paste Scene", [] { menus().pastescene->trigger(); }},
        {"Edit menu: Insert Scene", [] { menus().insertscene->trigger(); }},
        {"Edit menu: Insert Blackout Scene", [] { menus().clkInsertBlackoutScene->trigger(); }},
        {"Edit menu: Remove Scene (and wing note 41)", [] { menus().removescene->trigger(); }},
        {"Record Over current scene", [&panel] { panel.recorder().bt_store_Click(); }},
        {"Record scene and add new scene (and wing note 42)",
            [&panel] { panel.recorder().cmdRecordAndAddScene_Click(); }},
        {"live recording of a palette", [&panel] { panel.autoRecord(); }},
    };
    // Comparing inside the loop pins a change on the command named in the trace.
    for (const Command &c : commands) {
        SCOPED_TRACE(c.what);
        c.run();
        EXPECT_EQ(cuelist(), before);
        EXPECT_FALSE(d.sequenceCreated);
        EXPECT_EQ(d.currentPlayback, 2);
    }

    // The keys of the Edit menu on the panel meet the same refusal.
    panel.show();
    panel.activateWindow();
    panel.setFocus();
    QApplication::setActiveWindow(&panel);
    // Menu shortcuts need an active window, which a platform may not grant. The key checks are
    // then left out, but the rest of the test still runs.
    if (QApplication::activeWindow() == &panel) {
        QTest::keyClick(&panel, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(cuelist(), before) << "Ctrl+V";
        QTest::keyClick(&panel, Qt::Key_I, Qt::ControlModifier);
        EXPECT_EQ(cuelist(), before) << "Ctrl+I";
    }
    EXPECT_TRUE(dialogs().shown().empty());

    // Copying reads the locked cuelist without changing it, and the lock lifted, the
    // commands act again.
    menus().copyscene->trigger();
    EXPECT_EQ(d.sceneClipboard[1], 5);
    locked.playbackPriority = 5;
    // With priority 5 the same insert takes effect, from 3 steps to 4, so the refusals above came
    // from the lock.
    menus().insertscene->trigger();
    EXPECT_EQ(locked.cuelist().stepCount(), 4);
}

TEST_F(MainSceneEditingTest, CtrlKeysWorkOnThePanelWhileDelStaysTheDesksKey)
{
    frmPlayBackControl &one = makePlayback(1, 2);
    one.cuelist().setCurrentStep(1);
    desk().currentPlayback = 1;
    Main &panel = Main::instance();
    panel.show();
    panel.activateWindow();
    panel.setFocus();
    QApplication::setActiveWindow(&panel);
    // Without focus the key presses prove nothing, so the test is skipped instead of failed.
    if (QApplication::activeWindow() != &panel)
        GTEST_SKIP() << "the platform gives the panel no focus";

    QTest::keyClick(&panel, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(one.cuelist().stepCount(), 3) << "Ctrl+I inserted a scene";
    QTest::keyClick(&panel, Qt::Key_Delete);
    EXPECT_EQ(one.cuelist().stepCount(), 3) << "Del on the panel removes no scene";
}

} // namespace
} // namespace quill::test
