// The preset engine on the desk's tables and real preset files in a temporary program
// folder, with the neighbours (selection, priority check, playbacks, recording) replaced by
// one that records what it was asked: the category folders, the value-range lookups,
// applying a preset with its colour mixing and preset event, the default presets and the
// replay of preset events into steps.
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "palettes/model/PresetDesk.h"
#include "palettes/model/PresetFile.h"
#include "palettes/model/clsPalettePreset.h"
#include "support/CoreDeskFixture.h"
#include "support/DeskPortStands.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <map>
#include <set>
#include <tuple>

namespace quill::test {
namespace {

// Stands on the engine's far side in three roles at once: the desk link, the playback steps and
// the selection. playbackSteps() returns the object itself, so calls made through either interface
// land in the same lists and a test can read them in one place.
class RecordingDesk final : public PresetDesk, public PlaybackSteps, public SelectionStand {
public:
    ClaimStand claims;
    // These five fields are the answers the engine gets when it asks about the current playback. A
    // test sets them before applying a preset; they decide whether channels are held by hand and
    // which step the event is given.
    bool running = false;
    bool live = false;
    int32_t steps = 3;
    int32_t currentStep = 1;
    bool recordPlusLast = false;
    std::vector<std::tuple<int32_t, int32_t, int32_t>> adjusted; // playback, channel, value
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> stepLevels; // channel, step, value, playback
    std::vector<std::pair<int32_t, std::shared_ptr<clsEvent>>> events;
    std::vector<std::vector<int32_t>> selections;
    int32_t autoRecords = 0;
    int32_t mixerRefreshes = 0;

    // Keeps the request and also carries it out, replacing the whole selection. An engine call
    // that selects fixtures and then applies a preset therefore sees the new selection, as it
    // would on the desk.
    void selectOnly(const std::vector<int32_t> &fixtures) override
    {
        selections.push_back(fixtures);
        selected = std::set<int32_t>(fixtures.begin(), fixtures.end());
    }
    void adjustPlayBackValuesInRealTime(int32_t playback, int32_t channel, int32_t value) override
    {
        adjusted.emplace_back(playback, channel, value);
    }
    void recieveChaserValueData(int32_t channel, int32_t step, int32_t value, int32_t playback) override
    {
        stepLevels.emplace_back(channel, step, value, playback);
    }
    bool getChaserFlag(int32_t) const override { return running; }
    int32_t getMaxSteps(int32_t) const override { return steps; }
    // The count is written back to the field that getMaxSteps reads, so a step the engine adds is
    // visible to its next question. Tests that need a given count set it again before each call.
    void setMaxStepsValue(int32_t, int32_t count) override { steps = count; }
    int32_t sendChaserValueFromPlayback(int32_t, int32_t, int32_t) override { return 0; }
    PlaybackSteps &playbackSteps() override { return *this; }
    int32_t thecurrentStep(int32_t) const override { return currentStep; }
    bool getRecordPlusLast(int32_t) const override { return recordPlusLast; }
    void updatePlaybacksColorMixers(int32_t) override { ++mixerRefreshes; }
    void sendEventToPlayback(int32_t playback, const std::shared_ptr<clsEvent> &event) override
    {
        events.emplace_back(playback, event);
    }
    bool paletteLiveMode() const override { return live; }
    void autoRecord() override { ++autoRecords; }
};

// One named value range of a channel, both limits included: a level of 29 still belongs to 20..29.
// A lookup gives the lower limit as the level to send.
struct Range {
    const char *name;
    int16_t from;
    int16_t too;
};
struct Channel {
    const char *name;
    std::vector<Range> ranges;
};

// Four fixture types, patched as fixtures 1..6:
//   1, 2  Spot   (from 1, 11): shutter, color, gobo, dimmer
//   3     RGBW   (from 21):    red, green, blue, white, white1, amber
//   4     CMY    (from 31):    color, cyan, magenta, yellow (a colour wheel besides)
//   5     Multi  (from 41):    red, green, blue, red1, green1, blue1, red3, green3, blue3
//   6     Spot   (from 100)
class PresetEngineTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        DeskState &d = desk();
        // The channel tables are sized for 512 channels and the profile slots for 8 before
        // anything is filled in, because addFixture and makeProfile write straight into them.
        tables::redimForMoreUniverses(d, 512);
        d.setProfileSlotCount(8);
        d.showFileName = QStringLiteral("Gig.QCF");
        // The Spot's names are chosen for the lookups: RED in capitals for case, Red+Blue for the
        // file-safe spelling, 255 for a name that is also a number, and dots.bmp for a name with
        // an extension.
        makeProfile(1,
            {{"shutter", {{"Closed", 0, 7}, {"Open", 8, 15}}},
                {"color", {{"RED", 20, 29}, {"Blue", 30, 39}, {"Red+Blue", 40, 49}, {"255", 50, 59}}},
                {"gobo", {{"Gobo 1", 10, 19}, {"dots.bmp", 20, 29}}}, {"dimmer", {{"full on", 255, 255}}}});
        makeProfile(
            2, {{"red", {}}, {"green", {}}, {"blue", {}}, {"white", {}}, {"white1", {}}, {"amber", {}}});
        makeProfile(3, {{"color", {{"Red", 10, 19}}}, {"cyan", {}}, {"magenta", {}}, {"yellow", {}}});
        makeProfile(4,
            {{"red", {}}, {"green", {}}, {"blue", {}}, {"red1", {}}, {"green1", {}}, {"blue1", {}},
                {"red3", {}}, {"green3", {}}, {"blue3", {}}});
        // Fixtures come after the profiles, since addFixture copies the channel names out of the
        // profile slot it is given.
        addFixture(1, 1, 1);
        addFixture(2, 1, 11);
        addFixture(3, 2, 21);
        addFixture(4, 3, 31);
        addFixture(5, 4, 41);
        addFixture(6, 1, 100);
        engine.deskLink = &link;
        engine.currentTypeName = QStringLiteral("Gobo");
        // Playback 2 is neither the tables' unowned value 0 nor the first playback, so an owner of
        // 2 in a test can only have been written by the engine.
        d.currentPlayback = 2;
    }

