/*
 * Builds and runs a grid of buttons that start sequence files. A rebuild reads the playback number
 * in each candidate file's first record and adds a button where it equals the window's own. The
 * button's tooltip then holds the file's path below the Sequences folder, and playing, deleting
 * and renaming read the path back from there. Entry 0 of the button list, shared with the window,
 * is a hidden template that gives the others their font, colour and starting place. Layout is
 * reckoned in twips and turned into pixels only when a widget is placed.
 */
#include "cuelist/PlaybackShortcutPane.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/PathHelper.h"
#include "core/SafeFile.h"
#include "core/libParsePath.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/frmPlayBackControl.h"
#include "cuelist/model/SequenceFile.h"
#include "engine/frmPlayBackManager.h"
#include "platform/NamedMenuItem.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "scheduler/Scheduler.h"
#include "show/Dialog.h"
#include "show/Formontop.h"
#include "show/ShowBackup.h"
#include "show/clsScrolling.h"

#include <QAction>
#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <utility>

namespace quill {

namespace {

// The frame and the template button as designed, in twips.
constexpr int kFrameLeft = 3885;
constexpr int kFrameTop = 45;
constexpr int kFrameWidth = 7605;
constexpr int kFrameHeight = 4890;
constexpr double kTemplateLeft = 75;
constexpr double kTemplateTop = 60;
// Width and height are also the grid's pitch: a neighbour starts 900 twips further right, with no
// gap, and row tops are multiples of 690.
constexpr int kTemplateWidth = 900;
constexpr int kTemplateHeight = 690;
constexpr int32_t kShortcutOrange = rgbNumber(255, 128, 0);
// The home playback is kept as text; numbers from here up name no playback.
constexpr double kHomePlaybackLimit = 32000;
// Entries of the show's master-shortcut table.
constexpr int32_t kFirstMaster = 2;
constexpr int32_t kLastMaster = 512;
constexpr int32_t kLastListedMaster = 511;

const QString kShortcutTag = QStringLiteral("Shortcut");
const QString kSequencePattern = QStringLiteral("*.QSQ");

int toPixels(double place)
{
    return twips::toPixelsRounded(place);
}

int toTwips(int pixels)
{
    return twips::fromPixels(pixels);
}

// The stored path of a sequence below the program folder's Sequences folder.
QString sequencePathOf(const QString &relative)
{
    // The result has backslashes and is not yet a path to open: existingSequence and the folder
    // listing put it through paths::resolve first.
    return programFolder() + QStringLiteral("\\Sequences\\") + relative;
}

// The home playback a first record's text names: the number rounded to a whole one when
// it lies in 1..31999, else 1. Rounded first, so that a stored 0.3 is playback 1, not the
// "no sequence" 0.
int32_t homePlaybackOf(const QString &text)
{
    const double number = basic::roundHalfEven(basic::val(text));
    // The range is tested while the number is still a double, so a huge value is never cast to
    // int32_t. Halves round to even: 2.5 gives 2, while 31999.5 becomes 32000, fails the limit and
    // gives 1.
    return number >= 1 && number < kHomePlaybackLimit ? static_cast<int32_t>(number) : 1;
}

// A file the desk may read as a sequence: not empty, not the list's pattern, existing.
QString existingSequence(const QString &path)
{
    if (path.isEmpty() || path == kSequencePattern || path.endsWith(u'\\' + kSequencePattern)
        || path.endsWith(u'/' + kSequencePattern))
        return {};
    // The resolved path is returned, not the one passed in; an empty string means there is nothing
    // to read, and callers test for that before opening.
    const QString file = paths::resolve(path);
    return QFileInfo(file).isFile() ? file : QString();
}

QByteArray readBytes(const QString &file)
{
    QByteArray bytes;
    QString error;
    // A failed read becomes an exception, so an empty array returned from here means an empty
    // file, not an error.
    if (!safefile::readAll(file, bytes, &error))
        throw DeskError(error);
    return bytes;
}

// A shortcut button: its mouse and focus events go to the frame's handlers with its index.
class ShortcutButton : public QPushButton {
public:
    // The index is fixed for the button's life and must equal its position in the window's list,
    // because the handlers find the button again by that number.
    ShortcutButton(PlaybackShortcutPane *owner, int32_t index, QWidget *parent)
        : QPushButton(parent)
        , owner_(owner)
        , index_(index)
    {
        connect(this, &QPushButton::clicked, owner, [owner, index] { owner->cmdShortcut_Click(index); });
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        QPushButton::mousePressEvent(event);
        owner_->cmdShortcut_MouseDown(index_, event->button());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The base class goes first and emits clicked from inside this call, so cmdShortcut_Click
        // runs before cmdShortcut_MouseUp. The same order in the other handlers lets Qt update the
        // button's own state before the pane reacts.
        QPushButton::mouseReleaseEvent(event);
        owner_->cmdShortcut_MouseUp(index_, event->button());
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QPushButton::focusInEvent(event);
        owner_->cmdShortcut_GotFocus(index_);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QPushButton::focusOutEvent(event);
        owner_->cmdShortcut_LostFocus(index_);
    }

private:
    PlaybackShortcutPane *owner_;
    int32_t index_;
};

void place(QPushButton *b, double left, double top, int width, int height)
{
    // Takes twips; position and size are each rounded to pixels separately.
    b->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

const QString kDeleteQuestion = QStringLiteral("Would you like to delete the Sequence file?");
const QString kNotTrashed = QStringLiteral("The Sequence file could not be moved to the trash: ");

} // namespace

// The button list belongs to the window and must already have an entry 0, since
// createShortcutTemplate assigns to it without growing the list. Both references are kept, so the
// window and its list have to outlive the pane's use of them.
PlaybackShortcutPane::PlaybackShortcutPane(
    frmPlayBackControl &playback, std::vector<QPushButton *> &buttons, QWidget *parent)
    : QFrame(parent)
    , playback_(playback)
    , buttons_(buttons)
{
    setObjectName(QStringLiteral("frmShorstcuts"));
    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(0, 10000);
    VScroll1->setSingleStep(50);
    VScroll1->setPageStep(700);
    HScroll1 = new QScrollBar(Qt::Horizontal, this);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));
    createButtonMenu();
    createShortcutTemplate();
    connect(HScroll1, &QScrollBar::valueChanged, this, [this](int) { HScroll1_Change(); });
    HScroll1->setEnabled(false);
    HScroll1->hide();
}

