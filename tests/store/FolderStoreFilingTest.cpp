/*
 * Exercises FolderStore's filing of an image into a named subfolder of the working folder, and the
 * undo of that filing, through the StoreRig and Folder helpers. Each Filing test starts from a
 * fresh Folder holding a.png and b.png, with a rig built over it. The tests then call fileItem,
 * undo, reload and filedCount and check four things: the bytes on disk, the store's listing, the
 * undo stack and the FilingOutcome returned. They cover taken names, a name taken mid-move,
 * letter-case matches, links into .plenoria or back to the working folder, rejected names, backups
 * travelling with the image, and undo after switching folders. FreeName checks
 * FileOperations::freeName and uniqueDestination on their own.
 */
#include "StoreTestSupport.h"
#include "store/FolderStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace plenoria;
using namespace plenoria::test;

namespace {

// Members initialise in declaration order, so folder, a and b exist before SetUp runs; rig stays
// empty until SetUp builds it.
struct Filing : testing::Test {
    // Both images are written before the rig is made, so the store's first scan already lists
    // a.png and b.png.
    void SetUp() override
    {
        folder.write(QStringLiteral("a.png"), a);
        folder.write(QStringLiteral("b.png"), b);
        rig = std::make_unique<StoreRig>(folder.url());
    }
    Folder folder;
    // a and b are different PNG byte strings, so a read shows which image landed where.
    const QByteArray a = pngBytes(Qt::red);
    const QByteArray b = pngBytes(Qt::green);
    std::unique_ptr<StoreRig> rig;
};

} // namespace

TEST_F(Filing, FilingIntoANewSubfolderCreatesItMovesTheFileAndCountsIt)
{
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    // The spy is attached after the item is fetched, so it counts only signals raised by the
    // fileItem call below.
    QSignalSpy countsChanged(rig->store.get(), &FolderStore::filedCountsChanged);
    // The destination " Cats\t" is trimmed to Cats; nullopt in the outcome means the file kept its
    // own name.
    EXPECT_EQ(
        rig->store->fileItem(item, QStringLiteral(" Cats\t")), FilingOutcome::filed(item, std::nullopt));
    EXPECT_EQ(folder.read(QStringLiteral("Cats/a.png")), a);
    EXPECT_FALSE(folder.exists(QStringLiteral("a.png")));
    EXPECT_EQ(rig->filenames(), QStringList{QStringLiteral("b.png")});
    // The count is asked for as "cats" yet finds Cats: with only one spelling on disk, filedCount
    // matches names regardless of letter case.
    EXPECT_EQ(rig->store->filedCount(QStringLiteral("cats")), 1);
    EXPECT_EQ(countsChanged.count(), 1);
    // The single undo step records the item, where it now lies, and nullopt for a name that did
    // not change.
    EXPECT_EQ(rig->store->undoStack(),
        (QList<UndoableAction>{Move{item, folder.url(QStringLiteral("Cats/a.png")), std::nullopt}}));
}

