#include "cuelist/frmPlayBackControl.h"

#include "core/DeskState.h"
#include "core/RecordCodec.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/clsBpmTimer.h"
#include "cuelist/clsEventEngine.h"
#include "effects/SoundToLight.h"
#include "engine/frmPlayBackManager.h"
#include "platform/ButtonPlus.h"
#include "platform/DialogService.h"
#include "platform/Slider.h"
#include "platform/Twips.h"
#include "platform/VbColour.h"
#include "show/clsScrolling.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCheckBox>
#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>

namespace quill {

frmPlayBackControl::frmPlayBackControl(QWidget *parent)
    : QMdiSubWindow(parent)
{
    setObjectName(QStringLiteral("frmPlayBackControl"));
    // No border and no close box: a playback lives until the registry unloads it.
    setWindowFlags(Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral(" "));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0x40, 0x40, 0x40));
    setPalette(pal);
    setAutoFillBackground(true);
    resize(twips::toPixelsTruncated(11535), twips::toPixelsTruncated(5010));
    createControls();
    followMasters();
    Form_Load();
    hide();
}

frmPlayBackControl::~frmPlayBackControl() = default;

void frmPlayBackControl::createControls()
{
    auto *body = new QWidget(this);
    setWidget(body);
    auto button = [body](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, body);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto slider = [body](const char *name, Qt::Orientation o, int32_t min, int32_t max, int32_t value) {
        auto *s = new Slider(o, body);
        s->setObjectName(QLatin1String(name));
        s->setMinMax(min, max);
        s->setValueTo(value);
        return s;
    };

    pbFadeIn = slider("pbFadeIn", Qt::Vertical, 0, 10, 0);
    pbFadeOut = slider("pbFadeOut", Qt::Vertical, 0, 10, 0);
    pbDelayIn = slider("pbDelayIn", Qt::Vertical, 0, 10, 0);
    pbDelayOut = slider("pbDelayOut", Qt::Vertical, 0, 10, 0);
    sliderDimmer = slider("sliderDimmer", Qt::Vertical, 0, 100, 100);
    vsliderFadeTime = slider("vsliderFadeTime", Qt::Vertical, 5000, 0, 2500);

    static const char *const modeCaptions[] = {"Auto Trigger", "Play Trigger", "Audio"};
    for (size_t i = 0; i < optMode.size(); ++i) {
        optMode[i] = new QRadioButton(QLatin1String(modeCaptions[i]), body);
        optMode[i]->setObjectName(QStringLiteral("optMode%1").arg(i));
    }
    optMode[0]->setChecked(true);
    ckForceFadeTime = new QCheckBox(QStringLiteral("Use Fadetime"), body);
    ckForceFadeTime->setObjectName(QStringLiteral("ckForceFadeTime"));
    ckForceFadeTime->setChecked(true);
    chkUseMotionfade = new QCheckBox(QStringLiteral("Motionfade"), body);
    chkUseMotionfade->setObjectName(QStringLiteral("chkUseMotionfade"));
    chkUseMotionfade->setChecked(true);
    Shape3 = new QFrame(body);
    Shape3->setObjectName(QStringLiteral("Shape3"));
    setBackColor(Shape3, 0xC0);
    setBackColor(ckForceFadeTime, 0xC0);
    setBackColor(chkUseMotionfade, 0xC0);

    lblStepNumber = new QLabel(QStringLiteral("0"), body);
    lblStepNumber->setObjectName(QStringLiteral("lblStepNumber"));
    lblBPM = new QLabel(QStringLiteral("60"), body);
    lblBPM->setObjectName(QStringLiteral("lblBPM"));
    cmbBeatSync = button("cmbBeatSync", QStringLiteral("Tap"));
    cmbBeatSync->setToolTip(QStringLiteral("Tap to the Tempo to change Fadetimes for Active Playback"));

    cmdGo = button("cmdGo", QStringLiteral("GO"));
    cmdPause = button("cmdPause", QStringLiteral("Pause"));
    cmdClear = button("cmdClear", QStringLiteral("Clear"));
    cmdBack = button("cmdBack", QStringLiteral("Back"));
    cmdFoward = button("cmdFoward", QStringLiteral("Forward"));
    cmdRecordScene = button("cmdRecordScene", QStringLiteral("Rec"));
    cmdRecordAndAddScene = button("cmdRecordAndAddScene", QStringLiteral("Rec+"));
    cmdBlackOut = new ButtonPlus(QStringLiteral("B/O"), body);
    cmdBlackOut->setObjectName(QStringLiteral("cmdBlackOut"));
    cmdBlackOut->setToolTip(QStringLiteral("Black Out all Fixtures controlled By This Playback"));

    txtSceneName = new QLineEdit(body);
    txtSceneName->setObjectName(QStringLiteral("txtSceneName"));
    txtSceneName->hide();
    msfgSequenceDetail = new QTableWidget(body);
    msfgSequenceDetail->setObjectName(QStringLiteral("msfgSequenceDetail"));
    frmShorstcuts = new QFrame(body);
    frmShorstcuts->setObjectName(QStringLiteral("frmShorstcuts"));
    VScroll1 = new QScrollBar(Qt::Vertical, frmShorstcuts);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setRange(0, 10000);
    VScroll1->setSingleStep(50);
    VScroll1->setPageStep(700);
    HScroll1 = new QScrollBar(Qt::Horizontal, frmShorstcuts);
    HScroll1->setObjectName(QStringLiteral("HScroll1"));

    // The operator's controls reach the Parts' handlers; code that sets a control runs
    // the same handler, as the desk was designed around.
    connect(pbFadeIn, &Slider::ValueChanged, this, &frmPlayBackControl::pbFadeIn_ValueChanged);
    connect(pbFadeOut, &Slider::ValueChanged, this, &frmPlayBackControl::pbFadeOut_ValueChanged);
    connect(pbDelayIn, &Slider::ValueChanged, this, &frmPlayBackControl::pbDelayIn_ValueChanged);
    connect(pbDelayOut, &Slider::ValueChanged, this, &frmPlayBackControl::pbDelayOut_ValueChanged);
    connect(pbFadeIn, &Slider::Scroll, this, &frmPlayBackControl::pbFadeIn_Scroll);
    connect(pbFadeOut, &Slider::Scroll, this, &frmPlayBackControl::pbFadeOut_Scroll);
    connect(pbDelayIn, &Slider::Scroll, this, &frmPlayBackControl::pbDelayIn_Scroll);
    connect(pbDelayOut, &Slider::Scroll, this, &frmPlayBackControl::pbDelayOut_Scroll);
    connect(pbFadeIn, &Slider::DragStart, this, &frmPlayBackControl::pbFadeIn_DragStart);
    connect(pbFadeOut, &Slider::DragStart, this, &frmPlayBackControl::pbFadeOut_DragStart);
    connect(sliderDimmer, &Slider::Scroll, this, &frmPlayBackControl::sliderDimmer_Scroll);
    connect(vsliderFadeTime, &Slider::Scroll, this, &frmPlayBackControl::vsliderFadeTime_Changed);
    connect(vsliderFadeTime, &Slider::ValueChanged, this, [this](int32_t) { vsliderFadeTime_Changed(); });
    for (size_t i = 0; i < optMode.size(); ++i)
        connect(
            optMode[i], &QRadioButton::clicked, this, [this, i] { optMode_Click(static_cast<int32_t>(i)); });
    connect(chkUseMotionfade, &QCheckBox::clicked, this, &frmPlayBackControl::chkUseMotionfade_Click);
    connect(cmbBeatSync, &QPushButton::clicked, this, &frmPlayBackControl::cmbBeatSync_Click);
    connect(cmdGo, &QPushButton::clicked, this, [this] {
        cmdGo_Click();
        cmdGo_MouseUp();
    });
    connect(cmdPause, &QPushButton::clicked, this, &frmPlayBackControl::cmdPause_Click);
    connect(cmdClear, &QPushButton::clicked, this, [this] {
        cmdClear_Click();
        cmdClear_MouseUp();
    });
    connect(cmdBack, &QPushButton::clicked, this, &frmPlayBackControl::cmdBack_Click);
    connect(cmdFoward, &QPushButton::clicked, this, &frmPlayBackControl::cmdFoward_Click);
    connect(cmdRecordScene, &QPushButton::clicked, this, &frmPlayBackControl::cmdRecordScene_Click);
    connect(
        cmdRecordAndAddScene, &QPushButton::clicked, this, &frmPlayBackControl::cmdRecordAndAddScene_Click);
    connect(cmdBlackOut, &QPushButton::clicked, this, &frmPlayBackControl::cmdBlackOut_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, [this](int) { VScroll1_Change(); });
    createMenus();
    createShortcutTemplate();
    connect(msfgSequenceDetail, &QTableWidget::cellClicked, this, [this] { msfgSequenceDetail_Click(); });
}

