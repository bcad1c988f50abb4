/*
 * Saves a set of desk buttons under a typed name as one multi button, with a single press of Save.
 * wizardMode picks the path in cmdNext_Click: when it is empty the desk saves the buttons it has
 * gathered; when it is set the playback manager first saves what the playbacks run, and the desk
 * then writes the button that names those members. A failed save leaves the window and the typed
 * name for another try.
 */
#include "desk/frmMultiWizard.h"

#include "core/DeskError.h"
#include "desk/ButtonWizardControls.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/MultiButtons.h"
#include "engine/frmPlayBackManager.h"
#include "masters/frmTop.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

namespace quill {
namespace {

using buttonWizard::place;

const QString kNormalInstruction = QStringLiteral("On the pages above press/stack all the Sequence buttons "
                                                  "you would like to include into the Multi Button.  "
                                                  "Then Press the Save Button to save the Multi Button.");
const QString kAllPlaybacksInstruction = QStringLiteral(
    "All active sequences on all playbacks will be saved, saving the entire look you currently have. Please "
    "enter a name for this look below.");

} // namespace

frmMultiWizard &frmMultiWizard::instance()
{
    return singletonWindow<frmMultiWizard>();
}

bool frmMultiWizard::isLoaded()
{
    return !windowSlot<frmMultiWizard>().isNull();
}

void frmMultiWizard::unload()
{
    QPointer<frmMultiWizard> &slot = windowSlot<frmMultiWizard>();
    if (!slot)
        return;
    frmMultiWizard *w = slot;
    slot = nullptr;
    // hide() sends no close event, so closeEvent does not run and the mode has to be cleared here.
    w->wizardMode.clear();
    w->hide();
    // Deferred, as cmdNext_Click of this same object may be the caller.
    w->deleteLater();
}

frmMultiWizard::frmMultiWizard()
{
    setObjectName(QStringLiteral("frmMultiWizard"));
    setWindowTitle(QStringLiteral("Multi Button Wizard"));
    setWindowFlags(
        Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(twips::toPixelsRounded(kWidth), twips::toPixelsRounded(kHeight));

    lblTitle = buttonWizard::titleBand(this, QStringLiteral("~Multi Button Wizard~"), kWidth);
    lblInstuctions = buttonWizard::instructions(this, kNormalInstruction, 120, 540, kWidth - 240, 1260);

    // The name box shows the multi being edited, else the grey placeholder.
    auto *name = new buttonWizard::NameBox(
        placeholder(), frmSequenceShortcuts::instance().currentMultiEditing.trimmed(), this);
    connect(name, &buttonWizard::NameBox::entered, this, &frmMultiWizard::cmdNext_Click);
    txtFileName = name;
    place(txtFileName, 120, 1920, kWidth - 240, 375);

    cmdBack = new QPushButton(QStringLiteral("Cancel"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    place(cmdBack, 120, 2520, 1215, 450);
    cmdBack->hide();
    cmdNext = new QPushButton(QStringLiteral("Save"), this);
    cmdNext->setObjectName(QStringLiteral("cmdNext"));
    place(cmdNext, kWidth - 120 - 1215, 2520, 1215, 450);
    connect(cmdNext, &QPushButton::clicked, this, &frmMultiWizard::cmdNext_Click);
}

void frmMultiWizard::setWizardMode(const QString &themode)
{
    if (themode.isEmpty())
        return;
    // Any text that is not empty selects the all-playbacks save, as cmdNext_Click tests wizardMode
    // only for being empty.
    wizardMode = themode;
    lblInstuctions->setText(kAllPlaybacksInstruction);
    lblTitle->setText(QStringLiteral("Multi From all Playbacks"));
}

void frmMultiWizard::closeEvent(QCloseEvent *event)
{
    wizardMode.clear();
    QWidget::closeEvent(event);
}

void frmMultiWizard::cmdNext_Click()
{
    try {
        frmSequenceShortcuts &buttons = frmSequenceShortcuts::instance();
        QString why;
        // The name is checked ahead of both paths; an empty result means it was refused, with the
        // reason in why.
        const QString name = multiButtons::safeButtonName(txtFileName->text(), &why);
        if (name.isEmpty()) {
            showMessage(why);
            return;
        }
        // The desk may close the wizard during its save; isLoaded() is then false, and the
        // unload() below finds an empty slot and returns. The deferred deletion keeps this object
        // alive until the slot has returned.
        if (wizardMode.isEmpty()) {
            // Saved, or closed with its message when nothing was pressed; a failed write
            // leaves the wizard open for another try.
            if (buttons.saveMultiButtonClicked(name + QString::fromLatin1(multiButtons::kMultiExtension))
                || !isLoaded())
                unload();
            return;
        }
        // Each shown playback's sequence is saved as a hidden member; any that could not
        // be saved stops here, before a multi button names it.
        if (!frmPlayBackManager::instance().saveMultiSequences(QStringLiteral("True"), name))
            return;
        // The members were saved under the bare name and the button takes that name with the multi
        // extension, so both calls must start from the same name.
        if (!buttons.saveMultiButton(name + QString::fromLatin1(multiButtons::kMultiExtension), true))
            return;
        frmTop::instance().cmdPlaybackMode_Click();
        // Comes after the save, or the refreshed page could not include the new button.
        buttons.refreshCurrentPage();
        wizardMode.clear();
        unload();
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error in Multi Button Wizard: ") + describeError(e));
    }
}

} // namespace quill
