// BEGIN panel transport members
// The programming panel's face: the strip of transport, playback, recording and time
// controls across the top of the main window, and the wiring of their events to the
// panel's handlers.
#include "programming/Main.h"
#include "programming/PanelMenus.h"

#include "platform/ButtonPlus.h"
#include "platform/Slider.h"
#include "platform/model/Twips.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>
#include <memory>

namespace quill {
namespace {

// A left click on a text box (on its release, as a click), which a line edit does not
// report of its own.
class BoxClicks : public QObject {
public:
    BoxClicks(QWidget *box, std::function<void()> clicked)
        : QObject(box)
        , clicked_(std::move(clicked))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            clicked_();
        return false;
    }

private:
    std::function<void()> clicked_;
};

// The label takes its clicks and the mouse passing over it from this filter, as the
// desk's labels have no click of their own. What each event calls is fixed when the
// filter is made, and the panel is reached only for the label's own mouse events: the
// panel's teardown hides the label after the panel's part of the object is gone, and that
// hide passes through this filter too.
class LabelEvents : public QObject {
public:
    using Handler = void (Main::*)();

    LabelEvents(Main *panel, QLabel *label, Handler clicked, Handler moved = nullptr)
        : QObject(label)
        , panel_(panel)
        , clicked_(clicked)
        , moved_(moved)
    {
        label->setMouseTracking(true);
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            (panel_->*clicked_)();
        else if (event->type() == QEvent::MouseMove && moved_)
            (panel_->*moved_)();
        return false;
    }

private:
    Main *panel_;
    Handler clicked_;
    Handler moved_;
};

// The panel's own window activation, whether it is a window of its own or a child window
// of the main window.
class ActivationEvents : public QObject {
public:
    explicit ActivationEvents(Main *panel)
        : QObject(panel)
        , panel_(panel)
    {
        panel->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate)
            panel_->Form_Activate();
        return false;
    }

private:
    Main *panel_;
};

void describe(QWidget *w, const QString &toolTip)
{
    w->setToolTip(toolTip);
}

} // namespace