void frmPlayBackControl::setMyPlayBackNumber(int32_t numberToSetTo)
{
    if (numberToSetTo >= 1 && numberToSetTo <= 8) {
        isMainPlayback = true;
        deskSlot = numberToSetTo;
    } else {
        deskSlot = 1;
    }
    myPlaybackNumber = numberToSetTo;
    engine_.setPlaybackNumber(numberToSetTo);
    vsliderFadeTime->setValueTo(1000);
    // Kept out of sight until its window settings place it: a hidden window is enough.
    hide();
}

void frmPlayBackControl::unloadWindow()
{
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    auto &manager = frmPlayBackManager::instance();
    miscGlobalFunctions::saveRestoreFormPosition(&manager, QStringLiteral("SET"));
    manager.playbackWindowUnloaded(this);
    engine_.setTimerStatus(0);
    // The playback's levels leave the output with it.
    clearValues();
    hide();
    deleteLater();
}

void frmPlayBackControl::setCaption(const QString &theCaption)
{
    setWindowTitle(theCaption);
    originalHeading = theCaption;
}

clsPalettePreset &frmPlayBackControl::palettePreset()
{
    if (!palettePreset_) {
        palettePreset_ = std::make_unique<clsPalettePreset>();
        palettePreset_->myPlayback = myPlaybackNumber;
    }
    return *palettePreset_;
}