TEST_F(Filing, ATakenNameGetsTheNextFreeNumberAndUndoBringsTheFileBackUnderItsOwnName)
{
    folder.write(QStringLiteral("Cats/a.png"), "first");
    folder.write(QStringLiteral("Cats/a-2.png"), "second");
    // The reload makes the store count the two files planted in Cats, giving 2.
    rig->store->reload();
    EXPECT_EQ(rig->store->filedCount(QStringLiteral("Cats")), 2);
    const ImageItem item = rig->item(QStringLiteral("a.png"));

    // a.png and a-2.png are taken, so the next free number is 3 and the image lands as a-3.png
    // without touching either file.
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")),
        FilingOutcome::filed(item, QStringLiteral("a-3.png")));
    EXPECT_EQ(folder.read(QStringLiteral("Cats/a-3.png")), a);
    EXPECT_EQ(folder.read(QStringLiteral("Cats/a.png")), "first");
    EXPECT_EQ(rig->store->filedCount(QStringLiteral("Cats")), 3);

    // Undo moves Cats/a-3.png back to a.png, the name it had before filing, not a-3.png.
    EXPECT_EQ(rig->store->undo(), FilingOutcome::undone(item));
    EXPECT_EQ(folder.read(QStringLiteral("a.png")), a);
    EXPECT_FALSE(folder.exists(QStringLiteral("Cats/a-3.png")));
    ASSERT_FALSE(rig->store->items().isEmpty());
    // The returned item is appended at the end of the listing rather than put back in its old
    // position.
    EXPECT_EQ(rig->store->items().last(), item);
    EXPECT_EQ(rig->store->filedCount(QStringLiteral("Cats")), 2);
    EXPECT_TRUE(rig->store->undoStack().isEmpty());
    // With the stack emptied by the one undo, a further undo reports nothingToUndo instead of
    // failing.
    EXPECT_EQ(rig->store->undo(), FilingOutcome::nothingToUndo());
}

TEST_F(Filing, ANameTakenByAnotherProgramDuringTheMoveGivesTheNextFreeNumber)
{
    // beforePlacing receives the destination path as bytes just before the store places the file.
    // The exists check makes the intruding write happen only once, so the store's retry under a
    // new name is not raced again.
    auto racing = std::make_shared<RacingFileSystem>();
    racing->beforePlacing = [&](const QByteArray& to) {
        if (to.endsWith("/Cats/a.png") && !folder.exists(QStringLiteral("Cats/a.png")))
            folder.write(QStringLiteral("Cats/a.png"), "theirs");
    };
    const StoreRig raced(folder.url(), racing);
    const ImageItem item = raced.item(QStringLiteral("a.png"));
    // The store finds Cats/a.png taken at the moment of placing and falls back to a-2.png, leaving
    // the other program's file as it was.
    EXPECT_EQ(raced.store->fileItem(item, QStringLiteral("Cats")),
        FilingOutcome::filed(item, QStringLiteral("a-2.png")));
    EXPECT_EQ(folder.read(QStringLiteral("Cats/a.png")), "theirs");
    EXPECT_EQ(folder.read(QStringLiteral("Cats/a-2.png")), a);
    // Undo still returns the image to a.png in the working folder, whatever name it got in Cats.
    EXPECT_EQ(raced.store->undo(), FilingOutcome::undone(item));
    EXPECT_EQ(folder.read(QStringLiteral("a.png")), a);
}

TEST_F(Filing, AWorkingFolderRemovedBehindTheStoresBackIsNotMadeAgain)
{
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    // The whole working folder vanishes after the item was taken from the listing.
    ASSERT_TRUE(QDir(folder.path()).removeRecursively());
    // The failure carries the system's error text. Lines below show that neither the working
    // folder nor Cats is recreated, and that no undo step is pushed.
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")),
        FilingOutcome::failed(QStringLiteral("Couldn’t move a.png: No such file or directory")));
    EXPECT_FALSE(QFileInfo::exists(folder.path()));
    EXPECT_TRUE(rig->store->undoStack().isEmpty());
}

