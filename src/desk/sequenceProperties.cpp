/*
 * Shows one dialog over a playback and turns its controls into calls on the playback manager.
 * Opening fills the controls from the manager; after that the fade boxes, the cross-fade tick and
 * the motion-fade tick write to the current playback at once, while the name, the start method and
 * the save option are read only when the save runs. The save checks the name, hides the dialog,
 * has the manager write the file and then refreshes the page. Each close path runs the close
 * behaviour before unload(), which empties the shared slot so that the next instance() builds a
 * fresh dialog.
 */
#include "desk/sequenceProperties.h"

#include "core/DeskState.h"
#include "core/Notices.h"
#include "core/libParsePath.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/SequencePropertiesRules.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/TopLevelPlacement.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "platform/model/WindowFrame.h"
#include "programming/Main.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace quill {
namespace {

// Places and sizes are kept in twips, 1440 to the inch, and become pixels only when a widget is
// placed or sized.
constexpr int kWidthTwips = 4875;
constexpr int kHeightTwips = 6600;
// Cut down to the title and the cross-fade rows.
constexpr int kFadeChangeHeightTwips = 2150;

const QString kSaveTitle = QStringLiteral("~Save Sequence Button~");
const QString kFadeChangeTitle = QStringLiteral("Adjust Fade In/Fade Out times");

// QPointer turns null by itself when the dialog is destroyed, so isLoaded() cannot report a dead
// window. The reference lets instance() fill the slot and unload() empty it.
QPointer<sequenceProperties> &slot()
{
    static QPointer<sequenceProperties> window;
    return window;
}

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twips::toPixelsRounded(left, top, width, height));
}

// Takes the path by value: the replace works on a copy and the caller's string keeps its slashes.
QString storedPath(QString path)
{
    return path.replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The playback whose fades, flags and sequence the dialog acts on. It can differ from `playback`
// and can change while the dialog is open, so each handler asks again.
int32_t current()
{
    return desk().currentPlayback;
}

// step() casts these numbers straight to seqprops::StepControl, so both enums have to number the
// four kinds alike.
enum Step { kSecondUp, kSecondDown, kFineUp, kFineDown };

} // namespace

// The arrows get no geometry here, as the pair has no final size yet: the dialog lays them out
// once it has placed the pair.
UpDownPair::UpDownPair(const QString &name, QWidget *parent)
    : QWidget(parent)
    , up(new QToolButton(this))
    , down(new QToolButton(this))
{
    setObjectName(name);
    up->setObjectName(name + QStringLiteral("_up"));
    down->setObjectName(name + QStringLiteral("_down"));
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    for (QToolButton *b : {up, down}) {
        // Without focus, a click on an arrow leaves the cursor in the box the operator was typing
        // in.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
    }
}

// Builds and registers the dialog when the slot is empty. Don't keep the reference for later:
// after unload() it belongs to a dialog waiting for deletion.
sequenceProperties &sequenceProperties::instance()
{
    if (!slot()) {
        slot() = new sequenceProperties();
        registerWindow(slot());
    }
    return *slot();
}

// True for a hidden dialog too: a successful save hides it but leaves it in the slot.
bool sequenceProperties::isLoaded()
{
    return !slot().isNull();
}

// Does not reuse a loaded dialog: unload() empties the slot, so the second instance() call builds
// a new one while the old one waits for its deletion.
sequenceProperties &sequenceProperties::openForPlayback(int32_t playbackNumber)
{
    if (isLoaded()) {
        sequenceProperties &old = instance();
        // Called by hand because unload() sends no close event. For a dialog in fade-change mode
        // this is the step that stores the times.
        old.runCloseBehaviour();
        old.unload();
    }
    sequenceProperties &dialog = instance();
    dialog.showFor(playbackNumber);
    Formontop::setFormOnTop(&dialog, Formontop::kTopmost);
    return dialog;
}

