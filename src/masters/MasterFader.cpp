#include "masters/MasterFader.h"

#include "core/BasicNumbers.h"
#include "core/DeskState.h"
#include "core/IniWriteBehind.h"
#include "core/miscGlobalFunctions.h"
#include "cuelist/model/PlaybackSet.h"
#include "desk/DeskKeyDispatch.h"
#include "engine/frmPlayBackManager.h"
#include "layout/LayoutSelection.h"
#include "platform/Slider.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "programming/PanelTransport.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"
#include "show/miscGlobalFunctionsWindows.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>

namespace quill {
namespace {

const QString kSection = QStringLiteral("MasterTime");
const QString kSecondKey = QStringLiteral("Second");
const QString kHundredthsKey = QStringLiteral("MiliSecond");

QString captionText(GrandMaster::Caption c)
{
    switch (c) {
    case GrandMaster::Caption::FadeOut:
        return QStringLiteral("Fade Out");
    case GrandMaster::Caption::Cancel:
        return QStringLiteral("Cancel");
    case GrandMaster::Caption::FadeUp:
        return QStringLiteral("Fade Up");
    }
    return {};
}

// A stored part of the fade time; what is no number, or out of its range, gives the default.
int32_t storedPart(const QString &key, int32_t highest)
{
    const QString text
        = miscGlobalFunctions::readIniString(iniFilePath(), kSection, key, QStringLiteral("1"));
    bool ok = false;
    const int32_t value = text.trimmed().toInt(&ok);
    return ok && value >= 0 && value <= highest ? value : 1;
}

// The hundredths of the fade time read with two digits, "05" for 5.
class TwoDigitSpinBox : public QSpinBox {
public:
    using QSpinBox::QSpinBox;

protected:
    QString textFromValue(int value) const override
    {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    }
};

QRect place(int left, int top, int width, int height)
{
    return twips::toPixelsRounded(left, top, width, height);
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    setColours(label, rgbNumber(64, 64, 64), rgbNumber(255, 255, 255));
    return label;
}

} // namespace

MasterFader &MasterFader::instance()
{
    return singletonWindow<MasterFader>();
}

bool MasterFader::isLoaded()
{
    return !windowSlot<MasterFader>().isNull();
}

int32_t MasterFader::masterDimmerValue()
{
    const QPointer<MasterFader> &slot = windowSlot<MasterFader>();
    return slot ? slot->engine_.faderPosition() : GrandMaster::kFull;
}

MasterFader::MasterFader()
{
    setObjectName(QStringLiteral("MasterFader"));
    setWindowTitle(QStringLiteral("Grand Master"));
    // A fixed tool window of its own: no minimise or maximise, no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::toPixelsRounded(1755), twips::toPixelsRounded(4860));
    setBackColor(this, rgbNumber(64, 64, 64));
    setAutoFillBackground(true);

    sldrDimmer = new Slider(Qt::Vertical, this);
    sldrDimmer->setObjectName(QStringLiteral("sldrDimmer"));
    sldrDimmer->setMinMax(0, 100);
    sldrDimmer->setValueTo(GrandMaster::kFull);
    sldrDimmer->setGeometry(place(480, 120, 795, 2700));

    cmdFadeOut = new QPushButton(QStringLiteral("Fade Out"), this);
    cmdFadeOut->setObjectName(QStringLiteral("cmdFadeOut"));
    QFont bold = cmdFadeOut->font();
    bold.setBold(true);
    cmdFadeOut->setFont(bold);
    cmdFadeOut->setGeometry(place(120, 2940, 1515, 420));

    dtSeconds = new QSpinBox(this);
    dtSeconds->setObjectName(QStringLiteral("dtTimepicker"));
    dtSeconds->setRange(0, 59);
    dtSeconds->setGeometry(place(120, 3450, 735, 330));
    dtHundredths = new TwoDigitSpinBox(this);
    dtHundredths->setObjectName(QStringLiteral("dtTimepickerHundredths"));
    dtHundredths->setRange(0, 99);
    dtHundredths->setGeometry(place(900, 3450, 735, 330));
    QLabel *timeLabel = caption(QStringLiteral("ss:ms"), this);
    timeLabel->setGeometry(place(120, 3795, 1515, 210));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // The fader always drives the dimmers: the list only says so.
    Combo1->setEnabled(false);
    Combo1->setStyleSheet(QStringLiteral("QComboBox { background-color: rgb(255, 0, 0); color: white; }"));
    Combo1->setGeometry(place(120, 4065, 1515, 330));
    QLabel *functionLabel = caption(QStringLiteral("channel function"), this);
    functionLabel->setGeometry(place(120, 4410, 1515, 210));

    // The desk's Space, Delete and Insert act here too; a button with the focus would take
    // Space and Enter as its own click.
    cmdFadeOut->setFocusPolicy(Qt::NoFocus);
    deskKeys::previewKeysOf(this, deskKeys::Route::Panel);

    FadeOutTimer.setInterval(GrandMaster::kTickMs);
    connect(&FadeOutTimer, &QTimer::timeout, this, &MasterFader::FadeOutTimer_Timer);
    connect(sldrDimmer, &Slider::ValueChanged, this, &MasterFader::sldrDimmer_Change);
    connect(sldrDimmer, &Slider::DragStart, this, [this] { engine_.dragStart(); });
    connect(sldrDimmer, &Slider::DragEnd, this, [this] { engine_.dragEnd(); });
    connect(cmdFadeOut, &QPushButton::clicked, this, &MasterFader::cmdFadeOut_Click);
    connect(dtSeconds, &QSpinBox::valueChanged, this, &MasterFader::dtTimepicker_Change);
    connect(dtHundredths, &QSpinBox::valueChanged, this, &MasterFader::dtTimepicker_Change);
}

MasterFader::~MasterFader() = default;

std::optional<double> MasterFader::levelFactor(int32_t playback) const
{
    const PlaybackSet::Entry *p = playbackSet().withNumber(playback);
    if (!p)
        return std::nullopt;
    return double(p->engine.dimmerFactor());
}

void MasterFader::setMyValuemem(int16_t value, int32_t channel)
{
    engine_.setMyValuemem(value, channel, desk());
}

int16_t MasterFader::myValuemem(int32_t channel) const
{
    return static_cast<int16_t>(engine_.myValuemem(channel));
}

void MasterFader::takeStepLevels(int32_t playback, const int32_t *levels)
{
    const DeskState &d = desk();
    // A playback sets the channels it owns; its step's levels of the others are no level
    // of the stage, and would put other playbacks' fixtures out at the next fader move.
    for (int32_t ch = 1; ch <= d.channelCount; ++ch)
        if (d.channelOwnerPlayback[ch] == playback)
            engine_.setMyValuemem(levels[ch], ch, d);
}

void MasterFader::holdHandLevel(int32_t channel)
{
    if (const QPointer<MasterFader> &slot = windowSlot<MasterFader>())
        slot->engine_.holdHandLevel(channel, desk());
}

void MasterFader::undimOwnOutput(int32_t channel)
{
    if (const QPointer<MasterFader> &slot = windowSlot<MasterFader>())
        slot->engine_.undimOwnOutput(channel, desk());
}

void MasterFader::Form_Load()
{
    loaded_ = true;
    miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("GET"));
    {
        const QSignalBlocker a(dtSeconds), b(dtHundredths);
        dtSeconds->setValue(storedPart(kSecondKey, 59));
        dtHundredths->setValue(storedPart(kHundredthsKey, 99));
    }
    engine_.setFadeTime(dtSeconds->value(), dtHundredths->value());
    Combo1->clear();
    // The list sorts them: "color", "dimmer", "focus", "gobo", "intensity", "shutter".
    QStringList functions {QStringLiteral("intensity"), QStringLiteral("dimmer"), QStringLiteral("shutter"),
        QStringLiteral("color"), QStringLiteral("gobo"), QStringLiteral("focus")};
    functions.sort();
    Combo1->addItems(functions);
    Combo1->setCurrentIndex(1);
}

