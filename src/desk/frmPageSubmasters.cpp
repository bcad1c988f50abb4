#include "desk/frmPageSubmasters.h"

#include "engine/frmPlayBackManager.h"
#include "show/WindowRegistry.h"

#include "platform/Twips.h"
#include "platform/VbColour.h"

#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <cmath>

namespace quill {

frmPageSubmasters &frmPageSubmasters::instance()
{
    return singletonWindow<frmPageSubmasters>();
}

frmPageSubmasters::frmPageSubmasters()
{
    setObjectName(QStringLiteral("frmPageSubmasters"));
    setWindowTitle(QStringLiteral("Group Submaster"));
    sldrGrandMaster = new Slider(Qt::Vertical, this);
    sldrGrandMaster->setObjectName(QStringLiteral("sldrGrandMaster"));
    sldrGrandMaster->setMinMax(0, 100);
    sldrGrandMaster->setValueTo(100);
    sldrGrandMaster->setAutoFillBackground(true);
    connect(sldrGrandMaster, &Slider::ValueChanged, this, &frmPageSubmasters::grandMasterChanged);
    makeGroupStrips();
    for (int32_t i = 1; i <= 10; ++i)
        connect(sldrGroupSubMaster[size_t(i)], &Slider::ValueChanged, this,
            [this, i] { sldrGroupSubMaster_Change(i); });
}

// BEGIN group strips
namespace {

// A strip in twips: the name plate on top, the fader under it, the next sequence below.
constexpr int kStripLeft = 1200;
constexpr int kStripWidth = 1500;
constexpr int kPlateHeight = 600;
constexpr int kFaderHeight = 2400;
constexpr int kBoxHeight = 300;

} // namespace

void frmPageSubmasters::makeGroupStrips()
{
    sldrGroupSubMaster.assign(11, nullptr);
    lblGroupName.assign(11, nullptr);
    txtSequence.assign(11, nullptr);
    for (int32_t i = 1; i <= 10; ++i) {
        const int left = kStripLeft + (i - 1) * kStripWidth;
        auto *plate = new QLabel(this);
        plate->setObjectName(QStringLiteral("lblGroupName%1").arg(i));
        plate->setAlignment(Qt::AlignCenter);
        plate->setWordWrap(true);
        plate->setGeometry(twips::toPixelsRounded(left + 30, 60, kStripWidth - 60, kPlateHeight));
        plate->hide();
        lblGroupName[size_t(i)] = plate;
        auto *fader = new Slider(Qt::Vertical, this);
        fader->setObjectName(QStringLiteral("sldrGroupSubMaster%1").arg(i));
        fader->setMinMax(0, 100);
        fader->setValueTo(100);
        fader->setGeometry(
            twips::toPixelsRounded(left + kStripWidth / 2 - 200, 60 + kPlateHeight + 60, 400, kFaderHeight));
        fader->hide();
        sldrGroupSubMaster[size_t(i)] = fader;
        auto *next = new QLineEdit(this);
        next->setObjectName(QStringLiteral("txtSequence%1").arg(i));
        next->setReadOnly(true);
        next->setGeometry(twips::toPixelsRounded(
            left + 30, 60 + kPlateHeight + 60 + kFaderHeight + 60, kStripWidth - 60, kBoxHeight));
        next->hide();
        txtSequence[size_t(i)] = next;
    }
}

void frmPageSubmasters::loadNewSubmaster(int32_t index, int32_t colour, const QString &name)
{
    if (index < 1 || index > 10)
        return;
    // The name plate runs from black into the group's colour, as the group's hatching on
    // the desk, so the operator finds the strip of a group at a glance.
    const QColor c = fromColourNumber(colour);
    QLabel *plate = lblGroupName[size_t(index)];
    plate->setText(name + QStringLiteral("\nXtime"));
    plate->setStyleSheet(QStringLiteral("QLabel { color: white; font: bold 8pt \"Arial\"; background: "
                                        "qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 black, stop:1 %1); }")
                             .arg(c.name()));
    pageSubmasterCount = index;
}

void frmPageSubmasters::unloadNewSubmaster(int32_t index)
{
    if (index < 1 || index > 10)
        return;
    lblGroupName[size_t(index)]->hide();
    sldrGroupSubMaster[size_t(index)]->hide();
    txtSequence[size_t(index)]->hide();
}

void frmPageSubmasters::showAllSubmasters()
{
    for (int32_t i = 1; i <= std::min<int32_t>(pageSubmasterCount, 10); ++i) {
        lblGroupName[size_t(i)]->show();
        sldrGroupSubMaster[size_t(i)]->show();
        txtSequence[size_t(i)]->show();
    }
}

void frmPageSubmasters::updateNextSequence(int32_t group, const QString &sequenceName)
{
    if (group >= 1 && group <= 10)
        txtSequence[size_t(group)]->setText(sequenceName);
}
void frmPageSubmasters::setGroupsCurrrentSequence(int32_t group, const QString &sequenceName)
{
    if (group >= 1 && group <= 10)
        currentSequences_[size_t(group)] = sequenceName;
}

QString frmPageSubmasters::currentSequence(int32_t group) const
{
    return group >= 1 && group <= 10 ? currentSequences_[size_t(group)] : QString();
}
// END group strips

void frmPageSubmasters::setGrandMaster(int32_t value)
{
    sldrGrandMaster->setValueTo(value);
}

void frmPageSubmasters::updateCrossFadeTime(int32_t index, float theTime)
{
    // At least two digits before the point and always two after it.
    QString text = QString::number(std::fabs(double(theTime)), 'f', 2);
    while (text.indexOf(QLatin1Char('.')) < 2)
        text.prepend(QLatin1Char('0'));
    if (theTime < 0)
        text.prepend(QLatin1Char('-'));
    crossFades_[index] = GroupCrossFade {theTime, text};
}

float frmPageSubmasters::crossFadeTime(int32_t index) const
{
    const auto it = crossFades_.find(index);
    return it == crossFades_.end() ? 0.0f : it->second.seconds;
}

QString frmPageSubmasters::crossFadeTimeText(int32_t index) const
{
    const auto it = crossFades_.find(index);
    return it == crossFades_.end() ? QString() : it->second.text;
}

void frmPageSubmasters::grandMasterChanged(int32_t value)
{
    // The fader darkens with its value, so a glance tells how far the desk is pulled down.
    const int grey = value * 255 / 100;
    QPalette pal = sldrGrandMaster->palette();
    pal.setColor(QPalette::Window, QColor(grey, grey, grey));
    sldrGrandMaster->setPalette(pal);
    frmPlayBackManager::instance().adjustGranmaster();
}

} // namespace quill