clsBpmTimer &frmPlayBackControl::bpmTimer()
{
    if (!bpmTimer_)
        bpmTimer_ = std::make_unique<clsBpmTimer>();
    return *bpmTimer_;
}

clsSoundToMatrix &frmPlayBackControl::soundToMatrix()
{
    if (!soundToMatrix_)
        soundToMatrix_ = std::make_unique<clsSoundToMatrix>();
    return *soundToMatrix_;
}

clsScrolling &frmPlayBackControl::shortcutScroller()
{
    if (!shortcutScroller_)
        shortcutScroller_ = std::make_unique<clsScrolling>();
    return *shortcutScroller_;
}

clsEventEngine &frmPlayBackControl::stepCommandEngine()
{
    if (!stepCommandEngine_)
        stepCommandEngine_ = std::make_unique<clsEventEngine>();
    return *stepCommandEngine_;
}

void frmPlayBackControl::reDimForStepCount(int32_t, int32_t &n)
{
    n += 5;
    try {
        const int32_t channels = desk().channelCount;
        cuelist_.resize(n, channels);
        engine_.resizeChannels(channels);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("error") + QString::fromUtf8(e.what()));
        return;
    }
    if (cuelist_.stepCount() == 0)
        recordScene(false);
}

QString frmPlayBackControl::commandTypeName(int32_t step) const
{
    return cuelist_.commandTypeName(step);
}

} // namespace quill