    // Builds a profile in a slot the way the desk stores one: channel c has its name at c, while
    // its ranges are rows 1, 2, 3 and so on in column c + 1. For the Spot, "dots.bmp" is row 2 of
    // column 4, as gobo is channel 3.
    ClsFixture &makeProfile(int slot, const std::vector<Channel> &channels)
    {
        ClsFixture &p = desk().profile(slot);
        p.taken = true;
        p.Name = QStringLiteral("Type %1").arg(slot);
        p.ChannelsUsed = static_cast<int16_t>(channels.size());
        for (size_t c = 1; c <= channels.size(); ++c) {
            p.setChannel_prop(int(c), QString::fromLatin1(channels[c - 1].name));
            int k = 1;
            for (const Range &r : channels[c - 1].ranges) {
                p.setProperties(k, int(c) + 1, QString::fromLatin1(r.name));
                p.setFrom(k, int(c) + 1, r.from);
                p.setToo(k, int(c) + 1, r.too);
                ++k;
            }
        }
        // This search reads the channel names, so it has to follow the loop that sets them.
        p.findColorGoboDimmerChannels();
        desk().profileCount = std::max<int32_t>(desk().profileCount, slot);
        return p;
    }

    // Patches fixture f without the patch operation, by filling the same tables. The count only
    // grows, so adding fixture 7 after six others gives 7, and patching an earlier number again
    // would not shrink it.
    void addFixture(int32_t f, int slot, int32_t start)
    {
        DeskState &d = desk();
        d.fixtureCount = static_cast<int16_t>(std::max<int32_t>(d.fixtureCount, f));
        d.fixtureProfileSlot[f] = static_cast<int16_t>(slot);
        d.fixtureStartChannel[f] = static_cast<int16_t>(start);
        d.fixtureAlias[f] = QStringLiteral("Fixture %1").arg(f);
        const ClsFixture &p = d.profile(slot);
        bool mixes = false;
        for (int c = 1; c <= p.ChannelsUsed; ++c) {
            const QString a = p.Channel_prop(c);
            // The attribute is stored under the absolute channel: fixture 6 starts at 100, so its
            // gobo, channel 3 of the profile, is 100 + 3 - 1 = 102.
            d.setChannelAttribute(start + c - 1, a);
            // One exact match is enough to make the fixture a colour mixer. A Spot has only
            // "color", a wheel, and stays out; the CMY type has a wheel as well as cyan, magenta
            // and yellow, and counts.
            mixes = mixes || QStringList {"red", "green", "blue", "cyan", "magenta", "yellow"}.contains(a);
        }
        d.colorMixChannel[f] = mixes;
    }

    QString presetPath(const QString &category, const QString &name) const
    {
        return programPath(QStringLiteral("Palettes/Gig/") + category + u'/' + name + QStringLiteral(".USF"));
    }

    // A preset file of records (fixture, value, range name, channel name).
    void writePreset(const QString &category, const QString &name,
        const std::vector<std::tuple<int32_t, int32_t, QString, QString>> &records)
    {
        // Of the trailer, the helper sets the preset name but no fixture list. The lists that
        // tests expect in an event therefore have to come from the records and the selection, not
        // from the file's trailer.
        presetfile::PresetFile preset;
        for (const auto &[fixture, value, range, channel] : records)
            preset.records.push_back({QStringLiteral("x"), fixture, value, 0, range, channel});
        preset.trailer.presetName = name;
        preset.trailerWithoutRecords = true;
        writeFile(presetPath(category, name), presetfile::encode(preset));
    }

    // The name is taken by value because the engine rewrites it. The normalised form is kept in
    // appliedName, where a test can compare it with what it passed in. The defaults mean no
    // override and no white or amber mixing.
    void apply(QString name, int32_t overrideValue = -1, bool whiteAmber = false)
    {
        engine.executePreset(name, overrideValue, whiteAmber);
        appliedName = name;
    }

    int32_t level(int32_t channel) const { return desk().dmxLevels[channel]; }
    // Null when no event was sent, so a test that dereferences the result relies on at least one
    // event having reached the link.
    std::shared_ptr<clsEvent> lastEvent() const
    {
        return link.events.empty() ? nullptr : link.events.back().second;
    }

    RecordingDesk link;
    clsPalettePreset engine;
    QString appliedName;
};

// ---- categories and folders ----

TEST_F(PresetEngineTest, ACategoryNameGivesItsFolderTextExactlyAndAnyNameBecomesTheActiveCategory)
{
    // The match is exact to the letter: "Color" has a folder, "color" has none, and ShapeShortcuts
    // differs from ShapeShortCuts by one capital. The empty result does not refuse the name, since
    // each of them still becomes currentTypeName.
    const std::pair<const char *, const char *> cases[]
        = {{"Color", "\\Color\\"}, {"color", ""}, {"ShapeShortcuts", "\\Shapes\\"}, {"ShapeShortCuts", ""},
            {"RGBProfiles", "\\RGB\\"}, {"Misc5", "\\Misc5\\"}, {"Groups", ""}, {"Live", ""}, {"Faders", ""}};
    for (const auto &[name, folder] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(engine.setFilenameToLoadPresets(QString::fromLatin1(name)), QString::fromLatin1(folder));
        EXPECT_EQ(engine.currentTypeName, QString::fromLatin1(name));
    }
}

TEST_F(PresetEngineTest, TheFolderTreeIsCompletedWhenMadeAgainAndEmptyingKeepsFoldersAndPresetsIni)
{
    // The Gobo folder already exists with a file in it before the first call, and the second call
    // meets the whole tree. Making the folders must therefore complete what is there and not stop
    // at an existing one.
    writeFile(presetPath(QStringLiteral("Gobo"), QStringLiteral("Old")), "x");
    clsPalettePreset::makePalleteDirectories();
    clsPalettePreset::makePalleteDirectories();
    const QStringList folders = {"Color", "Gobo", "Shutter", "Beam", "Function", "Rotation", "Speed",
        "Position", "User", "Misc1", "Misc2", "Misc3", "Misc4", "Misc5"};
    QDir show(programPath(QStringLiteral("Palettes/Gig")));
    // Comparing the number of folders as well as their names shows that nothing beyond these
    // fourteen is made.
    EXPECT_EQ(show.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name).size(), folders.size());
    for (const QString &f : folders)
        EXPECT_TRUE(show.exists(f)) << f.toStdString();
    writeFile(show.filePath(QStringLiteral("presets.ini")), "[Presets]\ncmdMisc3=Smoke\n");
    // Two settings files test the limit of the emptying: this one lies inside a category folder
    // and goes with the presets there, while presets.ini lies directly in the show's folder and
    // stays.
    writeFile(show.filePath(QStringLiteral("Misc5/presetPageSetting.ini")), "[a]\n");

    clsPalettePreset::deletePalleteDirectories();
    for (const QString &f : folders) {
        EXPECT_TRUE(show.exists(f));
        EXPECT_TRUE(QDir(show.filePath(f)).entryList(QDir::Files).isEmpty()) << f.toStdString();
    }
    EXPECT_TRUE(QFile::exists(show.filePath(QStringLiteral("presets.ini"))));
}

