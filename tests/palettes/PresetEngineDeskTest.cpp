// The preset engine with the desk's own neighbours: two moving heads of the shipped
// profile patched through the patch's own operation (which makes the show's default
// presets), selected by clicks on their layout icons, a preset applied on the control
// palette's engine into the live levels and the current playback's step, and a sequence
// whose preset event is played into its step again, with the profile's level of now, when
// a playback loads it.
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/PlaybackEntryEffects.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "fixtures/PatchFixtures.h"
#include "fixtures/model/FixtureProfileFile.h"
#include "layout/fixture.h"
#include "palettes/frmPalettes.h"
#include "palettes/model/PresetEventFile.h"
#include "palettes/model/PresetFile.h"
#include "platform/model/ProgramFolder.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace quill::test {
namespace {

// The folder comes from QUILL_TEST_GOLDEN_DIR when that variable is set, two levels above it, and
// otherwise from this source file's own place in the tree, also two levels up. Both routes end in
// "resources", so the working directory does not matter as long as the compiler recorded an
// absolute path.
QString shippedProfile(const QString &file)
{
    const QByteArray golden = qgetenv("QUILL_TEST_GOLDEN_DIR");
    const QString resources = golden.isEmpty()
        ? QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../../resources")
        : QString::fromLocal8Bit(golden) + QStringLiteral("/../../resources");
    return QDir(resources).absoluteFilePath(QStringLiteral("Fixtures/Quillmora/") + file);
}

// The shipped head: twelve channels; its gobo wheel is channel 9 (open 0, dots 8, star 16,
// shake 128), its shutter channel 7 (closed 0, open 8), its colour wheel channel 8.
constexpr int kHeadChannels = 12;
constexpr int kGobo = 9;
// The patch starts at channel 1 and each head takes twelve, so head 2 begins at 13 and its ninth
// channel is 13 + 9 - 1 = 21, the same as 12 + 9.
constexpr int kSecondGobo = kHeadChannels + kGobo;

class PresetEngineDeskTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // The show name has to stand before the patch runs: the default presets are written below
        // Palettes/Gig, and the engine makes no palette folders while showFileName is empty.
        desk().showFileName = QStringLiteral("Gig.QCF");
        desk().currentShowName = QStringLiteral("Gig");
        ProfileEditorFields fields;
        // One decode fills two places: the desk's edited profile and the editor fields. The fields
        // then seed the patch request below, so the request describes the same profile the desk
        // holds.
        decodeProfileFile(readFile(shippedProfile(QStringLiteral("Quillmora Spot 12.FIX"))),
            ProfileReader::LoadFixtureSub, desk().editedProfile(), fields);
        patch::PatchRequest r;
        r.editor = fields;
        r.editor.nameText = fields.nameText.trimmed();
        r.startText = QStringLiteral("1");
        r.countText = QStringLiteral("2");
        r.viewCaption = r.view = QStringLiteral("View 1");
        r.layoutWidthTwips = 12000;
        dialogs().answer(DialogAnswer::No).ok(); // no groups; "2 Quillmora Spot 12(s) loaded"
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // rely on two patched heads without checking again.
        ASSERT_EQ(patch::patchFixtures(r, patch::deskPatchHooks()).end, patch::PatchEnd::Patched);
        ASSERT_EQ(desk().fixtureCount, 2);
        // The patch's own two dialogs are dropped from the record here. Without this, the later
        // check that applying a preset raises no message would find them.
        dialogs().clearRecord();

        fixture &layout = fixture::instance();
        layout.resize(1000, 700);
        layout.show();
        // The icons need their positions and the window has to be shown and its events processed
        // before a click, since selectBothHeads aims at the centre of each icon's pixel rectangle.
        layout.setFixturePosition();
        QApplication::processEvents();
    }

    QString presetPath(const QString &category, const QString &name) const
    {
        return programPath(QStringLiteral("Palettes/Gig/") + category + u'/' + name + QStringLiteral(".USF"));
    }
    // A file that is missing or does not decode is reported as a failure but still yields an empty
    // PresetFile, so the test goes on. For that reason the tests assert the record count before
    // they index the records with brackets.
    presetfile::PresetFile preset(const QString &category, const QString &name) const
    {
        const std::optional<presetfile::PresetFile> p
            = presetfile::decode(readFile(presetPath(category, name)));
        EXPECT_TRUE(p) << (category + u'/' + name).toStdString();
        return p ? *p : presetfile::PresetFile {};
    }

    // The operator's clicks on the icons: the first alone, the second added with Ctrl.
    void selectBothHeads()
    {
        // Flable is indexed by fixture number, from 1. The first click carries no modifier and so
        // starts a selection of its own; the second needs Ctrl, and the checks afterwards confirm
        // that head 1 is still selected besides head 2.
        fixture &layout = fixture::instance();
        QTest::mouseClick(
            &layout, Qt::LeftButton, Qt::NoModifier, fixture::pixelRect(layout.Flable[1]).center());
        QTest::mouseClick(
            &layout, Qt::LeftButton, Qt::ControlModifier, fixture::pixelRect(layout.Flable[2]).center());
        ASSERT_TRUE(layout.Flable[1].isSelected());
        ASSERT_TRUE(layout.Flable[2].isSelected());
        saveWindowShot(&layout, QStringLiteral("preset_engine_selected_heads"));
    }
};

