/*
 * Pumps Qt's event queue on request, with one unsynchronised flag marking a pump in progress.
 */
#include "core/newDoEvents.h"

#include <QCoreApplication>

namespace quill::newDoEvents {
namespace {

bool pumping = false;

} // namespace

int32_t postedMessagesWaiting()
{
    return QCoreApplication::instance() ? 1 : 0;
}

void doEventsIfPending()
{
    if (pumping || postedMessagesWaiting() == 0)
        return;
    pumping = true;
    // A destructor resets the flag, so an exception leaving processEvents cannot block later
    // pumps.
    struct Clear {
        ~Clear() { pumping = false; }
    } clear;
    QCoreApplication::processEvents();
}

bool isPumping()
{
    return pumping;
}

} // namespace quill::newDoEvents
