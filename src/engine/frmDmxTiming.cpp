/*
 * Shows and edits the DMX timing settings of one interface, writing each arrow step or ticked
 * choice to it at once. loadValues carries settings from the interface into the text boxes; an
 * UpDown step goes the other way, through its Change signal to a handler and takeValue. The
 * handlers ask interfaceCls for the target each time, since the chosen interface can vanish
 * between two clicks, and an interface owned by the window then stands in. Of the two check boxes,
 * one sets the interface's doNotUseConfigData flag and the other clears it along with storing a
 * fixed set of timings.
 */
#include "engine/frmDmxTiming.h"

#include "core/BasicNumbers.h"
#include "engine/InterfaceSearch.h"
#include "engine/frmPlayBackManager.h"
#include "engine/model/DmxOutputs.h"
#include "engine/model/clsBrevaneDongle.h"
#include "show/WindowRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>

namespace quill {
namespace {

// The QPointer turns null by itself when the window is destroyed, so a window deleted on close
// leaves no dangling pointer for unload and releaseOwnPort.
QPointer<frmDmxTiming> &liveWindow()
{
    static QPointer<frmDmxTiming> w;
    return w;
}

// The number a box shows as a whole number; a number beyond 32 bits is held at the
// limit, which no byte of the configuration carries, so it is refused there.
int32_t boxNumber(const QLineEdit *box)
{
    const double v
        = std::clamp(basic::val(box->text()), static_cast<double>(std::numeric_limits<int32_t>::min()),
            static_cast<double>(std::numeric_limits<int32_t>::max()));
    return basic::clng(v);
}

} // namespace

// The buddy box must exist already and is not owned here. The starting value is not written into
// it: the box stays empty until the window loads its settings.
UpDown::UpDown(QLineEdit *buddy, int32_t min, int32_t max, int32_t increment, int32_t value, QWidget *parent)
    : QWidget(parent)
    , buddy_(buddy)
    , min_(min)
    , max_(max)
    , increment_(increment)
    , value_(value)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::stepUp()
{
    step(increment_);
}

void UpDown::stepDown()
{
    step(-increment_);
}

// Counts from the text in the box rather than from value_, so a typed or freshly loaded number is
// the one that moves. The sum is made in double and clamped before narrowing, so a huge entry
// cannot overflow. With range 0 to 255 and increment 255, 100 steps up to 355 and is held at 255;
// a step down from there gives 0.
void UpDown::step(int32_t by)
{
    const double shown = basic::val(buddy_->text());
    const double moved
        = std::clamp(basic::roundHalfEven(shown) + by, static_cast<double>(min_), static_cast<double>(max_));
    value_ = static_cast<int32_t>(moved);
    buddy_->setText(QString::number(value_));
    // The text is set before this because the handlers read the box. It is emitted at a limit too,
    // so a step that changes nothing still writes the settings.
    emit Change();
}

frmDmxTiming &frmDmxTiming::instance()
{
    return singletonWindow<frmDmxTiming>();
}

void frmDmxTiming::unload()
{
    // With no window open this deletes a null pointer, which does nothing.
    delete liveWindow().data();
}

void frmDmxTiming::releaseOwnPort()
{
    // Closes just the port of the window's own interface; one chosen from the collection is left
    // alone.
    if (frmDmxTiming *w = liveWindow(); w && w->own_)
        w->own_->closeUSB();
}

frmDmxTiming::frmDmxTiming()
{
    liveWindow() = this;
    setObjectName(QStringLiteral("frmDmxTiming"));
    setWindowTitle(QStringLiteral("DMX512 Timing "));
    setAttribute(Qt::WA_DeleteOnClose); // closing keeps nothing

    auto *grid = new QGridLayout(this);
    struct Row {
        QLineEdit *&box;
        UpDown *&upDown;
        const char *boxName;
        const char *upDownName;
        int32_t min, max, step, value;
        const char *label;
    };
    // box and upDown are references to the window's members, so the loop below fills those members
    // in. The numbers are minimum, maximum, step and starting value.
    const Row rows[] = {
        {txtStartCode, udStartCode, "txtStartCode", "udStartCode", 0, 255, 255, 0, "Start Code (0)"},
        {txtBreakToBreak, udBreaktoBreak, "txtBreakToBreak", "udBreaktoBreak", 0, 8000, 2, 1204,
            "us. Break to Break Time (1204)"},
        {txtBreakTime, udBreakTime, "txtBreakTime", "udBreakTime", 0, 252, 1, 0, "us. Break Time (176)"},
        {txtMarkAfterBreak, udMarkAfterBreak, "txtMarkAfterBreak", "udMarkAfterBreak", 0, 128, 1, 20,
            "us. Mark After Break (20)"},
        {txtInterByteDelay, udInterByteDelay, "txtInterByteDelay", "udInterByteDelay", 0, 40, 1, 0,
            "us. InterByte Delay (20)"},
    };
    int r = 0;
    for (const Row &row : rows) {
        row.box = new QLineEdit(this);
        row.box->setObjectName(QLatin1String(row.boxName));
        row.upDown = new UpDown(row.box, row.min, row.max, row.step, row.value, this);
        row.upDown->setObjectName(QLatin1String(row.upDownName));
        auto *label = new QLabel(QLatin1String(row.label), this);
        grid->addWidget(row.box, r, 0);
        grid->addWidget(row.upDown, r, 1);
        grid->addWidget(label, r, 2);
        ++r;
    }
    chkUseDefaults = new QCheckBox(QStringLiteral("Use DMX Standard Default Settings"), this);
    chkUseDefaults->setObjectName(QStringLiteral("chkUseDefaults"));
    chkSetNewDefauts = new QCheckBox(QStringLiteral("Use Interbyte Delay Factory Settings"), this);
    chkSetNewDefauts->setObjectName(QStringLiteral("chkSetNewDefauts"));
    chkSetNewDefauts->setToolTip(QStringLiteral(
        "This helps problems seen with lower cost dmx devices that do not conform to the DMX standard"));
    grid->addWidget(chkUseDefaults, r++, 0, 1, 3);
    grid->addWidget(chkSetNewDefauts, r, 0, 1, 3);

    // The standard box acts on the operator's click only (the window sets it itself while
    // loading); the factory box acts whenever it becomes checked, as it did on a set by code.
    connect(chkUseDefaults, &QCheckBox::clicked, this, &frmDmxTiming::chkUseDefaults_MouseUp);
    connect(chkSetNewDefauts, &QCheckBox::toggled, this, &frmDmxTiming::chkSetNewDefauts_Click);
    connect(udStartCode, &UpDown::Change, this, &frmDmxTiming::udStartCode_Change);
    connect(udBreaktoBreak, &UpDown::Change, this, &frmDmxTiming::udBreaktoBreak_Change);
    connect(udBreakTime, &UpDown::Change, this, &frmDmxTiming::udBreakTime_Change);
    connect(udMarkAfterBreak, &UpDown::Change, this, &frmDmxTiming::udMarkAfterBreak_Change);
    connect(udInterByteDelay, &UpDown::Change, this, &frmDmxTiming::udInterByteDelay_Change);
}

frmDmxTiming::~frmDmxTiming() = default;

clsBrevaneDongle &frmDmxTiming::interfaceCls()
{
    if (myInterfaceCls) {
        // A search replaces the collection: an interface that is no longer in it is gone,
        // and so is one the window took from an earlier search.
        const auto &collection = dmxOutputs().dmxDongleCollection;
        // Compares addresses only, because myInterfaceCls may point to an interface already
        // destroyed.
        const bool held = std::any_of(collection.begin(), collection.end(),
            [this](const auto &d) { return d.get() == myInterfaceCls; });
        // A newly chosen interface is stamped with the current generation. The stamp catches what
        // the address cannot: a later collection may hold a different interface at the same
        // address, and the changed generation refuses it.
        if (held && myInterfaceCls != checked_) {
            checked_ = myInterfaceCls;
            checkedGeneration_ = interfaceSearch::collectionGeneration();
        }
        if (held && checkedGeneration_ == interfaceSearch::collectionGeneration())
            return *myInterfaceCls;
        // Clearing both makes a later choice count as new, even at the same address.
        myInterfaceCls = nullptr;
        checked_ = nullptr;
    }
    if (!own_)
        own_ = std::make_unique<clsBrevaneDongle>();
    return *own_;
}

void frmDmxTiming::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Loads once, on the first show by the program; spontaneous events, such as restoring a
    // minimised window, come from the window system.
    if (!loaded_ && !event->spontaneous())
        Form_Load();
}

