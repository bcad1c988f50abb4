#pragma once

// The operator's hands on the monitor chooser, which runs modally inside its own loop: the
// test says beforehand what to do once it is up, and that runs from the chooser's loop.
#include "maintenance/frmMonitor.h"
#include "platform/ButtonPlus.h"
#include "support/WindowChecks.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace quill::test {

inline void whenChooserOpens(std::function<void(frmMonitor &)> act)
{
    auto *poll = new QTimer(qApp);
    poll->setInterval(1);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *chooser = qobject_cast<frmMonitor *>(w);
            if (chooser && chooser->isVisible()) {
                poll->stop();
                poll->deleteLater();
                act(*chooser);
                return;
            }
        }
    });
    poll->start();
}

// Every control of the window on the screen and not covered.
inline void expectReachable(QWidget *w, const QString &what)
{
    const WindowCheckReport report = checkControlsReachable(w);
    EXPECT_TRUE(report.problems.isEmpty()) << what.toStdString() << ":\n"
                                           << report.problems.join(QLatin1Char('\n')).toStdString();
}

inline void clickOn(QAbstractButton *b)
{
    ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
    QPoint at = b->rect().center();
    // A check box takes clicks on its box and its text only.
    if (auto *box = qobject_cast<QCheckBox *>(b)) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        at = box->style()->subElementRect(QStyle::SE_CheckBoxClickRect, &option, box).center();
    }
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
}

} // namespace quill::test
