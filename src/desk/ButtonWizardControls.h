#pragma once

#include <QLineEdit>
#include <QString>

class QLabel;
class QWidget;

namespace quill::buttonWizard {

// What the button wizards (Multi, Auto Pilot) have in common: a dark red title band across
// the top, the instructions under it, and the box the new button's name is typed into.
// Places and sizes are in twips.
void place(QWidget *w, int left, int top, int width, int height);
QLabel *titleBand(QWidget *parent, const QString &text, int widthTwips);
QLabel *instructions(QWidget *parent, const QString &text, int left, int top, int width, int height);

// The name box: bold and centred, the placeholder in grey until the operator clicks into it or
// types (the placeholder then goes); Return or Enter saves, as the wizard's Save button does.
class NameBox : public QLineEdit {
    Q_OBJECT
public:
    NameBox(const QString &placeholder, const QString &text, QWidget *parent);

signals:
    void entered();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void startTyping();
    QString placeholder_;
};

} // namespace quill::buttonWizard
