#include "show/frmWorkingDialog.h"

#include "platform/DeskMonitors.h"
#include "platform/model/Twips.h"
#include "show/Formontop.h"

#include <QGuiApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace quill {

WorkingWindow::WorkingWindow(
    const QString &name, const QString &designText, QSize sizeTwips, Qt::WindowFlags flags)
    : Label1(new QLabel(designText, this))
    , designText_(designText)
{
    setObjectName(name);
    // Never in the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus | flags);
    // It only tells; the keys stay with the window the operator works in, before, during
    // and after the work it shows.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFixedSize(twips::toPixelsTruncated(sizeTwips.width()), twips::toPixelsTruncated(sizeTwips.height()));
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
    rows->addWidget(Label1, 1);
}

void WorkingWindow::paintNow()
{
    if (isVisible())
        repaint();
}

void WorkingWindow::setCaption(const QString &text)
{
    Label1->setText(text);
    paintNow();
    if (isVisible())
        emit captionShown(text);
}

void WorkingWindow::showWorking(const QString &text)
{
    show();
    Formontop::setFormOnTop(this, Formontop::kTopmost);
    setCaption(text);
}

void WorkingWindow::unload()
{
    // The window stays made, hidden, in its design state, as a window loaded afresh would
    // come up.
    hide();
    Formontop::returnKeysFrom(this);
    Label1->setText(designText_);
    backToDesign();
}

frmWorkingDialog::frmWorkingDialog()
    : OneWorkingWindow(QStringLiteral("frmWorkingDialog"), kDefaultText, {4470, 945}, Qt::FramelessWindowHint)
{
    move(primaryMonitorRect().center() - rect().center());
}

frmWorkingDialog::UpWhile::UpWhile(const QString &text)
{
    instance().showWorking(text);
}

frmWorkingDialog::UpWhile::~UpWhile()
{
    close();
}

void frmWorkingDialog::UpWhile::close()
{
    if (!up_)
        return;
    up_ = false;
    unloadIfShown();
}

} // namespace quill
