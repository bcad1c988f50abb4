/*
 * Puts a question to the operator without blocking the desk and runs a stored callback when OK is
 * pressed. An opener fetches the shared instance and calls ask, which stores the question and
 * callback and shows the window. OK runs the callback if the label still shows that question, then
 * closes; Cancel closes without running it.
 */
#include "show/DialogConfirm.h"

#include "core/DeskError.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <new>
#include <utility>

namespace quill {

DialogConfirm &DialogConfirm::instance()
{
    return singletonWindow<DialogConfirm>();
}

DialogConfirm::DialogConfirm()
    : Dialoglabel(new QLabel(this))
    , OkButton(new QPushButton(QStringLiteral("OK"), this))
    , cancelButton(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("DialogConfirm"));
    setWindowTitle(QStringLiteral("Are You Sure?"));
    setWindowFlags(
        Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // At 96 dpi, with 15 twips to the pixel, this is 402 by 76 pixels.
    setFixedSize(twips::toPixelsTruncated(6030), twips::toPixelsTruncated(1140));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(pal);

    Dialoglabel->setObjectName(QStringLiteral("Dialoglabel"));
    Dialoglabel->setWordWrap(true);
    QPalette labelPalette = Dialoglabel->palette();
    labelPalette.setColor(QPalette::WindowText, Qt::white);
    Dialoglabel->setPalette(labelPalette);
    QFont labelFont = Dialoglabel->font();
    labelFont.setPointSizeF(8.25);
    labelFont.setBold(true);
    Dialoglabel->setFont(labelFont);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    for (QPushButton *b : {OkButton, cancelButton})
        b->setStyleSheet(
            QStringLiteral("QPushButton { color: rgb(128, 255, 128); background: rgb(64, 64, 64); }"));

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->addWidget(Dialoglabel, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkButton);
    buttons->addWidget(cancelButton);
    rows->addLayout(buttons);

    connect(OkButton, &QPushButton::clicked, this, &DialogConfirm::OkButton_Click);
    connect(cancelButton, &QPushButton::clicked, this, &DialogConfirm::cancelButton_Click);
}

DialogConfirm::~DialogConfirm() = default;

void DialogConfirm::OkButton_Click()
{
    // Only the question it was asked with: a label changed since carries out nothing.
    if (!onOk_ || Dialoglabel->text() != question_)
        return;
    // unload comes after the callback inside the try, so an exception skips it. The callback is
    // kept, and a second OK runs it again from its beginning.
    try {
        onOk_();
        unload();
    } catch (const DeskError &e) {
        showMessage(QStringLiteral("Error clearing sequence ") + e.description());
    } catch (const std::bad_alloc &) {
        // std::bad_alloc derives from std::exception, so its handler has to stand before the
        // general one for this text to be used.
        showMessage(QStringLiteral("Error clearing sequence ") + QStringLiteral("Out of memory"));
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Error clearing sequence ") + QString::fromLocal8Bit(e.what()));
    }
}

void DialogConfirm::ask(const QString &caption, const QString &question, std::function<void()> onOk)
{
    setWindowTitle(caption);
    Dialoglabel->setText(question);
    // The label is a public member that other code can rewrite; this private copy is what OK
    // compares it with.
    question_ = question;
    // There is one shared window, so asking again while a question is open replaces question and
    // callback together, and the earlier action is dropped.
    onOk_ = std::move(onOk);
    show();
}

void DialogConfirm::cancelButton_Click()
{
    unload();
}

void DialogConfirm::unload()
{
    hide();
    deleteLater();
}

} // namespace quill
