#include "maintenance/frmQuillmoraSplash.h"

#include "show/WindowRegistry.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quill {
namespace {

QPointer<frmQuillmoraSplash> &loaded()
{
    static QPointer<frmQuillmoraSplash> splash;
    return splash;
}

} // namespace

frmQuillmoraSplash &frmQuillmoraSplash::instance()
{
    if (!loaded()) {
        loaded() = new frmQuillmoraSplash();
        registerWindow(loaded());
    }
    return *loaded();
}

frmQuillmoraSplash::frmQuillmoraSplash()
{
    setObjectName(QStringLiteral("frmQuillmoraSplash"));
    // Not kept on top: a message the start-up shows while it is up must not hide under it.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Quillmora"), this);
    QFont big = title->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    lblVersion = new QLabel(versionText(), this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    loadlable = new QLabel(this);
    loadlable->setObjectName(QStringLiteral("loadlable"));
    layout->addWidget(title);
    layout->addWidget(lblVersion);
    layout->addWidget(loadlable);
    setFixedSize(360, 160);
}

QString frmQuillmoraSplash::versionText()
{
    return QStringLiteral("Version %1.%2.%3")
        .arg(QUILL_VERSION_MAJOR)
        .arg(QUILL_VERSION_MINOR)
        .arg(QUILL_VERSION_PATCH);
}

void frmQuillmoraSplash::showStatus(const QString &text)
{
    frmQuillmoraSplash &splash = instance();
    splash.loadlable->setText(text);
    splash.show();
    splash.raise();
    splash.repaint();
}

void frmQuillmoraSplash::closeSplash()
{
    // Gone at once, not at the next pass of the event loop: the start-up goes on without one.
    delete loaded().data();
}

bool frmQuillmoraSplash::isLoaded()
{
    return !loaded().isNull();
}

} // namespace quill
