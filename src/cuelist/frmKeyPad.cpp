#include "cuelist/frmKeyPad.h"

#include "cuelist/PlaybackGridPane.h"

#include "core/BasicNumbers.h"
#include "core/DeskError.h"
#include "core/DeskState.h"
#include "cuelist/frmPlayBackControl.h"
#include "desk/frmPageSubmasters.h"
#include "engine/frmPlayBackManager.h"
#include "platform/TopLevelPlacement.h"
#include "platform/VbColour.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "programming/Main.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QCloseEvent>
#include <QFont>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPalette>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>

namespace quill {
namespace {

constexpr double kLargestValue = 1000.0;

constexpr int kKeyBack = 8;
constexpr int kKeyEnter = 13;
constexpr int kKeyDelete = 46;
constexpr int kKeyPad0 = 96;
constexpr int kKeyPad9 = 105;
constexpr int kKeyPadPoint = 110;
constexpr int kKey0 = 48;
constexpr int kKey9 = 57;
constexpr int kKeyPeriod = 190;

// A value as the desk writes numbers into boxes and cells: 0.5, 7, 12.25.
QString valueText(double value)
{
    return QString::number(value, 'g', 15);
}

// The playback window a grid edit belongs to: the workspace's active child window, else
// the desk's current playback (the active window is not known while the main window
// itself is not active, e.g. with the keypad in front).
frmPlayBackControl *editedPlayback()
{
    frmPlayBackManager &manager = frmPlayBackManager::instance();
    if (QMdiArea *area = manager.workspace()) {
        if (auto *active = qobject_cast<frmPlayBackControl *>(area->activeSubWindow()))
            return active;
    }
    return manager.playbackWithNumber(desk().currentPlayback);
}

} // namespace

frmKeyPad &frmKeyPad::instance()
{
    return singletonWindow<frmKeyPad>();
}

frmKeyPad::frmKeyPad()
{
    setObjectName(QStringLiteral("frmKeyPad"));
    setWindowTitle(QStringLiteral("Enter Time"));
    // A fixed tool window: no minimise or maximise, no task-bar entry.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twips::toPixelsTruncated(1635), twips::toPixelsTruncated(2535));
    setBackColor(this, rgbNumber(64, 64, 64));

    txtValue = new QLineEdit(this);
    txtValue->setObjectName(QStringLiteral("txtValue"));
    QPalette pal = txtValue->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Qt::white);
    txtValue->setPalette(pal);
    txtValue->setGeometry(4, 4, 101, 22);

    QFont digitFont = font();
    digitFont.setPointSize(12);
    digitFont.setBold(true);
    QFont wordFont = font();
    wordFont.setPointSize(7);

    // Three columns and five rows below the box.
    const auto place = [](QPushButton *b, int column, int row, int columns) {
        constexpr int left = 4, top = 30, width = 33, height = 27;
        b->setGeometry(left + (column - 1) * width, top + (row - 1) * height, width * columns, height);
    };
    const auto make = [this](const QString &caption, const char *name, const QFont &f) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setFont(f);
        b->installEventFilter(this);
        return b;
    };
    for (int i = 0; i <= 10; ++i) {
        const QString caption
            = i <= 8 ? QString::number(i + 1) : (i == 9 ? QStringLiteral("0") : QStringLiteral("."));
        cmdButton[size_t(i)] = make(caption, "cmdButton", digitFont);
        cmdButton[size_t(i)]->setProperty("index", i);
        connect(cmdButton[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdButton_Click(i); });
    }
    for (int i = 0; i <= 8; ++i)
        place(cmdButton[size_t(i)], i % 3 + 1, 3 - i / 3, 1);
    place(cmdButton[10], 1, 4, 1);
    place(cmdButton[9], 2, 4, 1);
    cmdBackSpace = make(QStringLiteral("Back"), "cmdBackSpace", wordFont);
    place(cmdBackSpace, 3, 4, 1);
    cmdClear = make(QStringLiteral("Clear"), "cmdClear", wordFont);
    place(cmdClear, 1, 5, 1);
    cmdEnter = make(QStringLiteral("Enter"), "cmdEnter", wordFont);
    place(cmdEnter, 2, 5, 2);
    txtValue->installEventFilter(this);

    connect(cmdBackSpace, &QPushButton::clicked, this, &frmKeyPad::cmdBackSpace_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmKeyPad::cmdClear_Click);
    connect(cmdEnter, &QPushButton::clicked, this, &frmKeyPad::cmdEnter_Click);
    connect(txtValue, &QLineEdit::textChanged, this, &frmKeyPad::txtValue_Change);

    Formontop::setFormOnTop(this, Formontop::kTopmost);
}

