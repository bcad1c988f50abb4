/*
 * Sets up a desk for a test by sending mouse clicks and key strokes to the desk's own windows,
 * then reads back what the fake outputs received. The library roads share openPatchDialog, which
 * leaves the patch dialog open for the caller to fill in, while patchShipped goes straight to the
 * patch operation. Answers to the boxes are queued on the dialog service before the step that
 * shows them, in the order the boxes come up. An output has to be connected before its levels are
 * read: usbLevels looks at the port's first interface, artNetLevels at the fake that connectArtNet
 * installed.
 */
#include "support/RoadRig.h"

#include "core/DeskState.h"
#include "core/miscGlobalFunctions.h"
#include "effects/matrix/frmMatrixAddressing.h"
#include "engine/ArtNetControl.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/clsBrevaneDongle.h"
#include "fixtures/Light_Editor.h"
#include "fixtures/NewWhat.h"
#include "fixtures/PatchFixtures.h"
#include "fixtures/model/FixtureProfileFile.h"
#include "layout/fixture.h"
#include "platform/ButtonPlus.h"
#include "platform/model/ArtNetOutput.h"
#include "platform/model/ProgramFolder.h"
#include "programming/Main.h"
#include "support/FakeArtNetOutput.h"
#include "support/FakeDmxPort.h"
#include "support/ScriptedDialogService.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>
#include <numeric>

namespace quill::test {

RoadRig::RoadRig(FakeDmxPort &port, ScriptedDialogService &dialogs)
    : port_(&port)
    , dialogs_(dialogs)
{
}

// Clearing empties the whole collection, not just the interface this rig added. The
// current-interface pointer is reset as well, so that it does not outlast what it pointed to.
RoadRig::~RoadRig()
{
    // The interfaces go before the desk that holds them (the desk fixture removes the
    // port and the Art-Net output after the desk).
    if (usbConnected_) {
        Main::instance().dmxDongleCollection().clear();
        Main::instance().currentDmxClass() = nullptr;
    }
}

// ---- the operator's hand ----

void RoadRig::clickAt(QWidget *control, QPoint at, Qt::MouseButton button)
{
    // A click on a window makes it the active one, as the desktop's window manager does;
    // the offscreen platform leaves the last window shown (a progress box) active instead.
    QWidget *window = control->window();
    // Pending show and activation events are delivered first, so that the active window tested
    // next is up to date.
    QCoreApplication::processEvents();
    // Popups are left out because they take mouse input without becoming the active window. The
    // result of the wait is dropped: after a second without activation the click is sent anyway.
    if (QApplication::activeWindow() != window && window->windowType() != Qt::Popup) {
        window->activateWindow();
        (void)QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, 1000);
    }
    QTest::mouseClick(control, button, Qt::NoModifier, at);
}

void RoadRig::click(QWidget *control, Qt::MouseButton button)
{
    clickAt(control, control->rect().center(), button);
}

// The action's rectangle is in the menu's own coordinates and is empty for an action the menu does
// not hold. A failed assertion returns before the click, so nothing is chosen then.
void RoadRig::chooseInOpenMenu(QMenu *menu, QAction *action)
{
    ASSERT_TRUE(menu->isVisible()) << "the menu did not open";
    const QRect place = menu->actionGeometry(action);
    ASSERT_FALSE(place.isEmpty()) << qPrintable(action->text()) << " is not in the menu";
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
}

void RoadRig::chooseFromList(ButtonPlus *button, const QString &text)
{
    // The list is a menu that runs its own loop once open: the choice is made from a timer
    // that waits for it to show.
    QTimer pick;
    pick.setInterval(10);
    // Until the list is visible and has entries, a tick returns with the timer still running, so
    // the check repeats every 10 ms. The text has to match an entry exactly, and the first match
    // is taken.
    QObject::connect(&pick, &QTimer::timeout, [button, &pick, text] {
        QMenu *list = button->menu();
        if (!list || !list->isVisible() || list->actions().isEmpty())
            return;
        // Stopped before the click, so that no further tick tries to choose again while the choice
        // is being handled.
        pick.stop();
        for (QAction *a : list->actions())
            if (a->text() == text) {
                chooseInOpenMenu(list, a);
                return;
            }
        // Without a match the list has to be closed here, or its loop would go on and the click
        // that opened it would not return.
        list->close();
    });
    // Started before the click, which does not come back while the list is open.
    pick.start();
    click(button);
    QApplication::processEvents();
}