// Defined here and not in the header, where clsScrolling is only declared: the unique_ptr needs
// the complete type to delete it.
PlaybackShortcutPane::~PlaybackShortcutPane() = default;

void PlaybackShortcutPane::createButtonMenu()
{
    // Parented to the window, as its other menus, and never added to a menu bar: it exists
    // only as a pop-up.
    clkButtonMenu = new QMenu(QStringLiteral("Button Mneu"), &playback_);
    clkButtonMenu->setObjectName(QStringLiteral("clkButtonMenu"));
    clkDeleteSequenceFile
        = addNamedItem(clkButtonMenu, "clkDeleteSequenceFile", QStringLiteral("Delete Sequence File"));
    clkRenameSequenceFile
        = addNamedItem(clkButtonMenu, "clkRenameSequenceFile", QStringLiteral("Rename Sequence File"));
    clkMoveShortcut
        = addNamedItem(clkButtonMenu, "clkMoveShortcut", QStringLiteral("Move Sequence Shortcut"));
    // The action exists and is connected, but the pop-up leaves it out.
    clkMoveShortcut->setVisible(false);
    connect(
        clkDeleteSequenceFile, &QAction::triggered, this, &PlaybackShortcutPane::clkDeleteSequenceFile_Click);
    connect(
        clkRenameSequenceFile, &QAction::triggered, this, &PlaybackShortcutPane::clkRenameSequenceFile_Click);
    connect(clkMoveShortcut, &QAction::triggered, this, &PlaybackShortcutPane::clkMoveShortcut_Click);
}