void frmKeyPad::openFor(const QString &target, int32_t index, const QPoint &topLeft)
{
    textBoxName = target;
    theTxtIndex = index;
    // Every opening starts empty: digits typed for a box left without Enter would otherwise
    // run on into the next box's value ("1", then "3" giving 13).
    txtValue->clear();
    const QMargins frame = frameMarginsFor(*this);
    setGeometry(QRect(topLeft + QPoint(frame.left(), frame.top()), size()));
    show();
    raise();
    activateWindow();
}

void frmKeyPad::appendText(const QString &text)
{
    txtValue->setText((txtValue->text() + text).trimmed());
    cmdEnter->setFocus();
}

void frmKeyPad::cmdButton_Click(int32_t index)
{
    if (index < 0 || index > 10)
        return;
    appendText(cmdButton[size_t(index)]->text());
}

void frmKeyPad::cmdBackSpace_Click()
{
    QString text = txtValue->text();
    if (!text.isEmpty()) {
        text.chop(1);
        txtValue->setText(text);
    }
    cmdEnter->setFocus();
}

void frmKeyPad::cmdClear_Click()
{
    txtValue->clear();
    cmdEnter->setFocus();
}

void frmKeyPad::txtValue_Change()
{
    if (basic::val(txtValue->text()) > kLargestValue)
        txtValue->setText(QStringLiteral("0"));
}

