#include "platform/ButtonPlus.h"

#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

using quill::ButtonPlus;

// The desk makes most of its command buttons from this class: one without entries must
// click when the operator clicks it, not open an empty list.
TEST(ButtonPlus, WithoutEntriesItClicksAndWithEntriesItOpensItsList)
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new ButtonPlus(QStringLiteral("GO"), &window);
    button->setGeometry(10, 10, 80, 30);
    window.show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(clicked.count(), 1);

    button->addListItem(QStringLiteral("a"), QStringLiteral("First"));
    button->addListItem(QStringLiteral("b"), QStringLiteral("Second"));
    QSignalSpy picked(button, &ButtonPlus::ItemPicked);
    int dropped = 0;
    const QMetaObject::Connection dropping = QObject::connect(button, &ButtonPlus::Dropdown, [&dropped] { ++dropped; });
    // The list opens modally on the press; pick its second entry as the operator would.
    QTimer::singleShot(0, [button] {
        QMenu *list = button->menu();
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(list->isVisible());
        list->actions().at(1)->trigger();
        list->close();
    });
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(dropped, 1);
    // Nobody fills the list on Dropdown any more: emptied, it is a plain button again.
    QObject::disconnect(dropping);
    ASSERT_EQ(picked.count(), 1);
    EXPECT_EQ(picked.at(0).at(0).toInt(), 2);
    EXPECT_EQ(picked.at(0).at(1).toString(), QStringLiteral("Second"));

    button->clearList();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    EXPECT_EQ(clicked.count(), 2);
}