// ---- the shipped files ----

QString RoadRig::shippedFile(const QString &relative)
{
    // QUILL_TEST_RESOURCES has to be a string literal, as it is joined to the slash at compile
    // time.
    return QStringLiteral(QUILL_TEST_RESOURCES "/") + relative;
}

void RoadRig::installShippedFile(const QString &relative)
{
    const QString target = QDir(programFolder()).filePath(relative);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path())) << relative.toStdString();
    // QFile::copy does not overwrite, so installing the same file twice in one program folder
    // fails the test.
    ASSERT_TRUE(QFile::copy(shippedFile(relative), target)) << relative.toStdString();
}

QString RoadRig::shippedProfile(const QString &file)
{
    return shippedFile(QStringLiteral("Fixtures/Quillmora/") + file);
}

void RoadRig::installShipped(std::initializer_list<const char *> files)
{
    const QDir folder(programFolder());
    ASSERT_TRUE(folder.mkpath(QStringLiteral("Fixtures/Quillmora")));
    for (const char *file : files) {
        const QString name = QString::fromLatin1(file);
        ASSERT_TRUE(
            QFile::copy(shippedProfile(name), folder.filePath(QStringLiteral("Fixtures/Quillmora/") + name)))
            << file;
    }
}

// Leaves the patch dialog visible for the caller to fill in. Its assertions return from this
// method alone, so callers test for a fatal failure before they touch the dialog.
void RoadRig::openPatchDialog(const QString &profile)
{
    Light_Editor &editor = Light_Editor::instance();
    editor.show();
    QApplication::processEvents();
    QMenu *makers = editor.cmdSelectManufacturer->menu();
    ASSERT_NE(makers, nullptr);
    // popup() returns at once, unlike a click on the button, so the entry can be looked up and
    // clicked in the lines below without a timer.
    makers->popup(
        editor.cmdSelectManufacturer->mapToGlobal(editor.cmdSelectManufacturer->rect().bottomLeft()));
    QAction *quillmora = nullptr;
    for (QAction *a : makers->actions())
        if (a->text().contains(QStringLiteral("Quillmora")))
            quillmora = a;
    ASSERT_NE(quillmora, nullptr);
    chooseInOpenMenu(makers, quillmora);
    QListWidget *profiles = editor.fileFixture;
    // The text matches from the start of an entry and must fit exactly one: a name that also
    // begins a second profile's name fails here.
    const QList<QListWidgetItem *> found = profiles->findItems(profile, Qt::MatchStartsWith);
    ASSERT_EQ(found.size(), 1) << qPrintable(profile);
    // Item rectangles are in the coordinates of the list's viewport, so the click goes there and
    // not to the list itself.
    clickAt(profiles->viewport(), profiles->visualItemRect(found.front()).center());
    click(editor.cmdLoadIT);
    QApplication::processEvents();
    ASSERT_TRUE(NewWhat::instance().isVisible());
}

// Selecting all makes the first key replace the old text. An empty text sends no keys and leaves
// the box as it was.
void RoadRig::typeInto(QLineEdit *box, const QString &text)
{
    click(box);
    box->selectAll();
    QTest::keyClicks(box, text);
}

