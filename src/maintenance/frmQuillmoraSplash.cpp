#include "maintenance/frmQuillmoraSplash.h"

#include "platform/DeskMonitors.h"
#include "platform/model/Twips.h"
#include "show/About.h"
#include "show/WindowRegistry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPointer>

namespace quill {
namespace {

QPointer<frmQuillmoraSplash> &loaded()
{
    static QPointer<frmQuillmoraSplash> splash;
    return splash;
}

QLabel *label(QWidget *parent, const char *name, const QString &text, QRect twipsPlace, double points,
    bool bold, QColor colour)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(
        twips::toPixelsRounded(twipsPlace.x(), twipsPlace.y(), twipsPlace.width(), twipsPlace.height()));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    l->setFont(font);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colour);
    l->setPalette(pal);
    // Transparent over the picture.
    l->setAutoFillBackground(false);
    return l;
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
    // Not kept on top: a question the start-up asks while it is up must not hide under it.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    setFixedSize(twips::toPixelsRounded(kWidthTwips), twips::toPixelsRounded(kHeightTwips));

    Label1 = label(this, "Label1", QStringLiteral("Stage Doviziro Control"), {5760, 1830, 2940, 285}, 8.25,
        true, Qt::white);
    lblVersion = label(this, "lblVersion", versionText(), {5760, 2025, 1635, 285}, 8.25, true, Qt::white);
    loadlable = label(this, "loadlable", QString(), {5760, 2250, 3225, 195}, 6.75, false, Qt::white);
    lblCopyright = label(
        this, "lblCopyright", About::kCopyright, {5760, 2430, 3210, 180}, 6.75, false, QColor(128, 128, 128));

    // In the middle of the screen: the start-up's questions come up there too and stand
    // above it, and the top bar's commands along the top edge stay clear.
    QRect place(QPoint(0, 0), size());
    place.moveCenter(primaryMonitorRect().center());
    move(place.topLeft());
}

QString frmQuillmoraSplash::versionText()
{
    return About::versionText(QUILL_VERSION_MAJOR, QUILL_VERSION_MINOR, QUILL_VERSION_PATCH);
}

void frmQuillmoraSplash::paintEvent(QPaintEvent *)
{
    // The product picture: black, the desk's name, and three beams of a stage wash on the
    // left, clear of the lines of text on the right.
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.setRenderHint(QPainter::Antialiasing);
    const int h = height();
    const QColor beams[] = {QColor(255, 64, 64, 150), QColor(64, 255, 64, 150), QColor(64, 128, 255, 150)};
    for (int i = 0; i < 3; ++i) {
        const int x = h / 2 + i * h / 2;
        const QPoint top(x, h / 10);
        p.setPen(Qt::NoPen);
        p.setBrush(beams[i]);
        p.drawPolygon(QPolygon({top, QPoint(x - h / 4, h - h / 10), QPoint(x + h / 4, h - h / 10)}));
        p.setBrush(Qt::white);
        p.drawEllipse(top, h / 25, h / 25);
    }
    QFont title(QStringLiteral("Arial"));
    title.setPixelSize(h / 4);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    const int textLeft = twips::toPixelsRounded(5760);
    p.drawText(QRect(textLeft, h / 8, width() - textLeft, h / 3), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("Quillmora"));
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
