#include "show/frmWorkingDialog.h"

#include "platform/Twips.h"
#include "show/Formontop.h"
#include "show/WindowRegistry.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>

namespace quill {
namespace {

QPointer<frmWorkingDialog> &loaded()
{
    static QPointer<frmWorkingDialog> box;
    return box;
}

} // namespace

frmWorkingDialog &frmWorkingDialog::instance()
{
    frmWorkingDialog &box = singletonWindow<frmWorkingDialog>();
    loaded() = &box;
    return box;
}

bool frmWorkingDialog::isShown()
{
    return loaded() && loaded()->isVisible();
}

frmWorkingDialog::frmWorkingDialog()
    : Label1(new QLabel(kDefaultText, this))
{
    setObjectName(QStringLiteral("frmWorkingDialog"));
    // No border and no caption bar, never in the task bar.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    // It only tells; the keys stay with the window the operator works in, before, during
    // and after the work it shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(twips::toPixelsTruncated(4470), twips::toPixelsTruncated(945));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setWordWrap(true);
    QFont font = Label1->font();
    font.setPointSizeF(13.5);
    Label1->setFont(font);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->addWidget(Label1);

    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.center() - rect().center());
    }
}

void frmWorkingDialog::setCaption(const QString &text)
{
    Label1->setText(text);
    if (isVisible())
        repaint();
}

void frmWorkingDialog::showWorking(const QString &text)
{
    show();
    Formontop::setFormOnTop(this, Formontop::kTopmost);
    setCaption(text);
}

void frmWorkingDialog::unload()
{
    // The box stays made, hidden, with its design text, as a box loaded afresh would be.
    hide();
    Formontop::returnKeysFrom(this);
    Label1->setText(kDefaultText);
}

} // namespace quill
