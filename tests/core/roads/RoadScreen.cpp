// The screen the road tests run on. The offscreen platform takes its screens from a
// configuration file named in the platform's options; CTest names one for each run of a
// road (tests/masters/screens). An executable started by hand without one gets the larger
// screen. The file must be named before the application object is made, so it is chosen
// while the program's statics are built, before main() runs.
#include <QByteArray>
#include <QtGlobal>

namespace {

[[maybe_unused]] const bool roadScreenChosen = [] {
    if (!qgetenv("QT_QPA_PLATFORM").contains("configfile="))
        qputenv(
            "QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray(QUILL_ROAD_DEFAULT_SCREEN));
    return true;
}();

} // namespace