TEST_F(PresetEngineDeskTest, ThePatchMakesTheDefaultPresetsOfThePatchedProfile)
{
    const presetfile::PresetFile dots = preset(QStringLiteral("Gobo"), QStringLiteral("dots"));
    ASSERT_EQ(dots.records.size(), 2u);
    // The second record is the telling one: its channel must be moved by head 2's start address,
    // 21 and not 9, while the value 8 is the lower end of the dots range in the profile.
    EXPECT_EQ(dots.records[1].fixtureNumber, 2);
    EXPECT_EQ(dots.records[1].value, 8);
    EXPECT_EQ(dots.records[1].dmxChannel, kSecondGobo);
    EXPECT_EQ(dots.records[1].channelName, QStringLiteral("gobo"));
    EXPECT_EQ(dots.trailer.fixtureList, QStringLiteral("1, 2,"));

    // The colour wheel's numeric names are presets of their own.
    EXPECT_EQ(preset(QStringLiteral("Color"), QStringLiteral("65280")).records.at(0).value, 20);
    const presetfile::PresetFile open = preset(QStringLiteral("Shutter"), QStringLiteral("open"));
    ASSERT_EQ(open.records.size(), 2u);
    EXPECT_EQ(open.records[0].value, 8);
    EXPECT_EQ(preset(QStringLiteral("Beam"), QStringLiteral("full on")).records.at(0).value, 255);
    EXPECT_EQ(preset(QStringLiteral("Function"), QStringLiteral("reset")).records.at(0).value, 200);
    EXPECT_EQ(preset(QStringLiteral("Rotation"), QStringLiteral("turn")).records.at(0).value, 1);
    EXPECT_TRUE(QDir(programPath(QStringLiteral("Palettes/Gig/Speed"))).entryList(QDir::Files).isEmpty())
        << "the speed channel names no range";
    // These categories are checked for their folders alone. The folder tree is laid out whole by
    // the patch, whether or not the profile offers a range for a category.
    for (const char *folder : {"Position", "User", "Misc1", "Misc5"})
        EXPECT_TRUE(QDir(programPath(QStringLiteral("Palettes/Gig/") + QLatin1String(folder))).exists());
}

