// Test entry point: an offscreen QApplication, and APPDATA, TEMP and TMP
// pointed at a fresh folder so no test touches the user's real files.
#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir scratch;
    scratch.setAutoRemove(true);
    const QByteArray dir = scratch.path().toLocal8Bit();
    qputenv("APPDATA", dir);
    qputenv("TEMP", dir);
    qputenv("TMP", dir);

    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
