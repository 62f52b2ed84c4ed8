/*
 * Checks that filing, renaming and undo in the folder store either finish or leave the folder
 * exactly as it was when a FaultyFileSystem makes chosen calls fail. The Faults fixture writes
 * a.png with a backup and a Cats folder, builds a StoreRig over the shared fault-injecting file
 * system, and takes a snapshot. Each test arms failures, makes one request, then compares the
 * outcome's message with the snapshot and the undo stack. Armed rules stay on the file system
 * until it is assigned a fresh FaultyFileSystem, so tests that loop over cases reset it between
 * them.
 */
#include "HostileEntries.h"
#include "StoreTestSupport.h"
#include "store/FolderStore.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace plenoria;
using namespace plenoria::test;
using Call = FaultyFileSystem::Call;

namespace {

// A file larger than one copy chunk, so that a failure can strike in the middle of a copy.
QByteArray largeBytes()
{
    // Starts from a small PNG and doubles it until it reaches 200 KiB, so the result is made of
    // whole copies and may overshoot 200 * 1024 by up to the size before the last doubling.
    QByteArray bytes = pngBytes(Qt::red, 200);
    while (bytes.size() < 200 * 1024)
        bytes += bytes;
    return bytes;
}

struct Faults : testing::Test {
    void SetUp() override
    {
        folder.write(QStringLiteral("a.png"), a);
        folder.writeBackup(QStringLiteral("a.png"), "original of a", a);
        folder.makeFolder(QStringLiteral("Cats"));
        // The rig is built after the files are written, so the store's first scan sees a.png and
        // its backup.
        rig = std::make_unique<StoreRig>(folder.url(), fileSystem);
        item = rig->item(QStringLiteral("a.png"));
        // The snapshot is taken last, so it holds a.png, its backup and Cats; each test uses it as
        // the baseline for "nothing changed".
        before = folder.snapshot();
    }
    Folder folder;
    const QByteArray a = largeBytes();
    std::shared_ptr<FaultyFileSystem> fileSystem = std::make_shared<FaultyFileSystem>();
    std::unique_ptr<StoreRig> rig;
    ImageItem item;
    QStringList before;
};

} // namespace

TEST_F(Faults, AFilingThatFailsLeavesEveryFileWhereItWas)
{
    const std::vector<std::pair<int, const char*>> cases{
        {EACCES, "Permission denied"}, {ENOSPC, "No space left on device"}};
    // Both errors go to the rename that would place a.png in Cats; the file must stay unfiled and
    // Cats must count nothing.
    for (const auto& [error, description] : cases) {
        fileSystem->fail(Call::renameNoReplace, error);
        EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")),
            FilingOutcome::failed(QStringLiteral("Couldn’t move a.png: ") + QString::fromUtf8(description)));
        EXPECT_EQ(folder.snapshot(), before);
        EXPECT_TRUE(rig->store->undoStack().isEmpty());
        EXPECT_EQ(rig->filenames(), QStringList{QStringLiteral("a.png")});
        EXPECT_EQ(rig->store->filedCount(QStringLiteral("Cats")), 0);
    }

    // Filing into a folder that doesn't exist yet fails at creating that folder, so the message
    // names the folder instead of the move.
    fileSystem->fail(Call::makeDirectory, EACCES);
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Dogs")),
        FilingOutcome::failed(QStringLiteral("Couldn’t create “Dogs”: Permission denied")));
    EXPECT_EQ(folder.snapshot(), before);
}

