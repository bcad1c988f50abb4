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
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

namespace quill {

using namespace schedule;

namespace {
constexpr int32_t kBackColour = 0x404040;
constexpr int32_t kFrameColour = 0x808080;
constexpr int kTrackTop = 1035; // twips
constexpr int kBarTop = 45;
constexpr int kBarHeight = 645;
} // namespace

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
    Frame1 = new QFrame;
    Frame1->setObjectName(QStringLiteral("Frame1"));
    setBackColor(Frame1, kFrameColour);
    Frame1->setAutoFillBackground(true);
    Frame1->resize(twips::toPixelsRounded(12345), twips::toPixelsRounded(750));
    track->setWidget(Frame1);
    track->setWidgetResizable(false);
    cmdTrack.push_back(nullptr);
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

void frmTimeLine::clearBars()
{
    for (size_t i = 1; i < cmdTrack.size(); ++i)
        delete cmdTrack[i];
    cmdTrack.resize(1);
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
    clearBars();
    QFont font = this->font();
    font.setPointSize(8);
    int right = 12345;
    for (const ScheduleRow &row : rows) {
        const int left = startToTimelineHundredths(row[kColStart]);
        const QString label = row[kColEventToExecute];
        auto *bar = new QLabel(label, Frame1);
        bar->setObjectName(QStringLiteral("cmdTrack_%1").arg(cmdTrack.size()));
        bar->setToolTip(label);
        bar->setFont(font);
        bar->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        setColours(bar, 0, 0xFFFFFF);
        bar->setAutoFillBackground(true);
        // Bars less than 20 s apart overlap: an edge tells them apart.
        bar->setFrameShape(QFrame::Box);
        // Bars before the start of the track or far past any show stay at its ends.
        const int at = std::clamp(left, 0, 2000000);
        bar->setGeometry(twips::toPixelsRounded(at, kBarTop, kBarWidth, kBarHeight));
        bar->show();
        right = std::max(right, at + kBarWidth + 90);
        cmdTrack.push_back(bar);
    }
    Frame1->resize(twips::toPixelsRounded(right), Frame1->height());
}

} // namespace quill