void RoadRig::patchThroughLibrary(const QString &profile, int start, int count, bool scripted)
{
    openPatchDialog(profile);
    // Also true after a fatal failure earlier in the same test, in which case nothing is patched.
    if (::testing::Test::HasFatalFailure())
        return;
    NewWhat &dialog = NewWhat::instance();
    typeInto(dialog.Text1[0], QString::number(start));
    typeInto(dialog.Text1[1], QString::number(count));
    if (scripted) {
        // Queued before OK is clicked, as the boxes come up while that click is handled.
        dialogs_.answer(DialogAnswer::No); // no automatic groups
        dialogs_.ok(); // what was loaded
    }
    click(dialog.newOKbutton);
    Light_Editor::instance().hide();
    QApplication::processEvents();
    // Compares the desk's total with count, so this road expects a desk without fixtures.
    // patchMatrixThroughLibrary counts from what was there before.
    ASSERT_EQ(desk().fixtureCount, count);
}

void RoadRig::patchMatrixThroughLibrary(
    const QString &profile, int start, int width, int height, const QString &name)
{
    const int32_t before = desk().fixtureCount;
    openPatchDialog(profile);
    if (::testing::Test::HasFatalFailure())
        return;
    NewWhat &dialog = NewWhat::instance();
    typeInto(dialog.Text1[0], QString::number(start));
    // On its box: the check box's row is wider than its caption.
    clickAt(dialog.chkMatrix, QPoint(8, dialog.chkMatrix->height() / 2));
    ASSERT_TRUE(dialog.chkMatrix->isChecked());
    typeInto(dialog.txtX, QString::number(width));
    typeInto(dialog.txtY, QString::number(height));
    // The count is not typed: the dialog has to work it out from the size, so 4 by 3 must show 12.
    ASSERT_EQ(dialog.Text1[1]->text(), QString::number(width * height));
    ASSERT_TRUE(dialog.txtMatrixName->text().isEmpty()) << "the hint is no text of the box";
    typeInto(dialog.txtMatrixName, name);
    dialogs_.answer(DialogAnswer::No); // no automatic groups
    dialogs_.ok(); // what was loaded
    click(dialog.newOKbutton);
    Light_Editor::instance().hide();
    QApplication::processEvents();
    frmMatrixAddressing &addressing = frmMatrixAddressing::instance();
    // An expectation rather than an assertion, so the window is hidden and the count checked even
    // when this fails.
    EXPECT_TRUE(addressing.isVisible()) << "a new matrix is laid out next";
    addressing.hide();
    ASSERT_EQ(desk().fixtureCount, before + width * height);
}

// Needs neither the library window nor the patch dialog. The decoded fields are copied into the
// request, so decoding has to come first. Success is judged by how the patch ended; the number of
// fixtures is not checked.
void RoadRig::patchShipped(const QString &file, int start, int count)
{
    // Into the working profile, as the profile library loads it for the patch.
    ProfileEditorFields fields;
    decodeProfileFile(
        readFile(shippedProfile(file)), ProfileReader::LoadFixtureSub, desk().editedProfile(), fields);
    patch::PatchRequest r;
    r.editor = fields;
    r.editor.nameText = fields.nameText.trimmed();
    r.startText = QString::number(start);
    r.countText = QString::number(count);
    r.viewCaption = r.view = QStringLiteral("View 1");
    r.layoutWidthTwips = 12000;
    dialogs_.answer(DialogAnswer::No).ok();
    ASSERT_EQ(patch::patchFixtures(r, patch::deskPatchHooks()).end, patch::PatchEnd::Patched);
    QApplication::processEvents();
}

void RoadRig::selectOnLayout(std::initializer_list<int> fixtures)
{
    fixture &layout = fixture::instance();
    bool first = true;
    for (int f : fixtures) {
        const QPoint at = fixture::pixelRect(layout.Flable[static_cast<size_t>(f)]).center();
        // The first click goes through clickAt to make the layout's window active. The later ones
        // are sent directly, because clickAt has no way to hold Ctrl.
        if (first)
            clickAt(&layout, at);
        else
            QTest::mouseClick(&layout, Qt::LeftButton, Qt::ControlModifier, at);
        first = false;
    }
    QApplication::processEvents();
}

// ---- the outputs ----