void MasterFader::openWindow()
{
    if (!loaded_)
        Form_Load();
    // "Master" on the open window only brings it up: the fader stays where the dimmers
    // stand, and a fade under way goes on.
    if (!isVisible()) {
        engine_.reopen();
        FadeOutTimer.stop();
        showEngine();
    }
    QWidget::show();
    Formontop::setFormOnTop(this, Formontop::kTopmost);
    raise();
    activateWindow();
}

void MasterFader::showEvent(QShowEvent *event)
{
    if (!loaded_)
        Form_Load();
    QWidget::showEvent(event);
}

bool MasterFader::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return QWidget::event(event);
}

void MasterFader::Form_Activate()
{
    engine_.takeBaseLevels(desk(), *this);
}

void MasterFader::sldrDimmer_Change(int32_t position)
{
    if (showing_)
        return;
    // Only "dimmer" is offered: the fader always drives the dimmers.
    if (Combo1->currentText().toLower() != u"dimmer" && Combo1->count() > 0)
        return;
    engine_.faderChanged(position, desk(), *this);
    showEngine();
}

void MasterFader::cmdFadeOut_Click()
{
    show(engine_.clickFadeButton(Main::instance().returnGrandBlackoutState(), desk(), *this));
}

void MasterFader::FadeOutTimer_Timer()
{
    show(engine_.fadeTick(Main::instance().returnGrandBlackoutState(), desk(), *this));
}

