/*
 * Keeps one process-wide panel pointer and gives callers a do-nothing panel while none is bound,
 * so they need no null check.
 */
#include "cuelist/model/SequencePanel.h"

namespace quill {
namespace {

struct NoPanel final : SequencePanel {
    void sizeStepTables() override { }
    void takeStepTimes(int32_t, int32_t, const DeskStepTables::StepTimes &) override { }
    void showMotionFade(bool) override { }
    void editPresetEvents(const std::shared_ptr<EventCollection> &) override { }
};

SequencePanel *&bound()
{
    // Not owned: bind nullptr before the panel is destroyed, or later calls reach a dead object.
    static SequencePanel *panel = nullptr;
    return panel;
}

} // namespace

void bindSequencePanel(SequencePanel *panel)
{
    bound() = panel;
}

SequencePanel &sequencePanel()
{
    static NoPanel none;
    SequencePanel *panel = bound();
    return panel ? *panel : none;
}

} // namespace quill
