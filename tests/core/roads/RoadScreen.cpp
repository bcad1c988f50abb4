// The screen the road tests run on. The offscreen platform takes its screens from a
// configuration file named in the platform's options; the file must be named before the
// application object is made, so it is set while the program's statics are built, before
// main() runs. The test main keeps a platform already chosen.
#include <QByteArray>
#include <QtGlobal>

namespace {

[[maybe_unused]] const bool roadScreenChosen = [] {
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QByteArray(QUILL_ROAD_SCREEN_CONFIG));
    return true;
}();

} // namespace
