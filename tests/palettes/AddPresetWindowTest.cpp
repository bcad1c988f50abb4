// "Create Preset From Current Look." as the operator works it: the channel-type boxes built
// from the patched profiles, ticked by hand and by the faders, the name typed, the button's
// look picked, and the preset file written into the palette's category folder.
#include "core/DeskState.h"
#include "layout/fixture.h"
#include "palettes/frmAddPreset.h"
#include "palettes/model/PresetFile.h"
#include "palettes/model/clsPalettePreset.h"
#include "platform/model/Twips.h"
#include "support/PatchHelpers.h"
#include "support/PlaybackFixture.h"
#include "support/TestFiles.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTest>

namespace quill::test {
namespace {

// Works the preset dialog with mouse and keys and reads back the file it writes. A test patches
// fixtures or sets profiles, opens the dialog with openAddPreset, ticks channel types, gives a
// name and presses Create. It then decodes the file under the show's palette folder and looks at
// which page was asked for. Where a save is refused, the message, the dialog still open and the
// file's unchanged bytes or absence are the proof. The dialog is one shared instance, so what a
// test leaves in it can meet the next opening.
void click(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
}

// A click on a check box's square, where the operator ticks it.
void tickBox(QCheckBox *box)
{
    // Catches a caption that box() did not find. It leaves this helper alone, so the test goes on
    // and its later checks may fail as well.
    ASSERT_TRUE(box);
    // Eight pixels from the left edge and half way down meets the square however long the caption
    // beside it is.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
}

// Put together just when a check fails, as the test library evaluates the streamed text for a
// failure and not for a pass.
QString report(const WindowCheckReport &r)
{
    return QStringLiteral("problems:\n  ") + r.problems.join(QStringLiteral("\n  "))
        + QStringLiteral("\nchecked:\n  ") + r.checked.join(QStringLiteral("\n  "));
}

// Gives each test a palette engine of its own and a list of the pages the dialog asked for. The
// dialog holds on to both through SetUp, so a test can tell a finished save from a refused one by
// pagesShown.
class AddPresetWindowTest : public PlaybackFixture {
protected:
    void SetUp() override
    {
        PlaybackFixture::SetUp();
        // The show's name without its ending is the folder the presets go into, Palettes/Gig, and
        // presetPath below relies on it.
        desk().showFileName = QStringLiteral("Gig.QCF");
        // The engine starts on the type Color. A test that saves into another category sets its
        // type before it presses Create.
        engine.currentTypeName = QStringLiteral("Color");
        // The dialog outlives a single test, while the engine and the page list belong to this
        // one, so both are handed over anew each time.
        dialog().setPaletteEngine(&engine);
        dialog().setPageOpener([this](const QString &page) { pagesShown.push_back(page); });
    }

    static frmAddPreset &dialog() { return frmAddPreset::instance(); }

    // Two moving heads on channels 1-4 and 5-8, a par on 9-12.
    void patchRig()
    {
        // Four channels each from address 1, two of them, then one par from 9: the spots become
        // fixtures 1 and 2 and the par fixture 3. The tests count on these numbers and addresses.
        ASSERT_EQ(patchFixturesOf(dialogs(), QStringLiteral("Spot"), {"pan", "tilt", "color", "gobo1"}, 1, 2,
                      patch::deskPatchHooks())
                      .end,
            patch::PatchEnd::Patched);
        ASSERT_EQ(patchFixturesOf(dialogs(), QStringLiteral("Par"), {"dimmer", "red", "green", "blue"}, 9, 1,
                      patch::deskPatchHooks())
                      .end,
            patch::PatchEnd::Patched);
        // Each channel gets a level of its own, from 20 to 240, so a value taken from the wrong
        // channel cannot look right: channel 7 is 140 and nothing else is.
        for (int32_t c = 1; c <= 12; ++c)
            desk().dmxLevels[c] = 20 * c;
    }

