#include "scheduler/frmTimeLine.h"

#include "core/DeskState.h"
#include "core/SafeFile.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/ProgramFolder.h"
#include "platform/model/Twips.h"
#include "scheduler/Scheduler.h"
#include "scheduler/model/ScheduleFile.h"
#include "show/WindowRegistry.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>
#include <qdrawutil.h>

#include <algorithm>

namespace quill {

using namespace schedule;

namespace {
constexpr int32_t kBackColour = 0x404040;
constexpr int32_t kFrameColour = 0x808080;
constexpr int kTrackTop = 1035; // twips
constexpr int kBarTop = 45;
constexpr int kBarHeight = 645;
} // namespace

TimelineTrack::TimelineTrack(QWidget *parent)
    : QFrame(parent)
{
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    indent_ = fontMetrics().horizontalAdvance(u'x') / 2;
    lineHeight_ = QFontMetricsF(font()).ascent() + QFontMetricsF(font()).descent();
    bars_.push_back({});
}

const QStaticText &TimelineTrack::laidOut(const QString &label)
{
    auto it = texts_.find(label);
    if (it == texts_.end()) {
        // A schedule names few things many times; one of thousands of names each is laid
        // out again once the kept ones are many.
        if (texts_.size() >= kKeptTexts)
            texts_.clear();
        QStaticText text(label);
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform(), font());
        it = texts_.insert(label, text);
    }
    return *it;
}

void TimelineTrack::setBars(std::vector<TimelineBar> bars)
{
    bars_ = std::move(bars);
    texts_.clear();
    update();
}

int TimelineTrack::barAt(const QPoint &point) const
{
    for (size_t i = bars_.size(); i-- > 1;) {
        if (bars_[i].place.contains(point))
            return static_cast<int>(i);
    }
    return -1;
}

void TimelineTrack::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    const QRect area = event->rect();
    QPainter painter(this);
    const QColor back = fromColourNumber(0);
    const QColor fore = fromColourNumber(0xFFFFFF);
    // Every bar has the same top and height, so a later bar hides the columns of an earlier
    // one it spans: the bars are walked from the last, keeping the columns taken, and each
    // is painted only where it shows. A dense schedule's bar shows a sliver of itself.
    std::vector<std::pair<int, int>> &taken = takenColumns_;
    taken.clear();
    QRegion shows;
    for (size_t i = bars_.size(); i-- > 1;) {
        const TimelineBar &bar = bars_[i];
        if (!bar.place.intersects(area))
            continue;
        const int left = std::max(bar.place.left(), area.left());
        const int right = std::min(bar.place.right(), area.right()) + 1;
        // The free columns of [left, right): the gaps between the taken runs.
        shows = QRegion();
        int from = left;
        const auto run = std::lower_bound(
            taken.begin(), taken.end(), left, [](const auto &r, int x) { return r.second <= x; });
        for (auto r = run; r != taken.end() && r->first < right; ++r) {
            if (r->first > from)
                shows += QRect(from, bar.place.top(), r->first - from, bar.place.height());
            from = std::max(from, r->second);
        }
        if (from < right)
            shows += QRect(from, bar.place.top(), right - from, bar.place.height());
        // The bar's columns join the taken runs, merged with those they touch.
        auto first = std::lower_bound(
            taken.begin(), taken.end(), left, [](const auto &r, int x) { return r.second < x; });
        auto last = first;
        int joinedLeft = left;
        int joinedRight = right;
        while (last != taken.end() && last->first <= right) {
            joinedLeft = std::min(joinedLeft, last->first);
            joinedRight = std::max(joinedRight, last->second);
            ++last;
        }
        first = taken.erase(first, last);
        taken.insert(first, {joinedLeft, joinedRight});
        if (shows.isEmpty())
            continue;
        painter.setClipRegion(shows);
        painter.fillRect(bar.place, back);
        qDrawPlainRect(&painter, bar.place, fore, 1);
        // Inside the edge, the text clipped to the bar as a label clips it.
        painter.setClipRegion(shows.intersected(bar.place.adjusted(1, 1, -1, -1)));
        painter.setPen(fore);
        // At the bottom left of the inside less the indent, as a label lays out one line.
        const QRect text = bar.place.adjusted(1 + indent_, 1, -1, -1 - indent_);
        painter.drawStaticText(QPointF(text.left(), text.bottom() + 1 - lineHeight_), laidOut(bar.label));
    }
}

