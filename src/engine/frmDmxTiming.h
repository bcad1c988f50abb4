#pragma once

#include <QWidget>
#include <cstdint>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace quill {

class clsBrevaneDongle;

// The arrows beside a text box: each step reads the number the box shows, moves it by the
// increment within min..max, writes it back and reports the change, so the box and the
// arrows never disagree.
class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit *buddy, int32_t min, int32_t max, int32_t increment, int32_t value, QWidget *parent);

    int32_t min() const { return min_; }
    int32_t max() const { return max_; }
    int32_t increment() const { return increment_; }
    int32_t value() const { return value_; }

    void stepUp();
    void stepDown();

signals:
    void Change();

private:
    void step(int32_t by);

    QLineEdit *buddy_;
    int32_t min_, max_, increment_, value_;
};

// Shows and changes the DMX timing one USB-DMX interface keeps. Every change goes to the
// interface at once; the desk stores no timing value of its own.
class frmDmxTiming : public QWidget {
    Q_OBJECT
public:
    static frmDmxTiming &instance();
    // Drops the window, if there is one (the settings window does this before it opens it
    // for another interface).
    static void unload();
    // Closes a port the window opened for itself, so that an interface search can open
    // that device; the window's interface object is then without a port.
    static void releaseOwnPort();

    frmDmxTiming();
    ~frmDmxTiming() override;

    // Position (1-based) of the interface in Main.dmxDongleCollection; its device index is
    // myActivePort - 1.
    int32_t myActivePort = 0;
    // The interface being edited, one of Main.dmxDongleCollection. When none is set, or the
    // one set has gone with a new search, the window works on an object of its own.
    clsBrevaneDongle *myInterfaceCls = nullptr;
    // The interface in use (see myInterfaceCls).
    clsBrevaneDongle &interfaceCls();

    QLineEdit *txtStartCode;
    QLineEdit *txtBreakToBreak;
    QLineEdit *txtBreakTime;
    QLineEdit *txtMarkAfterBreak;
    QLineEdit *txtInterByteDelay;
    UpDown *udStartCode;
    UpDown *udBreaktoBreak;
    UpDown *udBreakTime;
    UpDown *udMarkAfterBreak;
    UpDown *udInterByteDelay;
    QCheckBox *chkUseDefaults;
    QCheckBox *chkSetNewDefauts;

    // The window's Load: open the interface, read its timing (twice, the second read
    // counts) and show it. Runs on the first show; tests may call it directly.
    void Form_Load();
    // The boxes show the DMX standard set and the configuration is written; the interface
    // keeps its own values while the flag tells it to use the standard ones.
    void showStandardTiming();
    // The boxes show the factory inter-byte delay set, which becomes the interface's.
    void applyFactoryInterByteDelay();
    // chkUseDefaults after a click has toggled it.
    void chkUseDefaults_MouseUp();
    void chkSetNewDefauts_Click();
    void clearUseDefaults();

    void udStartCode_Change();
    void udBreaktoBreak_Change();
    void udBreakTime_Change();
    void udMarkAfterBreak_Change();
    void udInterByteDelay_Change();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadValues();
    void takeValue(QLineEdit *box, int32_t &property);

    std::unique_ptr<clsBrevaneDongle> own_;
    // myInterfaceCls as last checked, and the search it belonged to.
    clsBrevaneDongle *checked_ = nullptr;
    uint64_t checkedGeneration_ = 0;
    bool loaded_ = false;
};

} // namespace quill