    QStringList boxCaptions() const
    {
        QStringList captions;
        // Entry 0 stands for no channel type, and it remains when the dialog has dropped its
        // boxes. Real boxes start at 1.
        for (size_t i = 1; i < dialog().chkPreset.size(); ++i)
            captions << dialog().chkPreset[i]->text();
        return captions;
    }

    // Gives the first box with exactly this caption, capitals and blanks included, or null when
    // there is none.
    QCheckBox *box(const QString &caption) const
    {
        for (size_t i = 1; i < dialog().chkPreset.size(); ++i)
            if (dialog().chkPreset[i]->text() == caption)
                return dialog().chkPreset[i];
        return nullptr;
    }

    // Nothing is selected by hand first. The proposed name, such as Preset 4, has to give way by
    // itself when the operator clicks and types.
    void typeName(const QString &name)
    {
        click(dialog().txtPresetName);
        QTest::keyClicks(dialog().txtPresetName, name);
    }

    // Everything in the name box selected and typed over, as the operator replaces a name.
    void retypeName(const QString &name)
    {
        click(dialog().txtPresetName);
        // With everything selected the first key replaces the old text, so the result does not
        // depend on what the box held or where the cursor stood.
        QTest::keyClick(dialog().txtPresetName, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(dialog().txtPresetName, name);
    }

    void pickRepresentation(const QString &kind)
    {
        const QList<QListWidgetItem *> items = dialog().List1->findItems(kind, Qt::MatchExactly);
        // None would mean the kind is not offered, and two would leave it open which one was
        // clicked.
        ASSERT_EQ(items.size(), 1);
        // The item's rectangle is counted within the list's viewport, so the click goes to the
        // viewport and not to the list around it.
        const QRect r = dialog().List1->visualItemRect(items.front());
        QTest::mouseClick(dialog().List1->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
    }

    // For Color and Warm Look this is Palettes/Gig/Color/Warm Look.USF in the program folder. The
    // name has to be given as the file carries it, with replaced characters.
    QString presetPath(const QString &category, const QString &name) const
    {
        return programPath(
            QStringLiteral("Palettes/Gig/") + category + QLatin1Char('/') + name + QStringLiteral(".USF"));
    }

    clsPalettePreset engine;
    // Filled when a save is finished and its page is to be shown. Empty means that the dialog did
    // not get that far.
    QStringList pagesShown;
};

TEST_F(AddPresetWindowTest, ThePresetOfTheTickedTypesIsWrittenForEveryFixtureAndNamesTheSelection)
{
    patchRig();
    // Fixture 2 alone is selected. The file still records the ticked channels of both spots, and
    // the selection shows up just in the trailer's fixture list.
    fixture::instance().Flable[2].isSelected(true);
    dialog().openAddPreset(QStringLiteral("Color"), false, QStringLiteral("color"), 4);
    ASSERT_TRUE(dialog().isVisible());
    EXPECT_EQ(dialog().windowTitle(), QStringLiteral("Create Preset From Current Look."));
    // One box for each type in the order of the patch: the spots' four, once for both, and then
    // the par's four.
    EXPECT_EQ(
        boxCaptions(), (QStringList {"pan", "tilt", "color", "gobo1", "dimmer", "red", "green", "blue"}));
    EXPECT_EQ(dialog().txtPresetName->text(), QStringLiteral("Preset 4"));
    EXPECT_EQ(dialog().txtDisplayRepresentation->text(), QStringLiteral("Preset 4"));
    EXPECT_TRUE(box(QStringLiteral("color"))->isChecked()) << "the colour family is ticked when it opens";
    EXPECT_FALSE(box(QStringLiteral("pan"))->isChecked());
    // The first mode lists the selected fixtures in the file and the second lists all of them.
    EXPECT_TRUE(dialog().optSelectionMode[0]->isChecked());

    tickBox(box(QStringLiteral("pan")));
    typeName(QStringLiteral("Warm Look"));
    EXPECT_EQ(dialog().txtDisplayRepresentation->text(), QStringLiteral("Warm Look"))
        << "the name is the text";
    click(dialog().cmdCreatePreset);

    EXPECT_FALSE(dialog().isVisible());
    EXPECT_EQ(pagesShown, QStringList {QStringLiteral("color")});
    const std::optional<presetfile::PresetFile> back
        = presetfile::decode(readFile(presetPath(QStringLiteral("Color"), QStringLiteral("Warm Look"))));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->records.size(), 4u);
    // With pan and color ticked, the spot at address 1 gives channels 1 and 3 and the one at 5
    // gives 5 and 7. At 20 for each channel number the levels are 20, 60, 100 and 140. The par has
    // neither type and leaves no record.
    const int expected[][3] = {{1, 1, 20}, {1, 3, 60}, {2, 5, 100}, {2, 7, 140}}; // fixture, channel, level
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(back->records[i].fixtureNumber, expected[i][0]) << i;
        EXPECT_EQ(back->records[i].dmxChannel, expected[i][1]) << i;
        EXPECT_EQ(back->records[i].value, expected[i][2]) << i;
    }
    EXPECT_EQ(back->records[1].channelName, QStringLiteral("color"));
    EXPECT_EQ(back->trailer.presetName, QStringLiteral("Warm Look"));
    // The comma follows each number, the last one too.
    EXPECT_EQ(back->trailer.fixtureList, QStringLiteral("2,"));
    EXPECT_EQ(back->trailer.presetVisual, QStringLiteral("Warm Look"));
}

TEST_F(AddPresetWindowTest, AllFixturesAndAPanAndTiltOpening)
{
    patchRig();
    engine.currentTypeName = QStringLiteral("Position");
    // The flag asks for pan and tilt, and the empty family adds nothing to them.
    dialog().openAddPreset(QStringLiteral("Position"), true, QString(), 1);
    for (const char *t : {"pan", "tilt"})
        EXPECT_TRUE(box(QString::fromLatin1(t))->isChecked()) << t;
    EXPECT_FALSE(box(QStringLiteral("color"))->isChecked())
        << "an earlier opening's family does not carry over";
    // The second mode puts all three fixtures into the list, while the records stay at four: pan
    // and tilt of the two spots. The par is named although it has no channel in the preset.
    click(dialog().optSelectionMode[1]);
    click(dialog().cmdCreatePreset);
    const std::optional<presetfile::PresetFile> back
        = presetfile::decode(readFile(presetPath(QStringLiteral("Position"), QStringLiteral("Preset 1"))));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->records.size(), 4u);
    EXPECT_EQ(back->trailer.fixtureList, QStringLiteral("1, 2, 3,"));
    EXPECT_EQ(pagesShown, QStringList {QStringLiteral("position")});
}

TEST_F(AddPresetWindowTest, ANameIsNeededAndOneNoFileCanHoldIsMadeSafe)
{
    patchRig();
    dialog().openAddPreset(QStringLiteral("Gobo"), false, QStringLiteral("gobo"), 2);
    // The family's name is enough to take in a numbered type such as gobo1.
    EXPECT_TRUE(box(QStringLiteral("gobo1"))->isChecked());

    // A blank name would be a file called ".USF": refused, the dialog stays.
    dialogs().ok();
    typeName(QStringLiteral("   "));
    click(dialog().cmdCreatePreset);
    EXPECT_EQ(dialogs().messages().back(), QStringLiteral("Please enter a name for the preset."));
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_TRUE(pagesShown.isEmpty());

    // The type is changed after the dialog has opened and before Create is pressed, and the preset
    // is still expected in the Gobo folder and on the gobo page.
    engine.currentTypeName = QStringLiteral("Gobo");
    // A slash would split the name into a folder and a file, so it becomes a plus sign.
    retypeName(QStringLiteral("a/b"));
    click(dialog().cmdCreatePreset);
    const QString path = presetPath(QStringLiteral("Gobo"), QStringLiteral("a+b"));
    EXPECT_TRUE(QFile::exists(path)) << "a character no file name holds is replaced";
    const std::optional<presetfile::PresetFile> back = presetfile::decode(readFile(path));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->records.size(), 2u) << "the gobo channel of both moving heads";
    EXPECT_EQ(pagesShown, QStringList {QStringLiteral("gobo")});
}

