#pragma once

// What the tests of the values file on disk share: reading and writing
// whole files, their bytes for given prices, the prices they find in place,
// and rights. The super-user
// ignores file permissions, so cases of files the program may not read or
// write run with the rights of the user "nobody" for as long as an
// OrdinaryUser lives: real and effective user both (access() asks for the
// real one), root kept as the saved one to come back to.

#include <algorithm>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include "core/ValuesFile.h"

namespace testing_support {

inline constexpr uid_t kNobody = 65534;

class OrdinaryUser {
public:
    OrdinaryUser()
    {
        if (geteuid() == 0)
            dropped_ = setresuid(kNobody, kNobody, 0) == 0;
    }
    ~OrdinaryUser()
    {
        if (dropped_ && setresuid(0, 0, 0) != 0)
            std::abort();
    }
    OrdinaryUser(const OrdinaryUser&) = delete;
    OrdinaryUser& operator=(const OrdinaryUser&) = delete;

private:
    bool dropped_ = false;
};

// Gives the path to the user the tests run file operations as, with the
// given permissions.
inline bool SetRights(const QString& path, mode_t mode)
{
    const QByteArray native = QFile::encodeName(path);
    if (geteuid() == 0 && lchown(native.constData(), kNobody, kNobody) != 0)
        return false;
    return chmod(native.constData(), mode) == 0;
}

// A folder that everyone may pass through, so that "nobody" reaches the
// folders beneath it.
inline bool MakePassable(const QString& path)
{
    return chmod(QFile::encodeName(path).constData(), 0755) == 0;
}

inline QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The 80 bytes of a values file holding these prices.
inline QByteArray Bytes(const vantrel::Prices& prices)
{
    const vantrel::ValuesRecord record = vantrel::EncodeValues(prices);
    return QByteArray(reinterpret_cast<const char*>(record.data()), qsizetype(record.size()));
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The prices of a values file that a test finds in place.
inline const vantrel::Prices kOld = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5};

// What one Add of "7" makes of the prices.
inline vantrel::Prices AfterAddingSeven(const vantrel::Prices& prices)
{
    vantrel::Prices after{7};
    std::copy(prices.begin(), prices.end() - 1, after.begin() + 1);
    return after;
}

// Whether the tests run against the platform layer made of Qt alone
// (VANTREL_PORTABLE_PLATFORM), which cannot do all that the POSIX one does.
#ifdef VANTREL_PORTABLE_PLATFORM
inline constexpr bool kPortablePlatform = true;
#else
inline constexpr bool kPortablePlatform = false;
#endif

}  // namespace testing_support