void RoadRig::connectUsb()
{
    // The fake needs its interface before number 0 can be opened. usbLevels reads that same
    // number, so this has to be the first interface added to the port.
    port_->addInterface();
    auto iface = std::make_unique<clsBrevaneDongle>();
    ASSERT_EQ(iface->openPort(0), FT_OK);
    iface->myUniverseNumber = 1;
    Main::instance().dmxDongleCollection().push_back(std::move(iface));
    Main::instance().DMXDongle() = true;
    // Set last: if opening fails, the method has already returned and the destructor leaves the
    // desk's collection alone.
    usbConnected_ = true;
}

void RoadRig::connectArtNet()
{
    // Art-Net goes nowhere but to this machine, even from the fake.
    miscGlobalFunctions::writeIniString(
        iniFilePath(), QStringLiteral("ArtNet"), QStringLiteral("Destination"), QStringLiteral("127.0.0.1"));
    auto artNet = std::make_unique<FakeArtNetOutput>();
    // Kept as a plain pointer because ownership moves to the installed output on the next line. It
    // may be used just as long as that output exists.
    artNet_ = artNet.get();
    installArtNetOutput(std::move(artNet));
    // Queued before startArtNet, which shows this box while it runs.
    dialogs_.ok(); // "Art-Net started"
    ASSERT_TRUE(startArtNet());
}

void RoadRig::connectOutputs()
{
    connectUsb();
    connectArtNet();
}

void RoadRig::runOutput(int ticks)
{
    auto &manager = frmPlayBackManager::instance();
    // Stopped so that no tick of the timer's own adds to the count. It is not started again here,
    // and a count of 0 still stops it.
    manager.HiResTimer1.stop();
    for (int i = 0; i < ticks; ++i)
        manager.HiResTimer1_Timer();
    QApplication::processEvents();
}

// Neither stops the timer nor runs the event loop; a test that needs exact tick counts calls
// runOutput first.
std::vector<int> RoadRig::tickAndRead(int n)
{
    frmPlayBackManager::instance().HiResTimer1_Timer();
    return usbLevels(n);
}

std::vector<int> RoadRig::tickAndRead(std::initializer_list<int> channels)
{
    frmPlayBackManager::instance().HiResTimer1_Timer();
    return usbLevels(channels);
}

std::vector<int> RoadRig::usbLevels(std::initializer_list<int> channels) const
{
    // The conversion to a vector picks the private overload; passing the list on as it is would
    // call this method again without end.
    return usbLevels(std::vector<int>(channels));
}

std::vector<int> RoadRig::usbLevels(int n) const
{
    // A negative n becomes 0 and gives an empty list, where the cast alone would ask for a huge
    // one. With n = 3 the channels are 1, 2, 3.
    std::vector<int> channels(static_cast<size_t>(std::max(n, 0)));
    std::iota(channels.begin(), channels.end(), 1);
    return usbLevels(channels);
}

std::vector<int> RoadRig::usbLevels(const std::vector<int> &channels) const
{
    std::vector<int> out;
    const auto frames = port_->interface(0).frames();
    if (frames.empty())
        return out;
    // A frame is its header of three bytes, then channel 1 on.
    const QByteArray &frame = frames.back();
    // Channel 1 is byte 3 and channel 512 is byte 514; a channel below 1 would land in the header.
    // The cast keeps a level of 255 from reading as -1 where char is signed.
    for (int c : channels)
        out.push_back(static_cast<unsigned char>(frame[2 + c]));
    return out;
}

std::vector<int> RoadRig::artNetLevels(std::initializer_list<int> channels) const
{
    std::vector<int> out;
    if (!artNet_ || artNet_->flushes.empty())
        return out;
    // Asks for 512 levels, with channel 1 at index 0, so the channels passed in must lie between 1
    // and 512.
    const std::vector<int32_t> all = FakeArtNetOutput::levels(artNet_->flushes.back(), 512);
    for (int c : channels)
        out.push_back(all[size_t(c - 1)]);
    return out;
}

} // namespace quill::test
