#pragma once

#include <QFrame>
#include <QHash>
#include <QRect>
#include <QStaticText>
#include <QString>
#include <QWidget>
#include <utility>
#include <vector>

class QLabel;
class QScrollArea;

namespace quill {

// One bar of the timeline: where it stands on the track and what it reads.
struct TimelineBar {
    QRect place;
    QString label;
    int x() const { return place.x(); }
    int width() const { return place.width(); }
    const QRect &geometry() const { return place; }
    const QString &text() const { return label; }
};

// The track: every bar painted by this one widget, only those the paint's area meets, in
// row order (a later row's bar lies over an earlier one's). A dense schedule has thousands
// of bars; as child controls, each scroll would move and paint every one of them. A bar
// looks as a boxed label does: black, a white edge, its text at the bottom left; its
// tooltip is its text.
class TimelineTrack : public QFrame {
    Q_OBJECT
public:
    explicit TimelineTrack(QWidget *parent = nullptr);

    void setBars(std::vector<TimelineBar> bars);
    const std::vector<TimelineBar> &bars() const { return bars_; }
    // The topmost bar under a point of the track, -1 when none.
    int barAt(const QPoint &point) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::vector<TimelineBar> bars_;
    // Columns [from, to) that later bars took in the paint under way, sorted and apart.
    std::vector<std::pair<int, int>> takenColumns_;
    const QStaticText &laidOut(const QString &label);
    static constexpr int kKeptTexts = 4096;
    QHash<QString, QStaticText> texts_;
    qreal lineHeight_ = 0;
    // The text's distance from the bar's left and bottom edges inside its frame, as a
    // framed label keeps it: half an "x" of the bar's font.
    int indent_ = 0;
};

// The timeline view: a schedule file drawn as bars on one track, each bar at its row's
// Start (1 twip = 10 ms, a minute is 6,000 twips), 2,000 twips (20 s) wide and labelled
// with what the row executes. A view only: it reads the file when it opens and changes
// nothing. The track scrolls sideways to bars past the window's edge.
class frmTimeLine : public QWidget {
    Q_OBJECT
public:
    static frmTimeLine &instance();
    frmTimeLine();

    static constexpr int kDesignWidth = 12825; // twips
    static constexpr int kDesignHeight = 2610;
    static constexpr int kBarWidth = 2000;

    // An empty path asks for the file; a missing or unreadable one leaves the track empty.
    void loadschedule(const QString &whichone);

    QLabel *lblSecong = nullptr;
    QFrame *media = nullptr;
    QScrollArea *track = nullptr; // the track's view, with its scroll bars
    TimelineTrack *Frame1 = nullptr; // the track: paints the bars
    // Bar i for event row i; entry 0 is the bars' template and is never shown.
    const std::vector<TimelineBar> &cmdTrack() const { return Frame1->bars(); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool loaded_ = false;
};

} // namespace quill
