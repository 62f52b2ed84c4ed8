#pragma once

#include "store/FileSystem.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace plenoria {

// The names the store gives its own entries for a while, and the sweep that clears what a killed
// process left of them. Two kinds, both hidden so that a scan never lists them:
// - temporary files (.plenoria-<hex>.tmp), written whole before their content is put in place, anywhere
//   the store writes; a stale one is swept. Records parked out of a save's way (BackupRecords::park)
//   take the same names in .plenoria/records: a stale one that is a file is swept, anything else
//   parked (a link, a pipe) stays;
// - the holding folder of a case-only rename (.plenoria-case-<8 hex>, beside the file): on a volume
//   that folds letter case a.png cannot go straight to A.png, so FileOperations::renameThroughHoldingFolder
//   moves the file in under its own name, then out under the new one. Its digits are derived from the
//   name it holds, so that a folder of the user's named alike is never taken for one; the sweep leaves
//   it, and the scan (FolderStore::reload) gives the file of one stopped halfway back its name. One
//   emptied by a kill stays until a rename of that name takes it again.
// Paths are absolute local paths.
class TemporaryFiles {
public:
    // A temporary file not touched for this long belongs to no save still running.
    static constexpr qint64 staleAfterSeconds = 60 * 60;

    explicit TemporaryFiles(FileSystem& fileSystem)
        : m_fileSystem(fileSystem)
    { }

    // A fresh temporary name in `folder`.
    static QString newPathIn(const QString& folder);
    // Whether a file name is one that newPathIn gives.
    static bool isTemporaryName(const QString& name);
    // The holding folder in `folder` for a file called `name`.
    static QString holdingFolderPathFor(const QString& folder, const QString& name);
    // Whether a name has a holding folder's form, whatever it holds.
    static bool isHoldingFolderName(const QString& name);
    // Whether the holding folder called `holdingFolderName` is the one for a file called `name`.
    static bool isHoldingFolderFor(const QString& holdingFolderName, const QString& name);
    // The name a file had before it took a name .plenoria-case-<hex>-<name>, which is how earlier
    // versions held a file during a case-only rename; empty for any other name.
    static QString renamedFrom(const QString& name);
    // Whether a name is one that an interrupted case-only rename may leave: a holding folder's or
    // renamedFrom's.
    static bool isInterruptedRename(const QString& name)
    {
        return isHoldingFolderName(name) || !renamedFrom(name).isEmpty();
    }
    // Whether a name is one the store gives its own files for a while: the user may not take it.
    static bool isStoreName(const QString& name)
    {
        return isTemporaryName(name) || isInterruptedRename(name);
    }

    // Removes stale temporary files (regular files only) directly in `workingFolder` and anywhere
    // under its .plenoria folder (unless that is a link); nothing else is touched, and a file that
    // cannot be removed stays. Gives the names of isInterruptedRename's kind it passed directly in
    // `workingFolder`, which it leaves for the scan.
    QStringList removeStale(const QString& workingFolder, qint64 nowSecondsSinceEpoch);
    // The same, directly in one folder only.
    QStringList removeStaleIn(const QString& folder, qint64 nowSecondsSinceEpoch);
    // The names of isInterruptedRename's kind directly in `folder`.
    static QStringList interruptedRenamesIn(const QString& folder);

private:
    static QString holdingFolderNameFor(const QString& name);
    // The names directly in `folder` that begin as the store's own do (".plenoria-"). A folder can
    // hold thousands of images and is read on every scan: its names are taken as the directory gives
    // them, with no per-entry work but a prefix test.
    static QStringList storeNamesIn(const QString& folder);
    void removeIfStale(const QString& path, qint64 cutoff);

    FileSystem& m_fileSystem;
};

} // namespace plenoria
