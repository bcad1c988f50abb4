/*
 * Runs the dialog that ties a key, a MIDI note or a control wing button or fader to a desk button,
 * or to a page when the shortcut name is empty. setParamaters() stores the old binding and the
 * mode, and Form_Load() arranges the controls for them. Input arrives through Form_KeyDown() or
 * recieveMidi() and lands in the labels, from which saving and deleting read it back. With the
 * wing enabled, an accepted MIDI message saves at once instead of waiting for the Save button.
 * Saving and deleting both end in unload(), even after an error.
 */
#include "desk/frmAssignKeyboardShortcut.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "desk/DeskKeyDispatch.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ShortcutBindings.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace quill {

namespace {
// Set by the constructor and cleared by the QPointer itself when the widget is deleted.
QPointer<frmAssignKeyboardShortcut> made;

// The dialog's controls in twips (left, top, width, height): the instructions along the
// top, the name of what is bound, the key (or the note and channel) large in the middle,
// the trigger boxes and the two buttons along the bottom.
constexpr int kWidth = 5640;
constexpr int kHeight = 3300;
constexpr int kMargin = 120;
// 5640 less two margins of 120 leaves 5400. The half-width controls are 2640 wide at 120 and 2880,
// which leaves a gap of 120 between them and the same margin at the right.
constexpr int kInner = kWidth - 2 * kMargin;

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twips::toPixelsRounded(left, top, width, height));
}

// The two values myMode is compared with. Form_Load() treats every mode but "midi" as the keyboard
// layout, while Form_KeyDown() takes keys in "keyboard" mode alone.
const QString kKeyboard = QStringLiteral("keyboard");
const QString kMidi = QStringLiteral("midi");
} // namespace

frmAssignKeyboardShortcut &frmAssignKeyboardShortcut::instance()
{
    return singletonWindow<frmAssignKeyboardShortcut>();
}

// Gives the dialog without making one, null when there is none. After unload() it still gives the
// hidden dialog until the event loop has deleted it.
frmAssignKeyboardShortcut *frmAssignKeyboardShortcut::loaded()
{
    return made;
}