TEST_F(Filing, ADestinationReachesASubfolderThatDiffersOnlyInLetterCase)
{
    // Cats already holds c.png, so after the reload its count is 1.
    folder.write(QStringLiteral("Cats/c.png"), "c");
    rig->store->reload();
    const ImageItem itemA = rig->item(QStringLiteral("a.png"));
    // " cats " is trimmed and matched to the existing Cats, so no lowercase folder is made
    // (checked below) and the count rises to 2.
    EXPECT_EQ(
        rig->store->fileItem(itemA, QStringLiteral(" cats ")), FilingOutcome::filed(itemA, std::nullopt));
    EXPECT_EQ(folder.read(QStringLiteral("Cats/a.png")), a);
    EXPECT_FALSE(folder.exists(QStringLiteral("cats")));
    EXPECT_EQ(rig->store->filedCount(QStringLiteral("cats")), 2);

    // Where both spellings exist the exact one is taken, and each keeps its own count.
    folder.makeFolder(QStringLiteral("cats"));
    // Now both spellings exist; the reload picks up the empty lowercase folder with a count of 0.
    rig->store->reload();
    const ImageItem itemB = rig->item(QStringLiteral("b.png"));
    // An exact match wins over a case-insensitive one, so b.png goes into cats, not Cats.
    EXPECT_EQ(rig->store->fileItem(itemB, QStringLiteral("cats")), FilingOutcome::filed(itemB, std::nullopt));
    EXPECT_EQ(folder.read(QStringLiteral("cats/b.png")), b);
    EXPECT_EQ(rig->store->filedCount(QStringLiteral("cats")), 1);
    EXPECT_EQ(rig->store->undo(), FilingOutcome::undone(itemB));
    // Undo takes b.png out of cats again, bringing its count back to 0 while Cats keeps 2.
    EXPECT_EQ(rig->store->filedCount(QStringLiteral("cats")), 0);
    EXPECT_EQ(rig->store->filedCount(QStringLiteral("Cats")), 2);
    EXPECT_EQ(rig->store->filedCount(QStringLiteral("CATS")), 2) << "neither exact: the same one every time";
}

TEST_F(Filing, ALinkIntoTheStoresOwnFolderTakesNothing)
{
    // .plenoria/originals is the store's own folder. Keep links into it, and keeps links to
    // .plenoria itself.
    folder.makeFolder(QStringLiteral(".plenoria/originals"));
    ASSERT_TRUE(
        QFile::link(folder.path(QStringLiteral(".plenoria/originals")), folder.path(QStringLiteral("Keep"))));
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral(".plenoria")), folder.path(QStringLiteral("keeps"))));
    rig->store->reload();
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    const auto before = folder.snapshot();
    // Each refusal names the link as it is spelt on disk: "KEEPS" is matched to keeps and reported
    // as “keeps”.
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Keep")),
        FilingOutcome::failed(QStringLiteral("Couldn’t move a.png: “Keep” leads into .plenoria.")));
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("KEEPS")),
        FilingOutcome::failed(QStringLiteral("Couldn’t move a.png: “keeps” leads into .plenoria.")));
    // Nor one back to the working folder, by whatever path.
    ASSERT_TRUE(QFile::link(QStringLiteral("."), folder.path(QStringLiteral("Self"))));
    // Self is a relative link to "." and Again reaches the working folder through Cats/..; Cats is
    // created afterwards so Again resolves when it is used.
    ASSERT_TRUE(QFile::link(folder.path(QStringLiteral("Cats/..")), folder.path(QStringLiteral("Again"))));
    folder.makeFolder(QStringLiteral("Cats"));
    // Both links resolve to the working folder itself, so each is refused with its own name in the
    // message.
    for (const QString name : {"Self", "Again"})
        EXPECT_EQ(rig->store->fileItem(item, name),
            FilingOutcome::failed("Couldn’t move a.png: “" + name + "” leads back into the working folder."));
    // Only .png entries are compared, because the links created above were added to the folder
    // after the first snapshot.
    EXPECT_EQ(folder.snapshot().filter(QStringLiteral(".png")), before.filter(QStringLiteral(".png")));
    EXPECT_TRUE(rig->store->undoStack().isEmpty());
}