clsScrolling &PlaybackShortcutPane::shortcutScroller()
{
    if (!shortcutScroller_)
        shortcutScroller_ = std::make_unique<clsScrolling>();
    return *shortcutScroller_;
}

// Units are mixed here: the rectangle is in pixels, barHeight in twips. The bar's width is taken
// to twips so that it can be subtracted from the frame's, and the clamps to 0 keep a very small
// frame from producing a negative position or size.
void PlaybackShortcutPane::placeFrame(const QRect &place, int barHeight)
{
    setGeometry(place);
    shortcutScroller().initializeMe(this, VScroll1, HScroll1, false, 0);
    const int frameWidth = toTwips(width());
    const int barWidth = toTwips(VScroll1->sizeHint().width());
    VScroll1->setGeometry(toPixels(std::max(0, frameWidth - barWidth)), 0, toPixels(std::max(0, barWidth)),
        toPixels(std::max(0, barHeight)));
    // A child placed at the frame's full height starts just below its visible area and is clipped
    // away.
    HScroll1->move(0, height());
}

void PlaybackShortcutPane::HScroll1_Change()
{
    shortcutScroller().pScrollFormSpecial(this, VScroll1, HScroll1);
}

void PlaybackShortcutPane::createShortcutTemplate()
{
    setGeometry(toPixels(kFrameLeft), toPixels(kFrameTop), toPixels(kFrameWidth), toPixels(kFrameHeight));
    setFrameShape(QFrame::NoFrame);
    setAccessibleName(QStringLiteral("Playback Shortcuts"));
    // Index 0 is never played: cmdShortcut_MouseUp refuses any index below 1, and a rebuild keeps
    // this button while it replaces the rest.
    auto *shortcutTemplate = new ShortcutButton(this, 0, this);
    shortcutTemplate->setObjectName(QStringLiteral("cmdShortcut0"));
    shortcutTemplate->setText(QStringLiteral("ShortCut   "));
    setBackColor(shortcutTemplate, kShortcutOrange);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    shortcutTemplate->setFont(font);
    place(shortcutTemplate, kTemplateLeft, kTemplateTop, kTemplateWidth, kTemplateHeight);
    shortcutTemplate->hide();
    buttons_[0] = shortcutTemplate;
}

