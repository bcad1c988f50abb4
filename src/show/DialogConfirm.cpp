#include "show/DialogConfirm.h"

#include "core/DeskError.h"
#include "core/DeskState.h"
#include "core/libParsePath.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmSequenceShortcuts.h"
#include "engine/frmPlayBackManager.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"
#include "palettes/frmPalettes.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/ShowManagement.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"
#include "visualiser/ovixVisualizerForm.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <new>

namespace quill {

namespace {

// The playback's loaded sequence is emptied; its window stays.
void clearSequenceOf(int32_t playback)
{
    if (frmPlayBackControl *w = frmPlayBackManager::instance().playbackWithNumber(playback))
        w->clearLoadedSequence();
}

} // namespace

DialogConfirm &DialogConfirm::instance()
{
    return singletonWindow<DialogConfirm>();
}

DialogConfirm::DialogConfirm()
    : Dialoglabel(new QLabel(this))
    , OkButton(new QPushButton(QStringLiteral("OK"), this))
    , cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("DialogConfirm"));
    setWindowTitle(QStringLiteral("Are You Sure?"));
    setWindowFlags(
        Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::toPixelsTruncated(6030), twips::toPixelsTruncated(1140));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(pal);

    Dialoglabel->setObjectName(QStringLiteral("Dialoglabel"));
    Dialoglabel->setWordWrap(true);
    QPalette labelPalette = Dialoglabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    Dialoglabel->setPalette(labelPalette);
    QFont labelFont = Dialoglabel->font();
    labelFont.setPointSizeF(8.25);
    labelFont.setBold(true);
    Dialoglabel->setFont(labelFont);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton *b : {OkButton, cancelButton})
        b->setStyleSheet(
            QStringLiteral("QPushButton { color: rgb(128, 255, 128); background: rgb(64, 64, 64); }"));

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->addWidget(Dialoglabel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(cancelButton);
    rows->addLayout(buttons);

    connect(OkButton, &QPushButton::clicked, this, &DialogConfirm::OkButton_Click);
    connect(cancelButton, &QPushButton::clicked, this, &DialogConfirm::cancelButton_Click);
}

DialogConfirm::~DialogConfirm() = default;

void DialogConfirm::OkButton_Click()
{
    const QString question = Dialoglabel->text();
    try {
        if (question == kClearPlaybackQuestion)
            clearCurrentPlayback();
        else if (question == kNewShowQuestion)
            startNewShow();
    } catch (const DeskError &e) {
        showMessage(QStringLiteral("Error clearing sequence ") + e.description());
    } catch (const std::bad_alloc &) {
        showMessage(QStringLiteral("Error clearing sequence ") + QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error clearing sequence ") + QString::fromLocal8Bit(e.what()));
    }
}

void DialogConfirm::cancelButton_Click()
{
    unload();
}

void DialogConfirm::unload()
{
    hide();
    deleteLater();
}

void DialogConfirm::clearCurrentPlayback()
{
    DeskState &d = desk();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    Main &panel = Main::instance();
    // The whole clear: the cuelist goes, the playback stops and lets its channels go.
    manager.clearSequenceInChaser(static_cast<int16_t>(d.currentPlayback));
    panel.updateSequenceDetails(QString());
    manager.hidePlayback(d.currentPlayback);
    if (panel.cmdAllPlaybacks)
        panel.cmdAllPlaybacks->setText(panel.returnSequenceNameForCurrentChaser());
    d.currentPlayback = 1;
    unload();
}

void DialogConfirm::startNewShow()
{
    // The visualiser's placement goes into the tables before they are emptied; read back
    // after the clear, it would put the old rig's places into the new show.
    ovixVisualizerForm::unloadIfLoaded();
    DeskState &d = desk();
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    Main &panel = Main::instance();
    clearSequenceOf(d.currentPlayback);
    panel.clear(1, d.channelCount, true);
    // Before the name changes: a face refreshed while the new show is named would write an
    // old button's state into the new show's folder, which may not exist yet.
    frmSequenceShortcuts::instance().putPageAway();
    d.showFileName = QStringLiteral("newConfiguration.QCF");
    d.currentShowName = libParsePath::getPathPart(d.showFileName, 4);
    d.showChanged = true;
    // Cancel in the save dialog leaves the new show unsaved under its working name.
    showmanagement::saveConfiguration(true, true, false);

    // The new show's palette folders, where its presets will be kept.
    clsPalettePreset::makePalleteDirectories();

    manager.refreshShortcuts(1, true);
    // The same rebuild as after a load, on the emptied tables: no icon, row, group or view
    // of the old show stays in a window, and the profiles find their role channels again.
    showmanagement::rebuildAroundShow();
    fixture::instance().show();
    frmTop &top = frmTop::instance();
    top.cmdPlaybackMode_Click();
    top.cmdProgramingMode_Click();
    top.switchSoftwareMode();
    panel.cmdCreateNew_Click(0);
    miscGlobalFunctions::showStatusText(showmanagement::showStatusLine());
    // The new show's presets start from scratch, from what the (emptied) patch names.
    frmPalettes::instance().myPaletteCls().regenerateDefaultPresets(true);
    // The button desk of the new show starts empty, with its one first page: whatever an
    // earlier show of that name left in its desk folder goes; the old show's desk is not
    // touched, as it lives in its own folder.
    frmSequenceShortcuts::instance().deleteAllPages();
    unload();
}

} // namespace quill