TEST_F(Filing, BadDestinationNamesChangeNothing)
{
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    const auto before = folder.snapshot();
    // A blank name is skipped rather than failed: it counts as no destination, not as a bad one.
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral(" \t ")),
        FilingOutcome::skipped(QStringLiteral("No destination set for that key.")));
    // A slash, "..", and a trailing newline are all refused. The message drops the spaces around
    // ".." but keeps the newline of "Cats\n".
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats/Dogs")),
        FilingOutcome::failed(QStringLiteral("“Cats/Dogs” isn’t a valid folder name.")));
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral(" .. ")),
        FilingOutcome::failed(QStringLiteral("“..” isn’t a valid folder name.")));
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats\n")),
        FilingOutcome::failed(QStringLiteral("“Cats\n” isn’t a valid folder name.")));
    EXPECT_EQ(folder.snapshot(), before);
    EXPECT_TRUE(rig->store->undoStack().isEmpty());

    // A rig with no working folder refuses any filing before looking at the name.
    StoreRig none(std::nullopt);
    EXPECT_EQ(none.store->fileItem(item, QStringLiteral("Cats")),
        FilingOutcome::failed(QStringLiteral("No working folder.")));
}

TEST_F(Filing, UndoNeverOverwritesAFileThatTookTheOldPlace)
{
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    // ASSERT rather than EXPECT, since every later step depends on the image having left a.png.
    ASSERT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")).kind, FilingOutcome::Kind::filed);
    // A new file takes a.png's place while the image sits in Cats.
    folder.write(QStringLiteral("a.png"), "newcomer");

    // Undo refuses rather than overwrite. Both files stay as they are, and the step stays on the
    // stack so it can be retried.
    EXPECT_EQ(rig->store->undo(),
        FilingOutcome::failed(QStringLiteral("Can’t undo: something now occupies a.png.")));
    EXPECT_EQ(folder.read(QStringLiteral("a.png")), "newcomer");
    EXPECT_EQ(folder.read(QStringLiteral("Cats/a.png")), a);
    EXPECT_EQ(rig->store->undoStack().size(), 1);

    QFile::remove(folder.path(QStringLiteral("a.png")));
    // Once the newcomer is gone, the same step succeeds.
    EXPECT_EQ(rig->store->undo(), FilingOutcome::undone(item));
}

TEST_F(Filing, AnUndoWhoseFileWasRemovedElsewhereIsDroppedAndOlderStepsStayReachable)
{
    const ImageItem itemA = rig->item(QStringLiteral("a.png"));
    const ImageItem itemB = rig->item(QStringLiteral("b.png"));
    ASSERT_EQ(rig->store->fileItem(itemA, QStringLiteral("Cats")).kind, FilingOutcome::Kind::filed);
    ASSERT_EQ(rig->store->fileItem(itemB, QStringLiteral("Cats")).kind, FilingOutcome::Kind::filed);
    // b.png's filed copy is removed outside the store, so the newest undo step points at nothing.
    QFile::remove(folder.path(QStringLiteral("Cats/b.png")));

    // The failed step is dropped from the stack rather than kept, so the older step for a.png
    // becomes the top and undoes normally.
    EXPECT_EQ(rig->store->undo(),
        FilingOutcome::failed(
            QStringLiteral("Can’t undo: b.png is no longer in Cats, so that step was dropped.")));
    EXPECT_EQ(rig->store->undoStack().size(), 1);
    EXPECT_EQ(rig->store->undo(), FilingOutcome::undone(itemA));
    EXPECT_EQ(folder.read(QStringLiteral("a.png")), a);
}