void MasterFader::dtTimepicker_Change()
{
    engine_.setFadeTime(dtSeconds->value(), dtHundredths->value());
    // Written behind: held arrows or a wheel change the time many times a second, and each
    // synced save on this thread would hold the output ticks.
    iniWriteBehind().setValue(iniFilePath(), kSection, kSecondKey, QString::number(dtSeconds->value()));
    iniWriteBehind().setValue(iniFilePath(), kSection, kHundredthsKey,
        QStringLiteral("%1").arg(dtHundredths->value(), 2, 10, QLatin1Char('0')));
}

void MasterFader::show(const GrandMaster::Outcome &outcome)
{
    if (outcome.blackout)
        switchBlackout(*outcome.blackout);
    showEngine();
}

void MasterFader::switchBlackout(bool on)
{
    // The programming panel's label is the one switch of the grand blackout.
    Main &panel = Main::instance();
    if (panel.returnGrandBlackoutState() != on)
        panel.transport().lblBlackout_Click();
}

void MasterFader::showEngine()
{
    // Every change of the fader ends here: the running playbacks keep to it from their
    // next tick on, as the fader has just written the levels that stand.
    passFaderToPlaybacks();
    showing_ = true;
    sldrDimmer->setValueTo(engine_.faderPosition());
    showing_ = false;
    cmdFadeOut->setText(captionText(engine_.caption()));
    if (engine_.timerRunning() && !FadeOutTimer.isActive())
        FadeOutTimer.start();
    else if (!engine_.timerRunning())
        FadeOutTimer.stop();
}

void MasterFader::passFaderToPlaybacks()
{
    if (engine_.faderPosition() == passedPosition_)
        return;
    passedPosition_ = engine_.faderPosition();
    frmPlayBackManager::instance().adjustMasterDimmer();
}

void MasterFader::closeEvent(QCloseEvent *event)
{
    const DialogAnswer answer = dialogs().messageBox(kCloseQuestion, MsgButtons::YesNo);
    const QRect g = geometry();
    if (!(twips::fromPixels(g.left()) == 45000 && twips::fromPixels(g.top()) == 45000))
        miscGlobalFunctions::saveRestoreFormPosition(this, QStringLiteral("SET"));
    if (answer != DialogAnswer::Yes) {
        event->ignore();
        return;
    }
    // What the question promises: the dimmers the grand master holds down come back, and
    // the grand blackout ends.
    FadeOutTimer.stop();
    engine_.restoreDimmedChannels(desk(), *this);
    switchBlackout(false);
    showEngine();
    // The window only hides: its base levels and fields are the run's.
    event->accept();
}

void MasterFader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton && !(event->modifiers() & Qt::ShiftModifier)) {
        layout::openGroupsMenu(event->globalPosition().toPoint());
        return;
    }
    QWidget::mousePressEvent(event);
}

} // namespace quill
