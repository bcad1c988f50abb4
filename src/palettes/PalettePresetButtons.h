#pragma once

#include "palettes/PresetButtonControls.h"
#include "palettes/model/PresetPageModel.h"

#include <QObject>
#include <QPixmap>
#include <QString>
#include <cstdint>
#include <vector>

namespace quill {

class frmPalettes;

// A controller of the page buttons on the palette's page plane, parented to the palette.
class PalettePresetButtons : public QObject {
    Q_OBJECT
public:
    // Element 0 of the three arrays is made here, at its design place.
    explicit PalettePresetButtons(frmPalettes &palette);

    // The buttons of the pages (presets, fixture groups, live playbacks, and the M FX and
    // RGB FX pages' shapes and profiles): three control arrays indexed together, element 0
    // being the design template and the page's create-new button. The groups page uses
    // the group number as the index, so a page may leave gaps (null elements).
    //
    // How a page adds its buttons (after clearPageControls(), which drops every element
    // but 0):
    //     loadPresetButton(i);                      // label, picture and frame i, hidden
    //     imgProperty[i]->Tag = what it acts on;    // and its tool tips
    //     imgProperty[i]->setCaption(text);         // the caption draws the face
    //     const auto at = nextButtonPlace(i);       // the row rule from the loaded one before
    //     placePresetButton(i, at.left, at.top);
    //     showPresetButton(i);                      // the label unless a picture shows
    // then sets up button 0 with setupCreateButton(...) and calls drawPresetLabels().
    // Presses reach imgProperty_MouseDown / Image1_MouseDown, which act by the open page.
    std::vector<PresetLabel *> imgProperty;
    std::vector<PresetPicture *> Image1;
    std::vector<PresetFrame *> shapeHighLight;
    // The highest index the arrays have (0 when only the create-new button is there).
    int32_t presetButtonUpper() const { return static_cast<int32_t>(imgProperty.size()) - 1; }
    bool presetButtonLoaded(int32_t i) const;
    // The number of elements loaded, element 0 included (the groups page's gaps left out).
    int32_t presetButtonCount() const;
    void loadPresetButton(int32_t i);
    // Label and picture at (left, top), the frame 25 twips up and left of them.
    void placePresetButton(int32_t i, int left, int top);
    presetpage::Place nextButtonPlace(int32_t i) const;
    void showPresetButton(int32_t i);
    // Button 0: the label captioned (and hidden), the picture shown with the tool tip.
    void setupCreateButton(const QString &caption, const QPixmap &picture);
    // The page's width for the row rule (twips, less the scroll bar's room).
    int pageWidthTwips() const;
    // The hidden picture stores of the create-new and live-mode buttons.
    static QPixmap imgCreateNew();
    static QPixmap imgLiveOn();
    static QPixmap imgLiveOff();

    // The face of button index from its caption (the label's Change).
    void imgProperty_Change(int32_t index);
    void imgProperty_MouseDown(int32_t index, const PageMouse &mouse);
    void imgProperty_MouseMove(int32_t index, const PageMouse &mouse);
    void imgProperty_MouseUp(int32_t index, const PageMouse &mouse);
    void Image1_MouseDown(int32_t index, const PageMouse &mouse);
    void Image1_MouseUp(int32_t index, const PageMouse &mouse);
    // Which page the buttons serve now, by the red tab.
    presetpage::Page openButtonPage() const;

    // The window's printed text: the channel label under each preset button and, with the
    // control wing, the wing numbers (twips of the window; drawn on the page plane).
    struct PrintedText {
        QString text;
        int x = 0;
        int y = 0;
        bool bold = false;
        double points = 8.25;
    };
    std::vector<PrintedText> printedText;
    // Per preset button 1..n: the channel name of its preset's first record.
    std::vector<QString> presetChannelLabels;
    void drawPresetLabels();
    void clearPrintedText();
    // Re-flows the loaded buttons above 0 into rows (the groups page).
    void flowPresetButtons();

    // The button last pressed and the preset file behind it (the menus act on them).
    int32_t menuButtonIndex = 0;
    QString menuPresetFile;
    int32_t &pressedPresetIndex = menuButtonIndex;
    QString &pressedPresetFile = menuPresetFile;
    // The button "Move Preset Position" is moving (0: none), and its snapped place.
    int32_t movingPresetIndex = 0;
    float dragLeft = 0;
    float dragTop = 0;
    // The open page's name as the live playback is named after it ("Color", ...).
    QString activePageName;

    // Every loaded button but element 0 goes once the press in hand is over; element 0
    // and the printed text stay for the caller.
    void clearButtons();
    // The page buttons' place in the page plane: the lowest frame shown, twips of the
    // window (0 with none).
    int pageBottomTwips() const;
    // The top bar's control wing and programming mode, as the pages' buttons follow them.
    bool wingEnabled() const;
    bool inProgrammingMode() const;
    bool categoryPageOpen() const;
    // The preset file behind button index on the open category page.
    QString presetFileOfButton(int32_t index);
    void applyButtonFace(int32_t index);
    // Prints printedText over the page plane (its paint).
    void paintPrintedText();

private:
    void connectPresetButton(int32_t i);
    void runPressSteps(
        int32_t index, const std::vector<presetpage::Step> &steps, const PageMouse &mouse, bool onPicture);

    frmPalettes &w_;
};

} // namespace quill
