// Where a program finds the faces it draws with: beside itself, else in the
// installed data folder relative to itself, else (a build run where it was
// made) in the sources. A folder that lacks one face is passed over.

#include <gtest/gtest.h>

#include <string>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/BundledFaces.h"

namespace {

const char* const kFaces[] = {"Tahoma-Regular.ttf", "Tahoma-Bold.ttf", "LiberationSans-Bold.ttf",
                              "ComicNeue-Regular.otf"};

struct FolderCase {
    const char* name;
    bool besideProgram;    // prefix/bin/fonts holds every face
    bool installed;        // prefix/share/vantrel/fonts holds every face
    bool besideLacksOne;   // prefix/bin/fonts lacks ComicNeue
    const char* expected;  // relative to the prefix; nullptr: none of the program's folders
};

class BundledFacesFolderTest : public testing::TestWithParam<FolderCase> {};

void PutFaces(const QString& folder, bool lackOne)
{
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : kFaces) {
        if (lackOne && QLatin1String(name) == QLatin1String("ComicNeue-Regular.otf"))
            continue;
        QFile face(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(face.open(QIODevice::WriteOnly));
    }
}

TEST_P(BundledFacesFolderTest, FirstFolderHoldingEveryFace)
{
    const FolderCase& c = GetParam();
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    if (c.besideProgram || c.besideLacksOne)
        PutFaces(bin + QStringLiteral("/fonts"), c.besideLacksOne);
    if (c.installed)
        PutFaces(prefix.filePath(QStringLiteral("share/vantrel/fonts")), false);

    const QString found = vantrel::BundledFacesFolder(bin);
    if (c.expected) {
        EXPECT_EQ(found.toStdString(), prefix.filePath(QString::fromLatin1(c.expected)).toStdString());
    } else {
        // The sources' folder of a test build, which does hold them all.
        EXPECT_FALSE(found.startsWith(prefix.path())) << found.toStdString();
        EXPECT_TRUE(found.endsWith(QStringLiteral("resources/fonts"))) << found.toStdString();
    }
}

const FolderCase kFolders[] = {
    {"BesideTheProgram", true, false, false, "bin/fonts"},
    {"Installed", false, true, false, "share/vantrel/fonts"},
    {"BesideWinsOverInstalled", true, true, false, "bin/fonts"},
    {"IncompleteBesideFallsToInstalled", false, true, true, "share/vantrel/fonts"},
    {"NoneBesideFallsToTheSources", false, false, true, nullptr},
};

INSTANTIATE_TEST_SUITE_P(Folders, BundledFacesFolderTest, testing::ValuesIn(kFolders),
                         [](const testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

}  // namespace
