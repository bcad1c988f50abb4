// RGB profiles that say more than the editor's controls can hold, loaded the two ways an
// operator loads one: the editor's "Load Profile " menu and the profile's button on the
// control palette's RGB FX page. Such a file is refused with the reader's reason, the editor
// keeps its list and settings, and no chase of the file's length reaches the playback; a
// profile within the bounds loads and its offsets land on the faders' ranges.
#include "core/DeskState.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "palettes/frmPalettes.h"
#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "programming/frmRGBEditor.h"
#include "programming/model/RgbProfileFile.h"
#include "support/PaletteHands.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>

namespace quill::test {
namespace {

constexpr int32_t kRed = 255;
constexpr int32_t kGreen = 0xFF00;
constexpr int32_t kPlayback = 1;
constexpr int32_t kStepsBefore = 3;

// The record of one colour as a profile file lays it out (12 reserved bytes first).
QByteArray record(int32_t colour, int32_t steps, int32_t phase, int32_t fixtureOffset, int32_t n)
{
    rgbprofile::RgbProfile one;
    one.colours = {colour};
    one.stepCount = steps;
    one.phaseOffset = phase;
    one.fixtureOffset = fixtureOffset;
    QByteArray bytes = rgbprofile::encodeRgbProfile(one);
    // The count of colours is the record's last field.
    bytes.chop(4);
    for (int i = 0; i < 4; ++i)
        bytes.append(char((uint32_t(n) >> (8 * i)) & 0xFF));
    return bytes;
}

QByteArray profileBytes(int32_t n, int32_t steps, int32_t phase, int32_t fixtureOffset)
{
    QByteArray out;
    for (int32_t i = 0; i < n; ++i)
        out += record(i % 2 ? kGreen : kRed, steps, phase, fixtureOffset, n);
    return out;
}

struct Refused {
    const char *what;
    QByteArray bytes;
    QString reason;
};

std::vector<Refused> refusedProfiles()
{
    return {
        {"a list of 40,000 colours", profileBytes(40000, 12, 0, 0),
            QStringLiteral("The RGB profile holds more than the 16383 colours a chase can take")},
        {"a huge step count", profileBytes(2, 2000000000, 0, 0),
            QStringLiteral("The RGB profile's number of steps is 2000000000, outside 0 to 32767")},
        {"a negative phase offset", profileBytes(2, 4, -5, 0),
            QStringLiteral("The RGB profile's phase offset is -5, outside 0 to 32767")},
        {"a negative fixture offset", profileBytes(2, 4, 0, -1),
            QStringLiteral("The RGB profile's fixture offset is -1, outside 0 to 32767")},
    };
}

class RgbProfileBoundsTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // Two RGB pars, channels 1-4 and 5-8, both selected on the layout.
        ASSERT_EQ(patchFixturesOf(dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 1, 2,
                      patch::deskPatchHooks())
                      .end,
            patch::PatchEnd::Patched);
        dialogs().clearRecord();
        frmPlayBackControl &p = makePlayback(kPlayback, kStepsBefore);
        setLevels(p, 1, {{2, 200}});
        desk().currentPlayback = kPlayback;
        fixture::instance().Flable[1].isSelected(true);
        fixture::instance().Flable[2].isSelected(true);
    }

    static frmPlayBackManager &manager() { return frmPlayBackManager::instance(); }

