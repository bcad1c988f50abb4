#pragma once

#include "scheduler/model/ScheduleEngine.h"
#include "scheduler/model/ScheduleRunner.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace quill {

class Scheduler;

// The schedule grid's in-cell editors: the item list (Scheduler::Combo1) and the start-time
// editor (Scheduler::DTPicker1) placed over the clicked cell, what each offers for its
// column, and what a choice writes into the row. The window keeps the controls and its
// event names as forwards; the cell being edited lives here.
class ScheduleGridEditor : public QObject {
public:
    ScheduleGridEditor(Scheduler &window, schedule::ScheduleModel &model, schedule::ScheduleRunner &runner);

    void ScheduleGrid_Click(int row, int column);
    void Combo1_Click(int index);
    void Combo1_LostFocus();
    void DTPicker1_Change();
    // The editor left (Enter, or the focus gone): the cell keeps the time it shows; the row
    // fires again in this run only when its time changed.
    void keepStartShown();
    void DTPicker1_KeyDown(int key);
    void hideEditors();
    // The files of that pattern in the desk's current page folder, as the item list offers
    // them ("show\page\file"); none without a show or a page.
    QStringList pageFiles(const QString &pattern) const;

    // The editors' focus and keys.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOver(QWidget *editor, int row, int column);
    void fillCombo(const QStringList &items, bool setFirst);
    void writeSequenceLength(int row, const QString &item);
    void probeMediaLength(int row, const QString &path);

    Scheduler &window_;
    schedule::ScheduleModel &model_;
    schedule::ScheduleRunner &runner_;
    int currentRow_ = 0; // 1-based model row of the grid's current cell
    int currentColumn_ = 0;
};

} // namespace quill
