/*
 * Builds the grid of master shortcut buttons and plays a sequence when one is pressed. instance()
 * creates the single window on demand, and Form_Load copies each reference from the desk's table
 * into the button's tool tip. From then on presses, the DMX-input path and the colouring read the
 * tool tip and not the table, so a changed table shows only after reload() or clearButton(). A
 * press stops a running schedule, checks and reads the file, records the press if wanted, sets up
 * the home playback and loads the sequence there.
 */
#include "desk/Shortcuts.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/DeskTables.h"
#include "core/PathHelper.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/model/SequenceFile.h"
#include "desk/model/MasterShortcutPress.h"
#include "engine/frmPlayBackManager.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "scheduler/Scheduler.h"
#include "show/Dialog.h"
#include "show/WindowRegistry.h"

#include <QApplication>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace quill {
namespace {

using masterShortcuts::kShortcutCount;

// Sizes are in twips: at 15 to the pixel a button is 93 by 30 pixels.
constexpr int kButtonWidthTwips = 1395;
constexpr int kButtonHeightTwips = 450;
constexpr int kPerRow = 12;

// Grey marks a button built without a reference; clearButton uses the palette's button colour
// instead.
constexpr int32_t kUnassignedGrey = rgbNumber(192, 192, 192);
constexpr int32_t kAssignedOrange = rgbNumber(255, 128, 0);
constexpr int32_t kPlayingBlue = rgbNumber(0, 0, 255);

// The QPointer turns null when the window is destroyed, so instance() then builds a new one and no
// stale pointer is handed out.
QPointer<Shortcuts> &slot()
{
    static QPointer<Shortcuts> window;
    return window;
}

// The reference is relative to the Sequences folder. An empty one would give the folder itself, so
// callers test for that separately.
QString sequencesPath(const QString &reference)
{
    return paths::inProgramFolder(QStringLiteral("Sequences\\") + reference.trimmed());
}

} // namespace

Shortcuts &Shortcuts::instance()
{
    if (!slot()) {
        slot() = new Shortcuts();
        registerWindow(slot());
    }
    return *slot();
}

bool Shortcuts::isLoaded()
{
    return !slot().isNull();
}

// Leaves a window built from the present table in any case, visible only if the old one was.
void Shortcuts::reload()
{
    if (isLoaded()) {
        const bool shown = instance().isVisible();
        Shortcuts *old = slot();
        // The slot must be empty before instance() is called again, or it would return the old
        // window.
        slot().clear();
        old->hide();
        // Deletion waits for the event loop, so a handler of the old window that is still running
        // can finish.
        old->deleteLater();
        if (shown)
            instance().show();
    }
    instance();
}

