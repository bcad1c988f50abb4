// main() of every test executable: the desk's application object for the code under test
// (on a QApplication on the offscreen platform for window tests), then GoogleTest.
#include "engine/model/TicksFirst.h"

#include <gtest/gtest.h>

#ifdef QUILL_TEST_GUI
#include <QApplication>
using TestApplication = quill::TicksFirstApplication<QApplication>;
#else
#include <QCoreApplication>
using TestApplication = quill::TicksFirstApplication<QCoreApplication>;
#endif

int main(int argc, char **argv)
{
#ifdef QUILL_TEST_GUI
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