// The fault: with nothing ticked the preset file of the typed name became a file of no
// bytes, which its page then deleted without a word.
TEST_F(AddPresetWindowTest, NothingTickedIsRefusedAndThePresetOfThatNameStaysWhole)
{
    patchRig();
    dialog().openAddPreset(QStringLiteral("Color"), false, QStringLiteral("color"), 1);
    retypeName(QStringLiteral("Warm"));
    click(dialog().cmdCreatePreset);
    const QString path = presetPath(QStringLiteral("Color"), QStringLiteral("Warm"));
    // The bytes of a good preset, kept to show later that the refused save did not write to the
    // file.
    const QByteArray before = readFile(path);
    // If the first save had failed, both readings could be equally empty and the comparison at the
    // end would prove nothing.
    ASSERT_GT(before.size(), 0);
    pagesShown.clear();

    dialog().openAddPreset(QStringLiteral("Color"), false, QStringLiteral("function"), 2);
    for (size_t i = 1; i < dialog().chkPreset.size(); ++i)
        EXPECT_FALSE(dialog().chkPreset[i]->isChecked()) << "the function family ticks nothing";
    retypeName(QStringLiteral("Warm"));
    dialogs().ok();
    // Counting the messages shows that one box came up and no more. The name is taken already, so
    // a question about replacing it would have made two.
    const size_t asked = dialogs().messages().size();
    click(dialog().cmdCreatePreset);
    ASSERT_EQ(dialogs().messages().size(), asked + 1);
    EXPECT_EQ(dialogs().messages().back(),
        QStringLiteral("Please tick the channel types to record in the preset. Nothing was saved."));
    EXPECT_TRUE(dialog().isVisible()) << "the operator can tick a type and save again";
    EXPECT_EQ(readFile(path), before) << "the preset already there is untouched";
    EXPECT_TRUE(pagesShown.isEmpty());
}