TEST_F(Filing, AFiledImageTakesItsBackupAlongSoNoLaterImageInheritsIt)
{
    // writeBackup gives a.png a backup, which the checks below find in .plenoria/originals/a.png.
    folder.writeBackup(QStringLiteral("a.png"), "original of a", a);
    // Both names taken, each by its own count: the toast says which name the image and its backup got.
    folder.write(QStringLiteral("Cats/a.png"), "first");
    folder.write(QStringLiteral("Cats/a-2.png"), "second");
    folder.write(QStringLiteral(".plenoria/displaced/a.png"), "an older edit");
    rig->store->reload();
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    // Each destination is numbered by what already occupies it. Cats holds a.png and a-2.png, so
    // the image becomes a-3.png; displaced holds a.png, so the backup becomes a-2.png.
    EXPECT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")),
        FilingOutcome::filed(item, QStringLiteral("a-3.png"),
            "a.png exists. a-3.png created. Its backup is kept in .plenoria/displaced as a-2.png. Press "
            "Ctrl+Z to undo."));
    EXPECT_FALSE(folder.exists(QStringLiteral(".plenoria/originals/a.png")));
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/displaced/a-2.png")), "original of a");
    // The backup left originals with the image, so no listed file counts as edited.
    EXPECT_TRUE(rig->store->editedFilenames().isEmpty());

    // A newcomer of the same name is not edited; once it leaves, undo restores image and backup.
    folder.write(QStringLiteral("a.png"), "newcomer");
    rig->store->reload();
    // The newcomer under the old name has no backup of its own, so it is not marked edited.
    EXPECT_FALSE(rig->store->editedFilenames().contains(QStringLiteral("a.png")));
    // The newcomer is removed so the undo below has a free a.png to return to.
    QFile::remove(folder.path(QStringLiteral("a.png")));
    rig->store->reload();
    // Undo brings the backup back from displaced/a-2.png into originals/a.png. The unrelated
    // displaced/a.png is left alone, and a.png counts as edited again.
    EXPECT_EQ(rig->store->undo(), FilingOutcome::undone(item));
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/originals/a.png")), "original of a");
    EXPECT_FALSE(folder.exists(QStringLiteral(".plenoria/displaced/a-2.png")));
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/displaced/a.png")), "an older edit");
    EXPECT_EQ(rig->store->editedFilenames(), QSet<QString>{QStringLiteral("a.png")});

    // Set aside under the next free name and gone since, the backup is named by the name it had there.
    ASSERT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")).kind, FilingOutcome::Kind::filed);
    ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral(".plenoria/displaced/a-2.png"))));
    // The undo message names the backup by the a-2.png name it was given in displaced, not by
    // a.png.
    EXPECT_EQ(rig->store->undo(),
        FilingOutcome::undone(
            item, "Moved a.png back. Its backup is no longer in .plenoria/displaced as a-2.png."));
}

