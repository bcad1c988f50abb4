#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace quill {

// "Room Size": the room's width, height and depth, sent at once, and the texture of each
// of its six surfaces, kept in the show's wall textures and used by the next build. OK
// rebuilds the visualiser's scene; a size that is not a number above 0 is refused.
class roomSize : public QWidget {
    Q_OBJECT
public:
    static roomSize &instance();
    // Loaded with the scene's current room and shown on top.
    static roomSize &open();
    roomSize();

    QLineEdit *txtroomWidth = nullptr;
    QLineEdit *txtRoomHeigth = nullptr;
    QLineEdit *txtRoomDepth = nullptr;
    QListWidget *lstWalls = nullptr;
    QPushButton *cmdSelectTexture = nullptr;
    QLabel *imgWallTexturePreview = nullptr;
    QPushButton *okButton = nullptr;
    QPushButton *cancelButton = nullptr;

    void showWallPreview(int index);
    void cmdSelectTexture_Click();
    void okButton_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
};

} // namespace quill