std::optional<double> frmKeyPad::roundedValue(const QString &text)
{
    // Rounded on the decimal digits as typed, not on the nearest binary number: a typed
    // 2.675 is a half and goes to 2.68, though the double nearest to it lies just below.
    static const QRegularExpression number(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(2);
    const QString fraction = m.captured(3);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    const bool negative = m.captured(1) == QLatin1String("-");
    if (whole.size() > 15) {
        // Far beyond any time the desk takes; no exact digits needed.
        const double v = basic::roundHalfEven(basic::val(text) * 100.0) / 100.0;
        return v;
    }
    int64_t hundredths = whole.isEmpty() ? 0 : whole.toLongLong();
    hundredths = hundredths * 100 + QString(fraction + QStringLiteral("00")).left(2).toInt();
    const QString rest = fraction.mid(2);
    if (!rest.isEmpty()) {
        const QChar first = rest.at(0);
        const bool moreAfterFirst = rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (first > QLatin1Char('5')
            || (first == QLatin1Char('5') && (moreAfterFirst || hundredths % 2 != 0)))
            ++hundredths;
    }
    const double v = static_cast<double>(hundredths) / 100.0;
    return negative ? -v : v;
}

void frmKeyPad::cmdEnter_Click()
{
    const std::optional<double> value = roundedValue(txtValue->text());
    if (!value) {
        showMessage(QStringLiteral("Not a numerical Value, Please Try Again"));
        return;
    }
    const QString text = valueText(*value);
    try {
        frmPlayBackManager &manager = frmPlayBackManager::instance();
        if (textBoxName == QLatin1String("txtfadeTime")) {
            Main &panel = Main::instance();
            if (theTxtIndex >= 0 && theTxtIndex < int32_t(panel.txtfadeTime.size())) {
                // The box the keypad was opened for, and no other: a fade up that also
                // wrote the fade down would undo a fade down typed just before it.
                panel.txtfadeTime[size_t(theTxtIndex)]->setText(text);
            }
            const int32_t current = desk().currentPlayback;
            manager.SendMefadeTimeFromMain(current, 0);
            if (manager.getChaserFlag(current))
                manager.setAllStepsFadeTime(current, theTxtIndex);
        } else if (textBoxName == QLatin1String("theGrid")) {
            if (frmPlayBackControl *w = editedPlayback()) {
                QTableWidget *grid = w->msfgSequenceDetail;
                const int row = grid->currentRow();
                if (row >= 0 && theTxtIndex >= 0 && theTxtIndex < grid->columnCount()) {
                    if (QTableWidgetItem *item = grid->item(row, theTxtIndex))
                        item->setText(text);
                    else
                        grid->setItem(row, theTxtIndex, new QTableWidgetItem(text));
                }
                w->grid->updateTimingValues(grid->currentColumn());
                w->grid->updateValuesForRow(1);
            }
        } else if (textBoxName == QLatin1String("crossFade")) {
            frmPageSubmasters::instance().updateCrossFadeTime(theTxtIndex, static_cast<float>(*value));
        }
    } catch (const std::exception &e) {
        showMessage(describeError(e));
        return;
    }
    unload();
}

void frmKeyPad::unload()
{
    txtValue->clear();
    hide();
}

int frmKeyPad::vbKeyCodeOf(const QKeyEvent &event)
{
    const int key = event.key();
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9)
            return kKeyPad0 + (key - Qt::Key_0);
        // The keypad's decimal key, whichever separator the keyboard layout gives it.
        if (key == Qt::Key_Period || key == Qt::Key_Comma)
            return kKeyPadPoint;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Backspace:
        return kKeyBack;
    case Qt::Key_Delete:
        return kKeyDelete;
    case Qt::Key_Period:
        return kKeyPeriod;
    default:
        break;
    }
    // Letters and the digits of the main keys have their character codes.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    return 0;
}

void frmKeyPad::Form_KeyDown(int vbKeyCode)
{
    cmdEnter->setFocus();
    if (vbKeyCode >= kKeyPad0 && vbKeyCode <= kKeyPad9) {
        const int digit = vbKeyCode - kKeyPad0;
        cmdButton_Click(digit == 0 ? 9 : digit - 1);
    } else if (vbKeyCode >= kKey0 && vbKeyCode <= kKey9) {
        // The digits above the letters as well: a keyboard without its numeric keypad
        // types a time too.
        const int digit = vbKeyCode - kKey0;
        cmdButton_Click(digit == 0 ? 9 : digit - 1);
    } else if (vbKeyCode == kKeyPadPoint || vbKeyCode == kKeyPeriod) {
        cmdButton_Click(10);
    } else if (vbKeyCode == kKeyEnter) {
        cmdEnter_Click();
    } else if (vbKeyCode == kKeyBack) {
        cmdBackSpace_Click();
    } else if (vbKeyCode == kKeyDelete) {
        cmdClear_Click();
    }
}

void frmKeyPad::keyPressEvent(QKeyEvent *event)
{
    Form_KeyDown(vbKeyCodeOf(*event));
    event->accept();
}

bool frmKeyPad::eventFilter(QObject *watched, QEvent *event)
{
    // The keypad sees every key before its controls do; a key it has handled goes no
    // further (the focused Enter button would otherwise take Enter a second time).
    if (event->type() == QEvent::KeyPress) {
        Form_KeyDown(vbKeyCodeOf(*static_cast<QKeyEvent *>(event)));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmKeyPad::closeEvent(QCloseEvent *event)
{
    // The close box drops what was typed.
    txtValue->clear();
    QWidget::closeEvent(event);
}

} // namespace quill