// The fault: a new preset under the name of one already on the page replaced it without
// a question.
TEST_F(AddPresetWindowTest, ANameAlreadyOnThePageAsksBeforeReplacingItsPreset)
{
    patchRig();
    dialog().openAddPreset(QStringLiteral("Color"), false, QStringLiteral("color"), 1);
    retypeName(QStringLiteral("Stage"));
    click(dialog().cmdCreatePreset);
    const QString path = presetPath(QStringLiteral("Color"), QStringLiteral("Stage"));
    const QByteArray before = readFile(path);
    // The color channel of each spot: two records to start from.
    ASSERT_EQ(presetfile::decode(before)->records.size(), 2u);

    const QString question = QStringLiteral(
        "A preset named \"Stage\" already exists on this page. Replace it with the current look?");
    // No has to come first. It leaves the file as it was, which is compared with the bytes from
    // before, whereas Yes writes three records over it.
    for (const DialogAnswer answer : {DialogAnswer::No, DialogAnswer::Yes}) {
        SCOPED_TRACE(answer == DialogAnswer::Yes ? "Yes" : "No");
        pagesShown.clear();
        dialog().openAddPreset(QStringLiteral("Color"), false, QStringLiteral("color"), 2);
        // Red belongs to the par and is not in the color family, so ticking it adds a third
        // record. That is how a replaced file can be told from the old one.
        tickBox(box(QStringLiteral("red")));
        retypeName(QStringLiteral("Stage"));
        dialogs().answer(answer);
        const size_t asked = dialogs().messages().size();
        click(dialog().cmdCreatePreset);
        ASSERT_EQ(dialogs().messages().size(), asked + 1);
        EXPECT_EQ(dialogs().messages().back(), question);
        const std::optional<presetfile::PresetFile> back = presetfile::decode(readFile(path));
        ASSERT_TRUE(back);
        if (answer == DialogAnswer::No) {
            EXPECT_EQ(readFile(path), before) << "No keeps the preset there";
            EXPECT_TRUE(dialog().isVisible()) << "and the dialog, for another name";
            EXPECT_TRUE(pagesShown.isEmpty());
            // After No the dialog is still open, so it is put away here and the next round starts
            // from a fresh opening.
            dialog().unloadDialog();
        } else {
            EXPECT_EQ(back->records.size(), 3u) << "Yes writes the current look: the colours and the red";
            EXPECT_FALSE(dialog().isVisible());
            EXPECT_EQ(pagesShown, QStringList {QStringLiteral("color")});
        }
    }

    // Saving the changes of the preset the dialog was opened for asks nothing.
    dialog().openAddPreset(QStringLiteral("Color"), false, QStringLiteral("color"), 2);
    // Names the preset being edited, so saving under the same name is no clash. It is set after
    // opening, when the dialog has taken up its new values.
    dialog().resavedPreset = QStringLiteral("Stage");
    retypeName(QStringLiteral("Stage"));
    const size_t asked = dialogs().messages().size();
    click(dialog().cmdCreatePreset);
    EXPECT_EQ(dialogs().messages().size(), asked);
    // Red is not ticked this time, so the file goes from three records back to two. That proves it
    // was written and that the question was not simply skipped along with the save.
    EXPECT_EQ(presetfile::decode(readFile(path))->records.size(), 2u);
}