Shortcuts::Shortcuts()
{
    setObjectName(QStringLiteral("Shortcuts"));
    setWindowTitle(QStringLiteral("MASTER Shortcuts"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 0, 0);
    shortcutArea = new QScrollArea(this);
    shortcutArea->setObjectName(QStringLiteral("shortcutArea"));
    shortcutArea->setWidgetResizable(true);
    rows->addWidget(shortcutArea);
    const int w = twips::toPixelsRounded(kButtonWidthTwips);
    const int h = twips::toPixelsRounded(kButtonHeightTwips);
    // Room for 12 columns and about 16 rows; the remaining rows are reached by scrolling.
    resize(kPerRow * (w + 4) + 40, 16 * (h + 4) + 20);
    Form_Load();
}

void Shortcuts::Form_Load()
{
    auto *panel = new QWidget;
    auto *grid = new QGridLayout(panel);
    grid->setSpacing(4);
    const int w = twips::toPixelsRounded(kButtonWidthTwips);
    const int h = twips::toPixelsRounded(kButtonHeightTwips);
    auto *templateButton = new QPushButton(QStringLiteral("Shortcut"), panel);
    templateButton->setObjectName(QStringLiteral("ShortcutCommand_0"));
    templateButton->hide();
    setBackColor(templateButton, kUnassignedGrey);
    // The template takes index 0, so that push_back below puts button i at index i. The loops over
    // the buttons start at 1 for this reason.
    ShortcutCommand.assign(1, templateButton);
    const DeskState &d = desk();
    try {
        showNumbers = miscGlobalFunctions::readIniString(iniFilePath(), QStringLiteral("Shortcuts"),
                          QStringLiteral("ShowNumbers"), QStringLiteral("0"))
                          .trimmed()
            == u"1";
        for (int32_t i = 1; i <= kShortcutCount; ++i) {
            auto *b = new QPushButton(QStringLiteral("Sequence ") + QString::number(i), panel);
            b->setObjectName(QStringLiteral("ShortcutCommand_%1").arg(i));
            b->setFixedSize(w, h);
            setBackColor(b, kUnassignedGrey);
            // Button 1 reads entry 2. A table that ends early leaves the buttons beyond it
            // unassigned: with upper() at 3, button 2 still reads entry 3 and button 3 gets an
            // empty reference.
            const QString reference = i + 1 <= d.shortcutSequencePath.upper()
                ? d.shortcutSequencePath[i + 1].trimmed()
                : QString();
            b->setToolTip(reference);
            if (!reference.isEmpty()) {
                setBackColor(b, kAssignedOrange);
                b->setText(masterShortcuts::captionOf(reference, i, showNumbers));
            }
            // The press is the mouse going down, as it always was.
            connect(b, &QPushButton::pressed, this, [this, i] { ShortcutCommand_MouseDown(i, 1, 0, 0, 0); });
            // Counting from zero, button 12 is the last of row 0 and button 13 starts row 1.
            grid->addWidget(b, (i - 1) / kPerRow, (i - 1) % kPerRow);
            ShortcutCommand.push_back(b);
        }
    } catch (const std::exception &e) {
        // The buttons made so far stay.
        showMessage(QStringLiteral("Problem loading quillmora.ini file") + describeError(e));
    }
    // The scroll area takes ownership of the panel and with it of the buttons. This runs after an
    // exception too, so the buttons already made are shown.
    shortcutArea->setWidget(panel);
}

void Shortcuts::ShortcutCommand_MouseDown(int32_t index, int32_t button, int32_t, double x, double)
{
    // The bound is the size of the list and not kShortcutCount, because a failed Form_Load can
    // leave fewer buttons. Index 0, the template, cannot be pressed.
    if (button != 1 || index < 1 || index >= int32_t(ShortcutCommand.size()))
        return;
    QPushButton *b = ShortcutCommand[size_t(index)];
    const QString reference = b->toolTip().trimmed();
    // A shortcut takes the stage from a running schedule, as the panel's stop does.
    if (Scheduler::isLoaded() && Scheduler::instance().relativetimego)
        Scheduler::instance().Command2_Click(1);
    const QString path = sequencesPath(reference);
    auto &manager = frmPlayBackManager::instance();
    DeskState &d = desk();
    // The empty test comes first, since the path of an empty reference is the folder. An
    // unassigned button therefore ends here too, with the same message.
    if (reference.isEmpty() || !tables::fileExists(path)) {
        showMessage(QStringLiteral("Sequence File Does Not Exits, Removing Sequence Shortcut Assignment."));
        // removepath_Click takes no argument, so the index has to be set before the call.
        editedShortcutIndex = index;
        Main::instance().removepath_Click();
        return;
    }
    // A file that cannot be read or is too short for its first record is told; the press
    // ends there and the assignment stays.
    const SequenceResult<SequenceFile> file = readSequenceFile(path);
    if (!file) {
        showMessage(
            QStringLiteral("The master shortcut's sequence %1 cannot be played: %2").arg(path, file.error));
        return;
    }
    // The operator's press becomes a schedule row; a press made by a step or a DMX input
    // does not.
    if (x != kPressedByCode && Scheduler::isLoaded() && Scheduler::instance().myRecordMode)
        Scheduler::instance().recordEvent(reference, QStringLiteral("Sequence"));
    const int32_t home = masterShortcuts::homePlaybackOf(file.value->homePlayback);
    d.currentPlayback = home;
    manager.setUseSequenceFadetime(home, file.value->useSequenceFadeTime);
    manager.setUseMotionfade(home, file.value->useMotionfade);
    manager.clkAddPlaybackControl(home, false, false, false);
    // A separate variable, so home keeps its value for the assignment after the load whatever
    // happens to doc.
    int32_t doc = home;
    manager.loadSequenceInDoc(doc, path, false, false, 0);
    // The sequence plays on its home playback, and the desk's actions go on to it there,
    // whatever its number.
    d.currentPlayback = home;
    checkActivePlaybacks(reference);
    manager.checkForActivePlaybacks(d.currentPlayback, reference);
}

void Shortcuts::setAssignedColour(QPushButton *button, bool playing)
{
    setBackColor(button, playing ? kPlayingBlue : kAssignedOrange);
}

// Asks once whether theSequence runs, then recolours every assigned button. All buttons sharing
// that reference turn blue together, and a button with another reference turns orange even if it
// was blue before. Unassigned buttons keep their colour.
void Shortcuts::checkActivePlaybacks(const QString &theSequence)
{
    int32_t playback = 0;
    const bool running = frmPlayBackManager::instance().returnIfFilenameIsRunning(theSequence, playback);
    for (size_t i = 1; i < ShortcutCommand.size(); ++i) {
        QPushButton *b = ShortcutCommand[i];
        const QString reference = b->toolTip();
        if (reference.isEmpty())
            continue;
        setAssignedColour(b, running && reference == theSequence);
    }
}

QString Shortcuts::extractFolderAndSequence(const QString &fullPath)
{
    return masterShortcuts::referenceOf(programFolder(), fullPath);
}

// The first button with the reference wins when several hold it. The comparison is exact, case
// included.
bool Shortcuts::pressBySequence(const QString &fileName)
{
    const QString wanted = fileName.trimmed();
    for (size_t i = 1; i < ShortcutCommand.size(); ++i) {
        if (ShortcutCommand[i]->toolTip() == wanted) {
            // Playback 1 is current only until the press sets the home playback; if the press ends
            // early, it stays 1. The true returned below means that a button was found, not that
            // its sequence plays.
            desk().currentPlayback = 1;
            ShortcutCommand_MouseDown(int32_t(i), 1, 0, kPressedByCode, 0);
            return true;
        }
    }
    return false;
}

// Changes the button alone, not the table. The emptied tool tip is what makes checkActivePlaybacks
// pass it over.
void Shortcuts::clearButton(int32_t index)
{
    if (index < 1 || index >= int32_t(ShortcutCommand.size()))
        return;
    QPushButton *b = ShortcutCommand[size_t(index)];
    b->setToolTip(QString());
    setBackColor(b, toColourNumber(QApplication::palette().color(QPalette::Button)));
    b->setText(QStringLiteral("Sequence ") + QString::number(index));
}

} // namespace quill