frmAssignKeyboardShortcut::frmAssignKeyboardShortcut()
{
    made = this;
    setObjectName(QStringLiteral("frmAssignKeyboardShortcut"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::toPixelsRounded(kWidth), twips::toPixelsRounded(kHeight));

    const auto label = [this](QLabel *&l, const char *name, const QString &text) {
        l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
    };
    label(lblInstructions, "lblInstructions", QString());
    QFont bold = lblInstructions->font();
    bold.setBold(true);
    lblInstructions->setFont(bold);
    lblInstructions->setWordWrap(true);
    lblInstructions->setAlignment(Qt::AlignCenter);
    place(lblInstructions, kMargin, kMargin, kInner, 480);
    label(lblNameLable, "lblNameLable", QStringLiteral("Button Name:"));
    place(lblNameLable, kMargin, 660, kInner, 270);
    label(lblSequenceName, "lblSequenceName", QString());
    lblSequenceName->setFont(bold);
    place(lblSequenceName, kMargin, 930, kInner, 300);

    // The key label covers the same area as the note and channel fields, 1320 to 1980 twips from
    // the top, so Form_Load() has to show one set and hide the other.
    label(lblKey, "lblKey", QString());
    lblKey->setAlignment(Qt::AlignCenter);
    lblKey->setFrameShape(QFrame::StyledPanel);
    place(lblKey, kMargin, 1320, kInner, 660);
    label(lblNoteLabel, "lblNoteLabel", QStringLiteral("NOTE"));
    place(lblNoteLabel, kMargin, 1320, 2640, 270);
    label(lblNote, "lblNote", QString());
    lblNote->setFrameShape(QFrame::StyledPanel);
    lblNote->setAlignment(Qt::AlignCenter);
    place(lblNote, kMargin, 1590, 2640, 390);
    label(lblChannelLbl, "lblChannelLbl", QStringLiteral("CHANNEL"));
    place(lblChannelLbl, 2880, 1320, 2640, 270);
    label(lblChannel, "lblChannel", QString());
    lblChannel->setFrameShape(QFrame::StyledPanel);
    lblChannel->setAlignment(Qt::AlignCenter);
    place(lblChannel, 2880, 1590, 2640, 390);

    const char *boxNames[2] = {"chkBumpLatch_0", "chkBumpLatch_1"};
    const QString boxTexts[2] = {QStringLiteral("Latch"), QStringLiteral("Bump")};
    for (int i = 0; i < 2; ++i) {
        chkBumpLatch[size_t(i)] = new QCheckBox(boxTexts[i], this);
        chkBumpLatch[size_t(i)]->setObjectName(QLatin1String(boxNames[i]));
        place(chkBumpLatch[size_t(i)], kMargin + i * 2760, 2100, 1200, 300);
        // Connected to clicked, which setChecked() does not emit, so neither Form_Load() nor the
        // handler's own change to the other box sets the handler off again.
        connect(chkBumpLatch[size_t(i)], &QCheckBox::clicked, this, [this, i] { chkBumpLatch_Click(i); });
    }
    // Latch is the starting choice and stays when the dialog is opened with an empty latch value,
    // because Form_Load() then leaves the boxes alone.
    chkBumpLatch[0]->setChecked(true);

    cmdSaveShortcut = new QPushButton(this);
    cmdSaveShortcut->setObjectName(QStringLiteral("cmdSaveShortcut"));
    place(cmdSaveShortcut, kMargin, 2580, 2640, 540);
    cmdDeleteShortcut = new QPushButton(this);
    cmdDeleteShortcut->setObjectName(QStringLiteral("cmdDeleteShortcut"));
    place(cmdDeleteShortcut, 2880, 2580, 2640, 540);
    connect(cmdSaveShortcut, &QPushButton::clicked, this, [this] { cmdSaveShortcut_Click(); });
    connect(cmdDeleteShortcut, &QPushButton::clicked, this, [this] { cmdDeleteShortcut_Click(); });

    // The window sees key presses before its controls: a key pressed while a button has the
    // focus is the key to bind, not a click of that button.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
    setFocusPolicy(Qt::StrongFocus);
}

frmAssignKeyboardShortcut::~frmAssignKeyboardShortcut() = default;

// The fields must be set before Form_Load() runs, as it reads them all. A latch of "1" ticks
// Latch, other text ticks Bump, and an empty one leaves the boxes as they are.
void frmAssignKeyboardShortcut::setParamaters(const QString &theShortcutName, const QString &theCurrentPage,
    const QString &theCurrentShortcut, const QString &theMyMode, const QString &latch)
{
    myShortcutName = theShortcutName;
    myCurrentPage = theCurrentPage;
    myCurrentShortcut = theCurrentShortcut;
    myMode = theMyMode;
    myLatch = latch;
    Form_Load();
}

// The wing setting is asked for at each call, so the answer follows a change made while the dialog
// is open.
bool frmAssignKeyboardShortcut::wingMode() const
{
    return myMode == kMidi && frmSequenceShortcuts::controlWingEnabled();
}

QString frmAssignKeyboardShortcut::wingLabel(const QString &noteChannel) const
{
    return frmSequenceShortcuts::controlWingEnabled() ? shortcutBindings::wingLabel(noteChannel) : QString();
}

void frmAssignKeyboardShortcut::Form_Load()
{
    const auto setLatchBoxes = [this] {
        chkBumpLatch[0]->setChecked(myLatch == u"1");
        chkBumpLatch[1]->setChecked(myLatch != u"1");
    };
    const auto showNoteAndChannel = [this](bool shown) {
        for (QLabel *l : {lblNote, lblChannel, lblNoteLabel, lblChannelLbl})
            l->setVisible(shown);
    };
    if (myMode == kMidi) {
        lblKey->hide();
        // A MIDI binding is kept as "note,channel": "60,1" gives note 60 and channel 1. A missing
        // part gives an empty label.
        lblNote->setText(myCurrentShortcut.section(QLatin1Char(','), 0, 0));
        lblChannel->setText(myCurrentShortcut.section(QLatin1Char(','), 1, 1));
        if (wingMode()) {
            // Latch or bump is offered just for a wing button, which is a note below 16 that has a
            // wing label. Text that is not a number counts as 0 here, so the label test is needed
            // too.
            const bool button = lblNote->text().toInt() < 16 && !wingLabel(myCurrentShortcut).isEmpty();
            if (button && !myLatch.isEmpty())
                setLatchBoxes();
            for (QCheckBox *box : chkBumpLatch)
                box->setVisible(button && !myLatch.isEmpty());
            showNoteAndChannel(false);
            // Brings back the key label hidden at the start of this branch, now carrying the
            // wing's name for the control. The note and channel labels stay filled while hidden,
            // because saving and deleting read them.
            lblKey->show();
            lblKey->setText(wingLabel(myCurrentShortcut));
        } else {
            for (QCheckBox *box : chkBumpLatch)
                box->hide();
            showNoteAndChannel(true);
        }
    } else {
        lblKey->show();
        lblKey->setText(myCurrentShortcut);
        showNoteAndChannel(false);
        for (QCheckBox *box : chkBumpLatch)
            box->show();
        if (!myLatch.isEmpty())
            setLatchBoxes();
    }
    // With no shortcut name the binding belongs to the page itself, so the page's name is shown.
    lblSequenceName->setText(myShortcutName.isEmpty() ? myCurrentPage : myShortcutName);

    QString caption = QStringLiteral("Press The Key");
    QString save = QStringLiteral("Save Keyboard Shortcut");
    QString remove = QStringLiteral("Delete Keyboard Shortcut");
    // The keyboard texts set above stand unless one of the two MIDI cases replaces them; the wing
    // needs its own wording because a fader can be moved as well as a button pressed.
    if (myMode == kMidi && !wingMode()) {
        caption = QStringLiteral("Press The MIDI Note");
        save = QStringLiteral("Save MIDI Shortcut");
        remove = QStringLiteral("Delete MIDI Shortcut");
    } else if (wingMode()) {
        caption = QStringLiteral("Press The Assignable Button or Move the Fader On the Control Wing");
        save = QStringLiteral("Save Assignment");
        remove = QStringLiteral("Delete Assignment");
    }
    setWindowTitle(caption);
    lblInstructions->setText(caption);
    cmdSaveShortcut->setText(save);
    cmdDeleteShortcut->setText(remove);
}

// Sees the keys sent to the child controls. Returning true in keyboard mode keeps Space from
// clicking a focused button and keeps the key from being handled again in keyPressEvent(); in MIDI
// mode the control gets its key as usual.
bool frmAssignKeyboardShortcut::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        Form_KeyDown(deskKeys::virtualKeyCode(*key), deskKeys::shiftBits(*key));
        return myMode == kKeyboard; // in keyboard mode every key is the key to bind
    }
    return QWidget::eventFilter(watched, event);
}

