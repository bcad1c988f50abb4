#pragma once

#include "programming/model/FaderScale.h"

#include <QFont>
#include <QLabel>

namespace quill {

// The panel's step number: every caption the playbacks give it sets its font size, so a
// four-digit step still fits its frame.
class StepNumberLabel : public QLabel {
public:
    using QLabel::QLabel;
    void setText(const QString &caption)
    {
        QFont f = font();
        f.setPointSize(faderscale::stepNumberPointSize(caption));
        setFont(f);
        QLabel::setText(caption);
    }
};

} // namespace quill
