// A preset written from the live look: which fixtures and channels get a record, what the
// trailer names, where the file goes and what it replaces.
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "palettes/model/PresetFile.h"
#include "palettes/model/clsPalettePreset.h"
#include "support/CoreDeskFixture.h"
#include "support/TestFiles.h"

#include <QFile>
#include <set>

namespace quill::test {
namespace {

// Three fixtures on two profiles, levels that encode their own channel number, and a preset engine
// set to one palette type let each test work out by hand which records must appear in the file.
// The engine writes real files, which the tests read back from disk.
class MakeCustomPresetFileTest : public CoreDeskFixture {
protected:
    void SetUp() override
    {
        CoreDeskFixture::SetUp();
        DeskState &d = desk();
        tables::redimForMoreUniverses(d, 512);
        // The show name without its extension becomes a folder of the preset path, so "Gig.QCF"
        // leads to Palettes/Gig.
        d.showFileName = QStringLiteral("Gig.QCF");
        auto spot = std::make_shared<ClsFixture>();
        spot->setChannel_prop(1, QStringLiteral("pan"));
        spot->setChannel_prop(2, QStringLiteral("tilt"));
        spot->setChannel_prop(3, QStringLiteral("Color"));
        spot->ChannelsUsed = 3;
        auto par = std::make_shared<ClsFixture>();
        par->setChannel_prop(1, QStringLiteral("dimmer"));
        par->setChannel_prop(2, QStringLiteral("red"));
        par->setChannel_prop(37, QStringLiteral("prism"));
        par->ChannelsUsed = 2;
        d.fixtureProfiles.set(1, spot);
        d.fixtureProfiles.set(2, par);
        d.fixtureCount = 3;
        // These arrays count from 0 while the desk's tables are filled from 1, hence the f - 1
        // below. Fixtures 1 and 2 share the three-channel profile at channels 1 to 3 and 4 to 6;
        // fixture 3 takes 10 and 11.
        const int16_t profileSlots[] = {1, 1, 2};
        const int16_t starts[] = {1, 4, 10};
        const char *aliases[] = {"Spot L", "Spot R", "Par"};
        for (int16_t f = 1; f <= 3; ++f) {
            d.fixtureProfileSlot[f] = profileSlots[f - 1];
            d.fixtureStartChannel[f] = starts[f - 1];
            d.fixtureAlias[f] = QString::fromLatin1(aliases[f - 1]);
        }
        // Each level is ten times its channel, so a record that read the wrong channel shows it:
        // the third channel of fixture 2 is 4 + 3 - 1 = 6 and must hold 60.
        for (int32_t c = 1; c <= 11; ++c)
            d.dmxLevels[c] = 10 * c;
        engine.currentTypeName = QStringLiteral("User");
    }

    QString presetPath(const QString &name) const
    {
        return programPath(QStringLiteral("Palettes/Gig/User/") + name + QStringLiteral(".USF"));
    }

    // The set is captured by value, so the returned test stays valid after the argument is gone.
    // An empty set means nothing is selected.
    clsPalettePreset::SelectionTest selected(std::set<int32_t> fixtures)
    {
        return [fixtures](int32_t n) { return fixtures.count(n) > 0; };
    }

