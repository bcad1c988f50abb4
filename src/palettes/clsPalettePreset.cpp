#include "palettes/clsPalettePreset.h"

#include "core/RecordCodec.h"

namespace quill {
namespace {

QString &activeCategory()
{
    static QString category;
    return category;
}

} // namespace

QString activePaletteCategory()
{
    return activeCategory();
}

void setActivePaletteCategory(const QString &category)
{
    activeCategory() = category;
}

void clsPalettePreset::removeEventIfInCurrentStep(EventCollection &events, int32_t step, bool override)
{
    const QString category = trimBlanks(activePaletteCategory());
    for (size_t i = events.size(); i >= 1; --i) {
        const std::shared_ptr<clsEvent> &e = events[i - 1];
        const bool matches = e && e->eventStepNumber == step && trimBlanks(e->eventType) == category;
        if (override || matches)
            events.erase(events.begin() + std::ptrdiff_t(i - 1));
    }
}

void clsPalettePreset::changeMyStepNumber(EventCollection &events, int32_t fromStep, int32_t toStep)
{
    for (const std::shared_ptr<clsEvent> &e : events)
        if (e && e->eventStepNumber == fromStep)
            e->eventStepNumber = toStep;
}

} // namespace quill
