#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

class QWidget;

namespace quill::test {

// The operator's hand on the control palette's preset pages.

// The page plane scrolled so that the control shows, then a press and release at its centre
// with the button and keys given.
void pressOnPage(
    QWidget *control, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers keys = Qt::NoModifier);
// The face of preset button i the operator sees: its picture when one shows, else its label.
QWidget *faceOf(int32_t i);
// The loaded preset button whose Tag (its preset's name) is tag; 0 when there is none.
int32_t buttonOf(const QString &tag);

} // namespace quill::test