// The fault: the fixture list was cut at the file's length, often in the middle of a
// number, so the preset named fixtures it was never made for.
TEST_F(AddPresetWindowTest, AListLongerThanTheFileHoldsIsRefusedNotCut)
{
    // Six hundred dimmers of one channel each do not fit into the 512 channels of a single DMX
    // universe.
    useChannels(1024);
    ASSERT_EQ(
        patchFixturesOf(dialogs(), QStringLiteral("Dim"), {"dimmer"}, 1, 600, patch::deskPatchHooks()).end,
        patch::PatchEnd::Patched);
    dialog().openAddPreset(QStringLiteral("Color"), true, QStringLiteral("function"), 1);
    // The function family ticks nothing, and these fixtures have no pan or tilt for the flag to
    // find. The tick is needed, or the save would be refused for another reason.
    tickBox(box(QStringLiteral("dimmer")));
    click(dialog().optSelectionMode[1]);
    dialogs().ok();
    click(dialog().cmdCreatePreset);
    ASSERT_FALSE(dialogs().messages().empty());
    EXPECT_EQ(dialogs().messages().back(),
        QStringLiteral("The preset is for 600 fixtures, more than its file can list. Please save it for "
                       "fewer fixtures, or as two presets. Nothing was saved."));
    // The refusal has to come before anything is written, so not even an empty file may be there.
    EXPECT_FALSE(QFile::exists(presetPath(QStringLiteral("Color"), QStringLiteral("Preset 1"))));
    EXPECT_TRUE(dialog().isVisible());

    // Five hundred fixtures fit: the list names each of them once, whole.
    click(dialog().optSelectionMode[0]);
    // The same dialog is still open and its tick still stands, so the second try differs from the
    // first in the fixtures listed and in nothing else.
    for (int32_t f = 1; f <= 500; ++f)
        fixture::instance().Flable[size_t(f)].isSelected(true);
    click(dialog().cmdCreatePreset);
    const std::optional<presetfile::PresetFile> back
        = presetfile::decode(readFile(presetPath(QStringLiteral("Color"), QStringLiteral("Preset 1"))));
    ASSERT_TRUE(back);
    QString expected;
    // Builds the text as 1, 2, 3, with a comma after each number and a blank before all but the
    // first. For 500 fixtures that makes 2391 characters, and for 600 it would be 2891, so the
    // limit lies between the two.
    for (int32_t f = 1; f <= 500; ++f)
        expected += (f == 1 ? QString() : QStringLiteral(" ")) + QString::number(f) + QLatin1Char(',');
    EXPECT_EQ(back->trailer.fixtureList, expected);
}