TEST_F(PresetEngineDeskTest, APresetOnTheSelectedHeadsReachesTheOutputTablesAndTheCurrentStep)
{
    frmPlayBackControl &p = makePlayback(1, 2);
    // The current step and the current playback together decide where the preset is recorded. Both
    // are 1 here, which is what the owner, the recorded step and the event's step number are
    // compared with below.
    p.cuelist().setCurrentStep(1);
    desk().currentPlayback = 1;
    selectBothHeads();

    clsPalettePreset &engine = frmPalettes::instance().myPaletteCls();
    // The category selects the folder the preset is read from, here Palettes/Gig/Gobo, and is also
    // copied into the event as its type.
    engine.currentTypeName = QStringLiteral("Gobo");
    // The engine normalises the name in the caller's variable, so "dots.bmp", the spelling of a
    // gobo picture, must come back as "dots", the base name of the file.
    QString name = QStringLiteral("dots.bmp");
    // -1 leaves the levels to the preset. Zero is already a real override and would set both gobo
    // channels to 0 instead of 8.
    int32_t noOverride = -1;
    bool whiteAmber = false;
    engine.executePreset(name, noOverride, whiteAmber);

    EXPECT_EQ(name, QStringLiteral("dots"));
    const DeskState &d = desk();
    for (int channel : {kGobo, kSecondGobo}) {
        EXPECT_EQ(d.dmxLevels[channel], 8) << channel;
        EXPECT_EQ(d.channelOwnerPlayback[channel], 1) << channel;
        EXPECT_EQ(p.cuelist().level(channel, 1), 8) << "recorded into the current step";
        EXPECT_FALSE(d.loneChannel[channel]) << "the playback does not run";
    }
    ASSERT_EQ(playbackentry::presetEvents(p.entry())->size(), 1u);
    const clsEvent &event = *playbackentry::presetEvents(p.entry())->front();
    EXPECT_EQ(event.eventType, QStringLiteral("Gobo"));
    EXPECT_EQ(event.eventName, QStringLiteral("dots"));
    EXPECT_EQ(event.eventFixtureNumbers, QStringLiteral("1, 2,"));
    EXPECT_EQ(event.eventStepNumber, 1);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PresetEngineDeskTest, ALoadedSequenceFollowsItsPresetWithTheProfilesLevelOfNow)
{
    SequenceFile file;
    file.useSequenceFadeTime = true;
    file.homePlayback = QStringLiteral("0");
    file.triggerText = QStringLiteral("0");
    // The array is indexed from 0 and channels count from 1, so channel 9 is byte 8. A replay
    // writes only into channels its playback owns, hence the marks for both gobo channels. Head
    // 2's is marked too so that only the event's fixture list can be the reason it keeps its
    // level.
    file.ownedChannels = QByteArray(512, '\0');
    file.ownedChannels[kGobo - 1] = char(255);
    file.ownedChannels[kSecondGobo - 1] = char(255);
    for (int s = 0; s < 2; ++s) {
        SequenceStep step;
        step.levels = QByteArray(512, '\0');
        step.levels[kGobo - 1] = char(8);
        step.levels[kSecondGobo - 1] = char(8);
        file.steps.push_back(step);
    }
    const QString path = programPath(QStringLiteral("Sequences/Gig/Look.QSQ"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(writeSequenceFile(path, file));
    auto event = std::make_shared<clsEvent>();
    event->eventType = QStringLiteral("Gobo");
    event->eventName = QStringLiteral("dots");
    // The event names head 1 alone and step 2 alone. Each of the other combinations of head and
    // step then serves as a control that must keep the recorded 8.
    event->eventFixtureNumbers = QStringLiteral("1,");
    event->eventStepNumber = 2;
    // The events travel in a companion file with the sequence's base name, Look.UQF beside
    // Look.QSQ. Loading the sequence finds them by that name, so the two paths must differ in the
    // extension only.
    ASSERT_TRUE(presetevents::writeFile(
        programPath(QStringLiteral("Sequences/Gig/Look.UQF")), EventCollection {event}, 2));

    // The profile's dots range moves after the sequence was recorded.
    ClsFixture &profile = desk().profile(desk().fixtureProfileSlot[1]);
    int dots = 0;
    // A range sits in a row k, and channel c uses column c + 1, so the gobo wheel is read at
    // column 10. The loop stops at the first row named "dots"; a result of 0 means no row matched
    // and must not reach setFrom or setToo.
    for (int k = 1; k <= ClsFixture::kRanges && dots == 0; ++k)
        if (profile.properties(k, kGobo + 1) == u"dots")
            dots = k;
    ASSERT_GT(dots, 0);
    profile.setFrom(dots, kGobo + 1, 40);
    profile.setToo(dots, kGobo + 1, 47);

    makePlayback(1, 0);
    int32_t doc = 1;
    ASSERT_EQ(frmPlayBackManager::instance().loadSequenceInDoc(doc, path, true, false, 100), 1);
    frmPlayBackControl &p = *frmPlayBackManager::instance().playbackWithNumber(1);
    EXPECT_EQ(p.cuelist().level(kGobo, 2), 40) << "the event's step takes the profile's dots of now";
    EXPECT_EQ(p.cuelist().level(kGobo, 1), 8) << "other steps keep the file's levels";
    EXPECT_EQ(p.cuelist().level(kSecondGobo, 2), 8) << "head 2 is not the event's";
    // Replaying the event changed a level from 8 to 40, yet this is part of loading and must not
    // mark the playback as altered by the operator.
    EXPECT_FALSE(p.alteredPlayback);
    ASSERT_EQ(playbackentry::presetEvents(p.entry())->size(), 1u);

    // The next cuelist has no companion file: it has no events, not the ones before it.
    const QString plain = programPath(QStringLiteral("Sequences/Gig/Plain.QSQ"));
    ASSERT_TRUE(writeSequenceFile(plain, file));
    ASSERT_EQ(frmPlayBackManager::instance().loadSequenceInDoc(doc, plain, true, false, 100), 1);
    // The playback is looked up anew after the second load instead of going on with the earlier
    // reference. The file has the same levels as Look, and the profile still says 40, so an 8 in
    // step 2 proves that no event ran.
    frmPlayBackControl &q = *frmPlayBackManager::instance().playbackWithNumber(1);
    EXPECT_TRUE(playbackentry::presetEvents(q.entry())->empty()) << "the previous cuelist's events stayed";
    EXPECT_EQ(q.cuelist().level(kGobo, 2), 8) << "no event of the previous cuelist is replayed";
}

} // namespace
} // namespace quill::test