TEST_F(PresetEngineTest, WithoutAShowNameNeitherMakingNorEmptyingTouchesTheDisk)
{
    writeFile(programPath(QStringLiteral("Palettes/Gig/Gobo/Keep.USF")), "x");
    desk().showFileName.clear();
    clsPalettePreset::makePalleteDirectories();
    clsPalettePreset::deletePalleteDirectories();
    // With no show name, the category folders might end up directly below Palettes. Finding Gig
    // there and nothing else shows that neither call made any.
    EXPECT_EQ(QDir(programPath(QStringLiteral("Palettes"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
        QStringList {QStringLiteral("Gig")});
    EXPECT_TRUE(QFile::exists(programPath(QStringLiteral("Palettes/Gig/Gobo/Keep.USF"))));
}

TEST_F(PresetEngineTest, OnlyTheTwelveColourChannelNamesCountExactly)
{
    for (const char *yes : {"color", "color1", "color2", "red", "green", "blue", "cyan", "magenta", "yellow",
             "white", "white1", "amber"})
        EXPECT_TRUE(clsPalettePreset::isColorChannelType(QString::fromLatin1(yes))) << yes;
    // "red1" is refused although it is a real channel name of the Multi fixture: cells numbered
    // like this are not among the twelve names. Case and blanks count too, unlike in the channel
    // and range lookups.
    for (const char *no : {"Color", "red1", " red", "colour", ""})
        EXPECT_FALSE(clsPalettePreset::isColorChannelType(QString::fromLatin1(no))) << no;
}

TEST_F(PresetEngineTest, AFixtureListMatchesWholeEntriesOnly)
{
    // Blanks around an entry are ignored, so "15" meets " 15", but part of an entry is no match: "
    // 5" does not meet 15, nor " 1" a 10. The list is taken by reference, and a leading comma is
    // removed from the caller's copy.
    QString list = QStringLiteral(" 1, 15,");
    EXPECT_TRUE(clsPalettePreset::isFixtureInList(list, QStringLiteral(" 1")));
    EXPECT_TRUE(clsPalettePreset::isFixtureInList(list, QStringLiteral("15")));
    EXPECT_FALSE(clsPalettePreset::isFixtureInList(list, QStringLiteral(" 5")));
    QString leading = QStringLiteral(", 10, 3,");
    EXPECT_FALSE(clsPalettePreset::isFixtureInList(leading, QStringLiteral(" 1")));
    EXPECT_EQ(leading, QStringLiteral(" 10, 3,")) << "the leading comma goes";
}

TEST_F(PresetEngineTest, TheChannelNamesOfAPresetComeOncePerRecord)
{
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Red+Blue"),
        {{1, 20, "Gobo 1", "gobo"}, {2, 20, "Gobo 1", "gobo"}, {6, 20, "Gobo 1", "gobo"}});
    // The path is cut at its backslashes only. The slash is part of the preset's name and turns
    // into a plus, the spelling under which the file was written.
    QString name = QStringLiteral("C:\\Presets\\Red/Blue.USF");
    QStringList names;
    engine.returnCheckBoxCollection(name, names);
    EXPECT_EQ(name, QStringLiteral("Red+Blue"));
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0], QStringLiteral("gobo").leftJustified(128, u' '));
    QString missing = QStringLiteral("Nothing");
    engine.returnCheckBoxCollection(missing, names);
    // A preset without a file leaves the caller's list as it was, so the three names of the
    // previous call are still there. They are neither cleared nor added to.
    EXPECT_EQ(names.size(), 3);
}

// ---- value-range lookups ----

TEST_F(PresetEngineTest, TheChannelOfATypeIsFoundWithoutCaseAndBlanksAmongTheFirst36)
{
    // The blanks and capitals around SHUTTER test the loose comparison, shutter1 tests that a
    // longer name is not taken for it, and the two color channels test that the lower one wins.
    ClsFixture &p = makeProfile(5, {{" SHUTTER ", {}}, {"shutter1", {}}, {"color", {}}, {"color", {}}});
    p.setChannel_prop(37, QStringLiteral("prism"));
    addFixture(7, 5, 200);
    EXPECT_EQ(clsPalettePreset::returnAChannelForAPropertyName(7, QStringLiteral("Shutter")), 1);
    EXPECT_EQ(clsPalettePreset::returnAChannelForAPropertyName(7, QStringLiteral("shutter1")), 2);
    EXPECT_EQ(clsPalettePreset::returnAChannelForAPropertyName(7, QStringLiteral("color")), 3)
        << "the lower one";
    EXPECT_EQ(clsPalettePreset::returnAChannelForAPropertyName(7, QStringLiteral("prism")), 0)
        << "channel 37";
    EXPECT_EQ(clsPalettePreset::returnAChannelForAPropertyName(99, QStringLiteral("color")), 0)
        << "unpatched";
}

TEST_F(PresetEngineTest, ARangeIsFoundByItsBaseNameWithoutCaseBlanksOrUnsafeCharacters)
{
    struct Case {
        int32_t fixture;
        const char *range;
        const char *type;
        // The three expected numbers are different things: result is the range's upper limit,
        // value its lower limit, and channel the absolute channel. For " red " on fixture 1 these
        // are 29, 20 and 2.
        int32_t result;
        int32_t value;
        int32_t channel;
    };
    const Case cases[] = {
        {1, "Red", "color", 29, 20, 2}, // the profile spells RED
        {1, " red ", "COLOR", 29, 20, 2},
        {1, "Red/Blue", "color", 49, 40, 2}, // the file-safe form Red+Blue
        {1, "dots", "gobo", 29, 20, 3}, // the profile's dots.bmp
        {6, "Gobo 1", "gobo", 19, 10, 102}, // fixture from channel 100, its channel 3
        {6, "Stars", "gobo", clsPalettePreset::kNotFound, clsPalettePreset::kNotFound, 102},
        {6, "Open", "prism", clsPalettePreset::kNotFound, clsPalettePreset::kNotFound, 99}, // no such channel
        {1, "", "color", clsPalettePreset::kNotFound, clsPalettePreset::kNotFound, 2},
        {1, "   ", "color", clsPalettePreset::kNotFound, clsPalettePreset::kNotFound, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.range);
        EXPECT_EQ(engine.returnAValueForAPropertyName(
                      c.fixture, QString::fromLatin1(c.range), QString::fromLatin1(c.type)),
            c.result);
        EXPECT_EQ(engine.foundValue, c.value);
        EXPECT_EQ(engine.foundChannel, c.channel);
    }
    // The list grows over the calls made on one engine: four of the cases find a range on fixture
    // 1 and one on fixture 6. The misses add nothing, and a fixture found again is not merged.
    EXPECT_EQ(engine.foundFixtureList, QStringLiteral(" 1, 1, 1, 1, 6,")) << "one entry per range found";
}