void Main::layOutPanel()
{
    cmdOveride = new ButtonPlus(QStringLiteral("Playback"), this);
    cmdOveride->setObjectName(QStringLiteral("cmdOveride"));
    menus().playbackSelector = cmdOveride;
    lblBlackout = new QLabel(QStringLiteral("BlackOut"), this);
    lblBlackout->setObjectName(QStringLiteral("lblBlackout"));
    lblBlackout->setAlignment(Qt::AlignCenter);
    {
        // Opaque (the dark red shows) only while the grand blackout is on.
        QPalette pal = lblBlackout->palette();
        pal.setColor(QPalette::Window, QColor(0xC0, 0, 0));
        pal.setColor(QPalette::WindowText, Qt::white);
        lblBlackout->setPalette(pal);
        lblBlackout->setAutoFillBackground(false);
    }
    new LabelEvents(this, lblBlackout, &Main::lblBlackout_Click, &Main::lblBlackout_MouseMove);
    lblMaster = new QLabel(QStringLiteral("Master"), this);
    lblMaster->setObjectName(QStringLiteral("lblMaster"));
    lblMaster->setAlignment(Qt::AlignCenter);
    lblMaster->setCursor(Qt::PointingHandCursor);
    new LabelEvents(this, lblMaster, &Main::lblMaster_Click);
    chkFade = new QCheckBox(QStringLiteral("  Fade Scenes"), this);
    chkFade->setObjectName(QStringLiteral("chkFade"));
    chkFade->setChecked(true);
    chkUseFadetime = new QCheckBox(QStringLiteral("FADETIME Overide"), this);
    chkUseFadetime->setObjectName(QStringLiteral("chkUseFadetime"));
    cmdCreateNew[2] = new QPushButton(QStringLiteral("CLEAR ALL"), this);
    cmdCreateNew[2]->setObjectName(QStringLiteral("cmdCreateNew2"));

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
             static_cast<QWidget *>(cmdSaveChanges), static_cast<QWidget *>(cmdSaveMulti),
             static_cast<QWidget *>(cmdBPM)})
        playbacks->addWidget(w);
    playbacks->addWidget(txtSequenceDetails, 3);
    rows->addLayout(playbacks);

    auto *times = new QGridLayout;
    static const char *const barNames[] = {"Fade Up", "Fade Dwn", "Delay Up", "DelayDown", "Hold Time"};
    for (int i = 0; i < int(pBar.size()); ++i) {
        auto *caption = new QLabel(QLatin1String(barNames[i]), this);
        times->addWidget(caption, 0, i);
        times->addWidget(txtfadeTime[size_t(i)], 1, i);
        pBar[size_t(i)]->setTextVisible(false);
        pBar[size_t(i)]->setMaximumHeight(8);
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
    cmdBPM->setMenu(nullptr);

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

void Main::connectTransport()
{
    connect(BTON, &QPushButton::pressed, this, [this] { BTON_MouseDown(); });
    connect(BTON, &QPushButton::released, this, [this] { BTON_MouseUp(); });
    connect(cmdPause, &QPushButton::pressed, this, [this] { cmdPause_MouseDown(); });
    connect(cmdPause, &QPushButton::released, this, [this] { cmdPause_MouseUp(); });
    connect(cmdPause, &QPushButton::clicked, this, [this] { cmdPause_Click(); });
    connect(BT_OFf, &QPushButton::pressed, this, [this] { BT_OFf_MouseDown(Qt::LeftButton, 0, 0, 0); });
    connect(BT_OFf, &QPushButton::released, this, [this] { BT_OFf_MouseUp(); });
    for (QPushButton *step : {StepFoward, StepPrevious}) {
        connect(step, &QPushButton::pressed, this, [this, step] { changeButtonColor(step); });
        connect(step, &QPushButton::released, this, [this, step] { changeButtonColorBack(step); });
    }
    connect(StepFoward, &QPushButton::clicked, this, [this] { StepFoward_Click(); });
    connect(StepPrevious, &QPushButton::clicked, this, [this] { StepPrevious_Click(); });
    // The latch is the program's: a click must not toggle it before the handler reads it.
    connect(cmdAllPlaybacks, &QPushButton::clicked, this, [this](bool checked) {
        cmdAllPlaybacks->setChecked(!checked);
        cmdAllPlaybacks_Click();
    });
    // Qt turns a checkable button's latch over before it reports the release: the
    // handler reads the latch as it was at the press.
    auto latchedAtPress = std::make_shared<bool>(false);
    connect(cmdBlackOut, &QPushButton::pressed, this,
        [this, latchedAtPress] { *latchedAtPress = cmdBlackOut->isChecked(); });
    connect(cmdBlackOut, &QPushButton::released, this, [this, latchedAtPress] {
        cmdBlackOut->setChecked(*latchedAtPress);
        cmdBlackout_MouseUp();
    });
    // Only what the operator does sends the dimmer to the playback: a drag (Scroll), and a
    // click on the groove, a key or the wheel, which move the slider without dragging it.
    // A value set by code (the playback's own dimmer, the mode switch) shows and goes
    // nowhere.
    connect(sldrDimmer, &Slider::ValueChanged, this, [this](int32_t value) { sldrDimmer_Change(value); });
    connect(sldrDimmer, &Slider::Scroll, this, [this] { sldrDimmer_Scroll(); });
    connect(sldrDimmer, &QAbstractSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove || !sldrDimmer->isSliderDown())
            sldrDimmer_Scroll();
    });
    connect(sldrFadetime, &Slider::DragStart, this, [this] { sldrFadetime_DragStart(); });
    connect(sldrFadetime, &Slider::ValueChanged, this, [this] { sldrFadetime_Change(); });
    connect(sldrFadetime, &Slider::Scroll, this, [this] { sldrFadetime_Scroll(); });
    for (int i = 0; i < int(txtfadeTime.size()); ++i)
        new BoxClicks(txtfadeTime[size_t(i)], [this, i] { txtfadeTime_Click(i); });
    connect(sldrFadetime, &Slider::DragEnd, this, [this] { sldrFadetime_DragEnd(); });
    connect(cmdAutoFollow, &QPushButton::released, this, [this] { cmdAutoFollow_MouseUp(); });
    connect(chkFade, &QCheckBox::clicked, this, [this] { chkFade_Click(); });
    connect(chkUseFadetime, &QCheckBox::clicked, this, [this] { chkUseFadetime_Click(); });
    for (int i = 0; i < int(cmdCreateNew.size()); ++i) {
        QPushButton *b = cmdCreateNew[size_t(i)];
        connect(b, &QPushButton::pressed, this, [this, i] { cmdCreateNew_MouseDown(i); });
        connect(b, &QPushButton::released, this, [this, i] { cmdCreateNew_MouseUp(i); });
        connect(b, &QPushButton::clicked, this, [this, i] { cmdCreateNew_Click(i); });
    }
    connect(cmdOveride, &ButtonPlus::Dropdown, this, [this] { cmdOveride_Dropdown(); });
    connect(cmdOveride, &ButtonPlus::ItemPicked, this,
        [this](int index, const QString &text) { cmdOveride_ItemPicked(index, text); });
    connect(cmdSceneList, &ButtonPlus::Dropdown, this, [this] { cmdSceneList_Dropdown(); });
    connect(cmdSceneList, &ButtonPlus::ItemPicked, this,
        [this](int index, const QString &) { cmdSceneList_ItemPicked(index); });
    connect(cmdEdit, &QPushButton::clicked, this, [this] { cmdEdit_Click(); });
    connect(cmdShowProperties, &QPushButton::clicked, this, [this] { cmdShowProperties_Click(); });
    // Only what the operator types names the scene; the desk's own updates of the box
    // (a refresh, CLEAR ALL) do not.
    connect(txtSequenceDetails, &QLineEdit::textEdited, this, [this] { txtSequenceDetails_Change(); });
    new ActivationEvents(this);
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