TEST_F(Filing, UndoLeavesABackupSetAsideWhenAnotherImageHasOneUnderThatNameAndSaysWhenItIsGone)
{
    // The message for the two cases where the set-aside backup can no longer be found.
    const QString noLonger = "Moved a.png back. Its backup is no longer in .plenoria/displaced as a.png.";
    // What becomes of the backup set aside while a.png is filed, what the undo says, and the files left.
    struct Case {
        std::function<void()> meanwhile;
        QString message;
        QStringList plenoria;
    };
    // First case: another original takes originals/a.png, so the backup stays in displaced.
    // Second: the backup is renamed and not found. Third: .plenoria is removed and undo recreates
    // none of it.
    const std::vector<Case> cases{
        {[&] { folder.write(".plenoria/originals/a.png", "someone else's original"); },
            "Moved a.png back, but its backup stays in .plenoria/displaced as a.png: another backup has that "
            "name.",
            {".plenoria/", ".plenoria/displaced/", ".plenoria/displaced/a.png original of a",
                ".plenoria/originals/", ".plenoria/originals/a.png someone else's original"}},
        {[&] {
             QFile::rename(
                 folder.path(".plenoria/displaced/a.png"), folder.path(".plenoria/displaced/kept.png"));
         },
            noLonger,
            {".plenoria/", ".plenoria/displaced/", ".plenoria/displaced/kept.png original of a",
                ".plenoria/originals/"}},
        // Nothing is made for a backup that isn't there.
        {[&] { QDir(folder.path(".plenoria")).removeRecursively(); }, noLonger, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        // Each case starts from a .plenoria holding only originals/a.png, so the filing below sets
        // the backup aside as displaced/a.png.
        QDir(folder.path(".plenoria")).removeRecursively();
        folder.write(QStringLiteral(".plenoria/originals/a.png"), "original of a");
        rig->store->reload();
        // The item is fetched again because the previous case's undo returned a.png to the
        // listing.
        const ImageItem item = rig->item(QStringLiteral("a.png"));
        ASSERT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")).kind, FilingOutcome::Kind::filed);
        c.meanwhile();
        EXPECT_EQ(rig->store->undo(), FilingOutcome::undone(item, c.message));
        EXPECT_EQ(folder.read(QStringLiteral("a.png")), a);
        QStringList left;
        // Only the text before the first space of a snapshot entry is used as the path. Folder
        // entries end in '/'; file entries get their contents appended so names and bytes are
        // compared together.
        for (const QString& entry : folder.snapshot().filter(QRegularExpression("^\\.plenoria/"))) {
            const QString path = entry.section(' ', 0, 0);
            left.append(path.endsWith('/') ? path : path + ' ' + folder.read(path));
        }
        EXPECT_EQ(left, c.plenoria);
    }
}

TEST_F(Filing, UndoAfterChangingFoldersActsInTheFolderWhereTheFilingHappened)
{
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    ASSERT_EQ(rig->store->fileItem(item, QStringLiteral("Cats")).kind, FilingOutcome::Kind::filed);

    // A second working folder with its own image and a Cats subfolder holding one file.
    Folder other;
    other.write(QStringLiteral("z.png"), pngBytes(Qt::blue));
    other.write(QStringLiteral("Cats/y.png"), pngBytes(Qt::blue));
    rig->store->setWorkingFolder(other.url(), true);
    // After the switch, counts describe the other folder: its Cats holds y.png, so 1.
    ASSERT_EQ(rig->store->filedCount(QStringLiteral("Cats")), 1);

    // The undo step recorded the first folder, so a.png returns there even though the store now
    // shows another folder.
    EXPECT_EQ(rig->store->undo(), FilingOutcome::undone(item));
    EXPECT_EQ(folder.read(QStringLiteral("a.png")), a);
    EXPECT_EQ(rig->filenames(), QStringList{QStringLiteral("z.png")}) << "the image lies in the other folder";
    EXPECT_EQ(rig->store->filedCount(QStringLiteral("Cats")), 1) << "another folder's count is not touched";
}

// freeName returns the name unchanged when it is free. Otherwise it inserts -N before the last
// extension, starting at 2 and skipping taken numbers. A leading dot does not begin an extension,
// so .hidden becomes .hidden-2.
TEST(FreeName, NumbersGoBeforeTheLastExtension)
{
    Folder folder;
    FileOperations files;
    for (const char* name : {"a.png", "a.tar.gz", "notes", ".hidden", "a-2.png"})
        folder.write(QString::fromLatin1(name), "x");
    EXPECT_EQ(files.freeName(folder.path(), QStringLiteral("free.png")), QStringLiteral("free.png"));
    EXPECT_EQ(files.freeName(folder.path(), QStringLiteral("a.png")), QStringLiteral("a-3.png"));
    EXPECT_EQ(files.freeName(folder.path(), QStringLiteral("a.tar.gz")), QStringLiteral("a.tar-2.gz"));
    EXPECT_EQ(files.freeName(folder.path(), QStringLiteral("notes")), QStringLiteral("notes-2"));
    EXPECT_EQ(files.freeName(folder.path(), QStringLiteral(".hidden")), QStringLiteral(".hidden-2"));

    StoreRig rig(folder.url());
    // uniqueDestination takes only the source's file name into the given folder. a.png and a-2.png
    // are taken there, so it yields a-3.png with its flag set to true.
    EXPECT_EQ(rig.store->uniqueDestination(folder.url(QStringLiteral("elsewhere/a.png")), folder.url()),
        (FolderStore::UniqueDestination{folder.url(QStringLiteral("a-3.png")), true}));
}