TEST_F(AddPresetWindowTest, AFailedWriteSaysSoAndKeepsTheDialog)
{
    patchRig();
    // A file where the category folder should be (the patch made the folder with the
    // show's default presets).
    ASSERT_TRUE(QDir(programPath(QStringLiteral("Palettes/Gig/Color"))).removeRecursively());
    // A file under the folder's own name stands in the way of making the folder again, so the
    // write fails on any system without touching access rights.
    writeFile(programPath(QStringLiteral("Palettes/Gig/Color")), QByteArray("x"));
    dialog().openAddPreset(QStringLiteral("Color"), false, QStringLiteral("color"), 3);
    dialogs().ok();
    click(dialog().cmdCreatePreset);
    ASSERT_FALSE(dialogs().messages().empty());
    // The beginning alone is compared, which leaves the wording of the cause open.
    EXPECT_TRUE(dialogs().messages().back().startsWith(QStringLiteral("Error in cmdCreatePreset: ")))
        << dialogs().messages().back().toStdString();
    EXPECT_TRUE(dialog().isVisible());
    EXPECT_TRUE(box(QStringLiteral("color"))->isChecked());
    EXPECT_TRUE(pagesShown.isEmpty());
}

TEST_F(AddPresetWindowTest, TheRepresentationComesFromAColourAFileOrTheName)
{
    patchRig();
    dialog().openAddPreset(QStringLiteral("Color"), false, QStringLiteral("color"), 1);
    QLineEdit *visual = dialog().txtDisplayRepresentation;

    // The colour is a number with red in its lowest byte, so 255 is full red with no green and no
    // blue. The text box shows the number and takes the colour as its background.
    dialogs().color(255);
    pickRepresentation(QStringLiteral("color"));
    EXPECT_EQ(visual->text(), QStringLiteral("255"));
    EXPECT_TRUE(visual->isReadOnly());
    EXPECT_EQ(visual->palette().color(QPalette::Base), QColor(255, 0, 0));

    dialogs().cancelColor();
    pickRepresentation(QStringLiteral("color"));
    EXPECT_EQ(visual->text(), QStringLiteral("255")) << "a cancelled colour dialog changes nothing";

    dialogs().file(programPath(QStringLiteral("Images/star.bmp")));
    pickRepresentation(QStringLiteral("bitmap"));
    // The folder is dropped and the file's name alone is kept.
    EXPECT_EQ(visual->text(), QStringLiteral("star.bmp"));
    // Refers into the record of shown dialogs, so it is read before the next dialog adds to that
    // record.
    const auto &request = dialogs().shown().back().file;
    EXPECT_EQ(request.title, QStringLiteral("Set Bitmap"));
    EXPECT_EQ(request.filter, QStringLiteral("Pictures|*.bmp;*.ico|All Files|*.*"));
    dialogs().cancelFile();
    pickRepresentation(QStringLiteral("bitmap"));
    EXPECT_EQ(visual->text(), QStringLiteral("star.bmp"));

    // Going back to text empties the box and ties it to the name again, as the typing that follows
    // shows.
    pickRepresentation(QStringLiteral("text"));
    EXPECT_TRUE(visual->text().isEmpty());
    typeName(QStringLiteral("Blue"));
    EXPECT_EQ(visual->text(), QStringLiteral("Blue"));
}

