#pragma once

#include <QString>
#include <QWidget>
#include <vector>

class QFrame;
class QLabel;
class QScrollArea;

namespace quill {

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
    QFrame *Frame1 = nullptr; // the track: holds the bars
    // Bar i for event row i; entry 0 is the bars' template and is never shown.
    std::vector<QLabel *> cmdTrack;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clearBars();
    bool loaded_ = false;
};

} // namespace quill
