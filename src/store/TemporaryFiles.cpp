/*
 * Makes and recognises the store's hidden working names and clears stale temporary files.
 * Temporary names carry a random hex number. A case-only rename's holding folder carries eight hex
 * digits hashed from the name it holds, so the same name always gives the same folder. removeStale
 * hands the working folder to removeStaleIn, whose cheap readdir prefix scan splits
 * interrupted-rename names (returned for the scan) from sweep candidates, and then walks .plenoria
 * recursively when it is a real directory. Every candidate ends in removeIfStale, which re-checks
 * the name and file type through the injected FileSystem before unlinking.
 */
#include "store/TemporaryFiles.h"

#include "store/FileOperations.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <dirent.h>

namespace plenoria {

namespace {

const QString prefix = QStringLiteral(".plenoria-");
const QString suffix = QStringLiteral(".tmp");
const QString holdingPrefix = QStringLiteral(".plenoria-case-");

} // namespace

QString TemporaryFiles::newPathIn(const QString& folder)
{
    // generate64 printed in base 16 has no padding and lower-case digits, so it gives 1 to 16 of
    // them, exactly the range isTemporaryName accepts; 0xff, for instance, gives
    // ".plenoria-ff.tmp".
    return FileOperations::childPath(folder, prefix)
        + QString::number(QRandomGenerator::global()->generate64(), 16) + suffix;
}

bool TemporaryFiles::isTemporaryName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.plenoria-[0-9a-f]{1,16}\\.tmp$"));
    return pattern.match(name).hasMatch();
}

QString TemporaryFiles::holdingFolderPathFor(const QString& folder, const QString& name)
{
    return FileOperations::childPath(folder, holdingFolderNameFor(name));
}

bool TemporaryFiles::isHoldingFolderName(const QString& name)
{
    // Eight lower-case digits, matching the left(8) of the lower-case hex that
    // holdingFolderNameFor takes.
    static const QRegularExpression pattern(QStringLiteral("^\\.plenoria-case-[0-9a-f]{8}$"));
    return pattern.match(name).hasMatch();
}

bool TemporaryFiles::isHoldingFolderFor(const QString& holdingFolderName, const QString& name)
{
    // The name is recomputed and compared in full, so a folder of the right form but with another
    // name's digits is not this name's.
    return holdingFolderName == holdingFolderNameFor(name);
}

// The hash is over the name's local 8-bit encoding, so two names whose digests share their first
// eight hex digits share one folder.
QString TemporaryFiles::holdingFolderNameFor(const QString& name)
{
    // Derived, not random, so that the folder vouches for what it holds. Eight digits, as earlier
    // versions gave, keep the form that the sweep leaves and that rename refuses to users.
    return holdingPrefix
        + QString::fromLatin1(
            QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha256).toHex().left(8));
}

QString TemporaryFiles::renamedFrom(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^\\.plenoria-case-[0-9a-f]{8}-(.+)$"));
    // captured(1) is empty when nothing matches, and isInterruptedRename relies on that; (.+)
    // needs at least one character after the dash.
    return pattern.match(name).captured(1);
}

QStringList TemporaryFiles::removeStale(const QString& workingFolder, qint64 nowSecondsSinceEpoch)
{
    const QStringList interrupted = removeStaleIn(workingFolder, nowSecondsSinceEpoch);
    const QString own = FileOperations::childPath(workingFolder, QStringLiteral(".plenoria"));
    // lstat, not stat, so a .plenoria that is a symbolic link fails S_ISDIR and is never walked.
    const StatResult status = m_fileSystem.lstat(QFile::encodeName(own));
    if (!status.ok() || !S_ISDIR(status.info.st_mode))
        return interrupted;
    // Links inside are not followed: a sweep stays within the store's own folder.
    QDirIterator inside(own, QStringList{prefix + QLatin1Char('*') + suffix},
        QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    // With now at 10000 the cutoff is 6400.
    const qint64 cutoff = nowSecondsSinceEpoch - staleAfterSeconds;
    while (inside.hasNext())
        removeIfStale(inside.next(), cutoff);
    return interrupted;
}

QStringList TemporaryFiles::removeStaleIn(const QString& folder, qint64 nowSecondsSinceEpoch)
{
    const qint64 cutoff = nowSecondsSinceEpoch - staleAfterSeconds;
    QStringList interrupted;
    for (const QString& name : storeNamesIn(folder)) {
        if (isInterruptedRename(name))
            interrupted.append(name);
        else
            removeIfStale(FileOperations::childPath(folder, name), cutoff);
    }
    return interrupted;
}

QStringList TemporaryFiles::interruptedRenamesIn(const QString& folder)
{
    QStringList names = storeNamesIn(folder);
    names.removeIf([](const QString& name) { return !isInterruptedRename(name); });
    return names;
}

QStringList TemporaryFiles::storeNamesIn(const QString& folder)
{
    QStringList names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir)) {
            // Bytes are compared before decoding, so entries that don't match cost no conversion;
            // "." and ".." fail the test.
            if (std::strncmp(entry->d_name, ".plenoria-", 10) == 0)
                names.append(QFile::decodeName(entry->d_name));
        }
        ::closedir(dir);
    }
    return names;
}

void TemporaryFiles::removeIfStale(const QString& path, qint64 cutoff)
{
    // The directory glob and the prefix scan both let through names this pattern rejects, such as
    // ".plenoria-xyz.tmp", and holding folders.
    if (!isTemporaryName(QFileInfo(path).fileName()))
        return;
    const QByteArray encoded = QFile::encodeName(path);
    const StatResult status = m_fileSystem.lstat(encoded);
    // Links, folders and pipes stay, and so does anything whose lstat fails, such as a file
    // already removed.
    if (!status.ok() || !S_ISREG(status.info.st_mode))
        return;
    // A copy carries its source's modification time, so only the later of that and the change time
    // tells when the file was last written.
    const qint64 touched = std::max<qint64>(status.info.st_mtim.tv_sec, status.info.st_ctim.tv_sec);
    // With mtime 1000, ctime 9000 and cutoff 6400, touched is 9000, so the file stays; a failed
    // unlink leaves it for a later sweep.
    if (touched < cutoff)
        (void)m_fileSystem.unlink(encoded);
}

} // namespace plenoria