void frmDmxTiming::Form_Load()
{
    loaded_ = true;
    setWindowIcon(frmPlayBackManager::instance().windowIcon());
    loadValues();
}

void frmDmxTiming::loadValues()
{
    clsBrevaneDongle &dongle = interfaceCls();
    // myActivePort counts from 1 here and is passed on from 0: port 1 becomes 0.
    dongle.openPort(myActivePort - 1);
    dongle.getMyConfigurationSettings();
    dongle.getMyConfigurationSettings();
    // Setting text does not emit UpDown::Change, so filling the boxes writes nothing back.
    txtStartCode->setText(QString::number(dongle.myStartCode));
    txtBreakToBreak->setText(QString::number(dongle.myBreakToBreakTime));
    txtBreakTime->setText(QString::number(dongle.myBreakTime));
    txtMarkAfterBreak->setText(QString::number(dongle.myMarkAfterBreak));
    txtInterByteDelay->setText(QString::number(dongle.myInterByteDelay));
    if (dongle.doNotUseConfigData) {
        chkUseDefaults->setChecked(true);
        showStandardTiming();
    } else {
        chkUseDefaults->setChecked(false);
    }
}

// Changes the box texts but not the interface's timing properties, which keep their own numbers.
// Both callers arrive with doNotUseConfigData set.
void frmDmxTiming::showStandardTiming()
{
    txtStartCode->setText(QStringLiteral("0"));
    txtBreakToBreak->setText(QStringLiteral("1204"));
    txtBreakTime->setText(QStringLiteral("176"));
    txtMarkAfterBreak->setText(QStringLiteral("20"));
    txtInterByteDelay->setText(QStringLiteral("0"));
    interfaceCls().setMyConfigurationData();
}

