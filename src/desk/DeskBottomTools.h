#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <cstdint>

class QFrame;
class QRadioButton;
class QToolButton;

namespace quill {

class ButtonPlus;
class frmSequenceShortcuts;

// A strip of pixels drawn as a filled rectangle with a grey border (fill -1: none); the
// mouse passes through it.
class FilledShape : public QWidget {
public:
    FilledShape(QWidget *parent, int32_t fill, int borderWidth, int radius);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int32_t fill_;
    int border_;
    int radius_;
};

// The bottom tools at the desk's bottom left: the tap-sync strip ("Tap Sync", "Global" or
// "Audio Only", "Trigger Settings") on its dark background, and the arrow that hides and
// shows them (stored in quillmora.ini "HideBottomTools"). The controls float on the desk
// window; this owns them and their handlers, and places the auto-pilot strip with them.
class DeskBottomTools : public QObject {
    Q_OBJECT
public:
    explicit DeskBottomTools(frmSequenceShortcuts &desk);

    QWidget *autoDMXShape = nullptr; // background of the bottom strip
    QFrame *frmTapSync = nullptr;
    ButtonPlus *cmdTap = nullptr; // "Tap Sync"
    QRadioButton *optAll[2] = {nullptr, nullptr}; // "Global", "Audio Only"
    ButtonPlus *cmdSettings = nullptr; // "Trigger Settings"
    QToolButton *cmdShowHideBottom = nullptr; // hides and shows the bottom strip

    // The strip at the desk's bottom left, hidden as quillmora.ini says.
    void layoutBottomStrip();
    void cmdShowHideBottom_Click();
    // The trigger settings window shown at the strip's left edge, or hidden again.
    void cmdSettings_Click();
    void cmdTap_Click();

    // The desk's layout switches of quillmora.ini: [section] "value" is "True".
    static bool storedTrue(const QString &section);
    static void store(const QString &section, bool value);
    // The layout icons do nothing for the operators who may only play the show.
    static bool layoutLocked();

private:
    frmSequenceShortcuts &desk_;
};

} // namespace quill