TEST_F(AddPresetWindowTest, BoxesFollowTheProfilesNamesAndTheFadersTickThem)
{
    DeskState &d = desk();
    auto first = std::make_shared<ClsFixture>();
    first->setChannel_prop(1, QStringLiteral("Pan"));
    first->setChannel_prop(2, QStringLiteral("rotating gobo"));
    first->setChannel_prop(3, QStringLiteral("gobo rotation"));
    // This one gets no box: channel 37 lies beyond the channels the dialog looks at.
    first->setChannel_prop(37, QStringLiteral("hidden"));
    auto second = std::make_shared<ClsFixture>();
    // Differs from the first profile's Pan in its capital alone and so gets no second box. The
    // spelling met first is the caption.
    second->setChannel_prop(1, QStringLiteral("pan"));
    second->setChannel_prop(2, QStringLiteral(" shutter "));
    d.fixtureProfiles.set(1, first);
    d.fixtureProfiles.set(2, second);
    dialog().openAddPreset(QStringLiteral("Rotation"), false, QStringLiteral("rotation"), 1);
    EXPECT_EQ(boxCaptions(), (QStringList {"Pan", "rotating gobo", "gobo rotation", " shutter "}));
    // The family picks the type that begins with rotating. A type with rotation later in its name
    // is left alone.
    EXPECT_TRUE(box(QStringLiteral("rotating gobo"))->isChecked());
    EXPECT_FALSE(box(QStringLiteral("gobo rotation"))->isChecked());

    dialog().enableChannel(QStringLiteral("pan"));
    EXPECT_FALSE(box(QStringLiteral("Pan"))->isChecked()) << "the faders' names match exactly";
    dialog().enableChannel(QStringLiteral("Pan"));
    EXPECT_TRUE(box(QStringLiteral("Pan"))->isChecked());
    // Unlike enableChannel, this search ignores blanks around the caption. The caption itself
    // keeps them, which is why box() is asked for the name with its blanks.
    dialog().checkPresetChkIfFound(QStringLiteral("shutter"));
    EXPECT_TRUE(box(QStringLiteral(" shutter "))->isChecked()) << "blanks aside";

    // Closing drops the boxes; the fields stay for the next opening.
    dialog().close();
    // Entry 0 is what remains, so the next opening builds its boxes from 1 again.
    EXPECT_EQ(dialog().chkPreset.size(), 1u);
    EXPECT_EQ(dialog().otherMode, QStringLiteral("rotation"));
}

TEST_F(AddPresetWindowTest, TheThirtyFirstTypeStartsASixthColumnAndWidensTheDialog)
{
    auto profile = std::make_shared<ClsFixture>();
    // Thirty-one different names, as equal ones would share a box.
    for (int c = 1; c <= 31; ++c)
        profile->setChannel_prop(c, QStringLiteral("type %1").arg(c));
    desk().fixtureProfiles.set(1, profile);
    dialog().openAddPreset(QStringLiteral("Color"), false, QString(), 1);
    ASSERT_EQ(dialog().chkPreset.size(), 32u);
    struct Case {
        int box;
        int left;
        int top;
    };
    // Six boxes make a column, 350 twips apart, and the columns are 1990 apart. Box 31 has 30
    // before it, five full columns, so it starts at 165 + 5 * 1990 = 10115 in the top row.
    const Case cases[] = {{1, 165, 350}, {6, 165, 2100}, {7, 2155, 350}, {31, 10115, 350}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.box);
        const QRect g = dialog().chkPreset[size_t(c.box)]->geometry();
        EXPECT_EQ(g.left(), twips::toPixelsTruncated(c.left));
        EXPECT_EQ(g.top(), twips::toPixelsTruncated(c.top));
    }
    // The dialog is 1000 twips wider than its label, so the two figures have to change together.
    EXPECT_EQ(dialog().width(), twips::toPixelsTruncated(11705));
    EXPECT_EQ(dialog().lblEnterPresetName[0]->width(), twips::toPixelsTruncated(10705));
}

TEST_F(AddPresetWindowTest, EveryControlIsReachableOnTheScreen)
{
    patchRig();
    dialog().openAddPreset(QStringLiteral("Color"), false, QStringLiteral("color"), 7);
    // Lets the window settle into its size and place before anything is measured.
    QApplication::processEvents();
    const WindowCheckReport r = checkControlsReachable(&dialog());
    EXPECT_TRUE(r.problems.isEmpty()) << report(r).toStdString();
    const QRect screen = dialog().screen()->availableGeometry();
    // The frame is measured against the part of the screen that is free for windows, so a title
    // bar or an edge outside it fails too.
    EXPECT_TRUE(screen.contains(dialog().frameGeometry())) << "on the screen";
    saveWindowShot(&dialog(), QStringLiteral("frmAddPreset"));
}

} // namespace
} // namespace quill::test
