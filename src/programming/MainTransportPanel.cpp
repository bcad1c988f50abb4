// BEGIN panel transport members
// The programming panel's face: the strip of transport, playback, recording and time
// controls across the top of the main window.
#include "programming/Main.h"
#include "programming/PanelMenus.h"
#include "programming/PanelRecorder.h"
#include "programming/PanelTransport.h"

#include "platform/ButtonPlus.h"
#include "platform/DisplayControls.h"
#include "platform/Slider.h"
#include "platform/model/Twips.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace quill {
namespace {

void describe(QWidget *w, const QString &toolTip)
{
    w->setToolTip(toolTip);
}

} // namespace

void Main::layOutPanel()
{
    // The transport makes its own controls first, so they keep their place among the
    // panel's children.
    transport_ = new PanelTransport(*this);
    auto *cmdOveride = transport_->cmdOveride;
    auto *lblBlackout = transport_->lblBlackout;

    cmdCreateNew[0]->setText(QStringLiteral("NEW Playback"));
    cmdCreateNew[1]->setText(QStringLiteral("Clear Current PB"));
    cmdSceneList->setText(QStringLiteral("Scene List"));
    cmdEdit->setText(QStringLiteral("Edit Scene"));
    cmdAllPlaybacks->setText(QStringLiteral("1"));
    cmdAllPlaybacks->setCheckable(true);

    describe(BTON, QStringLiteral("Play Loaded Sequence On Current Playback"));
    describe(cmdPause, QStringLiteral("Pause current Playback"));
    describe(BT_OFf, QStringLiteral("Stop Current Playback"));
    describe(cmdBlackOut, QStringLiteral("Blackout current playback"));
    describe(lblBlackout, QStringLiteral("Click here to Close all the Shutters on all Fixtures."));
    describe(lblMaster, QStringLiteral("Grand Master of the fixtures' dimmers"));
    describe(cmdAllPlaybacks, QStringLiteral("Place this playback in Lock Mode"));
    describe(cmdAutoFollow, QStringLiteral("Commands embeded into the scene"));
    describe(cmdCreateNew[0], QStringLiteral("Load new playback to record a new sequence"));
    describe(cmdCreateNew[1], QStringLiteral("Clear /  Release current playback"));
    describe(cmdCreateNew[2],
        QStringLiteral("Clear and stop all playbacks running ( The SHIFT+Escape key on your Keyboard)"));
    describe(cmdOveride, QStringLiteral("List of All Playbacks"));
    describe(cmdSceneList, QStringLiteral("List of all scene on Playback"));
    describe(cmdEdit, QStringLiteral("Copy and Paste Scenes on Current Playback"));
    describe(cmdShowProperties, QStringLiteral("Commands embeded into the scene"));
    describe(chkFade, QStringLiteral("Fade from scene to scene"));
    describe(chkUseFadetime, QStringLiteral("Override fadetime programmed into this sequence"));
    describe(bt_store, QStringLiteral("Record Over current scene"));
    describe(cmdRecordAndAddScene, QStringLiteral("Record scene and add new scene"));
    describe(sldrDimmer,
        QStringLiteral(
            "Playback dimmer controls intesity level of all fixtures controlled on this playback."));
    lblPlaybackDimmer = new QLabel(QStringLiteral("Playback Dimmer"), this);
    lblPlaybackDimmer->setObjectName(QStringLiteral("lblPlaybackDimmer"));

    // Three rows: the transport with the lock and the blackouts; the playback, scene and
    // recording buttons with the scene name; the times of the current step with their
    // progress and the playback dimmer.
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setSpacing(2);
    // The panel keeps the size it is given (a stored workspace place, a narrow screen):
    // its controls then share what there is.
    rows->setSizeConstraint(QLayout::SetNoConstraint);

    auto *transport = new QHBoxLayout;
    transport->addWidget(cmdOveride);
    transport->addWidget(cmdAllPlaybacks, 2);
    for (QWidget *w :
        {static_cast<QWidget *>(BTON), static_cast<QWidget *>(cmdPause), static_cast<QWidget *>(BT_OFf),
            static_cast<QWidget *>(StepPrevious), static_cast<QWidget *>(StepFoward)})
        transport->addWidget(w);
    transport->addWidget(stepNumber);
    transport->addWidget(cmdBlackOut);
    transport->addWidget(lblBlackout);
    transport->addWidget(lblMaster);
    transport->addWidget(cmdAutoFollow);
    transport->addWidget(chkFade);
    transport->addWidget(chkUseFadetime);
    rows->addLayout(transport);

    auto *playbacks = new QHBoxLayout;
    for (QWidget *w : {static_cast<QWidget *>(cmdCreateNew[0]), static_cast<QWidget *>(cmdCreateNew[1]),
             static_cast<QWidget *>(cmdCreateNew[2]), static_cast<QWidget *>(cmdSceneList),
             static_cast<QWidget *>(cmdEdit), static_cast<QWidget *>(cmdShowProperties),
             static_cast<QWidget *>(bt_store), static_cast<QWidget *>(cmdRecordAndAddScene),
             static_cast<QWidget *>(cmdSaveChanges), static_cast<QWidget *>(recorder_->cmdSaveMulti),
             static_cast<QWidget *>(recorder_->cmdBPM)})
        playbacks->addWidget(w);
    playbacks->addWidget(txtSequenceDetails, 3);
    rows->addLayout(playbacks);

    // The panel's share of a 1024-pixel screen holds the captions, the boxes at the height
    // their numbers need and the thin progress bars only without gaps between them.
    auto *times = new QGridLayout;
    times->setVerticalSpacing(0);
    static const char *const barNames[] = {"Fade Up", "Fade Dwn", "Delay Up", "DelayDown", "Hold Time"};
    for (int i = 0; i < int(pBar.size()); ++i) {
        auto *caption = new QLabel(QLatin1String(barNames[i]), this);
        times->addWidget(caption, 0, i);
        times->addWidget(txtfadeTime[size_t(i)], 1, i);
        pBar[size_t(i)]->setMaximumHeight(6);
        times->addWidget(pBar[size_t(i)], 2, i);
    }
    times->addWidget(new QLabel(QStringLiteral("Next Scene"), this), 0, int(pBar.size()));
    times->addWidget(txtfadeTime[5], 1, int(pBar.size()));
    times->addWidget(lblPlaybackDimmer, 0, int(pBar.size()) + 1);
    times->addWidget(sldrDimmer, 1, int(pBar.size()) + 1, 2, 1);
    times->setColumnStretch(int(pBar.size()) + 1, 2);
    auto *fadeReadout = new QHBoxLayout;
    fadeReadout->addWidget(lblFadeTime);
    fadeReadout->addStretch(1);
    fadeReadout->addWidget(lblBPM);
    times->addLayout(fadeReadout, 0, int(pBar.size()) + 2);
    times->addWidget(sldrFadetime, 1, int(pBar.size()) + 2);
    times->addWidget(lblSpeed, 2, int(pBar.size()) + 2, 2, 1);
    times->setColumnStretch(int(pBar.size()) + 2, 2);
    rows->addLayout(times);
    rows->addStretch(1);

    // The lock button carries the current playback's name: room for it, not the whole row.
    cmdAllPlaybacks->setMaximumWidth(twips::toPixelsTruncated(4800));
    // "current step:step count" keeps its room as the numbers grow.
    stepNumber->setMinimumWidth(twips::toPixelsTruncated(900));
    stepNumber->setAlignment(Qt::AlignCenter);
    // The design shows a picture on the playback's blackout; beside the grand "BlackOut"
    // the operator tells them apart by the desk's short name for it.
    cmdBlackOut->setText(QStringLiteral("B/O"));

    // The drop-down arrow only where there is a list to choose from: the blackout, Auto GO
    // and snapshot buttons act on their own press and release.
    cmdBlackOut->setMenu(nullptr);
    cmdAutoFollow->setMenu(nullptr);
    recorder_->cmdBPM->setMenu(nullptr);

    // The desk's dark panel, its labels in white.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);
    for (QWidget *w : findChildren<QWidget *>()) {
        if (w == lblBlackout || !(qobject_cast<QLabel *>(w) || qobject_cast<QCheckBox *>(w)))
            continue;
        QPalette text = w->palette();
        text.setColor(QPalette::WindowText, Qt::white);
        w->setPalette(text);
    }
}

void Main::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (printedText.isEmpty())
        return;
    // Printed across the middle of the panel while a locked playback is current.
    QPainter painter(this);
    QFont font = painter.font();
    font.setPointSize(40);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(rect(), Qt::AlignCenter, printedText);
}

} // namespace quill
// END panel transport members
