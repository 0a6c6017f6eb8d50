// Test entry for everything that needs a QApplication: the windows run offscreen, so the
// tests need no display and never wait for a real one.
#include <QApplication>
#include <gtest/gtest.h>

#include "ui/accelerator_click.h"

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    // The buttons' accelerators fire as they do in the program.
    fireAcceleratorsAtOnce(app);
    return RUN_ALL_TESTS();
}