QPushButton *PlaybackShortcutPane::cmdShortcut(int32_t index) const
{
    // The check matters beyond bad arguments: a button waiting for its deferred deletion keeps its
    // old index, which may lie past the end of a list that has since become shorter.
    if (index < 0 || static_cast<size_t>(index) >= buttons_.size())
        return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

int32_t PlaybackShortcutPane::checkPlaybackNumber(const QString &file)
{
    // Tested before the disk is touched, so files with other endings cost no read. Their 0 lies
    // outside the range homePlaybackOf can return.
    if (!file.endsWith(QStringLiteral(".QSQ"), Qt::CaseSensitive))
        return 0;
    const QString found = existingSequence(file);
    if (found.isEmpty())
        return 0;
    try {
        return homePlaybackOf(firstRecordPlaybackText(readBytes(found)));
    } catch (const DeskError &) {
        // Passed on as it is; the handler below wraps other standard exceptions, so callers meet a
        // DeskError whichever step failed.
        throw;
    } catch (const std::exception &e) {
        throw DeskError(describeError(e));
    }
}

void PlaybackShortcutPane::loadShortcutsOnFrame()
{
    DeskState &d = desk();
    show();
    // Deleted later, not at once: a rebuild may start from one of the buttons' own events.
    for (size_t i = 1; i < buttons_.size(); ++i) {
        // Starts at 1 to spare the template. Hiding takes the old button off the screen at once,
        // although it lives on until the event loop deletes it.
        if (QPushButton *b = buttons_[i]) {
            b->hide();
            b->deleteLater();
        }
    }
    buttons_.resize(1);
    // The last rebuild may have left the template's place on a lower row, so it goes back to the
    // first row before buttons are added.
    shortcutTemplateTop_ = kTemplateTop;
    shortcutTemplateLeft_ = kTemplateLeft;
    if (QPushButton *t = buttons_[0])
        place(t, shortcutTemplateLeft_, shortcutTemplateTop_, kTemplateWidth, kTemplateHeight);

    // A frame narrower than half a button still takes one button per row.
    const double across = double(toTwips(width())) / kTemplateWidth;
    // For a frame 7605 twips wide, 7605 / 900 is 8.45, which gives 8 buttons in a row; 400 twips
    // give 0.44, rounded to 0 and raised to 1. It must not be 0, because addShortcutButton divides
    // by it.
    const int32_t perRow = std::max<int32_t>(1, static_cast<int32_t>(basic::roundHalfEven(across)));

    const int32_t table = d.shortcutSequencePath.upper();
    // The table may be shorter than 512 entries, so its own upper bound ends the loop as well.
    for (int32_t i = kFirstMaster; i <= kLastMaster && i <= table; ++i) {
        const QString relative = std::as_const(d).shortcutSequencePath[i];
        if (relative.isEmpty())
            continue;
        try {
            if (checkPlaybackNumber(sequencePathOf(relative)) == playback_.myPlaybackNumber)
                addShortcutButton(relative, perRow);
        } catch (const std::exception &) {
            // A damaged master file gets no button; the others still do. Letting the error
            // out would end the rebuild in whichever window asked for it.
        }
    }

    try {
        const QString showName = libParsePath::getPathPart(d.showFileName, 4);
        const QString folder = paths::resolve(sequencePathOf(showName));
        // Without a show name the path would be the Sequences folder itself, and its files would
        // be taken for the show's.
        if (showName.isEmpty() || !QFileInfo(folder).isDir())
            return;
        QDir dir(folder);
        // Broader than what gets accepted: names such as "a.qsq" or "a.QSQ1" are listed too, but
        // checkPlaybackNumber answers 0 for anything not ending in exactly ".QSQ".
        dir.setNameFilters({QStringLiteral("*.qsq*")});
        dir.setFilter(QDir::Files);
        dir.setSorting(QDir::Name | QDir::IgnoreCase);
        for (const QString &name : dir.entryList()) {
            // Joined with a backslash to match the form of the table's entries. The comparison
            // below is exact, so a different separator or letter case would make a listed file
            // count as unlisted.
            const QString relative = showName + u'\\' + name;
            bool listed = false;
            for (int32_t i = 1; i <= kLastListedMaster && i <= table && !listed; ++i)
                listed = std::as_const(d).shortcutSequencePath[i] == relative;
            if (listed)
                continue;
            // The try block surrounds the whole loop here, unlike the master loop above: a file
            // that throws ends the listing instead of being skipped.
            if (checkPlaybackNumber(sequencePathOf(relative)) == playback_.myPlaybackNumber)
                addShortcutButton(relative, perRow);
        }
        shortcutScroller().initializeMe(this, VScroll1, HScroll1, true, 0);
    } catch (const std::exception &) {
        // A show folder that cannot be listed or read to the end keeps the buttons placed
        // so far.
    }
}

void PlaybackShortcutPane::addShortcutButton(const QString &relativePath, int32_t perRow)
{
    // The list includes the template, so its size less one is the number of shortcuts already
    // placed, and also the position of the last one.
    const auto placed = static_cast<int32_t>(buttons_.size()) - 1;
    const int32_t index = placed + 1;
    auto *b = new ShortcutButton(this, index, this);
    b->setObjectName(QStringLiteral("cmdShortcut%1").arg(index));
    if (QPushButton *t = buttons_[0]) {
        b->setFont(t->font());
        setBackColor(b, backColor(t));
    }
    double left = shortcutTemplateLeft_;
    // With 8 to a row, buttons 1 to 8 stand at the starting top of 60. Button 9 finds 8 placed,
    // and 8 % 8 is 0, so it opens a row at 9 / 8 * 690 = 776.25; button 17 opens the next at 17 /
    // 8 * 690 = 1466.25. The new top is kept in the member, so the rest of the row uses it too.
    if (placed > 0) {
        if (placed % perRow != 0) {
            // Measured from the previous button's real pixel position, so the rounding of that
            // position carries along the row.
            left = toTwips(buttons_[static_cast<size_t>(placed)]->x()) + kTemplateWidth;
        } else {
            // Rows start at a fractional multiple of the height: d / perRow, not its whole
            // part, as the frame has always laid them out.
            shortcutTemplateTop_ = double(index) / perRow * kTemplateHeight;
            left = shortcutTemplateLeft_;
            if (QPushButton *t = buttons_[0])
                place(t, shortcutTemplateLeft_, shortcutTemplateTop_, kTemplateWidth, kTemplateHeight);
        }
    }
    place(b, left, shortcutTemplateTop_, kTemplateWidth, kTemplateHeight);
    // A mouse click has to give the button focus as well, since focus is what turns its caption
    // bold.
    b->setFocusPolicy(Qt::StrongFocus);
    b->setProperty("Tag", kShortcutTag);
    b->setText(libParsePath::getPathPart(relativePath, 4));
    // This is working data, not just a hint: the handlers rebuild the file's path from it, so
    // changing its text changes which file is played, deleted or renamed.
    b->setToolTip(relativePath);
    b->show();
    // Must come last and exactly once for each button: the next call derives its index and row
    // from the list's size.
    buttons_.push_back(b);
}

void PlaybackShortcutPane::cmdShortcut_Click(int32_t)
{
    // The press is handled on the mouse's release.
}

void PlaybackShortcutPane::cmdShortcut_GotFocus(int32_t index)
{
    if (QPushButton *b = cmdShortcut(index)) {
        QFont f = b->font();
        f.setBold(true);
        b->setFont(f);
    }
}

void PlaybackShortcutPane::cmdShortcut_LostFocus(int32_t index)
{
    if (QPushButton *b = cmdShortcut(index)) {
        QFont f = b->font();
        f.setBold(false);
        b->setFont(f);
    }
}

void PlaybackShortcutPane::cmdShortcut_MouseDown(int32_t index, Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    // Stored before the menu opens, because popup returns at once and the chosen action later
    // learns its button only from this member.
    shortcutMenuIndex = index;
    clkButtonMenu->popup(QCursor::pos());
}

void PlaybackShortcutPane::cmdShortcut_MouseUp(int32_t index, Qt::MouseButton)
{
    QPushButton *b = cmdShortcut(index);
    if (!b || index < 1)
        return;
    // Copied out before playing, so nothing after this needs the button again.
    const QString relative = b->toolTip();
    playShortcutFile(sequencePathOf(relative));
    // Asked in this order so that the scheduler's instance is reached only when it is loaded. The
    // event stores the path below the Sequences folder, not the full one.
    if (Scheduler::isLoaded() && Scheduler::instance().myRecordMode)
        Scheduler::instance().recordEvent(relative, QStringLiteral("Sequence"));
    playback_.refreshPlaybackStatusOnShortcuts();
}

void PlaybackShortcutPane::playShortcutFile(const QString &file)
{
    DeskState &d = desk();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    // Returns quietly when the file is gone, leaving the current playback as it was.
    const QString found = existingSequence(file);
    if (found.isEmpty())
        return;
    try {
        const QByteArray bytes = readBytes(found);
        d.currentPlayback = homePlaybackOf(firstRecordPlaybackText(bytes));
        int32_t target = std::max<int32_t>(1, d.currentPlayback);
        // The whole file is decoded before the manager is given anything, so a damaged sequence
        // changes no fade setting and adds no playback.
        const SequenceResult<SequenceFile> sequence = decodeSequence(bytes);
        if (!sequence)
            throw DeskError(sequence.error);
        manager.setUseSequenceFadetime(d.currentPlayback, sequence.value->useSequenceFadeTime);
        manager.setUseMotionfade(d.currentPlayback, sequence.value->useMotionfade);

        manager.clkAddPlaybackControl(target, false, false, false);
        manager.loadSequenceInDoc(target, file, false, false, 100);
        // Read from the file once more after loading, so the current playback ends as the file's
        // own number whatever the calls above set it to.
        d.currentPlayback = miscGlobalFunctions::readSequencePlaybackNumber(file);
    } catch (const std::exception &e) {
        // Errors end here as a message; cmdShortcut_MouseUp carries on and refreshes the status
        // marks.
        showMessage(QStringLiteral("Error loadind Sequence ") + describeError(e));
    }
}

void PlaybackShortcutPane::clkDeleteSequenceFile_Click()
{
    // Index 0 means that no button has been right-clicked yet, and it is also the template's
    // index, so it counts as no button.
    QPushButton *button = shortcutMenuIndex >= 1 ? cmdShortcut(shortcutMenuIndex) : nullptr;
    if (!button)
        return;
    const QString relative = button->toolTip();
    if (dialogs().messageBox(kDeleteQuestion, MsgButtons::OkCancel) == DialogAnswer::Ok) {
        // Only a file below the Sequences folder is ever deleted, whatever a show file's
        // shortcut table says.
        const QString file
            = showbackup::confinedPath(paths::inProgramFolder(QStringLiteral("Sequences")), relative);
        // The tests run left to right: recycleFile is called only for a confined path that names
        // an existing file, and the message appears only when that call fails, not when the file
        // was already missing.
        if (!file.isEmpty() && QFileInfo(paths::resolve(file)).isFile()
            && !miscGlobalFunctions::recycleFile(file, &playback_, false))
            showMessage(kNotTrashed + relative);
    }
    loadShortcutsOnFrame();
}

void PlaybackShortcutPane::clkRenameSequenceFile_Click()
{
    QPushButton *button = shortcutMenuIndex >= 1 ? cmdShortcut(shortcutMenuIndex) : nullptr;
    Dialog &dlg = Dialog::instance();
    Formontop::setFormOnTop(&dlg, Formontop::kTopmost);
    dlg.show();
    dlg.setWindowTitle(QStringLiteral("Rename Sequence File"));
    dlg.Label1->setText(QStringLiteral("Please enter new name for sequence"));
    // Tells the shared dialog which job it is doing; the renaming itself is not done here.
    dialogMode = Dialog::kSequenceRenameMode;
    const QString relative = button ? button->toolTip() : QString();
    if (relative.isEmpty())
        return;
    // The tooltip already is the path below the Sequences folder, which is what the
    // dialog renames (Shortcuts.extractFolderAndSequence of the full path gives it back).
    dlg.originalName = relative;
    // Cuts the four characters of ".QSQ" for editing, so "Show\Intro.QSQ" is offered as
    // "Show\Intro", while originalName keeps the ending.
    dlg.Text1->setText(relative.left(relative.size() - 4));
    dlg.show();
}

void PlaybackShortcutPane::clkMoveShortcut_Click()
{
    QPushButton *button = shortcutMenuIndex >= 1 ? cmdShortcut(shortcutMenuIndex) : nullptr;
    if (!button)
        return;
    // Automatic drag mode: the button turns red and carries the mark; no window drops a
    // marked shortcut anywhere (the desk's pages take buttons from "Save Sequence As Button").
    button->setProperty("DragMode", 1);
    // Colour and mark last only until the next rebuild, which makes new buttons in the template's
    // colour.
    setBackColor(button, rgbNumber(255, 0, 0));
}

} // namespace quill
