// What the desktop learns of the program: name, version record, desktop id
// and icon, the same as the Windows resource script holds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QIcon>

#include "platform/values/ValuesStore.h"
#include "windows/ProgramIdentity.h"

namespace {

TEST(ProgramIdentity, NamesVersionAndIconReachTheApplication)
{
    vantrel::ApplyProgramIdentity();
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Vantrel"));
    EXPECT_EQ(QCoreApplication::applicationVersion(), QStringLiteral("1.0.0.15"));
    EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("com.vantrel.Vantrel"));
    // A display name would be appended to every window title.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    EXPECT_FALSE(QApplication::windowIcon().isNull());
}

// Users' prices live in the data folder: a new title must not move them.
TEST(ProgramIdentity, TheDataFolderKeepsItsNameWhateverTheTitle)
{
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("Another title"));
    const std::filesystem::path folder = vantrel::UserDataFolderPath();
    QCoreApplication::setApplicationName(name);
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.filename(), "Vantrel");
}

TEST(ProgramIdentity, TheWindowsVersionRecordSaysTheSame)
{
    QFile script(QStringLiteral(VANTREL_WINDOWS_RESOURCES));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromLatin1(script.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("VALUE \"FileVersion\", \"%1\"").arg(vantrel::kFileVersion)));
    EXPECT_TRUE(text.contains(QStringLiteral("VALUE \"ProductVersion\", \"%1\"").arg(vantrel::kProductVersionText)));
    const QString numeric = QString(vantrel::kFileVersion).replace(u'.', u',');
    EXPECT_TRUE(text.contains(QStringLiteral("FILEVERSION %1").arg(numeric)));
    EXPECT_TRUE(text.contains(QStringLiteral("PRODUCTVERSION %1").arg(numeric)));
}

}  // namespace