TEST_F(PresetEngineTest, TheFirstOfTwoRangesOfTheSameNameWinsAndItsLimitsAreGiven)
{
    ClsFixture &p = makeProfile(5, {{"shutter", {{"Open", 0, 7}, {"Open", 200, 207}, {"Red", 20, 39}}}});
    addFixture(7, 5, 300);
    EXPECT_EQ(engine.returnAValueForAPropertyName(7, QStringLiteral("open"), QStringLiteral("shutter")), 7);
    EXPECT_EQ(engine.foundValue, 0);
    clsMinMax limits;
    engine.returnMaxandMinValuesForAPropertyName(
        7, QStringLiteral("OPEN"), QStringLiteral("shutter"), limits);
    EXPECT_EQ(limits.min, 0);
    EXPECT_EQ(limits.MAX, 7);
    // Both limits and foundValue get recognisable values before the miss. Afterwards the limits
    // must still be 5 and 6, while foundValue must have been reset, so a caller tells a miss by
    // foundValue and not by the limits.
    limits = {5, 6};
    engine.foundValue = 1;
    engine.returnMaxandMinValuesForAPropertyName(
        7, QStringLiteral("Blue"), QStringLiteral("shutter"), limits);
    EXPECT_EQ(limits.min, 5) << "untouched";
    EXPECT_EQ(engine.foundValue, clsPalettePreset::kNotFound);

    // The range that holds the level, not the first range that does not lie below it: on
    // ranges out of order (Open 200..207 listed before Red 20..39) that one would name a
    // level of 25 "Open", and on 0..19 Open, 20..39 Red, 40..59 Blue it would call 25 Blue.
    // A preset saved from the look would then be applied as another range.
    EXPECT_EQ(clsPalettePreset::returnAPropertiesNameForAValue(25, 7, 300), QStringLiteral("Red"))
        << "the range that holds the level";
    EXPECT_EQ(clsPalettePreset::returnAPropertiesNameForAValue(203, 7, 300), QStringLiteral("Open"));
    // A level between the ranges has no name. 100 lies above Red, which ends at 39, and below the
    // second Open, which starts at 200.
    EXPECT_EQ(clsPalettePreset::returnAPropertiesNameForAValue(100, 7, 300), QString());
    (void)p;
}

// Names are compared letter case and blanks aside, on every channel the profile has, as
// the other lookups compare them: compared as spelled, "Red" would find no channel named
// red, and a channel past the 32nd would never be found at all.
TEST_F(PresetEngineTest, TheChannelOfANameIsItsAbsoluteChannel)
{
    EXPECT_EQ(clsPalettePreset::returnAChannelNumberForAChannelName(QStringLiteral("Red"), 3), 21);
    // Amber is the sixth channel of a fixture that starts at 21, so 21 + 6 - 1 = 26. Both a
    // fixture without such a channel and a number that is not patched give 0, which is no valid
    // channel.
    EXPECT_EQ(clsPalettePreset::returnAChannelNumberForAChannelName(QStringLiteral("amber"), 3), 26);
    EXPECT_EQ(clsPalettePreset::returnAChannelNumberForAChannelName(QStringLiteral("red"), 4), 0);
    EXPECT_EQ(clsPalettePreset::returnAChannelNumberForAChannelName(QStringLiteral("red"), 42), 0);
}

// ---- applying a preset ----

TEST_F(PresetEngineTest, ThePresetFindsEachSelectedFixturesLevelAgainByRangeName)
{
    // The file's stored values are not what the profiles give: the profiles win.
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Gobo 1"),
        {{1, 99, "Gobo 1", "gobo"}, {2, 99, "Gobo 1", "gobo"}, {6, 99, "Gobo 1", "gobo"},
            {9, 99, "Gobo 1", "gobo"}});
    // Each selected fixture plays a different part: 1 and 6 have a record and a patch, 9 has a
    // record but no patch. Fixture 2 has both but is not selected.
    link.selected = {1, 6, 9};
    apply(QStringLiteral("Gobo 1"));
    EXPECT_EQ(level(3), 10);
    EXPECT_EQ(level(13), 0) << "fixture 2 is not selected";
    EXPECT_EQ(level(102), 10);
    // The owner becomes the current playback, 2, for the channels that were set. The same pairs of
    // channel and level also go to the link, so the running playback learns of them in real time.
    EXPECT_EQ(desk().channelOwnerPlayback[3], 2);
    EXPECT_EQ(desk().channelOwnerPlayback[102], 2);
    EXPECT_EQ(link.adjusted, (std::vector<std::tuple<int32_t, int32_t, int32_t>> {{2, 3, 10}, {2, 102, 10}}));
    ASSERT_EQ(link.events.size(), 1u);
    EXPECT_EQ(link.events[0].first, 2);
    const clsEvent &e = *lastEvent();
    EXPECT_EQ(e.eventType, QStringLiteral("Gobo"));
    EXPECT_EQ(e.eventName, QStringLiteral("Gobo 1"));
    EXPECT_EQ(e.eventFixtureNumbers, QStringLiteral("1, 6,")) << "fixture 9 is not patched";
    EXPECT_FALSE(e.justDelete);
    // Recording and the refresh of the colour mixers happen once for the whole preset, although
    // two channels were written. Recording once per channel would give several recordings for one
    // press.
    EXPECT_EQ(link.autoRecords, 1);
    EXPECT_EQ(link.mixerRefreshes, 1);
}

TEST_F(PresetEngineTest, TheNameIsNormalisedBeforeTheFileIsLookedUp)
{
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Gobo 1"), {{1, 0, "Gobo 1", "gobo"}});
    // The file lies in the Gobo folder but its record names the color channel. The category only
    // chooses the folder; the record decides the channel, so the level lands on 2 and not on 3.
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Red+Blue"), {{1, 0, "Red/Blue", "color"}});
    link.selected = {1};
    const std::tuple<const char *, const char *, int32_t, int32_t> cases[] = {{"Gobo 1.5", "Gobo 1", 3, 10},
        {"Red/Blue", "Red+Blue", 2, 40}, {"C:\\Shows\\Gobo 1.USF", "Gobo 1", 3, 10}};
    for (const auto &[given, normal, channel, value] : cases) {
        SCOPED_TRACE(given);
        // The first and third case share channel 3, so the level is cleared first. Otherwise the
        // 10 left by one case would satisfy the other.
        desk().dmxLevels[channel] = 0;
        apply(QString::fromLatin1(given));
        EXPECT_EQ(appliedName, QString::fromLatin1(normal));
        EXPECT_EQ(lastEvent()->eventName, QString::fromLatin1(normal));
        EXPECT_EQ(level(channel), value);
    }
}

