#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollArea;

namespace quill {

class clsPalettePreset;

// "Create Preset From Current Look.": turns the levels live on the channels into a palette
// preset (.USF) of the palette's current category. The operator ticks the channel types to
// keep (one box per channel name of the loaded profiles), names the preset, picks how its
// button looks and presses "Create Preset". Not modal: the palette's faders and the layout
// stay in use while it is open, and a fader the operator moves ticks its channel type.
//
// One object serves the whole run. Opening loads it afresh from the profiles loaded then;
// closing unloads its boxes, name and representation but keeps the four public fields.
class frmAddPreset : public QWidget {
    Q_OBJECT
public:
    static frmAddPreset &instance();
    // Whether the object exists (the palette's faders ask before they tick a type).
    static bool isLoaded();
    frmAddPreset();
    ~frmAddPreset() override;

    // ---- set by the opener before it shows the dialog ----
    // The category whose palette page is shown again after a create.
    QString myPalleteToSave;
    // The number in the default name "Preset <n>".
    int32_t pagePresetCount = 0;
    // Pre-ticks "pan", "tilt", "panfine" and "tiltfine".
    bool panAndTiltMode = false;
    // The family of channel types pre-ticked: "color", "gobo", "beam", "shutter" or
    // "rotation"; anything else ticks nothing.
    QString otherMode;

    // The preset a "Save Changes" opening works on (its file's base name): saving under
    // that name replaces it without a question. Empty for a new preset; a close clears it.
    QString resavedPreset;

    // The palette's own preset engine: its currentTypeName names the category folder the
    // preset goes to. Without one the dialog writes into the folder of myPalleteToSave.
    void setPaletteEngine(clsPalettePreset *engine);
    // Shows the palette page of a category ("position", "color", "gobo", "beam",
    // "rotation", "shutter", "function") after a create; the palette installs it.
    void setPageOpener(std::function<void(const QString &category)> opener);

    // The palette's "Add Preset on Current Palette From CURRENT Look": closes the dialog if
    // it is open, sets all four fields (so that no earlier opening's ticks carry over),
    // shows it afresh with its top edge at topTwips (screen twips; negative: its stored
    // place) and keeps it above the other windows.
    void openAddPreset(const QString &category, bool panAndTilt, const QString &family, int32_t presetCount,
        int32_t topTwips = -1);
    // Shows the dialog, loading it first when it is not open.
    void showDialog();
    // Closes it as the operator does: its place is kept, its boxes and texts dropped.
    void unloadDialog();

    // Ticks the first box whose caption, blanks trimmed, equals the type (case counts).
    void checkPresetChkIfFound(const QString &channelType);
    // Ticks every box captioned exactly theChannelName (a fader the operator moved).
    void enableChannel(const QString &theChannelName);
    // Writes the preset; public so that the control wing's record key can press it. A
    // preset that would hold nothing (no type ticked, or none a patched fixture has) or
    // name more fixtures than its file can list is refused with a message, and one that
    // would replace another preset of the same name asks first: the file already there
    // stays as it was unless the operator says Yes.
    void cmdCreatePreset_Click();
    // A pick in the representation list: "color", "bitmap" or "text".
    void List1_Click();

    // ---- controls ----
    // Element 0 is the hidden template; 1..n are the channel types, in order of first
    // appearance among the profiles.
    std::vector<QCheckBox *> chkPreset;
    QScrollArea *channelArea = nullptr;
    QLineEdit *txtPresetName = nullptr;
    QListWidget *List1 = nullptr;
    QLineEdit *txtDisplayRepresentation = nullptr;
    // 0 "Save Data for Only Selected Fixtures", 1 "Save Data for All Fixtures".
    std::vector<QRadioButton *> optSelectionMode;
    QPushButton *cmdCreatePreset = nullptr;
    QLabel *lblPresetFilename = nullptr;
    QLabel *lblRepresentationType = nullptr;
    std::vector<QLabel *> lblEnterPresetName;
    QLabel *lblInstructions = nullptr;

    // The window's designed size, twips.
    static constexpr int kWidthTwips = 9720;
    static constexpr int kHeightTwips = 4950;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void layOutChannelBoxes();
    bool preTicked(const QString &caption) const;
    void setDialogWidth(int widthTwips);

    bool loaded_ = false;
    QStringList channelTypeNames_;
    clsPalettePreset *engine_ = nullptr;
    std::function<void(const QString &)> pageOpener_;
    int32_t lastColour_ = 0;
    int widthTwips_ = kWidthTwips;
    QWidget *channelBoxes_ = nullptr;
};

} // namespace quill