TEST_F(Faults, AMoveAcrossDevicesCopiesSyncsAndOnlyThenRemovesTheSource)
{
    // Last read long before it was last changed, so that neither time passes for the other.
    const timespec times[2]{{1'400'000'000, 0}, {1'500'000'000, 0}};
    // Sets the access time to 1.4e9 and the modification time to 1.5e9, so the check below shows
    // the copy kept the source's modification time, not its access time.
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(folder.path(QStringLiteral("a.png"))), times, 0), 0);
    // EXDEV makes the store fall back to copying, syncing and removing the source; the message
    // shows the backup was set aside as part of the filing.
    fileSystem->fail(Call::renameNoReplace, EXDEV);
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")),
        FilingOutcome::filed(
            item, std::nullopt, "Filed a.png in Cats. Its backup is kept in .plenoria/displaced as a.png."));
    EXPECT_EQ(folder.read(QStringLiteral("Cats/a.png")), a);
    EXPECT_EQ(QFileInfo(folder.path(QStringLiteral("Cats/a.png"))).lastModified().toSecsSinceEpoch(),
        1'500'000'000);
    EXPECT_FALSE(folder.exists(QStringLiteral("a.png")));
    // At least one fsync shows the copy was synced; the source is gone only afterwards.
    EXPECT_GE(fileSystem->calls(Call::fsync), 1);
    EXPECT_EQ(rig->store->undo(), FilingOutcome::undone(item));
    EXPECT_EQ(folder.snapshot(), before);
}

TEST_F(Faults, AMoveAcrossDevicesThatFailsAnywhereKeepsTheSourceAndLeavesNoPartialCopy)
{
    struct Case {
        Call call;
        int error;
        int skip;
        const char* description;
        QString pathPart;
    };
    const std::vector<Case> cases{
        {Call::write, ENOSPC, 1, "No space left on device", {}}, // mid-copy
        {Call::read, EIO, 1, "Input/output error", {}}, {Call::fsync, EIO, 0, "Input/output error", {}},
        {Call::close, EIO, 1, "Input/output error", {}},
        {Call::open, EACCES, 0, "Permission denied", QStringLiteral(".plenoria-")},
        {Call::renameNoReplace, EIO, 0, "Input/output error",
            QStringLiteral(".plenoria-")}, // placing the copy
        {Call::unlink, EACCES, 0, "Permission denied", QStringLiteral("/a.png")}, // removing the source
    };
    for (const Case& c : cases) {
        // EXDEV is limited by its path part to the rename of a.png itself, so the second rule can
        // strike the copy's own calls, such as placing the .plenoria- temporary.
        fileSystem->fail(Call::renameNoReplace, EXDEV, 0, false, QStringLiteral("/a.png\n"));
        // A skip of 1 lets the first matching call through, so the write and read failures land
        // mid-copy, after one chunk.
        fileSystem->fail(c.call, c.error, c.skip, false, c.pathPart);
        EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")),
            FilingOutcome::failed(QStringLiteral("Couldn’t move a.png: ") + QString::fromUtf8(c.description)))
            << "errno " << c.error;
        EXPECT_EQ(folder.snapshot(), before) << "errno " << c.error;
        EXPECT_TRUE(rig->store->undoStack().isEmpty());
        // Every rule left over would distort the next case.
        *fileSystem = FaultyFileSystem();
    }
}

// The store's item still names a.png, so both requests reach the system and pass on its sentence
// for ENOENT.
TEST_F(Faults, AFileRemovedByAnotherProgramGivesTheSystemsSentence)
{
    QFile::remove(folder.path(QStringLiteral("a.png")));
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")),
        FilingOutcome::failed(QStringLiteral("Couldn’t move a.png: No such file or directory")));
    EXPECT_EQ(rig->store->rename(item, QStringLiteral("c.png")),
        RenameOutcome::failed(QStringLiteral("Couldn’t rename a.png: No such file or directory")));
    EXPECT_TRUE(rig->store->undoStack().isEmpty());
}

TEST_F(Faults, ARenameThatFailsChangesNothing)
{
    fileSystem->fail(Call::renameNoReplace, EACCES);
    EXPECT_EQ(rig->store->rename(item, QStringLiteral("c.png")),
        RenameOutcome::failed(QStringLiteral("Couldn’t rename a.png: Permission denied")));
    EXPECT_EQ(folder.snapshot(), before);
    EXPECT_TRUE(rig->store->undoStack().isEmpty());
    // The failed rename carried nothing, so a.png still counts as edited through its backup.
    EXPECT_EQ(rig->store->editedFilenames(), QSet<QString>{QStringLiteral("a.png")});
}

