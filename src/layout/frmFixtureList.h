#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>

class QListView;

namespace quill {

class ButtonPlus;
namespace layout {
class FixtureRowsModel;
}

// The fixture list: the patched fixtures by their display names, row j - 1 for fixture j,
// with the rows selected that the layout has selected (a second copy of the selection in
// fixture order that several windows read), and the "Locate Fixture" switch. The list
// takes no input of its own: only the desk's code selects its rows.
class FixtureList : public QWidget {
    Q_OBJECT
public:
    static FixtureList &instance();
    FixtureList();
    ~FixtureList() override;

    // Theme colours of cmdLocateFixture: off and on.
    static constexpr int32_t kLocateOff = 0x404040;
    static constexpr int32_t kLocateOn = 255;
    // Top and Left of the window where it is parked out of sight (twips); a parked window
    // does not store its place.
    static constexpr int32_t kParkedTwips = 45000;

    // The rows as a view over the fixture table: no row holds anything of its own.
    QListView *List1 = nullptr;
    ButtonPlus *cmdLocateFixture = nullptr;
    // True while "Locate Fixture" is on: a fixture picked on the layout is driven visible.
    bool findFixtureMode = false;

    // Hosts the list in the main window's area as a frameless child window, as the layout is.
    void hostInMainWindow();
    // Load: placed below the layout window, one row per fixture from fixtureAlias.
    void Form_Load();
    // Unload: the window's place goes to the per-user store unless it is parked.
    void Form_Unload();
    // Unload and load again (after a show load or a removal): rows rebuilt in fixture order.
    void reloadWindow();
    // The rows again from the fixture table: one per fixture, its display name.
    void showFixtureRows();

    int rowCount() const;
    QString rowText(int row) const;
    bool rowSelected(int row) const;
    // Selects or unselects row (nothing outside the list); a selected row also becomes the
    // list's current row, the fixture "Locate Fixture" acts on.
    void setRowSelected(int row, bool on);
    int selectedRowCount() const;
    // The current row, -1 when none.
    int currentRow() const;
    // Shows text on the row until the rows are rebuilt.
    void setRowText(int row, const QString &text);

    // MouseDown of cmdLocateFixture: switches "Locate Fixture" on or off.
    void cmdLocateFixture_MouseDown();
    // MouseDown of the window: the right button (2) opens the Groups pop-up.
    void Form_MouseDown(int button, int shift, float x, float y);
    // KeyDown of the window, with a Windows key code and the shift bits: passed to the
    // programming panel's desk keys.
    void Form_KeyDown(int keyCode, int shift);
    void Form_KeyUp(int keyCode, int shift);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void layoutControls();

    layout::FixtureRowsModel *rows_ = nullptr;
};

} // namespace quill
