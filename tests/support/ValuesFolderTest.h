#pragma once

// The fixture of the tests that run the program's windows or its values file
// on disk: a fresh folder for the program and its values file (whose rights
// a test may change, see FileRights.h), and a recorder in place of the error
// box. An error that a test did not take with TakeErrors() fails it when it
// ends.

#include <gtest/gtest.h>

#include <sys/types.h>
#include <utility>

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "FileRights.h"
#include "windows/ErrorGuard.h"

class ValuesFolderTest : public testing::Test {
protected:
    explicit ValuesFolderTest(mode_t folderRights = 0755) : folderRights_(folderRights) {}

    void SetUp() override
    {
        ASSERT_TRUE(root_.isValid());
        ASSERT_TRUE(testing_support::MakePassable(root_.path()));
        ASSERT_TRUE(QDir(root_.path()).mkdir(QStringLiteral("app")));
        ASSERT_TRUE(testing_support::SetRights(folder(), folderRights_));
        previousReporter_ = vantrel::SetErrorReporter([this](const QString& text) { errors_ << text; });
    }
    // A fixture that owns windows destroys them before this runs.
    void TearDown() override
    {
        vantrel::SetErrorReporter(previousReporter_);
        // Let the temporary folder clean itself up whatever a test did to it.
        testing_support::SetRights(folder(), 0755);
        EXPECT_TRUE(errors_.isEmpty()) << "unexpected error box: "
                                       << errors_.join(QLatin1Char('\n')).left(200).toStdString();
    }

    // The temporary folder that holds the program's folder, and that one.
    QString rootFolder() const { return root_.path(); }
    QString folder() const { return root_.filePath(QStringLiteral("app")); }
    // The program's path: its values file lies beside it.
    QString executable() const { return folder() + QStringLiteral("/vantrel"); }
    QString valuesFile() const { return folder() + QStringLiteral("/vantrel.dat"); }

    // The error texts reported so far, which the test expected.
    QStringList TakeErrors() { return std::exchange(errors_, {}); }

    QStringList errors_;

private:
    const mode_t folderRights_;
    QTemporaryDir root_;
    vantrel::ErrorReporter previousReporter_;
};
