#pragma once

#include <QTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;

namespace quill {

class ButtonPlus;
class clsBrevaneDongle;

// The settings window ("Preferences"): one page per group of quillmora.ini settings, each
// written when it is changed. Boxes the window sets from the settings file while a page is
// shown do not run their actions, so showing a page never starts Art-Net again or switches
// the desk's mode.
class Options : public QWidget {
    Q_OBJECT
public:
    static Options &instance();
    // The top bar's "Settings": closes the window when open and builds it anew.
    static Options &openAfresh();

    Options();
    ~Options() override;

    enum Page {
        PasswordPage,
        DmxRefreshPage,
        StartFilePage,
        MidiPage,
        VideoPage,
        HardwarePage,
        DualViewPage,
        RemotePage
    };
    // A page button's click: the page shown, its button green, and what the page does.
    void showPage(Page page);

    // The refresh rates offered, as (entry, interval in ms).
    static const std::vector<std::pair<QString, int32_t>> &refreshRates();
    // The operator released the mouse over the rate list: its current entry becomes the
    // output clock's interval and is written to the settings.
    void applyRefreshRate();
    // "Select Start File" or a double click on Text2.
    void SelectStartup_Click();
    // The operator picked a user mode from the list.
    void cmbSelectMode_Click(int index);
    void cmdChangePassword_Click();
    // The interface at that 1-based position of the panel's collection becomes the selected
    // one and its serial and universe are shown.
    void selectInterface(int position);
    void cmdApply_Click();
    // The operator released the mouse over "Enable Web Server": the server starts on the
    // port box's number (the stored port for none) or stops.
    void chkEnableWebServer_MouseUp();
    // An entry of cmbListen was chosen: it is stored and a running remote listens there at
    // once.
    void cmbListen_Click(int index);
    // "Set" beside a code: both boxes must hold the same code of 4 to 64 characters; its
    // hash is made on a worker thread and stored, and the boxes are emptied.
    void cmdSetCode_Click(bool access);
    void cmdClearCode_Click(bool access);
    // The codes' states, the refused requests and the phones' addresses as they are now.
    void refreshWebRemoteState();
    // The MIDI page: "Disable MIDI Input" and the system's inputs; the stored one shown.
    void fillMidiDeviceList();
    // An entry was chosen: it is stored and the MIDI devices are opened again with it.
    void cmdSelectMidi_ItemPicked(int index);
    // "DMX time" (either page): the timing window for the selected interface.
    void cmdSetDMXTiming_Click();
    // The destination box entered (Enter, leaving it, "Done"): an IPv4 address is stored and
    // a running Art-Net output goes there from then on; anything else is refused with a
    // message and the box shows the stored destination again.
    void applyArtNetDestination();

    // The page buttons, in the order of Page: cmdPassword, cmdDmxRefresh, cmdStartFile,
    // cmdMidi, cmdVideoPlayback, cmdHardware, cmdDualView, cmdRemote.
    std::array<ButtonPlus *, 8> pageButtons {};
    QStackedWidget *pages = nullptr;
    QComboBox *cmbSelectMode = nullptr;
    QPushButton *cmdChangePassword = nullptr;
    QLabel *lblExplain = nullptr;
    QListWidget *List1 = nullptr;
    QLineEdit *Text2 = nullptr;
    QPushButton *SelectStartup = nullptr;
    QComboBox *cmdSelectMidi = nullptr;
    QPushButton *cmdReDetectHardware = nullptr;
    QComboBox *cmdHardwareList = nullptr;
    QLineEdit *txtSerialNumber = nullptr;
    QLineEdit *txtUniverse = nullptr;
    QSpinBox *UdUniverse = nullptr;
    QPushButton *cmdApply = nullptr;
    QCheckBox *chkEnableArtNet = nullptr;
    // quillmora.ini [ArtNet] "Destination", beside the Art-Net switch.
    QLineEdit *txtArtNetDestination = nullptr;
    QCheckBox *chkDualView = nullptr;
    QCheckBox *chkConsoleOne = nullptr;
    QCheckBox *chkEnableWebServer = nullptr;
    QLineEdit *txtPortNumber = nullptr;
    QLineEdit *lblWebAdress = nullptr;
    // The web remote page's three tabs: "Server" (the controls above and where it
    // listens), "Codes" (the two codes and the refused requests), "Phones" (the address of
    // each usable interface as text and QR code).
    QTabWidget *tabRemote = nullptr;
    // quillmora.ini [Webserver] "Listen": "All", "Local" and this computer's addresses.
    QComboBox *cmbListen = nullptr;
    // Each code typed twice, as dots; "Set" stores its hash, "Clear" removes it.
    QLineEdit *txtAccessCode = nullptr;
    QLineEdit *txtAccessCodeAgain = nullptr;
    QPushButton *cmdSetAccessCode = nullptr;
    QPushButton *cmdClearAccessCode = nullptr;
    QLabel *lblAccessCodeState = nullptr;
    QLineEdit *txtViewCode = nullptr;
    QLineEdit *txtViewCodeAgain = nullptr;
    QPushButton *cmdSetViewCode = nullptr;
    QPushButton *cmdClearViewCode = nullptr;
    QLabel *lblViewCodeState = nullptr;
    // How many requests the remote refused since the start, the last one's address and time.
    QLabel *lblRefused = nullptr;
    // One line of text and one QR code per usable interface, or why there is none.
    QLabel *lblPhoneNote = nullptr;
    std::vector<QLabel *> lblPhoneAddress;
    std::vector<QLabel *> imgPhoneAddress;
    // While the web remote page is shown its states are refreshed every second.
    QTimer remoteStateTimer;
    QPushButton *cmdDone = nullptr;
    // "DMX time": 0 on the hardware page, 1 on the refresh-rate page.
    std::array<QPushButton *, 2> cmdSetDMXTiming {};

    // After a universe number was written: the interface is given time to store it before
    // it is closed and the interfaces are searched again (single shot, 1000 ms).
    QTimer applyTimer;
    // "Detect DMX": the search waits for the closed interfaces to settle (single shot, 500 ms).
    QTimer redetectTimer;
    void finishApply();
    void finishRedetect();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildPasswordPage();
    QWidget *buildRefreshPage();
    QWidget *buildStartFilePage();
    QWidget *buildMidiPage();
    QWidget *buildHardwarePage();
    QWidget *buildDualViewPage();
    QWidget *buildRemotePage();
    void onPageShown(int index);
    void colourPageButtons(int shown);
    void tickOnly(QListWidgetItem *item);
    void rebuildInterfaceList();
    void writePort(const QString &text);
    QString webAddress() const;
    QString sampleWebAddress() const;
    QWidget *buildRemoteCodesTab();
    QWidget *buildRemotePhonesTab();
    void fillListenList();
    void showPhoneAddresses();
    void codeStored(bool access, const QString &error);
    QWidget *phoneList_ = nullptr;
    QString shownPhoneAddresses_;

    clsBrevaneDongle *selected_ = nullptr;
    int32_t selectedPosition_ = 0;
};

} // namespace quill
