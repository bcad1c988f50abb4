#pragma once

#include "desk/model/ButtonTimers.h"

#include <QString>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace quill {

class ButtonPlus;

// "Add Timer": the switch-on and switch-off times of day of one desk button, each on every
// day or on chosen weekdays, kept in the show's buttonTimers.ini (ButtonTimers). Opened from
// the button menu's "Set To Timer"; a fixed tool window, not modal, one at a time. Every way
// of closing it saves what it shows; a time that another timer holds on the same minute and
// day is refused with a message and the dialog stays open to choose another.
class frmAddTimer : public QWidget {
    Q_OBJECT
public:
    static frmAddTimer &instance();
    static bool isLoaded();
    frmAddTimer();
    ~frmAddTimer() override;

    // The page and the button whose timers are edited.
    QString timerPage;
    QString timerButton;
    // Sets the page and the button; the next Form_Load reads them.
    void update(const QString &page, const QString &button);
    // The caption names the button; the button's stored timers are shown.
    void Form_Load();

    QLabel *lblOnAt = nullptr;
    QTimeEdit *DTPickerON = nullptr;
    QGroupBox *fraDaysOn = nullptr;
    std::array<QPushButton *, buttonTimers::kDayCount> chkDailyOn {}; // 0 "Daily", 1 "Sunday" .. 7
    QLabel *lblOffAT = nullptr;
    QTimeEdit *DTPickeroff = nullptr;
    QGroupBox *fraDaysOff = nullptr;
    std::array<QPushButton *, buttonTimers::kDayCount> chkDailyOff {};
    ButtonPlus *cmdAddTimer = nullptr; // "Done / SaveTimer Settings"

    void loadTimerSettings();
    // Writes the button's timers as the dialog shows them. False, after its message, when
    // nothing could be written: Conflict when a minute and day are taken, Failed when the
    // file could not be read or saved.
    enum class SaveOutcome { Saved, Conflict, Failed };
    SaveOutcome saveTimerSettings();
    void cmdAddTimer_Click();

    // What the dialog shows, as the file keeps it.
    ButtonTimerSettings shownSettings() const;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QString timersFile() const;
    // The desk shows the page again with the marks read anew; the dialog goes.
    void finish();
    void unload();
    bool unloading_ = false;
};

} // namespace quill