// Builds the controls at fixed places and connects them last, so that the starting texts and ticks
// reach no handler. Nothing is read from a playback here; that is left to fillFromPlayback().
sequenceProperties::sequenceProperties()
{
    setObjectName(QStringLiteral("sequenceProperties"));
    setWindowTitle(QStringLiteral("Sequence Properties"));
    // A fixed tool window: no task-bar entry, a close box, no resizing.
    setWindowFlags(
        Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#sequenceProperties { background-color: #404040; }"
                                 "QLabel, QCheckBox, QRadioButton { color: white; }"));
    setFixedSize(twips::toPixelsRounded(kWidthTwips), twips::toPixelsRounded(kHeightTwips));
    // The dialog's small type, so that every caption fits the place it was given.
    QFont small = font();
    small.setPointSizeF(8.25);
    setFont(small);

    lblTitle = new QLabel(kSaveTitle, this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("color: white; background-color: #C00000; font-weight: bold;"));
    place(lblTitle, 0, 0, kWidthTwips, 375);

    fadeInCheck = new QCheckBox(QStringLiteral("Cross Fade In/Out "), this);
    fadeInCheck->setObjectName(QStringLiteral("fadeInCheck"));
    fadeInCheck->setChecked(true);
    place(fadeInCheck, 120, 450, 2400, 285);

    lblcrossFade = new QLabel(QStringLiteral("Crossfade Time"), this);
    lblcrossFade->setObjectName(QStringLiteral("lblcrossFade"));
    lblcrossFade->setAlignment(Qt::AlignCenter);
    place(lblcrossFade, 2520, 450, 2235, 285);

    // The starting text stands only until fillFromPlayback() puts in the playback's own time.
    const auto timeBox = [this](const char *name, const QString &tip) {
        auto *box = new QLineEdit(QStringLiteral("01.00"), this);
        box->setObjectName(QLatin1String(name));
        box->setAlignment(Qt::AlignCenter);
        box->setToolTip(tip);
        return box;
    };
    txtFadeInTimeValue = timeBox("txtFadeInTimeValue", QStringLiteral("Fade In Time (seconds)"));
    place(txtFadeInTimeValue, 360, 840, 1200, 375);
    upDnSec = new UpDownPair(QStringLiteral("upDnSec"), this);
    place(upDnSec, 1590, 840, 255, 375);
    upDnMilSec = new UpDownPair(QStringLiteral("upDnMilSec"), this);
    place(upDnMilSec, 1875, 840, 255, 375);
    lblSeconds = new QLabel(QStringLiteral("ss"), this);
    lblSeconds->setObjectName(QStringLiteral("lblSeconds"));
    lblSeconds->setAlignment(Qt::AlignCenter);
    place(lblSeconds, 360, 1245, 600, 240);
    lblHundredths = new QLabel(QStringLiteral("mm"), this);
    lblHundredths->setObjectName(QStringLiteral("lblHundredths"));
    lblHundredths->setAlignment(Qt::AlignCenter);
    place(lblHundredths, 960, 1245, 600, 240);

    txtFadeOutTime = timeBox("txtFadeOutTime", QStringLiteral("Fade Out Time (seconds)"));
    place(txtFadeOutTime, 2760, 840, 1200, 375);
    udFadeOutSecond = new UpDownPair(QStringLiteral("udFadeOutSecond"), this);
    place(udFadeOutSecond, 3990, 840, 255, 375);
    upFadeoutFrame = new UpDownPair(QStringLiteral("upFadeoutFrame"), this);
    place(upFadeoutFrame, 4275, 840, 255, 375);
    for (UpDownPair *pair : {upDnSec, upDnMilSec, udFadeOutSecond, upFadeoutFrame}) {
        // Needs the pairs placed already, since their width is read here. An odd pixel goes to the
        // lower arrow: a height of 25 gives 12 above and 13 below.
        const int h = twips::toPixelsRounded(375);
        pair->up->setGeometry(0, 0, pair->width(), h / 2);
        pair->down->setGeometry(0, h / 2, pair->width(), h - h / 2);
    }

    // Everything below the cross-fade rows starts past the cut-down height. The option
    // buttons of one holder form one group, so each group has a holder of its own.
    auto *saveRow = new QWidget(this);
    saveRow->setObjectName(QStringLiteral("saveOptions"));
    // Starts at 2250 against the cut-down height of 2150, so in fade-change mode this row and the
    // ones below fall outside the window without being hidden one by one.
    place(saveRow, 0, 2250, 2280, 990);
    const char *saveNames[] = {"Default", "Pan/Tilt Only", "Color/Gobo Only"};
    for (size_t i = 0; i < optSaveOption.size(); ++i) {
        optSaveOption[i] = new QRadioButton(QString::fromLatin1(saveNames[i]), saveRow);
        optSaveOption[i]->setObjectName(QStringLiteral("optSaveOption_%1").arg(i));
        // Counted from the holder's corner, 330 apart: the third button starts at 660 and ends at
        // 945, inside the holder's 990.
        optSaveOption[i]->setGeometry(twips::toPixelsRounded(240, int(i) * 330, 2010, 285));
    }
    optSaveOption[0]->setChecked(true);

    chkUseSeqqFadetime = new QCheckBox(QStringLiteral("Use Sequence Fadetime"), this);
    chkUseSeqqFadetime->setObjectName(QStringLiteral("chkUseSeqqFadetime"));
    // Shown only: it follows the cross-fade box.
    chkUseSeqqFadetime->setAttribute(Qt::WA_TransparentForMouseEvents);
    chkUseSeqqFadetime->setFocusPolicy(Qt::NoFocus);
    place(chkUseSeqqFadetime, 2310, 2250, 2520, 285);
    chkUSeMotionFade = new QCheckBox(QStringLiteral("Use Fade Scenes Setting"), this);
    chkUSeMotionFade->setObjectName(QStringLiteral("chkUSeMotionFade"));
    place(chkUSeMotionFade, 2310, 2580, 2520, 285);

    lblStart
        = new QLabel(QStringLiteral("Select the method that will start and control tempo for the Sequence "
                                    "when loaded from a Sequence Shortcut"),
            this);
    lblStart->setObjectName(QStringLiteral("lblStart"));
    lblStart->setWordWrap(true);
    lblStart->setAlignment(Qt::AlignCenter);
    place(lblStart, 120, 3330, 4635, 570);

    auto *startRow = new QWidget(this);
    startRow->setObjectName(QStringLiteral("startOptions"));
    place(startRow, 0, 3960, kWidthTwips, 330);
    // The position in this list is what the fill and the save go by: index 0 has to stay the
    // automatic start and index 2 the manual one.
    const char *startNames[] = {"Auto Start", "Audio", "Manual Start"};
    const int startLefts[] = {240, 1830, 3120};
    const int startWidths[] = {1560, 1260, 1635};
    for (size_t i = 0; i < optPlayStart.size(); ++i) {
        optPlayStart[i] = new QRadioButton(QString::fromLatin1(startNames[i]), startRow);
        optPlayStart[i]->setObjectName(QStringLiteral("optPlayStart_%1").arg(i));
        optPlayStart[i]->setGeometry(twips::toPixelsRounded(startLefts[i], 0, startWidths[i], 330));
    }
    optPlayStart[0]->setChecked(true);
    txtButtonName = new QLineEdit(this);
    txtButtonName->setObjectName(QStringLiteral("txtButtonName"));
    txtButtonName->setAlignment(Qt::AlignCenter);
    txtButtonName->setToolTip(QStringLiteral("Enter the Button Name Here"));
    // The filter sees mouse and key events before the box does, so the hint can be cleared before
    // the typed character goes in.
    txtButtonName->installEventFilter(this);
    place(txtButtonName, 240, 4560, 4395, 420);

    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    place(cancelButton, 240, 5340, 2040, 600);
    saveButton = new QPushButton(QStringLiteral("Save Sequence"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    place(saveButton, 2595, 5340, 2040, 600);

    txtDefaultChaser = new QLineEdit(this);
    txtDefaultChaser->setObjectName(QStringLiteral("txtDefaultChaser"));
    txtDefaultChaser->setEnabled(false);
    txtDefaultChaser->hide();

    showPlaceholder();

    connect(
        txtFadeInTimeValue, &QLineEdit::textChanged, this, [this] { fadeTimeChanged(txtFadeInTimeValue); });
    connect(txtFadeOutTime, &QLineEdit::textChanged, this, [this] { fadeTimeChanged(txtFadeOutTime); });
    // Ties both arrows of a pair to one box. Box and step kinds are captured by value, as the
    // connections outlast this call.
    const auto steps = [this](UpDownPair *pair, QLineEdit *box, int upStep, int downStep) {
        connect(pair->up, &QToolButton::clicked, this, [this, box, upStep] { step(box, upStep); });
        connect(pair->down, &QToolButton::clicked, this, [this, box, downStep] { step(box, downStep); });
    };
    steps(upDnSec, txtFadeInTimeValue, kSecondUp, kSecondDown);
    steps(upDnMilSec, txtFadeInTimeValue, kFineUp, kFineDown);
    steps(udFadeOutSecond, txtFadeOutTime, kSecondUp, kSecondDown);
    steps(upFadeoutFrame, txtFadeOutTime, kFineUp, kFineDown);
    // clicked: on the release of the button (or the space key), never when code sets it.
    connect(fadeInCheck, &QCheckBox::clicked, this, &sequenceProperties::fadeInCheck_Released);
    connect(chkUSeMotionFade, &QCheckBox::clicked, this, &sequenceProperties::chkUSeMotionFade_Click);
    connect(saveButton, &QPushButton::clicked, this, [this] { saveButton_Click(); });
    connect(cancelButton, &QPushButton::clicked, this, &sequenceProperties::cancelButton_Click);
    for (QPushButton *b : {saveButton, cancelButton}) {
        connect(b, &QPushButton::pressed, this, [b] { Main::instance().changeButtonColor(b); });
        connect(b, &QPushButton::released, this, [b] { Main::instance().changeButtonColorBack(b); });
    }
}

// `playback` is set first because the fill reads it for the file name and for the number handed to
// the save.
void sequenceProperties::showFor(int32_t playbackNumber)
{
    playback = playbackNumber;
    fillFromPlayback();
    show();
    raise();
    activateWindow();
}

// Takes no playback number: the caller has to set `playback` beforehand, since the fill reads it.
void sequenceProperties::showForFadeChange(QPoint globalTopLeft)
{
    fillFromPlayback();
    // Mode, title and height come after the fill, which resets all three to those of the full
    // dialog.
    FadeChangeMode = true;
    lblTitle->setText(kFadeChangeTitle);
    setFixedHeight(twips::toPixelsRounded(kFadeChangeHeightTwips));
    // A button at the desk's right or bottom edge would put the dialog past the screen:
    // it then stands inside it, frame and all, as near the button's corner as it can.
    // The corner is where the window's frame starts, as a window's place counts.
    const QMargins frame = frameMarginsFor(*this);
    // Qt's geometry leaves out the frame, so its left and top margins are added to the corner:
    // with margins of 8 and 31, a point at 100, 200 puts the contents at 108, 231. size() already
    // has the cut-down height.
    const QRect wanted(globalTopLeft + QPoint(frame.left(), frame.top()), size());
    // The work area is looked up for the rectangle with its frame added, which is the space the
    // window takes on the screen.
    setGeometry(placeInsideWorkArea(wanted, workAreaFor(wanted.marginsAdded(frame)), frame, minimumSize()));
    show();
    raise();
    Formontop::setFormOnTop(this, Formontop::kTopmost);
}

// Loads the controls from the manager and resets what the last opening left, so a dialog that was
// only hidden can be shown again. Fades, motion flag and start mode come from current(), the
// sequence file from `playback`.
void sequenceProperties::fillFromPlayback()
{
    auto &manager = frmPlayBackManager::instance();
    FadeChangeMode = false;
    hadSequenceFile_ = false;
    // Arms the close behaviour again, which does nothing while this is true.
    closing_ = false;
    lblTitle->setText(kSaveTitle);
    setFixedHeight(twips::toPixelsRounded(kHeightTwips));

    const int32_t cur = current();
    // Has to come before the two time texts at the end: fadeTimeChanged() returns at once when
    // this tick is off, so filling the dialog then writes nothing back.
    fadeInCheck->setChecked(manager.getFadeInStatus(cur));
    chkUSeMotionFade->setChecked(manager.getUseMotionfade(cur));
    chkUseSeqqFadetime->setChecked(true);
    // A playback in its "Play Trigger" mode is started by hand.
    optPlayStart[manager.returnGoMode(cur) ? 2 : 0]->setChecked(true);
    optSaveOption[0]->setChecked(true);
    // Kept as text until the save turns it back into a number for saveSequence().
    txtDefaultChaser->setText(QString::number(playback));

    int32_t number = playback;
    loadedSequencePath_ = manager.getCurrentSequence(playback, number);
    if (loadedSequencePath_.isEmpty()) {
        showPlaceholder();
    } else {
        txtButtonName->setText(libParsePath::getPathPart(storedPath(loadedSequencePath_), 4));
        txtButtonName->setStyleSheet(QStringLiteral("color: black;"));
        hadSequenceFile_ = true;
    }

    float up = 0;
    float down = 0;
    // Both times are fetched before either box is set, because a change of one box can write to
    // the playback from both boxes.
    manager.getfadeInStatusfadeTimes(up, down, cur);
    // Each text set runs the change rule, as a typed one does.
    txtFadeInTimeValue->setText(seqprops::shortestTimeText(up));
    txtFadeOutTime->setText(seqprops::shortestTimeText(down));
}

// Runs on a change of either box, whether typed, stepped or filled in. The manager takes the two
// times only as a pair, so the stored pair is read, changed where a box holds a usable time, and
// written back whole.
void sequenceProperties::fadeTimeChanged(QLineEdit *changed)
{
    if (!fadeInCheck->isChecked())
        return;
    const double in = seqprops::boxValue(txtFadeInTimeValue->text());
    const double out = seqprops::boxValue(txtFadeOutTime->text());
    // Each box is judged on its own: a fade-in of 0 (a snap in) must not keep the fade-out
    // from being set, and a box that holds no usable time leaves the playback's own.
    if (!seqprops::isApplicableTime(changed == txtFadeInTimeValue ? in : out))
        return;
    auto &manager = frmPlayBackManager::instance();
    const int32_t cur = current();
    float up = 0;
    float down = 0;
    // With 1 and 1 stored, no usable time in the fade-in box and 2.5 typed as the fade-out, the
    // call below gets 1 and 2.5.
    manager.getfadeInStatusfadeTimes(up, down, cur);
    if (seqprops::isApplicableTime(in))
        up = static_cast<float>(in);
    if (seqprops::isApplicableTime(out))
        down = static_cast<float>(out);
    manager.setfadeInStatusfadeTimes(up, down, cur);
    manager.setFadeInStatus(cur, true);
    fadeInCheck->setChecked(true);
}

// Handles one arrow click. stepBox() works out the new text from the old and may give none, in
// which case box and tick stay as they are.
void sequenceProperties::step(QLineEdit *box, int control)
{
    const auto kind = static_cast<seqprops::StepControl>(control);
    const std::optional<QString> text = seqprops::stepBox(box->text(), kind);
    if (!text)
        return;
    // The change signal runs fadeTimeChanged() inside this call, so with the tick already on the
    // new time reaches the playback here.
    box->setText(*text);
    // Checked by code: the playback's fade status changes only with the next change of a box.
    fadeInCheck->setChecked(true);
}

// Reached by the operator's own click, when isChecked() already gives the new state.
void sequenceProperties::fadeInCheck_Released()
{
    auto &manager = frmPlayBackManager::instance();
    const int32_t cur = current();
    if (fadeInCheck->isChecked()) {
        manager.setFadeInStatus(cur, true);
        chkUseSeqqFadetime->setChecked(true);
    } else {
        manager.setFadeInStatus(cur, false);
        // Unticking also sets both times of the playback to 0, while the boxes keep the text they
        // show.
        manager.setfadeInStatusfadeTimes(0, 0, cur);
        chkUseSeqqFadetime->setChecked(false);
    }
}

void sequenceProperties::chkUSeMotionFade_Click()
{
    frmPlayBackManager::instance().setUseMotionfade(current(), chkUSeMotionFade->isChecked());
}

// The hint is real text in the box, not Qt's placeholder property. It therefore has to be
// recognised by comparison, and the grey is only for the eye.
void sequenceProperties::showPlaceholder()
{
    txtButtonName->setText(seqprops::kNamePlaceholder);
    txtButtonName->setStyleSheet(QStringLiteral("color: #808080;"));
}

// Empties the box only while it holds the hint, so a second click or a further key does not wipe a
// name being typed.
void sequenceProperties::takeNameEntry()
{
    txtButtonName->setStyleSheet(QStringLiteral("color: black;"));
    if (txtButtonName->text() == seqprops::kNamePlaceholder)
        txtButtonName->clear();
}

bool sequenceProperties::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == txtButtonName) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            takeNameEntry();
            break;
        // Return and Enter leave the hint alone because they belong to the save. Every other key
        // clears it, Tab and the arrows included.
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key != Qt::Key_Return && key != Qt::Key_Enter)
                takeNameEntry();
            break;
        }
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                saveButton_Click();
                // True ends the event here, so the box does not handle the same release as well.
                return true;
            }
            break;
        }
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Refusals ahead of hide() leave the dialog open and write no file. After a success it stays
// loaded but hidden, and a later close or openForPlayback() unloads it.
bool sequenceProperties::saveButton_Click()
{
    // The codes do not follow the order of the buttons: automatic start is 1, manual start 0, and
    // audio, the remaining case, 2.
    const QString startCode = optPlayStart[0]->isChecked() ? QStringLiteral("1")
        : optPlayStart[2]->isChecked()                     ? QStringLiteral("0")
                                                           : QStringLiteral("2");
    const int32_t saveMode = optSaveOption[1]->isChecked() ? 1 : optSaveOption[2]->isChecked() ? 2 : 0;
    frmSequenceShortcuts &shortcuts = frmSequenceShortcuts::instance();
    auto &manager = frmPlayBackManager::instance();

    // The name is settled while the dialog still shows, so that a refused name can be
    // typed again at once.
    const seqprops::ButtonName name
        = seqprops::buttonNameFromBox(txtButtonName->text(), shortcuts.currentPageButtonCount);
    if (!name.refusal.isEmpty()) {
        showMessage(name.refusal);
        return false;
    }
    const QString page = shortcuts.currentPageFolder();
    if (!page.isEmpty()) {
        const QFileInfo target(QDir(page).filePath(name.name + QStringLiteral(".QSQ")));
        // The name has to be a single file directly in the page folder. "Red/Blue" would give
        // Blue.QSQ in a subfolder Red, whose path differs from the page's, and is refused.
        // cleanPath() evens out dots and doubled separators on both sides before they are
        // compared.
        if (QDir::cleanPath(target.absolutePath()) != QDir::cleanPath(QDir(page).absolutePath())) {
            showMessage(QStringLiteral("\"%1\" cannot be the name of a button: please enter another name.")
                            .arg(name.name));
            return false;
        }
    }
    const int32_t cur = current();
    // Checked before the dialog hides, so the message comes with the entries still on the screen.
    if (!playbackSet().withNumber(cur)) {
        showMessage(QStringLiteral("Playback %1 has no sequence to save as a button.").arg(cur));
        return false;
    }

    hide();
    // Two playback numbers go in: `cur` is the one selected now, the hidden box holds the one the
    // dialog was opened for. Text that is no number would give 0.
    const bool saved
        = manager.saveSequence(cur, txtDefaultChaser->text().toInt(), startCode, saveMode, name.name);
    if (!saved) {
        // The save told why (or the operator kept the existing button): nothing follows,
        // and the dialog comes back with what was typed.
        show();
        raise();
        return false;
    }

    if (manager.isMaximized())
        frmTop::instance().cmdPlaybackMode_Click();
    // The page is read again only after the file has been written, so the new button is there
    // before the wing and flash steps below.
    shortcuts.refreshCurrentPage();
    // A new button is offered for a key or fader of the control wing.
    if (!hadSequenceFile_)
        shortcuts.assignQuillmoraWing(name.name);
    // A re-saved sequence keeps its button where it was; only a new one gets the new-button
    // place (given by the save) and the flash of that area.
    if (!hadSequenceFile_)
        shortcuts.setFlashButton();
    // Cleared only after both tests above: any sooner, and a re-saved sequence would be treated as
    // a new button.
    hadSequenceFile_ = false;
    Main::instance().saveConfiguration(false, false, false);
    return true;
}