TEST_F(PresetEngineTest, AGoneRangeGivesTheStoredValueAndAMissingChannelNothing)
{
    // Three ways a record can have aged: the range is gone, so 77 is used as stored; the channel
    // is gone, so the record is dropped; the range is gone and the channel is spelled in another
    // case, which still finds channel 13.
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Old"),
        {{1, 77, "Stars", "gobo"}, {2, 66, "Open", "prism"}, {2, 55, "Stars", "GOBO"}});
    link.selected = {1, 2};
    desk().dmxLevels[10] = 5; // the channel before fixture 2, where its missing prism would land
    apply(QStringLiteral("Old"));
    EXPECT_EQ(level(3), 77);
    EXPECT_EQ(level(13), 55);
    EXPECT_EQ(level(10), 5);
    EXPECT_EQ(desk().channelOwnerPlayback[10], 0);
    EXPECT_EQ(lastEvent()->eventFixtureNumbers, QStringLiteral("1, 2,"));
}

TEST_F(PresetEngineTest, AnOverrideReplacesEveryLevelOfTheFileAndAboveZeroOnlyRemovesEvents)
{
    writePreset(
        QStringLiteral("Gobo"), QStringLiteral("Mix"), {{1, 0, "Closed", "shutter"}, {1, 0, "dots", "gobo"}});
    // With no override, Closed gives 0 and dots gives 20, each from the profile. An override of 40
    // puts 40 on both channels and marks the event justDelete; an override of 0 puts 0 on both but
    // sends an ordinary event.
    link.selected = {1};
    for (const auto &[given, expected, justDelete] :
        {std::tuple {40, 40, true}, std::tuple {0, 0, false}, std::tuple {-1, 0, false}}) {
        SCOPED_TRACE(given);
        desk().dmxLevels[1] = desk().dmxLevels[3] = 200;
        apply(QStringLiteral("Mix"), given);
        EXPECT_EQ(level(1), expected);
        EXPECT_EQ(level(3), given < 0 ? 20 : expected);
        EXPECT_EQ(lastEvent()->justDelete, justDelete);
    }
}

TEST_F(PresetEngineTest, ChannelsAreHeldByHandWhileTheCurrentPlaybackRunsOutsideLiveMode)
{
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Gobo 1"), {{1, 0, "Gobo 1", "gobo"}});
    link.selected = {1};
    for (const auto &[running, live, held] :
        {std::tuple {true, false, true}, std::tuple {true, true, false}, std::tuple {false, false, false}}) {
        // The flag is cleared before each round because the first one sets it. A flag left over
        // would fail the two rounds that expect the channel not to be held.
        desk().loneChannel[3] = false;
        link.running = running;
        link.live = live;
        apply(QStringLiteral("Gobo 1"));
        EXPECT_EQ(desk().loneChannel[3], held) << running << live;
    }
}

TEST_F(PresetEngineTest, TheEventGoesToTheStepTheNextRecordingFills)
{
    struct Case {
        int32_t steps, current;
        bool recordPlusLast;
        int32_t step;
    };
    // With no steps the event goes to the one after the current: 0 gives 1 and 3 gives 4. With
    // steps it goes to the current one, at least 1, except that standing on the last step with
    // recordPlusLast set appends: 4 of 4 gives 5, but 2 of 4 stays 2.
    const Case cases[] = {{0, 0, false, 1}, {0, 3, false, 4}, {4, 4, true, 5}, {4, 4, false, 4},
        {4, 2, true, 2}, {3, 0, false, 1}};
    for (const Case &c : cases) {
        link.steps = c.steps;
        link.currentStep = c.current;
        link.recordPlusLast = c.recordPlusLast;
        // No file has this name and no fixture is selected, which shows that an event is sent all
        // the same. A missing preset is not an error here, unlike a damaged one.
        apply(QStringLiteral("Nothing"));
        EXPECT_EQ(lastEvent()->eventStepNumber, c.step)
            << c.steps << " " << c.current << " " << c.recordPlusLast;
    }
}

TEST_F(PresetEngineTest, AChannelTheCurrentPlaybackMayNotTakeKeepsItsLevelAndOwner)
{
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Gobo 1"),
        {{1, 0, "Gobo 1", "gobo"}, {2, 0, "Gobo 1", "gobo"}});
    link.selected = {1, 2};
    desk().dmxLevels[13] = 200;
    desk().channelOwnerPlayback[13] = 7;
    // The channel has to belong to another playback and that playback has to rank higher; the
    // priority is what keeps channel 13 at 200. Fixture 2 remains in the event because the list
    // follows the preset's records, not the channels that could be taken.
    link.claims.priorities[7] = 10; // above the current playback's
    apply(QStringLiteral("Gobo 1"));
    EXPECT_EQ(level(3), 10);
    EXPECT_EQ(level(13), 200);
    EXPECT_EQ(desk().channelOwnerPlayback[13], 7);
    EXPECT_EQ(lastEvent()->eventFixtureNumbers, QStringLiteral("1, 2,")) << "still listed";
}

