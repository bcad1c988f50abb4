#include "core/DeskState.h"
#include "layout/fixture.h"
#include "masters/frmTop.h"

#include <QPushButton>

namespace quill {

namespace {
// The colour a view button shows, kept on the button so that it survives a caption change.
constexpr char kColourProperty[] = "viewButtonColour";

QString styleFor(uint32_t colour)
{
    // Windows colours are &HBBGGRR.
    return QStringLiteral("background-color: #%1%2%3;")
        .arg(colour & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 8) & 0xFF, 2, 16, QLatin1Char('0'))
        .arg((colour >> 16) & 0xFF, 2, 16, QLatin1Char('0'));
}
} // namespace

uint32_t frmTop::viewButtonColour(int index) const
{
    if (index < 0 || index >= static_cast<int>(cmdLayers.size()) || !cmdLayers[static_cast<size_t>(index)])
        return kViewButtonColour;
    const QVariant v = cmdLayers[static_cast<size_t>(index)]->property(kColourProperty);
    return v.isValid() ? v.toUInt() : kViewButtonColour;
}

void frmTop::setViewButtonColour(int index, uint32_t colour)
{
    if (index < 0 || index >= static_cast<int>(cmdLayers.size()))
        return;
    QPushButton *b = cmdLayers[static_cast<size_t>(index)];
    if (!b || viewButtonColour(index) == colour)
        return;
    b->setProperty(kColourProperty, colour);
    b->setStyleSheet(styleFor(colour));
}

void frmTop::refreshViewButtons()
{
    const DeskState &d = desk();
    for (size_t i = 1; i < cmdLayers.size(); ++i) {
        const int slot = static_cast<int>(i);
        const bool named = slot <= d.fixtureSlotName.upper() && !d.fixtureSlotName[slot].trimmed().isEmpty();
        cmdLayers[i]->setText(named ? d.fixtureSlotName[slot] : QString());
        // In Programming Mode the show's views are on the bar, and only they.
        if (programmingShown_)
            cmdLayers[i]->setVisible(named);
    }
}

void frmTop::changeButtonColors(const QString &name)
{
    refreshViewButtons();
    for (size_t i = 0; i < cmdLayers.size(); ++i)
        setViewButtonColour(static_cast<int>(i), kViewButtonColour);
    if (name.isEmpty())
        return;
    for (size_t i = 1; i < cmdLayers.size(); ++i) {
        if (cmdLayers[i]->text() == name)
            setViewButtonColour(static_cast<int>(i), kShownViewColour);
    }
}

void frmTop::refreshCurrentLayer()
{
    refreshViewButtons();
    for (size_t i = 0; i < cmdLayers.size(); ++i) {
        if (viewButtonColour(static_cast<int>(i)) != kViewButtonColour) {
            cmdLayers_Click(static_cast<int>(i));
            return;
        }
    }
}

void frmTop::cmdLayers_Click(int index)
{
    refreshViewButtons();
    if (index < 0 || index >= static_cast<int>(cmdLayers.size()))
        return;
    const QString caption = cmdLayers[static_cast<size_t>(index)]->text();
    if (index > 0 && caption.isEmpty())
        return;
    fixture::instance().changeFixtureLayer(caption);
    changeButtonColors(caption);
}

} // namespace quill