bool TimelineTrack::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int i = barAt(help->pos());
        if (i < 0) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), bars_[size_t(i)].label, this, bars_[size_t(i)].place);
        }
        return true;
    }
    return QFrame::event(event);
}

frmTimeLine &frmTimeLine::instance()
{
    return singletonWindow<frmTimeLine>();
}

frmTimeLine::frmTimeLine()
{
    setObjectName(QStringLiteral("frmTimeLine"));
    setWindowTitle(QStringLiteral("Vesko Timeline Show Tool"));
    setAttribute(Qt::WA_DeleteOnClose);
    setBackColor(this, kBackColour);
    setAutoFillBackground(true);
    resize(twips::toPixelsRounded(kDesignWidth), twips::toPixelsRounded(kDesignHeight));

    lblSecong = new QLabel(QStringLiteral("1"), this);
    lblSecong->setObjectName(QStringLiteral("lblSecong"));
    setColours(lblSecong, kBackColour, 0xFFFFFF);
    lblSecong->move(twips::toPixelsRounded(90), twips::toPixelsRounded(45));

    media = new QFrame(this);
    media->setObjectName(QStringLiteral("media"));
    setBackColor(media, kFrameColour);
    media->setAutoFillBackground(true);
    media->setGeometry(twips::toPixelsRounded(90, 270, 12330, 705));
    auto *mediaTrack = new QFrame(media);
    mediaTrack->setObjectName(QStringLiteral("cmdMediaTrack_0"));
    setBackColor(mediaTrack, 0x0000FF);
    mediaTrack->setAutoFillBackground(true);
    mediaTrack->setEnabled(false);
    mediaTrack->setGeometry(twips::toPixelsRounded(90, 90, 2985, 510));

    track = new QScrollArea(this);
    track->setObjectName(QStringLiteral("track"));
    track->setFrameShape(QFrame::NoFrame);
    track->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    track->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Frame1 = new TimelineTrack;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    setBackColor(Frame1, kFrameColour);
    Frame1->setAutoFillBackground(true);
    Frame1->resize(twips::toPixelsRounded(12345), twips::toPixelsRounded(750));
    track->setWidget(Frame1);
    track->setWidgetResizable(false);
}

void frmTimeLine::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Loading the window asks for the file; showing an open one again asks nothing.
    if (!loaded_) {
        loaded_ = true;
        loadschedule(QString());
    }
}

void frmTimeLine::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int w = std::max(twips::fromPixels(width()) - 150, 600);
    media->resize(twips::toPixelsRounded(w), media->height());
    track->setGeometry(twips::toPixelsRounded(75), twips::toPixelsRounded(kTrackTop),
        twips::toPixelsRounded(w),
        twips::toPixelsRounded(750) + track->horizontalScrollBar()->sizeHint().height());
}

void frmTimeLine::loadschedule(const QString &whichone)
{
    QString path = whichone;
    if (path.isEmpty()) {
        path = askForScheduleFile();
        if (path.isEmpty())
            return;
    }
    desk().sequenceCreated = false;
    if (!QFileInfo::exists(path))
        return;
    QByteArray bytes;
    std::vector<ScheduleRow> rows;
    QString error;
    const qint64 limit = qint64(layout::kMaxRows + 1) * layout::kRecordSize;
    if (!safefile::readPrefix(path, limit, bytes, &error) || !decodeSchedule(bytes, rows, error)) {
        showMessage(
            QStringLiteral("The schedule file %1 cannot be shown: %2").arg(safefile::shownPath(path), error));
        return;
    }
    std::vector<TimelineBar> bars;
    bars.reserve(rows.size() + 1);
    bars.push_back({});
    int right = 12345;
    for (const ScheduleRow &row : rows) {
        const int left = startToTimelineHundredths(row[kColStart]);
        // Bars before the start of the track or far past any show stay at its ends. Bars
        // less than 20 s apart overlap: their edges tell them apart.
        const int at = std::clamp(left, 0, 2000000);
        bars.push_back({twips::toPixelsRounded(at, kBarTop, kBarWidth, kBarHeight), row[kColEventToExecute]});
        right = std::max(right, at + kBarWidth + 90);
    }
    Frame1->setBars(std::move(bars));
    Frame1->resize(twips::toPixelsRounded(right), Frame1->height());
}

} // namespace quill