    static void click(QWidget *w)
    {
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        QApplication::processEvents();
    }
    // The editor shown with two colours of its own, red and green.
    frmRGBEditor &editorWithTwoColours()
    {
        frmRGBEditor &editor = frmRGBEditor::instance();
        editor.showOnTop();
        QApplication::processEvents();
        dialogs().color(kRed).color(kGreen);
        click(editor.cmdAddColor);
        click(editor.cmdAddColor);
        return editor;
    }
    // An entry of the editor's menu bar, clicked where the bar draws it.
    static void clickMenu(frmRGBEditor &editor, QAction *action)
    {
        const QPoint at = editor.menuBar->actionGeometry(action).center();
        QTest::mousePress(editor.menuBar, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
        QTest::mouseRelease(editor.menuBar, Qt::LeftButton, Qt::NoModifier, at);
        QApplication::processEvents();
    }
    // The RGB FX page shown, with a button for every profile of the RGB folder.
    static frmPalettes &rgbFxPage()
    {
        frmPalettes &pal = frmPalettes::instance();
        pal.show();
        click(pal.cmdRGB);
        return pal;
    }
    void expectPlaybackUntouched() const
    {
        EXPECT_EQ(manager().getMaxSteps(kPlayback), kStepsBefore);
        EXPECT_FALSE(manager().getChaserFlag(kPlayback)) << "no chase was started";
        EXPECT_EQ(manager().sendChaserValueFromPlayback(2, 1, kPlayback), 200);
        EXPECT_EQ(manager().sendChaserValueFromPlayback(2, 2, kPlayback), 0);
    }
};

TEST_F(RgbProfileBoundsTest, LoadProfileRefusesAProfileBeyondTheFadersAndKeepsTheEditorsList)
{
    frmRGBEditor &editor = editorWithTwoColours();
    const QString path = programPath(QStringLiteral("RGB/Storm.QCP"));
    for (const Refused &c : refusedProfiles()) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        dialogs().clearRecord();
        dialogs().file(path).ok();
        clickMenu(editor, editor.clkLoadProfile);
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {QStringLiteral("openRGBShortcut:Storm.QCP: ") + c.reason});
        EXPECT_EQ(editor.colorList, (std::vector<int32_t> {kRed, kGreen}));
        EXPECT_EQ(editor.lblColor.size(), 3u) << "the template and the two labels";
        EXPECT_EQ(editor.hsldrNumberOfSteps->Value(), 4);
        EXPECT_EQ(editor.lblPahseOffsetNumber->text(), QStringLiteral("0"));
        EXPECT_EQ(editor.lblFixtureOffset->text(), QStringLiteral("0"));
        expectPlaybackUntouched();
    }
    // The kept list builds its own chase: twice its two colours.
    click(editor.cmdCreateChase);
    EXPECT_EQ(manager().getMaxSteps(kPlayback), 4);
    EXPECT_TRUE(manager().getChaserFlag(kPlayback));
}

TEST_F(RgbProfileBoundsTest, TheRgbFxButtonOfAProfileBeyondTheFadersRunsNoChase)
{
    const QString path = programPath(QStringLiteral("RGB/Storm.QCP"));
    for (const Refused &c : refusedProfiles()) {
        SCOPED_TRACE(c.what);
        writeFile(path, c.bytes);
        frmPalettes &pal = rgbFxPage();
        const int32_t button = buttonOf(QStringLiteral("Storm"));
        ASSERT_GT(button, 0);
        dialogs().clearRecord();
        dialogs().ok();
        pressOnPage(faceOf(button));
        EXPECT_EQ(dialogs().messages(),
            std::vector<QString> {QStringLiteral("openRGBShortcut:Storm.QCP: ") + c.reason});
        EXPECT_TRUE(frmRGBEditor::instance().colorList.empty()) << "the editor took nothing of the file";
        expectPlaybackUntouched();
        pal.hide();
    }
}

TEST_F(RgbProfileBoundsTest, AProfileAtTheBoundsRunsAChaseOfTwiceItsColoursWithinTheFaders)
{
    // Three colours with the largest step count and offsets a profile may say: the steps
    // fader offers twice the list, and the offsets take the faders' ranges (twice the list
    // for the phase, half the two selected pars for the fixture offset).
    writeFile(programPath(QStringLiteral("RGB/Edge.QCP")), profileBytes(3, 32767, 32767, 32767));
    rgbFxPage();
    const int32_t button = buttonOf(QStringLiteral("Edge"));
    ASSERT_GT(button, 0);
    dialogs().clearRecord();
    pressOnPage(faceOf(button));
    EXPECT_EQ(dialogs().messages(), std::vector<QString> {});
    frmRGBEditor &editor = frmRGBEditor::instance();
    EXPECT_EQ(editor.colorList.size(), 3u);
    EXPECT_EQ(editor.lblSteps->text(), QStringLiteral("6"));
    EXPECT_EQ(editor.lblPahseOffsetNumber->text(), QStringLiteral("6"));
    EXPECT_EQ(editor.lblFixtureOffset->text(), QStringLiteral("1"));
    EXPECT_EQ(manager().getMaxSteps(kPlayback), 6);
    EXPECT_TRUE(manager().getChaserFlag(kPlayback));
}

} // namespace
} // namespace quill::test
