#include "engine/frmDmxOutDisplay.h"

#include "core/DeskState.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QFont>
#include <QLabel>
#include <QScrollBar>
#include <algorithm>

namespace quill {
namespace {

constexpr int kTemplateLeft = -470;
constexpr int kTemplateTop = 120;
constexpr int kScrollBarWidthTwips = 255;

int px(int place)
{
    return twips::toPixelsTruncated(place);
}

QLabel *makeLabel(QWidget *parent, const QString &style, Qt::Alignment alignment, bool border)
{
    auto *label = new QLabel(parent);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(6.75);
    label->setFont(font);
    label->setAlignment(alignment);
    if (border)
        label->setFrameShape(QFrame::Box);
    label->setStyleSheet(style);
    return label;
}

} // namespace

frmDmxOutDisplay &frmDmxOutDisplay::instance()
{
    return singletonWindow<frmDmxOutDisplay>();
}

frmDmxOutDisplay::frmDmxOutDisplay()
    : vscrDmxChannels(new QScrollBar(Qt::Vertical, this))
{
    setObjectName(QStringLiteral("frmDmxOutDisplay"));
    setWindowTitle(QStringLiteral("DMX Output"));
    // The levels' light grey on black, as a monitor shows them: on the platform's pale
    // window it could hardly be read, and the small type drawn smoothed loses some of its
    // contrast even on the desk's dark grey.
    setAttribute(Qt::WA_StyledBackground, true);
    setStyleSheet(QStringLiteral("#frmDmxOutDisplay { background-color: black; }"));

    const QString levelStyle = QStringLiteral("color: #C0C0C0; background: transparent;");
    const QString channelStyle = QStringLiteral("color: #FFFFFF; background: #004000;");
    // Both templates wait outside the window; every pair is placed from the one before
    // it, the first from the templates.
    levelTwips_[0] = QRect(kTemplateLeft, kTemplateTop, 330, 225);
    channelTwips_[0] = QRect(kTemplateLeft, kTemplateTop, 420, 255);
    for (int k = 0; k <= kPairs; ++k) {
        // The channel's box covers the foot of its level label: the level's text stands at
        // the label's top, above the box.
        lblDMXValue[size_t(k)] = makeLabel(this, levelStyle, Qt::AlignHCenter | Qt::AlignTop, false);
        lblChannelNumber[size_t(k)] = makeLabel(this, channelStyle, Qt::AlignCenter, true);
        if (k > 0) {
            levelTwips_[size_t(k)] = levelTwips_[0];
            channelTwips_[size_t(k)] = channelTwips_[0];
        }
        place(lblDMXValue[size_t(k)], levelTwips_[size_t(k)]);
        place(lblChannelNumber[size_t(k)], channelTwips_[size_t(k)]);
        lblDMXValue[size_t(k)]->setVisible(k > 0);
        lblChannelNumber[size_t(k)]->setVisible(k > 0);
    }
    lblDMXValue[0]->setObjectName(QStringLiteral("lblDMXValue"));
    lblChannelNumber[0]->setObjectName(QStringLiteral("lblChannelNumber"));
    vscrDmxChannels->setObjectName(QStringLiteral("vscrDmxChannels"));
    vscrDmxChannels->setSingleStep(100);
    vscrDmxChannels->setPageStep(100);

    layoutChannelLabels();

    // The range is that of the channel count at opening: the last position shows the
    // last 100 channels.
    vscrDmxChannels->setRange(0, std::max(desk().channelCount - kPairs, 0));
    const int scrollHeight = std::max(heightTwips_ - 420, 0);
    vscrDmxChannels->setGeometry(
        px(kWidthTwips - kScrollBarWidthTwips), 0, px(kScrollBarWidthTwips), px(scrollHeight));
    resize(px(kWidthTwips), px(heightTwips_));
    connect(vscrDmxChannels, &QScrollBar::valueChanged, this, &frmDmxOutDisplay::layoutChannelLabels);

    HiResTimer1.setTimerType(Qt::PreciseTimer);
    HiResTimer1.setInterval(50);
    connect(&HiResTimer1, &QTimer::timeout, this, &frmDmxOutDisplay::HiResTimer1_Timer);
    HiResTimer1.start();
}

frmDmxOutDisplay::~frmDmxOutDisplay() = default;

void frmDmxOutDisplay::place(QLabel *label, const QRect &twips)
{
    label->setGeometry(px(twips.left()), px(twips.top()), px(twips.width()), px(twips.height()));
}

void frmDmxOutDisplay::layoutChannelLabels()
{
    const int first = vscrDmxChannels->value();
    const int rowEnd = kWidthTwips - 500;
    for (int k = 1; k <= kPairs; ++k) {
        const QString number = QString::number(first + k);
        lblDMXValue[size_t(k)]->setText(number);
        shownLevel_[size_t(k)] = kShowsNumber;
        lblChannelNumber[size_t(k)]->setText(number);

        QRect &level = levelTwips_[size_t(k)];
        QRect &channel = channelTwips_[size_t(k)];
        const QRect &before = levelTwips_[size_t(k - 1)];
        if (level.left() <= rowEnd) {
            level.moveTo(before.left() + 625, before.top());
            channel.moveTo(before.left() + 575, before.top() + 145);
        }
        if (level.left() > rowEnd) {
            level.moveTo(130, level.top() + 400);
            channel.moveTo(125, level.top() + 145);
            heightTwips_ = level.top() + 800;
        }
        place(lblDMXValue[size_t(k)], level);
        place(lblChannelNumber[size_t(k)], channel);
    }
}

void frmDmxOutDisplay::HiResTimer1_Timer()
{
    const DeskState &d = desk();
    // The channel count may have shrunk since the window opened: channels beyond the
    // tables show no level rather than reading past them.
    const int last = std::min(d.channelCount, d.dmxLevels.upper());
    const int first = vscrDmxChannels->value();
    for (int k = 1; k <= kPairs; ++k) {
        const int c = first + k;
        const int32_t level = c <= last ? d.dmxLevels[c] : kShowsNothing;
        // Most levels hold still between two refreshes: those cost neither text nor paint.
        if (level == shownLevel_[size_t(k)])
            continue;
        shownLevel_[size_t(k)] = level;
        lblDMXValue[size_t(k)]->setText(level == kShowsNothing ? QString() : QString::number(level));
    }
}

} // namespace quill
