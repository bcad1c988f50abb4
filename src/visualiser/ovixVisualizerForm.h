#pragma once

#include "visualiser/model/LivePushEngine.h"
#include "visualiser/model/SceneBuild.h"
#include "visualiser/model/VisualiserLayout.h"

#include <QTimer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QToolButton;

namespace quill {

class ButtonPlus;
class SceneView;

// "Quillmora 3D Visualizer": the show's rig, room and objects in the desk's visualiser
// scene (platform/model/Visualiser.h). Each load builds the whole scene from the show's tables;
// losing the focus and closing read the fixtures' placement back into the patch tables.
// The push (LivePushEngine) copies each output tick's levels on the clock by itself; the
// window's own 45 ms timer pushes what changed into the scene, never inside the output tick. The coordinate
// editor places fixtures and objects; the menus choose views and render options and open the room size and
// insert object dialogs. Keys a box of the window takes stay in the box; other keys go to the programming
// panel's desk-wide keys.
class ovixVisualizerForm : public QWidget {
    Q_OBJECT
public:
    static ovixVisualizerForm &instance();
    static bool isLoaded();
    // The menu's and the top bar's "3D": any loaded window goes (its read-back runs), a
    // fresh one is loaded and shown on top.
    static ovixVisualizerForm &openFresh();
    // Closes the window when it is loaded (the read-back runs).
    static void unloadIfLoaded();
    // After a mode switch: a shown view now standing over the control palette, the panel or
    // the button desk takes the place the mode gives it; elsewhere it stays where it is.
    static void stepAsideOfTheMode();
    // A shown view comes to the front of `other`, a window kept on top that is being shown
    // now: at once, and again once `other` is activated, since a window manager raises a
    // window it has just mapped. Nothing when the view is closed.
    static void stayInFrontOf(QWidget &other);

    ovixVisualizerForm();
    ~ovixVisualizerForm() override;

    static constexpr int kBoxes = 6;

    // ---- controls ----
    QMenuBar *menuBar = nullptr;
    SceneView *sceneView = nullptr; // the 3-D view of the desk's scene
    QFrame *frm3DCoordinates = nullptr;
    std::array<QLineEdit *, kBoxes + 1> coordinateText {}; // 6 is the title box
    std::array<QLineEdit *, kBoxes> LabelText {};
    std::array<QWidget *, kBoxes> udCoordiantes {}; // each an up and a down button
    std::array<QToolButton *, kBoxes> udUp {};
    std::array<QToolButton *, kBoxes> udDown {};
    ButtonPlus *cmdFixtureList = nullptr;
    QTimer HiResTimer1;

    // ---- menus ----
    QAction *clkDontShow = nullptr, *clkBeamQualityLow = nullptr, *clkMediumBeamQuality = nullptr,
            *clkHighBeamQuality = nullptr;
    QAction *clkLowFogDensity = nullptr, *clkMediumFogDensity = nullptr, *clkDenseFog = nullptr;
    QAction *clkShadowsOn = nullptr, *clkShadowsOff = nullptr;
    QAction *clkEditMode = nullptr, *clkViewMode = nullptr, *autoRotate = nullptr;
    QAction *roomSizeClick = nullptr, *loadNewObjectClick = nullptr;
    QMenu *mnuRendering = nullptr, *mnuRoom = nullptr, *mnuInsert = nullptr, *mnuViews = nullptr;

    // ---- state ----
    const SceneBuild &built() const { return built_; }
    const LivePushEngine &push() const { return *push_; }
    int32_t pickedFixture() const { return pickedFixture_; }
    int16_t pickedObject() const { return pickedObject_; }
    bool fixtureEditMode() const { return fixtureEditMode_; }
    bool objectEditMode() const { return objectEditMode_; }

    // ---- operations ----
    void changeRoomSize(float height, float width, float depth);
    void readBackRotations();
    void readBackPositions();
    // One tick of HiResTimer1.
    void HiResTimer1_Timer();
    void fixturePicked(const ScenePlacement &place, int16_t id);
    void objectPicked(const ScenePlacement &place, int16_t id);
    void ShowFixtureCoordinates(int32_t fixture);
    // Enter in box i (or an up-down click): applies the box to the picked fixture or object.
    void applyCoordinateBox(int box);
    void upDown(int box, int direction);
    void refreshObjectCollection();
    void deletePickedObject();
    // A fixed camera view: angles about x, y and z.
    void setCameraView(float ax, float ay, float az);
    // The least inside height at this inside width: the view keeps a strip above the editor
    // as the editor stands at that width. The window's minimum height follows its width.
    int heightForWidth(int width) const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildCoordinateEditor();
    scene::CoordinateEditorSizes editorSizesForFont() const;
    // Places the view and the coordinate editor for the window's size and edit mode.
    void layOut();
    void load();
    void unload();
    void showCoordinateEditors();
    void showValues(const std::vector<double> &values);
    void selectOnLayout(int32_t fixture, bool clearFirst);
    std::vector<int16_t> selectedOnList() const;
    void listFixtures();
    void markPicked();
    void chooseBeamQuality(QAction *entry, int16_t quality);
    void chooseFog(QAction *entry, float density);
    void chooseShadows(bool on);

    SceneBuild built_;
    scene::CoordinateEditorSizes editorSizes_;
    std::unique_ptr<LivePushEngine> push_;
    int32_t pickedFixture_ = 0;
    int16_t pickedObject_ = 0;
    bool fixtureEditMode_ = false;
    bool objectEditMode_ = false;
    bool loaded_ = false;
};

} // namespace quill
