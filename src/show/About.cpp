/*
 * Builds one about box on first demand and then shows and hides that same widget. Showing goes
 * through the singleton accessor, which also notes the box in a guarded pointer; the visibility
 * query reads only that pointer, so asking never creates the window. The constructor does all the
 * layout, drawing and placing once, and the close button merely hides the result.
 */
#include "show/About.h"

#include "platform/DeskMonitors.h"
#include "platform/model/DialogService.h"
#include "platform/model/Twips.h"
#include "show/WindowRegistry.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quill {
namespace {

// Empty until instance() first runs, and QPointer clears itself if the widget is destroyed, so a
// reader sees null rather than a dangling address.
QPointer<About> &loaded()
{
    static QPointer<About> box;
    return box;
}

// The product picture: drawn here, so that the box needs no file beside the program. A
// stage wash of three beams over the desk's dark grey.
QPixmap productPicture(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(QColor(64, 64, 64));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QColor beams[] = {QColor(255, 64, 64, 170), QColor(64, 255, 64, 170), QColor(64, 128, 255, 170)};
    for (int i = 0; i < 3; ++i) {
        // With side 96 the lamps sit at x = 24, 48 and 72, y = 12, and each beam widens to 19
        // pixels either side at y = 84. Neighbouring beams therefore overlap, and their alpha of
        // 170 lets the colours mix there.
        const int x = side / 4 + i * side / 4;
        const QPoint top(x, side / 8);
        const QPolygon beam(
            {top, QPoint(x - side / 5, side - side / 8), QPoint(x + side / 5, side - side / 8)});
        painter.setBrush(beams[i]);
        painter.drawPolygon(beam);
        painter.setBrush(Qt::white);
        painter.drawEllipse(top, side / 20, side / 20);
    }
    return pixmap;
}

} // namespace

About &About::instance()
{
    About &box = singletonWindow<About>();
    loaded() = &box;
    return box;
}

bool About::isShown()
{
    // The null test comes first because no box may exist yet; a box closed by its button still
    // exists but is not visible.
    return loaded() && loaded()->isVisible();
}

void About::showBox()
{
    About &box = instance();
    // show() changes nothing for a box already up, so raising and activating are what bring it
    // forward from behind other windows.
    box.show();
    box.raise();
    box.activateWindow();
}

QString About::versionText(int major, int minor, int revision)
{
    return QStringLiteral("Version %1.%2.%3").arg(major).arg(minor).arg(revision);
}

About::About()
    : picture(new QLabel(this))
    , lblTitle(new QLabel(kProgramTitle, this))
    , copyright(new QLabel(kCopyright, this))
    , lblVersion(new QLabel(versionText(QUILL_VERSION_MAJOR, QUILL_VERSION_MINOR, QUILL_VERSION_PATCH), this))
    , lblCredits(new QLabel(this))
    , cmdOk(new QPushButton(QStringLiteral("Close"), this))
{
    setObjectName(QStringLiteral("About"));
    setWindowTitle(QStringLiteral("About ") + kProgramTitle);
    // A fixed dialog border without a control box, never in the task bar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(twips::toPixelsTruncated(5805), twips::toPixelsTruncated(4920));
    setAutoFillBackground(true);
    // Background and text colour are set as a pair, so the labels stay black on white even under a
    // dark desktop theme.
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    setPalette(pal);

    picture->setObjectName(QStringLiteral("picture"));
    picture->setPixmap(productPicture(96));
    picture->setFixedSize(96, 96);
    picture->setVisible(true);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = lblTitle->font();
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    copyright->setObjectName(QStringLiteral("copyright"));
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblCredits->setObjectName(QStringLiteral("lblCredits"));
    lblCredits->setWordWrap(true);
    lblCredits->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblCredits->setText(QStringLiteral(
        "A DMX512 lighting desk for Linux: playbacks and cuelists, a programming panel, fixture "
        "profiles and patching, USB-DMX interfaces and Art-Net. Built with Qt, GoogleTest, libftdi "
        "and RtMidi. Thanks to the operators and technicians whose shows shaped it."));
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    cmdOk->setStyleSheet(QStringLiteral("QPushButton { color: rgb(0, 0, 255); background: white; }"));
    connect(cmdOk, &QPushButton::clicked, this, &About::cmdOk_Click);

    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(12, 12, 12, 12);
    auto *head = new QHBoxLayout;
    head->addWidget(picture, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->addWidget(lblTitle);
    titles->addWidget(lblVersion);
    titles->addWidget(copyright);
    titles->addStretch(1);
    head->addLayout(titles, 1);
    rows->addLayout(head);
    // The credits take the spare height, which keeps the button row at the bottom.
    rows->addWidget(lblCredits, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdOk);
    rows->addLayout(buttons);

    // Needs the fixed size set above, since rect() supplies half the box's extent. A 400 by 300
    // box on a 1920 by 1080 monitor at the origin moves to (959 - 199, 539 - 149) = (760, 390).
    move(primaryMonitorRect().center() - rect().center());
}

void About::cmdOk_Click()
{
    hide();
}

} // namespace quill