// Reached when the window itself has the focus, since the filter sits on the children and not on
// the window.
void frmAssignKeyboardShortcut::keyPressEvent(QKeyEvent *event)
{
    Form_KeyDown(deskKeys::virtualKeyCode(*event), deskKeys::shiftBits(*event));
    event->accept();
}

// Shows the pressed key as the new choice; cmdSaveShortcut_Click() later reads it from the label.
// The shift state is not used, so the key code alone decides the name.
void frmAssignKeyboardShortcut::Form_KeyDown(int16_t keyCode, int16_t)
{
    if (myMode != kKeyboard)
        return;
    try {
        const QString key = shortcutBindings::keyName(keyCode);
        if (key.isEmpty())
            return; // a modifier alone: the key it is held with comes next
        // Nothing is removed yet: the old binding goes when the new one is saved, so a key
        // pressed by mistake, or a dialog closed, leaves every binding as it was.
        const QString holder = frmSequenceShortcuts::instance().returnIfShortcutIsAssigned(key);
        // A free key, or the one this button already holds, is taken without a question.
        if (!holder.isEmpty() && holder != myShortcutName) {
            lower();
            const DialogAnswer a = dialogs().messageBox(QStringLiteral(" Would you like to overwrite, ") + key
                    + QStringLiteral(" is assigned to ") + holder,
                MsgButtons::YesNo);
            // Comes before the answer is looked at, so the dialog returns to the front after a No
            // as well.
            raise();
            if (a != DialogAnswer::Yes)
                return;
        }
        QFont f = lblKey->font();
        f.setPointSize(22);
        lblKey->setFont(f);
        lblKey->setText(key);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("KeyDown:") + describeError(e));
    }
}

void frmAssignKeyboardShortcut::chkBumpLatch_Click(int index)
{
    // Ticking one box unticks the other; unticking leaves the other as it is.
    if (chkBumpLatch[size_t(index)]->isChecked())
        chkBumpLatch[size_t(1 - index)]->setChecked(false);
}

// Looks at the Latch box alone: with both boxes unticked the shortcut is saved as if Bump were
// ticked.
bool frmAssignKeyboardShortcut::latchChecked() const
{
    return chkBumpLatch[0]->isChecked();
}

