/*
 * Test entry point that parses gtest flags, defaults Qt to the offscreen platform unless already
 * set, creates the QApplication, then runs all tests.
 */
#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("PlenoriaTests"));
    QApplication::setApplicationName(QStringLiteral("PlenoriaTests"));
    return RUN_ALL_TESTS();
}