// Asks the manager about `playback` afresh instead of using hadSequenceFile_. The default name has
// to be in the box before the save, which takes the name from there; with a sequence loaded, the
// box is saved as it stands.
void sequenceProperties::saveFromWingKey()
{
    int32_t number = playback;
    if (frmPlayBackManager::instance().getCurrentSequence(playback, number).isEmpty())
        txtButtonName->setText(
            seqprops::defaultButtonName(frmSequenceShortcuts::instance().currentPageButtonCount));
    saveButton_Click();
}

// Does not go through close(), so no close event comes and the close behaviour has to be run here.
void sequenceProperties::cancelButton_Click()
{
    runCloseBehaviour();
    unload();
}

void sequenceProperties::closeEvent(QCloseEvent *event)
{
    runCloseBehaviour();
    event->accept();
    unload();
}

void sequenceProperties::runCloseBehaviour()
{
    // A second call does nothing, so the fade times are stored at most once per opening; the next
    // fill resets the flag.
    if (closing_)
        return;
    closing_ = true;
    // A close without saving changes nothing else: the desk stays in the mode the operator
    // had it in (the Programming Mode they were recording in stays).
    if (FadeChangeMode)
        frmPlayBackManager::instance().saveUseFadetime(current());
}

void sequenceProperties::unload()
{
    // Only this dialog's own entry is cleared, so a newer dialog in the slot is not dropped.
    if (slot() == this)
        slot().clear();
    hide();
    // Deletion waits for the event loop, because this runs inside handlers of the dialog and of
    // its own button, which have to return first.
    deleteLater();
}

} // namespace quill