// Writes what the labels show. An empty key or note writes nothing, and the dialog still closes.
void frmAssignKeyboardShortcut::cmdSaveShortcut_Click()
{
    try {
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        if (myMode == kMidi) {
            // The old binding goes along with the new note and channel, so that midiAssign() knows
            // both; note that it takes the channel before the note.
            if (!lblNote->text().trimmed().isEmpty())
                d.midiAssign(myCurrentShortcut, myShortcutName, lblChannel->text(), lblNote->text());
        } else {
            const QString key = lblKey->text().trimmed();
            if (!key.isEmpty()) {
                const QString show = desk().currentShowName;
                // A page's key taken from a button of the page: that button lets it go.
                const QString holder = shortcutBindings::returnIfShortcutIsAssigned(show, myCurrentPage, key);
                // Applies just to a page's key. With holder "Blue" on key F5, saving F5 for the
                // page first removes the F5 pair of "Blue", then stores F5 with an empty name.
                if (myShortcutName.isEmpty() && !holder.isEmpty())
                    shortcutBindings::deleteKeyboardAssignment(show, myCurrentPage, key, holder);
                shortcutBindings::saveKeyboardShortcut(
                    show, myCurrentPage, key, myShortcutName, latchChecked());
                // A page's key calls for the page buttons to be loaded again, a button's key for
                // the data of the current page. Both come after the write, so that they read the
                // new binding.
                if (myShortcutName.isEmpty())
                    d.loadPageButtons();
                else
                    d.getPageDataForCurrentPage();
            }
        }
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Saving Shortcut:") + describeError(e));
    }
    unload();
}

void frmAssignKeyboardShortcut::cmdDeleteShortcut_Click()
{
    try {
        frmSequenceShortcuts &d = frmSequenceShortcuts::instance();
        const QString show = desk().currentShowName;
        if (myMode == kMidi) {
            // Removes the note and channel now in the labels, which are those of the last MIDI
            // message if one came in after the dialog was opened.
            shortcutBindings::deleteMidiAssignment(
                show, myCurrentPage, lblNote->text(), lblChannel->text(), myShortcutName);
        } else {
            // The binding the dialog was opened with and the key it shows now, each only
            // where it is this button's (or this page's) pair.
            for (const QString &key : {myCurrentShortcut, lblKey->text()})
                shortcutBindings::deleteKeyboardAssignment(show, myCurrentPage, key, myShortcutName);
        }
        if (myShortcutName.isEmpty())
            d.loadPageButtons();
        else
            d.getPageDataForCurrentPage();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Deleting Shortcut:") + describeError(e));
    }
    unload();
}

// Takes one incoming MIDI message. The normalised channel is written back through the reference
// before the mode is checked, so the caller gets it in keyboard mode too.
void frmAssignKeyboardShortcut::recieveMidi(QString &note, QString &channel, QString &velocity)
{
    try {
        channel = shortcutBindings::normaliseChannel(note, channel, velocity, shiftDown);
        if (myMode != kMidi)
            return;
        lblNote->setText(note);
        lblChannel->setText(channel);
        const QString key = shortcutBindings::bindingKey(note, channel);
        const QString label = wingLabel(key);
        // A note known to the wing is shown by its wing name in place of the two numbers; the
        // numbers are still set in the hidden labels for saving.
        if (!label.isEmpty()) {
            lblKey->setText(label);
            lblKey->show();
            for (QLabel *l : {lblNote, lblChannel, lblNoteLabel, lblChannelLbl})
                l->hide();
        }
        // Without the wing the note is merely shown, and a later note replaces it until Save is
        // pressed.
        if (!frmSequenceShortcuts::controlWingEnabled())
            return;
        const int n = note.toInt();
        const int c = channel.toInt();
        // Accepts notes 0 to 15 on channels 1 and 2, and notes 48 to 83 on channel 33: note 60
        // passes on channel 33 but not on channel 1. A channel that is not a number reads as 0 and
        // is refused.
        const bool assignable = ((c == 1 || c == 2) && n >= 0 && n <= 15) || (c == 33 && n >= 48 && n <= 83);
        if (!assignable) {
            lblInstructions->setText(
                QStringLiteral("Cannot Assign to Wing, please try assignable buttons or faders"));
            return;
        }
        // Cleared once a control is accepted, so that the shift state does not carry over to a
        // later message; a refused one leaves it as it was.
        shiftDown = false;
        // The name is copied before the save, which ends by unloading the dialog.
        const QString name = myShortcutName;
        cmdSaveShortcut_Click();
        // A button on a wing fader takes its place above the fader's strip.
        frmSequenceShortcuts::instance().autoAssignPosition(name);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error Recieveing MIDI Command:") + describeError(e));
    }
}

// The deletion is deferred because the callers are still running: the button's click handler has
// to return, and recieveMidi() goes on to place the button after its save.
void frmAssignKeyboardShortcut::unload()
{
    hide();
    deleteLater();
}

} // namespace quill