void frmDmxTiming::applyFactoryInterByteDelay()
{
    txtStartCode->setText(QStringLiteral("0"));
    txtBreakToBreak->setText(QStringLiteral("1204"));
    txtBreakTime->setText(QStringLiteral("176"));
    txtMarkAfterBreak->setText(QStringLiteral("20"));
    txtInterByteDelay->setText(QStringLiteral("20"));
    // The properties are read back from the texts just set, so boxes and interface agree, and one
    // write at the end carries all five.
    clsBrevaneDongle &dongle = interfaceCls();
    dongle.myInterByteDelay = boxNumber(txtInterByteDelay);
    dongle.myStartCode = boxNumber(txtStartCode);
    dongle.myBreakToBreakTime = boxNumber(txtBreakToBreak);
    dongle.myBreakTime = boxNumber(txtBreakTime);
    dongle.myMarkAfterBreak = boxNumber(txtMarkAfterBreak);
    dongle.doNotUseConfigData = false;
    dongle.setMyConfigurationData();
}

void frmDmxTiming::chkUseDefaults_MouseUp()
{
    clsBrevaneDongle &dongle = interfaceCls();
    if (chkUseDefaults->isChecked()) {
        dongle.doNotUseConfigData = true;
        // This emits toggled, but chkSetNewDefauts_Click returns at once for an unticked box.
        chkSetNewDefauts->setChecked(false);
        showStandardTiming();
    } else {
        dongle.doNotUseConfigData = false;
    }
    dongle.setMyConfigurationData();
    // Reading back replaces the standard numbers with the interface's own once the box is
    // unticked.
    loadValues();
}

void frmDmxTiming::chkSetNewDefauts_Click()
{
    if (!chkSetNewDefauts->isChecked())
        return;
    // setChecked does not emit clicked, so chkUseDefaults_MouseUp stays out of this; the flag is
    // cleared in applyFactoryInterByteDelay.
    chkUseDefaults->setChecked(false);
    applyFactoryInterByteDelay();
}

void frmDmxTiming::clearUseDefaults()
{
    if (!chkUseDefaults->isChecked())
        return;
    chkUseDefaults->setChecked(false);
    // Called by hand because setChecked raises no click; it takes the unticked branch, which
    // clears the flag, writes and reloads.
    chkUseDefaults_MouseUp();
}

// The order matters: clearUseDefaults reloads every box from the interface, so clearing first
// would overwrite the stepped number before it was read. With the standard box ticked, a break
// time stepped from 176 to 177 is stored and written, and then the other boxes return to the
// interface's own values.
void frmDmxTiming::takeValue(QLineEdit *box, int32_t &property)
{
    property = boxNumber(box);
    interfaceCls().setMyConfigurationData();
    clearUseDefaults();
}

void frmDmxTiming::udStartCode_Change()
{
    takeValue(txtStartCode, interfaceCls().myStartCode);
}

void frmDmxTiming::udBreaktoBreak_Change()
{
    takeValue(txtBreakToBreak, interfaceCls().myBreakToBreakTime);
}

void frmDmxTiming::udBreakTime_Change()
{
    takeValue(txtBreakTime, interfaceCls().myBreakTime);
}

void frmDmxTiming::udMarkAfterBreak_Change()
{
    takeValue(txtMarkAfterBreak, interfaceCls().myMarkAfterBreak);
}

// Stepping leaves chkSetNewDefauts ticked if it was; it must be unticked and ticked again to
// restore the delay of 20.
void frmDmxTiming::udInterByteDelay_Change()
{
    takeValue(txtInterByteDelay, interfaceCls().myInterByteDelay);
}

} // namespace quill
