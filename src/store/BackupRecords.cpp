/*
 * Reads, writes and moves the per-name record files in the working folder's .plenoria/records,
 * using FileOperations for all file access. Every method that touches a record first runs
 * ownFoldersInPlace, so nothing is read, created or unlinked when .plenoria or its records folder
 * is something other than a folder. Records are written as text by `text` and replaced atomically,
 * and they are read back through parse within maxRecordBytes. park, unpark and drop move a record
 * aside under a temporary name, and then back or away, while callers change the backup it speaks
 * for.
 */
#include "store/BackupRecords.h"

#include "store/TemporaryFiles.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRegularExpression>
#include <cerrno>

namespace plenoria {

namespace {

// A record lists a handful of lines; anything larger is not one of ours.
constexpr qint64 maxRecordBytes = 64 * 1024;

} // namespace

// Keeps a reference to `files`, which must outlive this object.
BackupRecords::BackupRecords(FileOperations& files, const QString& workingFolder)
    : m_files(files)
    , m_folder(workingFolder)
{ }

QString BackupRecords::folderPath(const QString& workingFolder)
{
    return FileOperations::childPath(workingFolder, QStringLiteral(".plenoria/records"));
}

// QByteArray::toHex yields lower-case hex, matching what parse accepts.
BackupRecords::Content BackupRecords::contentOf(const QByteArray& bytes)
{
    return {bytes.size(), QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()};
}

QString BackupRecords::pathOf(const QString& name) const
{
    return FileOperations::childPath(folderPath(m_folder), name);
}

// The folder check comes first, so a records path that leads through a link or file is never read.
BackupRecords::Record BackupRecords::read(const QString& name) const
{
    using Kind = Record::Kind;
    if (const FileResult inPlace = ownFoldersInPlace(); !inPlace.ok())
        return {inPlace.error() == ENOTDIR ? Kind::senseless : Kind::unreadable, {}, inPlace.error()};
    const FileOperations::Contents contents = m_files.readRegular(pathOf(name), maxRecordBytes);
    if (contents.error == ENOENT)
        return {Kind::missing, {}, ENOENT};
    // Not a regular file, or larger than any record we write.
    if (contents.error == EINVAL || contents.error == EFBIG)
        return {Kind::senseless, {}, contents.error};
    if (contents.error != 0)
        return {Kind::unreadable, {}, contents.error};
    const std::optional<QList<Content>> listed = parse(contents.bytes);
    if (!listed)
        return {Kind::senseless, {}, EINVAL};
    return {Kind::listed, *listed, 0};
}

std::optional<QList<BackupRecords::Content>> BackupRecords::parse(const QByteArray& text)
{
    // The size is 0 or has at most 18 digits with no leading zero, so toLongLong always fits in
    // qint64. "12 " followed by 64 lower-case hex digits is one valid line.
    static const QRegularExpression line(QStringLiteral("^(0|[1-9][0-9]{0,17}) ([0-9a-f]{64})$"));
    // Exactly as written: every line ends in a line feed, and there is at least one.
    if (!text.endsWith('\n'))
        return std::nullopt;
    QList<Content> contents;
    // After the final line feed is removed, the lines are split on line feeds. An empty line
    // anywhere, including the text "\n" alone, fails the pattern.
    for (const QByteArray& each : text.chopped(1).split('\n')) {
        // Bytes are widened one-to-one, so any byte outside ASCII fails the pattern.
        const QRegularExpressionMatch match = line.match(QString::fromLatin1(each));
        if (!match.hasMatch())
            return std::nullopt;
        contents.append({match.captured(1).toLongLong(), match.captured(2).toLatin1()});
    }
    return contents;
}

FileResult BackupRecords::write(const QString& name, const QList<Content>& contents)
{
    if (const FileResult inPlace = ownFoldersInPlace(); !inPlace.ok())
        return inPlace;
    // The records folder and any missing parents are created before the atomic write places the
    // file.
    if (const FileResult made = m_files.makeDirectories(folderPath(m_folder)); !made.ok())
        return made;
    return m_files.writeAtomically(pathOf(name), text(contents));
}

// An empty list gives empty text, which parse reads as no record, so it is read back as senseless.
QByteArray BackupRecords::text(const QList<Content>& contents)
{
    QByteArray text;
    for (const Content& content : contents)
        text += QByteArray::number(content.size) + ' ' + content.sha256 + '\n';
    return text;
}

FileResult BackupRecords::remove(const QString& name)
{
    // Without a records folder of ours there is no record to remove, and nothing is removed through a link.
    if (const FileResult inPlace = ownFoldersInPlace(); !inPlace.ok())
        return inPlace.error() == ENOTDIR ? FileResult::success() : inPlace;
    const SysResult removed = m_files.fileSystem().unlink(QFile::encodeName(pathOf(name)));
    // A missing record, a non-folder in the path and a folder under the name all count as removed.
    if (removed.ok() || removed.error == ENOENT || removed.error == ENOTDIR || removed.error == EISDIR)
        return FileResult::success();
    return FileResult::failure(removed.error);
}

BackupRecords::Parked BackupRecords::park(const QString& name)
{
    if (const FileResult inPlace = ownFoldersInPlace(); !inPlace.ok())
        return {{}, inPlace};
    const QString path = pathOf(name);
    // lstat examines a link itself instead of following it.
    const StatResult status = m_files.fileSystem().lstat(QFile::encodeName(path));
    if (status.error == ENOENT || status.error == ENOTDIR)
        return {};
    if (!status.ok())
        return {{}, FileResult::failure(status.error)};
    if (S_ISDIR(status.info.st_mode))
        return {{}, FileResult::failure(EISDIR)};
    // Retries only when the temporary name is taken. Each pass draws a new path, and any other
    // error ends the loop.
    for (;;) {
        const QString parked = TemporaryFiles::newPathIn(folderPath(m_folder));
        const FileResult moved = m_files.moveNoReplace(path, parked);
        if (moved.ok())
            return {parked, FileResult::success()};
        if (moved.error() != EEXIST)
            return {{}, moved};
    }
}

FileResult BackupRecords::unpark(const Parked& parked, const QString& name)
{
    // An empty path means the name had no record, so anything placed there meanwhile is removed.
    if (parked.path.isEmpty())
        return remove(name);
    // moveNoReplace fails with EEXIST instead of overwriting a record written under the name since
    // parking.
    return m_files.moveNoReplace(parked.path, pathOf(name));
}

void BackupRecords::drop(const Parked& parked)
{
    if (!parked.path.isEmpty())
        (void)m_files.fileSystem().unlink(QFile::encodeName(parked.path));
}

FileResult BackupRecords::carry(const Record& record, const QString& newName)
{
    if (record.kind == Record::Kind::listed)
        return write(newName, record.contents);
    return remove(newName);
}

FileResult BackupRecords::ownFoldersInPlace() const
{
    // Parents come before children. A missing .plenoria ends the walk with nothing found, which
    // counts as in place.
    const FileOperations::NotAFolder found = m_files.firstNotAFolder(
        m_folder, {QStringLiteral(".plenoria"), QStringLiteral(".plenoria/records")});
    if (found.error != 0)
        return FileResult::failure(found.error);
    return found.path.isEmpty() ? FileResult::success() : FileResult::failure(ENOTDIR);
}

} // namespace plenoria