    clsPalettePreset engine;
};

TEST_F(MakeCustomPresetFileTest, EveryPatchedFixtureWithATickedTypeGetsARecordAndTheTrailerNamesTheSelection)
{
    QString path = QStringLiteral("Warm");
    QString error;
    ASSERT_TRUE(engine.makeCustomPresetFile(path, QStringLiteral("C:\\Images\\warm.bmp"),
        {QStringLiteral("pan"), QStringLiteral("color")}, false, selected({2}), &error))
        << error.toStdString();
    EXPECT_EQ(path, presetPath(QStringLiteral("Warm")));

    // Selection does not limit the records: only fixture 2 is selected, yet fixture 1 is recorded
    // too. Fixture 3 has neither ticked type and gets none. "color" matches the profile's "Color",
    // and the record keeps the profile's spelling.
    presetfile::PresetFile expected;
    expected.records = {
        {QStringLiteral("Spot L"), 1, 10, 1, {}, QStringLiteral("pan")},
        {QStringLiteral("Spot L"), 1, 30, 3, {}, QStringLiteral("Color")},
        {QStringLiteral("Spot R"), 2, 40, 4, {}, QStringLiteral("pan")},
        {QStringLiteral("Spot R"), 2, 60, 6, {}, QStringLiteral("Color")},
    };
    // The image is stored by file name alone, and each listed fixture number has a space before it
    // and a comma after it.
    expected.trailer = {QStringLiteral("Warm"), QStringLiteral(" 2,"), QStringLiteral("warm.bmp")};
    EXPECT_EQ(readFile(path).toHex(), presetfile::encode(expected).toHex());
}

TEST_F(MakeCustomPresetFileTest, TheFixtureListAndTheRecordsFollowTheSwitchAndTheTypes)
{
    struct Case {
        const char *what;
        QStringList types;
        bool allFixtures;
        std::set<int32_t> selection;
        int records;
        const char *fixtureList;
    };
    // Tilt sits in both spots, dimmer and red only in fixture 3, so the last case gives 2 + 1 = 3
    // records. Capitals and surrounding spaces in a ticked type make no difference.
    const Case cases[] = {
        {"all fixtures, also those without a ticked type", {QStringLiteral("red")}, true, {}, 1, " 1, 2, 3,"},
        {"nothing selected still records every fixture", {QStringLiteral("TILT")}, false, {}, 2, ""},
        {"two selected", {QStringLiteral(" dimmer "), QStringLiteral("tilt")}, false, {1, 3}, 3, " 1, 3,"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The call replaces the name with the full path, so every case starts from a fresh name.
        QString path = QStringLiteral("Look");
        ASSERT_TRUE(engine.makeCustomPresetFile(
            path, QStringLiteral("Look"), c.types, c.allFixtures, selected(c.selection)));
        const std::optional<presetfile::PresetFile> back = presetfile::decode(readFile(path));
        ASSERT_TRUE(back);
        EXPECT_EQ(int(back->records.size()), c.records);
        EXPECT_EQ(back->trailer.fixtureList, QString::fromLatin1(c.fixtureList).trimmed());
    }
}

TEST_F(MakeCustomPresetFileTest, APresetThatRecordsNothingIsAnEmptyFileInPlaceOfTheOldOne)
{
    const QString path0 = presetPath(QStringLiteral("Prism"));
    writeFile(path0, QByteArray(5000, 'x'));
    QString path = QStringLiteral("Prism");
    // "prism" sits in the 37th channel of its profile, which is never searched.
    ASSERT_TRUE(engine.makeCustomPresetFile(path, QString(), {QStringLiteral("prism")}, true, selected({})));
    EXPECT_EQ(path, path0);
    EXPECT_TRUE(QFile::exists(path0));
    EXPECT_EQ(readFile(path0).size(), 0);
}

TEST_F(MakeCustomPresetFileTest, ALongerOldPresetIsReplacedWhole)
{
    const QString path0 = presetPath(QStringLiteral("Pos"));
    writeFile(path0, QByteArray(20000, 'x'));
    QString path = QStringLiteral("C:\\Somewhere\\Pos.USF");
    ASSERT_TRUE(engine.makeCustomPresetFile(path, QString(), {QStringLiteral("pan")}, false, selected({1})));
    EXPECT_EQ(path, path0) << "only the name part of the given path counts";
    // Pan occurs in fixtures 1 and 2, giving two records and one trailer; the exact size proves
    // that no tail of the 20,000 old bytes remains.
    EXPECT_EQ(readFile(path0).size(), 2 * presetfile::kRecordSize + presetfile::kTrailerSize);
}

} // namespace
} // namespace quill::test