TEST_F(PresetEngineTest, AColourNumberMixesIntoTheSelectedColourMixersTheFileDidNotColour)
{
    struct Case {
        const char *name;
        bool whiteAmber;
        std::map<int32_t, int32_t> levels;
    };
    // The number holds red in its lowest byte, green in the next and blue above it: 255 is full
    // red and 65280 full green. Cyan, magenta and yellow are the complements, so 255 gives 0, 255
    // and 255. On the Multi, the numbered cells receive the same colour as the plain red, green
    // and blue.
    const Case cases[] = {
        // RGBW 21..26; CMY 32 cyan, 33 magenta, 34 yellow; Multi 41..43 and cells 1 (44..46), 3 (47..49).
        {"255", false,
            {{21, 255}, {22, 0}, {23, 0}, {32, 0}, {33, 255}, {34, 255}, {41, 255}, {44, 255}, {45, 0},
                {47, 255}, {49, 0}}},
        {"255", true, {{21, 255}, {24, 0}, {25, 0}, {26, 255}}},
        {"16777215", true, {{21, 255}, {22, 255}, {23, 255}, {24, 255}, {25, 255}, {26, 255}, {32, 0}}},
        {"12.5", false, {{21, 12}, {22, 0}}}, // the name is cut at its dot first
        {"65280", false, {{21, 0}, {22, 255}, {23, 0}, {33, 0}}},
    };
    link.selected = {1, 3, 4, 5};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int32_t ch = 1; ch <= 60; ++ch)
            desk().dmxLevels[ch] = 99;
        // No file exists under these names, so all the levels come from the mixing. The override
        // of 40 must not show up in them: it replaces levels read from a file, not the mixed
        // colour.
        apply(QString::fromLatin1(c.name), 40, c.whiteAmber);
        for (const auto &[channel, value] : c.levels)
            EXPECT_EQ(level(channel), value) << "channel " << channel;
        if (!c.whiteAmber) {
            EXPECT_EQ(level(24), 99) << "white only with the flag";
        }
        EXPECT_EQ(level(31), 99) << "the CMY fixture's colour wheel";
        EXPECT_EQ(level(2), 99) << "fixture 1 mixes no colour";
        EXPECT_EQ(lastEvent()->eventFixtureNumbers, QStringLiteral("3, 4, 5,"));
    }
}

TEST_F(PresetEngineTest, AFixtureTheFileColouredAndAnyNameThatIsNoNumberMixNothing)
{
    // Fixture 4's colour wheel is set by the file: the CMY fixture is left out of the mixing.
    writePreset(QStringLiteral("Gobo"), QStringLiteral("255"), {{4, 0, "Red", "color"}});
    link.selected = {3, 4};
    apply(QStringLiteral("255"));
    EXPECT_EQ(level(31), 10);
    EXPECT_EQ(level(32), 0) << "untouched";
    EXPECT_EQ(level(21), 255);
    // The order tells how the list is built: first the fixtures the file's records reached, then
    // the mixers that received the colour. Fixture 4 belongs to the first group and is not listed
    // again.
    EXPECT_EQ(lastEvent()->eventFixtureNumbers, QStringLiteral("4, 3,"));

    // A level of 7 is planted so that mixing of any kind would show. "Warm" is no number, so
    // nothing is mixed, yet both selected mixers are still named in the event.
    desk().dmxLevels[21] = 7;
    apply(QStringLiteral("Warm"));
    EXPECT_EQ(level(21), 7);
    EXPECT_EQ(lastEvent()->eventFixtureNumbers, QStringLiteral("3, 4,")) << "missing file: the mixers listed";
}

TEST_F(PresetEngineTest, ADamagedPresetFileIsRefusedAndChangesNothing)
{
    link.selected = {1};
    // An empty file and one with too few bytes are both files that exist, so they take the error
    // path. A file that is absent takes the silent one instead.
    writeFile(presetPath(QStringLiteral("Gobo"), QStringLiteral("Short")), QByteArray(100, '\0'));
    writeFile(presetPath(QStringLiteral("Gobo"), QStringLiteral("Empty")), QByteArray());

    const std::pair<const char *, const char *> cases[] = {
        {"Short", "Error in Execute Preset:The preset file is 100 bytes long, shorter than its trailer"},
        {"Empty", "Error in Execute Preset:The preset file is 0 bytes long, shorter than its trailer"},
    };
    for (const auto &[name, message] : cases) {
        // The answer is queued before the press, since the engine raises its message while the
        // preset is being executed.
        dialogs().ok();
        apply(QString::fromLatin1(name));
        EXPECT_EQ(dialogs().messages().back(), QString::fromLatin1(message));
    }
    EXPECT_EQ(level(3), 0);
    EXPECT_TRUE(link.events.empty()) << "no event for a preset that was not applied";
    // The refusal comes before any effect: no level, no event and no recording, so the current
    // step cannot take up half a preset.
    EXPECT_EQ(link.autoRecords, 0);
}

// The page shows a preset whose count runs past its records: pressed, it applies the
// records the file holds and reads nothing beyond them.
TEST_F(PresetEngineTest, ACountPastTheRecordsAppliesTheRecordsTheFileHolds)
{
    link.selected = {1};
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Six"),
        {{1, 1, "Gobo 1", "gobo"}, {1, 1, "Gobo 1", "gobo"}, {1, 1, "Gobo 1", "gobo"},
            {1, 1, "Gobo 1", "gobo"}, {1, 1, "Gobo 1", "gobo"}, {1, 1, "Gobo 1", "gobo"}});
    QByteArray six = readFile(presetPath(QStringLiteral("Gobo"), QStringLiteral("Six")));
    // The trailer is the last block of the file, so size minus kTrailerSize is its start, and the
    // byte changed lies 148 further on. The records before it stay untouched, six in number.
    six[six.size() - presetfile::kTrailerSize + 148] = 10; // the trailer claims ten records
    writeFile(presetPath(QStringLiteral("Gobo"), QStringLiteral("Six")), six);
    // The messages are counted before and after because the record may already hold some; only a
    // new one would mean that the press was refused.
    const size_t before = dialogs().messages().size();
    apply(QStringLiteral("Six"));
    EXPECT_EQ(dialogs().messages().size(), before) << "no error";
    EXPECT_GT(level(3), 0) << "the gobo level of the records present";
    EXPECT_FALSE(link.events.empty());
}

// ---- the default presets ----

TEST_F(PresetEngineTest, TheCategoryListsHoldEachRangeNameOnceInTheOrderFirstMet)
{
    // This profile is never patched to a fixture, yet its names show up in the lists below: they
    // are gathered from the profiles in the slots and not from the patch.
    makeProfile(5,
        {{"gobo", {{"open", 0, 1}, {"Dots.bmp", 2, 3}}}, {"shutter", {{"Open", 0, 1}}},
            {"dimmer", {{"full on", 0, 1}}}, {"focus", {{"near", 0, 1}}}});
    engine.addPropertiesToCollection();
    EXPECT_EQ(engine.propertiesOfCategory(QStringLiteral("Color")),
        (QStringList {"RED", "Blue", "Red+Blue", "255"}))
        << "the CMY type's Red is RED already";
    EXPECT_EQ(
        engine.propertiesOfCategory(QStringLiteral("Gobo")), (QStringList {"Gobo 1", "dots.bmp", "open"}))
        << "Dots.bmp is dots.bmp";
    EXPECT_EQ(engine.propertiesOfCategory(QStringLiteral("Shutter")), (QStringList {"Closed", "Open"}));
    // Beam takes in more than the dimmer: the focus channel's "near" is listed there as well,
    // after the names met in earlier profiles.
    EXPECT_EQ(engine.propertiesOfCategory(QStringLiteral("Beam")), (QStringList {"full on", "near"}));
    EXPECT_TRUE(engine.propertiesOfCategory(QStringLiteral("Position")).isEmpty());
}

