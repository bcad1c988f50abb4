#pragma once

#include "palettes/model/clsPalettePreset.h"

#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QTableWidget;
class QTableWidgetItem;

namespace quill {

// "Edit Preset Data For Current Sequence": the preset events of one sequence in a grid, one
// row per event. From it the operator moves the playback to an event's step, corrects an
// event's values by typing into its cells, deletes events, and on closing saves the list
// into the sequence's preset-event companion (.UQF).
//
// The grid is bound to one list and one file at a time, chosen when it is filled: the
// current playback's own list and its sequence's companion, or a sequence's companion read
// from disk. A save writes that list into that file only, so the events of one playback
// never end up in another sequence's file.
class frmShowPresetData : public QWidget {
    Q_OBJECT
public:
    static frmShowPresetData &instance();
    static bool isLoaded();
    frmShowPresetData();
    ~frmShowPresetData() override;

    // The sequence shown: an opener sets it to the sequence's path below the Sequences
    // folder without extension; filling the grid replaces it with the companion file's full
    // path. Emptied once the save question has been asked.
    QString myFilename;
    // The list was changed since it was loaded (any key in the grid, an edit, a clear).
    bool dataChanged = false;
    // The window's own preset engine: the list read from a companion file lives here.
    clsPalettePreset thePaletteClass;

    // Fills the grid. loadFromSequence with myFilename set: from that sequence's companion
    // file. Otherwise from the current playback's own list (a different playback than the
    // one shown first gets the save question for the list shown so far). True when the grid
    // shows at least one event.
    bool updateGridData(bool loadFromSequence);
    // Shows the window below the programming panel and above the other windows.
    void showWindow();

    // The playback whose list the grid shows; 0 for a list read from a file.
    int32_t boundPlayback() const { return boundPlayback_; }
    const std::shared_ptr<EventCollection> &shownEvents() const { return events_; }

    // "Clear Event Data for Current Step" and "Clear Event Data for All Steps".
    void clkClearCurrentStep_Click();
    void clkClearAllSteps_Click();

    QMenuBar *menuBar = nullptr;
    QMenu *mnuEdit = nullptr;
    QAction *clkClearCurrentStep = nullptr;
    QAction *clkClearAllSteps = nullptr;
    QTableWidget *msfgShowStepProperties = nullptr;

    // Grid columns.
    enum Column {
        kLabelColumn,
        kNameColumn,
        kTypeColumn,
        kStepColumn,
        kSpeedColumn,
        kOffsetColumn,
        kDirectionColumn,
        kCenterXColumn,
        kCenterYColumn,
        kSizeXColumn,
        kSizeYColumn,
        kFixturesColumn,
        kColumnCount = 13
    };

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void bindTo(
        int32_t playback, std::shared_ptr<EventCollection> events, const QString &file, int32_t stepCount);
    void fillGrid();
    void writeCell(int row, int column, const QString &text);
    void paintNameCell(int row);
    void clearGrid();
    void cellEdited(QTableWidgetItem *item);
    void jumpToStep();
    void deleteCurrentEvent();
    void keyPressedInGrid();
    // The save question of the list shown, when it changed and names a file.
    void askToSave();
    void updateCaption();
    QString refuseEdit(int column, const QString &text) const;

    std::shared_ptr<EventCollection> events_ = std::make_shared<EventCollection>();
    int32_t boundPlayback_ = -1;
    // The step count the events are kept within when saved; unknown for a file read from disk.
    int32_t stepCount_ = 0;
    // The fixture list of the event shown last: the fixture column is widened for it.
    QString lastFixtureList_;
    bool filling_ = false;
};

} // namespace quill
