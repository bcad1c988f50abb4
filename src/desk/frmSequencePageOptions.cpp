/*
 * Runs a small tool window that hands the copy or move of one desk button to ButtonCommands and
 * reports the outcome. One window lives at a time in a guarded pointer, which empties itself when
 * the window is deleted, so instance() can build a fresh one. Before cmdMove_Click runs,
 * currentPageName, the name field and the page list must be filled. The caption of cmdPageList is
 * the sole record of the chosen target: AddPage and the menu write it, and the move reads it back.
 */
#include "desk/frmSequencePageOptions.h"

#include "core/DeskError.h"
#include "desk/frmSequenceShortcuts.h"
#include "desk/model/ButtonCommands.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace quill {
namespace {

QPointer<frmSequencePageOptions> &slot()
{
    // QPointer turns null when the widget is destroyed, so the window may delete itself without
    // leaving a dangling pointer here.
    static QPointer<frmSequencePageOptions> window;
    return window;
}

} // namespace

frmSequencePageOptions &frmSequencePageOptions::instance()
{
    if (!slot()) {
        slot() = new frmSequencePageOptions();
        registerWindow(slot());
    }
    return *slot();
}

bool frmSequencePageOptions::isLoaded()
{
    // Stays true after unload() until the event loop has really deleted the hidden window.
    return !slot().isNull();
}

frmSequencePageOptions::frmSequencePageOptions()
    : txtSequenceName(new QLineEdit(this))
    , cmdPageList(new QToolButton(this))
    , pageListMenu(new QMenu(cmdPageList))
    , cmdMove(new QPushButton(QStringLiteral("Copy / Move Button"), this))
    , cmdCancel(new QPushButton(QStringLiteral("Cancel"), this))
{
    setObjectName(QStringLiteral("frmSequencePageOptions"));
    setWindowTitle(QStringLiteral("Move/Copy  Button"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The title bar's close button deletes the window too, so that way out leaves no old page list
    // behind, just like Cancel.
    setAttribute(Qt::WA_DeleteOnClose);

    txtSequenceName->setObjectName(QStringLiteral("txtSequenceName"));
    cmdPageList->setObjectName(QStringLiteral("cmdPageList"));
    cmdPageList->setText(QStringLiteral("Page List"));
    cmdPageList->setPopupMode(QToolButton::InstantPopup);
    cmdPageList->setMenu(pageListMenu);
    cmdPageList->setToolButtonStyle(Qt::ToolButtonTextOnly);
    cmdPageList->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    cmdMove->setObjectName(QStringLiteral("cmdMove"));
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto *rows = new QVBoxLayout(this);
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Button:"), this));
    nameRow->addWidget(txtSequenceName, 1);
    rows->addLayout(nameRow);
    auto *pageRow = new QHBoxLayout;
    pageRow->addWidget(new QLabel(QStringLiteral("To page:"), this));
    pageRow->addWidget(cmdPageList, 1);
    rows->addLayout(pageRow);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdMove);
    buttons->addWidget(cmdCancel);
    rows->addLayout(buttons);
    setMinimumWidth(twips::toPixelsTruncated(4800));

    connect(cmdMove, &QPushButton::clicked, this, &frmSequencePageOptions::cmdMove_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSequencePageOptions::cmdCancel_Click);
}

frmSequencePageOptions::~frmSequencePageOptions() = default;

void frmSequencePageOptions::AddPage(const QString &pageName)
{
    // Matches whole names such as "12", " -3 " or "4.5"; "12a" and ".5" do not match and are
    // accepted as page names.
    static const QRegularExpression numeric(QStringLiteral("^\\s*[-+]?\\d+(\\.\\d*)?\\s*$"));
    // Tested before anything is added, so a refused name leaves the menu and the caption as they
    // were.
    if (numeric.match(pageName).hasMatch())
        throw NumericPageKeyError(QStringLiteral("Invalid key"));
    QAction *item = pageListMenu->addAction(pageName);
    item->setObjectName(pageName);
    // The name is captured by value because the action outlives this call's argument.
    connect(item, &QAction::triggered, this, [this, pageName] { cmdPageList_ButtonMenuClick(pageName); });
    // Runs on each add, so "A" followed by "B" still shows "A". It also overwrites a choice
    // already made, so pages have to be added before the operator picks one.
    cmdPageList->setText(pageListMenu->actions().constFirst()->text());
}

void frmSequencePageOptions::cmdPageList_ButtonMenuClick(const QString &caption)
{
    cmdPageList->setText(caption);
}

void frmSequencePageOptions::cmdCancel_Click()
{
    unload();
}

void frmSequencePageOptions::unload()
{
    hide();
    // The call comes from a child button's click; deleting at once would destroy the sender while
    // its signal is still being delivered.
    deleteLater();
}

void frmSequencePageOptions::cmdMove_Click()
{
    auto &shortcuts = frmSequenceShortcuts::instance();
    const QString name = txtSequenceName->text();
    const QString target = cmdPageList->text();
    try {
        const ButtonCommands commands = shortcuts.buttonMenu->buttonCommands();
        // The copy lands with its place in the new-button area of its page, or not at all.
        const ButtonCommands::CopyResult copy
            = commands.copyButton(currentPageName, name, target, shortcuts.buttonMenu->newButtonPlace());
        // Throwing sends the text to the handler below and skips unload(), so the window stays
        // open.
        if (!copy.error.isEmpty())
            throw DeskError(copy.error);
        // With neither an error nor a kind there is no copy to ask about or to place.
        if (copy.kind == ButtonKind::None) {
            unload();
            return;
        }
        const QString question = copy.kind == ButtonKind::Sequence
            ? QStringLiteral("WOuld you like to DELETE the copy of the shortcut on this page")
            : QStringLiteral("Would you like to DELETE the copy of the shortcut on this page");
        if (dialogs().messageBox(question, MsgButtons::YesNo) == DialogAnswer::Yes) {
            // The source goes whole (its file, its entries on its page) and its timers follow
            // the copy; or, when that cannot be done, the source stays whole beside the copy.
            QString error;
            // A failed removal is reported but does not end the move: the copy is still placed and
            // the window closes.
            if (!commands.removeMovedSource(
                    currentPageName, name, copy.kind, target, copy.targetName.trimmed(), &error))
                showMessage(error);
        }
        shortcuts.buttonMenu->placeCopiedButton(target, copy.targetName.trimmed());
        unload();
    } catch (const std::exception &e) {
        // The fields keep their contents after an error, so the operator can correct them and try
        // again.
        showMessage(QStringLiteral("Error in Move/copy Button: ") + describeError(e));
    }
}

} // namespace quill