TEST_F(PresetEngineTest, GeneratedPresetsRecordTheNamedRangeOfEveryFixtureThatHasIt)
{
    ASSERT_TRUE(engine.regenerateDefaultPresets(false));
    // Making the presets walks through the categories and leaves Color as the active one. Whoever
    // wants to apply a preset afterwards has to set the category again.
    EXPECT_EQ(engine.currentTypeName, QStringLiteral("Color"));

    const auto read = [this](const char *category, const char *name) {
        std::optional<presetfile::PresetFile> p = presetfile::decode(
            readFile(presetPath(QString::fromLatin1(category), QString::fromLatin1(name))));
        return p ? *p : presetfile::PresetFile {};
    };
    // Red: the Spots' RED (20) and the CMY fixture's Red (10), each as its profile spells it.
    const presetfile::PresetFile red = read("Color", "RED");
    // The records run in order of fixture number: 1 and 2, then the CMY fixture 4, then 6. The
    // preset is named after the first spelling met, RED, and the CMY type's Red still joins it
    // because case is ignored.
    ASSERT_EQ(red.records.size(), 4u);
    EXPECT_EQ(red.records[0].fixtureNumber, 1);
    EXPECT_EQ(red.records[0].value, 20);
    EXPECT_EQ(red.records[0].propertyName, QStringLiteral("RED"));
    EXPECT_EQ(red.records[0].channelName, QStringLiteral("color"));
    EXPECT_EQ(red.records[0].dmxChannel, 2);
    EXPECT_EQ(red.records[2].fixtureNumber, 4);
    EXPECT_EQ(red.records[2].value, 10);
    EXPECT_EQ(red.records[3].fixtureNumber, 6);
    EXPECT_EQ(red.trailer.fixtureList, QStringLiteral("1, 2, 4, 6,"));
    EXPECT_EQ(red.trailer.presetVisual, QStringLiteral("RED"));
    // A gobo picture keeps its extension as the visual; the file has the base name.
    const presetfile::PresetFile dots = read("Gobo", "dots");
    EXPECT_EQ(dots.records.size(), 3u);
    EXPECT_EQ(dots.trailer.presetVisual, QStringLiteral("dots.bmp"));
    // Shutter: every fixture with a shutter channel, the named range or level 0 and "none".
    makeProfile(5, {{"shutter", {{"open", 9, 9}}}});
    addFixture(7, 5, 300);
    // The second run picks up fixture 7, which was patched after the first. Refreshing writes
    // existing default presets anew, so Open grows from three records to four.
    ASSERT_TRUE(engine.regenerateDefaultPresets(false));
    const presetfile::PresetFile open = read("Shutter", "Open");
    ASSERT_EQ(open.records.size(), 4u);
    EXPECT_EQ(open.records[0].value, 8);
    EXPECT_EQ(open.records[3].fixtureNumber, 7);
    EXPECT_EQ(open.records[3].value, 0) << "open is not Open here";
    EXPECT_EQ(open.records[3].propertyName, QStringLiteral("none"));
    // Records and list differ on purpose: fixture 7 has a record, with level 0, but does not have
    // the range, so the list names only the three that do.
    EXPECT_EQ(open.trailer.fixtureList, QStringLiteral("1, 2, 6,"));
    const presetfile::PresetFile full = read("Beam", "full on");
    EXPECT_EQ(full.records.size(), 3u);
    EXPECT_EQ(full.records[0].value, 255);
}

TEST_F(PresetEngineTest, AGeneratedPresetAppliesItsRangeAndANameWithAnUnsafeCharacterIsFound)
{
    makeProfile(5, {{"gobo", {{"1/2 Red", 30, 39}}}});
    addFixture(7, 5, 300);
    ASSERT_TRUE(engine.regenerateDefaultPresets(true));
    const std::optional<presetfile::PresetFile> half
        = presetfile::decode(readFile(presetPath(QStringLiteral("Gobo"), QStringLiteral("1+2 Red"))));
    ASSERT_TRUE(half);
    ASSERT_EQ(half->records.size(), 1u);
    // The slash is replaced in the file's name only. The record keeps the profile's own spelling,
    // and when the preset is applied the range is found through it.
    EXPECT_EQ(half->records[0].propertyName, QStringLiteral("1/2 Red"));

    // Needed because regenerating left Color active; without it the preset would be looked for in
    // the wrong folder.
    engine.currentTypeName = QStringLiteral("Gobo");
    link.selected = {7};
    apply(QStringLiteral("1/2 Red"));
    EXPECT_EQ(level(300), 30);
}

TEST_F(PresetEngineTest, RegeneratingFromScratchDropsTheOperatorsPresetsAndRefreshingKeepsThem)
{
    // The User category gets no generated presets, so the file can only survive by being left
    // alone. The flag true empties the category folders before the defaults are written, and false
    // writes them without emptying first.
    writePreset(QStringLiteral("User"), QStringLiteral("Mine"), {{1, 5, "", "dimmer"}});
    ASSERT_TRUE(engine.regenerateDefaultPresets(false));
    EXPECT_TRUE(QFile::exists(presetPath(QStringLiteral("User"), QStringLiteral("Mine"))));
    ASSERT_TRUE(engine.regenerateDefaultPresets(true));
    EXPECT_FALSE(QFile::exists(presetPath(QStringLiteral("User"), QStringLiteral("Mine"))));
    EXPECT_TRUE(QFile::exists(presetPath(QStringLiteral("Gobo"), QStringLiteral("Gobo 1"))));
}

TEST_F(PresetEngineTest, AShowFolderThatCannotBeMadeOffersToTryAgain)
{
    // A file where the show's palette folder should be: no category folder can be made.
    writeFile(programPath(QStringLiteral("Palettes/Gig")), "not a folder");
    // createPaletteFiles writes what the category lists hold, so they are filled first. The first
    // name is RED in Color, which is why the message is expected to carry that file.
    engine.addPropertiesToCollection();
    const QString file = QDir::toNativeSeparators(presetPath(QStringLiteral("Color"), QStringLiteral("RED")));
    // Yes starts the whole attempt over, which fails in the same way, and No ends it with false.
    // Two messages therefore mean exactly one repetition.
    dialogs().answer(DialogAnswer::Yes).answer(DialogAnswer::No);
    EXPECT_FALSE(engine.createPaletteFiles());
    const QString text
        = QStringLiteral("Error Updating Palette Files, Most common Cause is a bad fixture profile: "
                         "Would you like to try again? error:Path not found file: ")
        + file;
    EXPECT_EQ(dialogs().messages().back(), text);
    EXPECT_EQ(dialogs().messages().size(), 2u) << "asked again after Yes";
}