TEST_F(Faults, ABackupThatCannotBeCarriedIsLoggedAndTheRenameStandsAndSaysSo)
{
    LogCapture log;
    // Only renames whose path contains "originals" fail: the image moves, but its backup stays
    // behind.
    fileSystem->fail(Call::renameNoReplace, EACCES, 0, false, QStringLiteral("originals"));
    const RenameOutcome outcome = rig->store->rename(item, QStringLiteral("c.png"));
    EXPECT_EQ(outcome.kind, RenameOutcome::Kind::renamed);
    EXPECT_EQ(outcome.message,
        "Renamed a.png to c.png, but its backup stays in .plenoria/originals as a.png: Permission denied.");
    EXPECT_EQ(folder.read(QStringLiteral("c.png")), a);
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/originals/a.png")), "original of a");
    // The backup kept the old name, so the edited set still lists a.png and not c.png.
    EXPECT_EQ(rig->store->editedFilenames(), QSet<QString>{QStringLiteral("a.png")});
    EXPECT_EQ(log.lines(),
        QStringList{QStringLiteral("Plenoria: couldn’t carry backup a.png → c.png: Permission denied")});
}

TEST_F(Faults, AFailedUndoKeepsItsStepForARetry)
{
    ASSERT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")).kind, FilingOutcome::Kind::filed);
    const auto filed = folder.snapshot();
    // The armed failure hits the undo's move back; the step stays on the stack, and the second
    // undo restores the baseline.
    fileSystem->fail(Call::renameNoReplace, EACCES);
    EXPECT_EQ(rig->store->undo(), FilingOutcome::failed(QStringLiteral("Undo failed: Permission denied")));
    EXPECT_EQ(folder.snapshot(), filed);
    EXPECT_EQ(rig->store->undoStack().size(), 1);
    EXPECT_EQ(rig->store->undo(), FilingOutcome::undone(item));
    EXPECT_EQ(folder.snapshot(), before);
}

TEST_F(Faults, VolumesWithoutNoReplaceRenamesOrHardLinksStillNeverReplace)
{
    // EINVAL on every no-replace rename stands for a volume without them; the store still renames
    // without replacing b.png.
    fileSystem->fail(Call::renameNoReplace, EINVAL, 0, true);
    folder.write(QStringLiteral("b.png"), "b");
    rig->store->reload();
    EXPECT_EQ(rig->store->rename(item, QStringLiteral("c.png")).kind, RenameOutcome::Kind::renamed);
    EXPECT_EQ(folder.read(QStringLiteral("c.png")), a);
    EXPECT_FALSE(folder.exists(QStringLiteral("a.png")));

    fileSystem->fail(Call::link, EPERM, 0, true);
    // FileOperations is called directly over the same file system, with hard links refused as
    // well, to show that moveNoReplace still reports EEXIST over an existing target.
    FileOperations files(fileSystem);
    EXPECT_EQ(files.moveNoReplace(folder.path(QStringLiteral("c.png")), folder.path(QStringLiteral("b.png")))
                  .error(),
        EEXIST);
    EXPECT_EQ(folder.read(QStringLiteral("b.png")), "b");
    EXPECT_TRUE(
        files.moveNoReplace(folder.path(QStringLiteral("c.png")), folder.path(QStringLiteral("d.png"))).ok());
    EXPECT_EQ(folder.read(QStringLiteral("d.png")), a);
}

TEST_F(Faults, AcrossDevicesAFileThatBecameAPipeOrALinkIsNoImageFile)
{
    fileSystem->fail(Call::renameNoReplace, EXDEV, 0, true);
    ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral("a.png"))));
    // The name now holds a FIFO, which a cross-device copy must refuse to read as an image.
    ASSERT_TRUE(makeHostileEntry(folder.path(QStringLiteral("a.png")), HostileEntry::fifo));
    const FilingOutcome notAFile
        = FilingOutcome::failed(QStringLiteral("Couldn’t move a.png: it isn’t an image file."));
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")), notAFile);
    ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral("a.png"))));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("Cats")), folder.path(QStringLiteral("a.png"))));
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")), notAFile);
    // The refused move leaves the symbolic link itself in place, neither followed nor removed.
    EXPECT_TRUE(QFileInfo(folder.path(QStringLiteral("a.png"))).isSymLink());
}