// ---- preset events in steps ----

TEST_F(PresetEngineTest, AnEventReplaysItsPresetIntoItsStepForTheChannelsItsPlaybackOwns)
{
    // The dot belongs to the preset's name here. The replay must look for "Gobo 1.5" as written,
    // where a press on the palette would cut the name to "Gobo 1".
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Gobo 1.5"),
        {{1, 0, "Gobo 1", "gobo"}, {2, 0, "Gobo 1", "gobo"}, {2, 33, "Stars", "shutter"},
            {6, 0, "Gobo 1", "gobo"}, {1, 0, "Gobo 1", "prism"}});
    DeskState &d = desk();
    d.channelOwnerPlayback[3] = 4;
    d.channelOwnerPlayback[11] = 4;
    d.channelOwnerPlayback[13] = 3; // another playback's
    d.channelOwnerPlayback[102] = 4;
    auto event = std::make_shared<clsEvent>();
    // Blanks around the type and the name are stray characters from a stored event; both must be
    // trimmed before they can name a folder and a file. The trimmed type is what currentTypeName
    // holds afterwards.
    event->eventType = QStringLiteral(" Gobo ");
    event->eventName = QStringLiteral("Gobo 1.5 ");
    event->eventFixtureNumbers = QStringLiteral("1, 2,");
    event->eventStepNumber = 3;
    engine.myEventCollection->push_back(event);
    engine.updatePresetIntoChaser(4);
    // Channel 3 gets 10 from the profile's range. Channel 11 gets the stored 33, as the shutter
    // has no range called Stars. Each entry reads channel, step, value, playback.
    EXPECT_EQ(link.stepLevels,
        (std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> {{3, 3, 10, 4}, {11, 3, 33, 4}}))
        << "fixture 6 is not the event's; channel 13 is playback 3's; no prism on fixture 1";
    EXPECT_EQ(engine.currentTypeName, QStringLiteral("Gobo"));
    EXPECT_EQ(engine.myEventCls, nullptr);
}

TEST_F(PresetEngineTest, TheReplayReadsTheRecordsAFileStillHoldsAndAMissingFileChangesNothing)
{
    std::vector<std::tuple<int32_t, int32_t, QString, QString>> records;
    // No profile has a range called Stars, so each record gives its stored value. The values run
    // from 0 to 5, and a last entry of 5 shows that the sixth record was read and nothing after
    // it.
    for (int i = 0; i < 6; ++i)
        records.emplace_back(1, i, QStringLiteral("Stars"), QStringLiteral("gobo"));
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Six"), records);
    QByteArray six = readFile(presetPath(QStringLiteral("Gobo"), QStringLiteral("Six")));
    six[six.size() - presetfile::kTrailerSize + 148] = 10;
    writeFile(presetPath(QStringLiteral("Gobo"), QStringLiteral("Six")), six);
    desk().channelOwnerPlayback[3] = 1;
    QString name = QStringLiteral("Six.UQF"), list = QStringLiteral("1,"), type = QStringLiteral("Gobo");
    int32_t step = 2, playback = 1;
    // The name arrives with the event file's extension, .UQF, and is stripped in the caller's
    // variable before the preset's own file is looked up.
    engine.loadPresetIntoChaser(name, list, type, step, playback);
    EXPECT_EQ(name, QStringLiteral("Six"));
    EXPECT_EQ(link.stepLevels.size(), 6u);
    EXPECT_EQ(std::get<2>(link.stepLevels.back()), 5);

    QString missing = QStringLiteral("Nothing.UQF");
    engine.loadPresetIntoChaser(missing, list, type, step, playback);
    // Still six: a preset that no longer exists adds no levels and raises no message, so an old
    // event does not interrupt the loading of a sequence.
    EXPECT_EQ(link.stepLevels.size(), 6u);
    EXPECT_TRUE(dialogs().messages().empty());
}

TEST_F(PresetEngineTest, RebuildingFromAnEventSelectsItsFixturesAndWritesWhateverOwnsTheChannels)
{
    writePreset(QStringLiteral("Gobo"), QStringLiteral("Gobo 1"),
        {{1, 0, "Gobo 1", "gobo"}, {2, 0, "Gobo 1", "gobo"}});
    desk().channelOwnerPlayback[3] = 5;
    // Of the three entries only 2 is a patched fixture: 40 is a number without a patch and x is no
    // number. Both are passed over, and the rest of the list still counts.
    QString name = QStringLiteral("Gobo 1.UQF"), list = QStringLiteral(" 2, 40, x,"),
            type = QStringLiteral("Gobo");
    int32_t step = 4;
    engine.executePresetOnChaser(name, list, type, step);
    ASSERT_EQ(link.selections.size(), 1u);
    EXPECT_EQ(link.selections[0], std::vector<int32_t> {2});
    // Fixture 2's gobo is 11 + 3 - 1 = 13. Nobody owned it, yet it is written and passes to the
    // current playback, 2. loadPresetIntoChaser, by contrast, leaves out channels its playback
    // does not own.
    EXPECT_EQ(
        link.stepLevels, (std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t>> {{13, 4, 10, 2}}));
    EXPECT_EQ(desk().channelOwnerPlayback[13], 2);
}

TEST_F(PresetEngineTest, ANameOrTypeFromAFileThatWouldLeaveTheShowsFolderNamesNoPreset)
{
    // The file really exists at the place both attempts point to. From Palettes/Gig/Gobo the name
    // climbs two folders, and from Palettes/Gig the type ".." climbs one. Reading it would show up
    // as a message or as step levels, so both must stay empty.
    writeFile(programPath(QStringLiteral("Palettes/Secret.USF")), QByteArray(3000, '\0'));
    QString name = QStringLiteral("../../Secret.UQF"), list = QStringLiteral("1,"),
            type = QStringLiteral("Gobo");
    int32_t step = 1, playback = 1;
    engine.loadPresetIntoChaser(name, list, type, step, playback);
    QString type2 = QStringLiteral("..");
    QString name2 = QStringLiteral("Secret.UQF");
    engine.loadPresetIntoChaser(name2, list, type2, step, playback);
    EXPECT_TRUE(dialogs().messages().empty());
    EXPECT_TRUE(link.stepLevels.empty());
}

} // namespace
} // namespace quill::test
