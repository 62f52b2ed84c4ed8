/*
 * Tests renaming an image through FolderStore, using a StoreRig built over a temporary folder that
 * holds two small PNGs, a.png and b.png. Each test calls rename and then undo on the store. It
 * then checks the outcome value, the files and backups left on disk, the store's item list, its
 * undo stack and its set of edited names. A refused rename must leave the folder snapshot and the
 * undo stack as they were. A second fixture runs the same store on a case-insensitive file system,
 * where a case-only rename names the same file rather than a different one.
 */
#include "StoreTestSupport.h"
#include "store/FolderStore.h"
#include "store/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace plenoria;
using namespace plenoria::test;

namespace {

struct Renaming : testing::Test {
    // The files are written before the rig is built, so the store's first scan already lists both
    // images. A default, null file system is passed on to StoreRig as given.
    void start(std::shared_ptr<FileSystem> fileSystem = {})
    {
        folder.write(QStringLiteral("a.png"), a);
        folder.write(QStringLiteral("b.png"), b);
        rig = std::make_unique<StoreRig>(folder.url(), std::move(fileSystem));
    }
    void SetUp() override { start(); }
    QStringList namesOnDisk(const QString& relative = {}) const
    {
        // Hidden files are listed too, so a temporary or holding file left behind by a rename
        // would show up. The name sort is case-sensitive, which puts "Cat.png" before "a.png".
        return QDir(folder.path(relative)).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    Folder folder;
    // The two colours give the images different bytes, so reading a file tells which image it now
    // holds.
    const QByteArray a = pngBytes(Qt::red);
    const QByteArray b = pngBytes(Qt::green);
    std::unique_ptr<StoreRig> rig;
};

struct CaseInsensitiveRenaming : Renaming {
    // Only the file system differs; the files written and the rig built are the same as in
    // Renaming.
    void SetUp() override { start(std::make_shared<CaseInsensitiveFileSystem>()); }
};

} // namespace

TEST_F(Renaming, EveryRefusalHasItsSentenceAndChangesNothing)
{
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    const auto before = folder.snapshot();
    const auto failed = [](const char* text) { return RenameOutcome::failed(QString::fromUtf8(text)); };
    // A name made only of whitespace counts as empty.
    EXPECT_EQ(rig->store->rename(item, QStringLiteral(" \n\t")), failed("A file needs a name."));
    EXPECT_EQ(
        rig->store->rename(item, QStringLiteral("x/y.png")), failed("A name can’t contain “/” or “:”."));
    EXPECT_EQ(
        rig->store->rename(item, QStringLiteral("x:y.png")), failed("A name can’t contain “/” or “:”."));
    // The new name is trimmed before it is compared. The current name padded with whitespace is
    // therefore no change at all and reports unchanged, not renamed.
    EXPECT_EQ(rig->store->rename(item, QStringLiteral(" a.png\n")), RenameOutcome::unchanged());
    EXPECT_EQ(rig->store->rename(item, QStringLiteral(".")), failed("That name isn’t allowed here."));
    EXPECT_EQ(rig->store->rename(item, QStringLiteral("..")), failed("That name isn’t allowed here."));
    // An embedded NUL character is refused, even when what precedes it is the name of an existing
    // file.
    EXPECT_EQ(rig->store->rename(item, QStringLiteral("b.png") + QChar(0) + QStringLiteral("x")),
        failed("That name isn’t allowed here."));
    // The store's own folder name, which would block every later backup.
    EXPECT_EQ(
        rig->store->rename(item, QStringLiteral(" .plenoria ")), failed("That name isn’t allowed here."));
    // The store's folder name is refused whatever its letter case.
    EXPECT_EQ(rig->store->rename(item, QStringLiteral(".Plenoria")), failed("That name isn’t allowed here."));
    // A temporary file's name, which the next sweep would take for a leftover and delete.
    EXPECT_EQ(rig->store->rename(item, QStringLiteral(".plenoria-1f.tmp")),
        failed("That name isn’t allowed here."));
    EXPECT_EQ(rig->store->rename(item, QStringLiteral("b.png")), failed("“b.png” already exists."));
    // None of the refusals above touched the folder or pushed anything onto the undo stack. The
    // one rename below that goes through comes after these checks because it does change the
    // folder.
    EXPECT_EQ(folder.snapshot(), before);
    EXPECT_TRUE(rig->store->undoStack().isEmpty());
    // Not a name the sweep takes ("g" is no hexadecimal digit): hidden, as any name with a full stop first.
    EXPECT_EQ(
        rig->store->rename(item, QStringLiteral(".plenoria-1g.tmp")).kind, RenameOutcome::Kind::renamed);

    // The item comes from the other rig; a store with no working folder refuses the rename with
    // its own sentence.
    StoreRig none(std::nullopt);
    EXPECT_EQ(none.store->rename(item, QStringLiteral("c.png")), failed("No working folder."));
}

TEST_F(Renaming, ARenamedImageIsReadAfreshAndUndoGivesBackItsName)
{
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    // Leading and trailing spaces are trimmed, so the file lands at party.png.
    const RenameOutcome outcome = rig->store->rename(item, QStringLiteral("  party.png "));
    ASSERT_EQ(outcome.kind, RenameOutcome::Kind::renamed);
    // A rename to another image name hands back a fresh item read from the new file, not the old
    // item with its name changed.
    ASSERT_TRUE(outcome.newItem);
    EXPECT_EQ(outcome.newItem->url, folder.url(QStringLiteral("party.png")));
    EXPECT_EQ(outcome.newItem->filename, QStringLiteral("party.png"));
    EXPECT_EQ(rig->filenames(), (QStringList{QStringLiteral("b.png"), QStringLiteral("party.png")}));
    EXPECT_EQ(folder.read(QStringLiteral("party.png")), a);
    // A single Rename entry records the old item and the new URL; its third value is empty here.
    EXPECT_EQ(rig->store->undoStack(),
        (QList<UndoableAction>{Rename{item, folder.url(QStringLiteral("party.png")), std::nullopt}}));

    // Undo reports the item as it was before the rename.
    EXPECT_EQ(rig->store->undo(), FilingOutcome::renameUndone(item));
    EXPECT_EQ(folder.read(QStringLiteral("a.png")), a);
    EXPECT_EQ(namesOnDisk(), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
    ASSERT_EQ(rig->store->items().size(), 2);
    // The restored item compares equal as a whole and comes back at the end of the list, after
    // b.png, not at its sorted place.
    EXPECT_EQ(rig->store->items().last(), item);
}

TEST_F(Renaming, ANameThatIsNoImageTakesTheFileOutOfTheListUntilUndone)
{
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    // A name that is no image still renames the file but yields no new item. The image leaves the
    // list while its bytes stay on disk under a.txt.
    EXPECT_EQ(rig->store->rename(item, QStringLiteral("a.txt")), RenameOutcome::renamed(std::nullopt));
    EXPECT_EQ(rig->filenames(), QStringList{QStringLiteral("b.png")});
    EXPECT_EQ(folder.read(QStringLiteral("a.txt")), a);
    // Undo works even though the renamed file was never listed.
    EXPECT_EQ(rig->store->undo(), FilingOutcome::renameUndone(item));
    EXPECT_EQ(rig->filenames(), (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}));
}

TEST_F(Renaming, UndoRefusesWhenAnotherFileTookTheOldName)
{
    const ImageItem item = rig->item(QStringLiteral("a.png"));
    ASSERT_EQ(rig->store->rename(item, QStringLiteral("c.png")).kind, RenameOutcome::Kind::renamed);
    // Another file takes the old name after the rename.
    folder.write(QStringLiteral("a.png"), "newcomer");
    EXPECT_EQ(rig->store->undo(),
        FilingOutcome::failed(QStringLiteral("Can’t undo: something now occupies a.png.")));
    // The newcomer is neither overwritten nor moved, and the renamed image stays at c.png.
    EXPECT_EQ(folder.read(QStringLiteral("a.png")), "newcomer");
    EXPECT_EQ(folder.read(QStringLiteral("c.png")), a);
    // The refused undo stays on the stack, so it can be tried again once a.png is free.
    EXPECT_EQ(rig->store->undoStack().size(), 1);
}

TEST_F(Renaming, TheBackupTravelsWithTheImageAndAStaleOneIsSetAsideNotDeleted)
{
    // This writes a backup for a.png, plus a stale backup named c.png that no image matches.
    folder.writeBackup(QStringLiteral("a.png"), "original of a", a);
    folder.write(QStringLiteral(".plenoria/originals/c.png"), "original of a long-gone c");
    // The reload lets the store pick up backups written behind its back.
    rig->store->reload();
    const ImageItem item = rig->item(QStringLiteral("a.png"));

    ASSERT_EQ(rig->store->rename(item, QStringLiteral("c.png")).kind, RenameOutcome::Kind::renamed);
    EXPECT_FALSE(folder.exists(QStringLiteral(".plenoria/originals/a.png")));
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/originals/c.png")), "original of a");
    // The stale backup that stood in the way is moved to the displaced folder, not deleted.
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/displaced/c.png")), "original of a long-gone c");
    // The edited name follows the backup to c.png.
    EXPECT_EQ(rig->store->editedFilenames(), QSet<QString>{QStringLiteral("c.png")});

    EXPECT_EQ(rig->store->undo(), FilingOutcome::renameUndone(item));
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/originals/a.png")), "original of a");
    EXPECT_FALSE(folder.exists(QStringLiteral(".plenoria/originals/c.png")));
    EXPECT_EQ(rig->store->editedFilenames(), QSet<QString>{QStringLiteral("a.png")});

    // A second stale one under the same name, a folder this time, is set aside as a file would be,
    // under its own free name.
    folder.write(QStringLiteral(".plenoria/originals/c.png/inside.png"), "another stale c");
    const RenameOutcome again
        = rig->store->rename(rig->item(QStringLiteral("a.png")), QStringLiteral("c.png"));
    EXPECT_EQ(again.kind, RenameOutcome::Kind::renamed);
    EXPECT_EQ(again.message, QString());
    // displaced/c.png is already taken by the first stale backup, so this one gets the next free
    // numbered name, c-2.png.
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/displaced/c-2.png/inside.png")), "another stale c");
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/originals/c.png")), "original of a");

    // Whatever has the image's name there, a folder too, goes with it and comes back with the undo.
    ASSERT_EQ(rig->store->undo().kind, FilingOutcome::Kind::renameUndone);
    ASSERT_TRUE(QFile::remove(folder.path(QStringLiteral(".plenoria/originals/a.png"))));
    folder.write(QStringLiteral(".plenoria/originals/a.png/inside.png"), "not a backup");
    // An empty message means the rename went through with nothing to report.
    ASSERT_EQ(
        rig->store->rename(rig->item(QStringLiteral("a.png")), QStringLiteral("d.png")).message, QString());
    EXPECT_EQ(rig->store->undo(), FilingOutcome::renameUndone(item));
    // The folder standing at the backup's name moved along to d.png's name and came back intact.
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/originals/a.png/inside.png")), "not a backup");
}

TEST_F(Renaming, ACaseOnlyRenameNeverTakesTheNameOfADifferentFile)
{
    // On this case-sensitive volume Cat.png is a file of its own, beside a.png and b.png.
    folder.write(QStringLiteral("Cat.png"), "Cat");
    folder.writeBackup(QStringLiteral("Cat.png"), "original of Cat", "Cat");
    rig->store->reload();
    const ImageItem item = rig->item(QStringLiteral("Cat.png"));
    // A case-only rename to a spelling no file holds goes through, and the backup follows under
    // the new spelling.
    ASSERT_EQ(rig->store->rename(item, QStringLiteral("CAT.png")).kind, RenameOutcome::Kind::renamed);
    EXPECT_EQ(folder.read(QStringLiteral("CAT.png")), "Cat");
    EXPECT_EQ(folder.read(QStringLiteral(".plenoria/originals/CAT.png")), "original of Cat");
    // The edited set holds the name in lower case, whatever the spelling on disk. After the undo
    // in the case-insensitive test it still reads "cat.png".
    EXPECT_EQ(rig->store->editedFilenames(), QSet<QString>{QStringLiteral("cat.png")});

    // Here cat.png is a distinct third file, so a rename to that spelling must be refused like any
    // existing name.
    folder.write(QStringLiteral("cat.png"), "another cat");
    rig->store->reload();
    EXPECT_EQ(rig->store->rename(rig->item(QStringLiteral("CAT.png")), QStringLiteral("cat.png")),
        RenameOutcome::failed(QStringLiteral("“cat.png” already exists.")));
    EXPECT_EQ(folder.read(QStringLiteral("cat.png")), "another cat");
    EXPECT_EQ(folder.read(QStringLiteral("CAT.png")), "Cat");

    // Undo does not take the old spelling from a file that now holds it either.
    folder.write(QStringLiteral("Cat.png"), "third cat");
    // Undo is refused just as when another name is taken, and neither file changes.
    EXPECT_EQ(rig->store->undo(),
        FilingOutcome::failed(QStringLiteral("Can’t undo: something now occupies Cat.png.")));
    EXPECT_EQ(folder.read(QStringLiteral("Cat.png")), "third cat");
    // Its record came along with the backup, which still serves it.
    ASSERT_EQ(rig->store->putBackOriginal(rig->item(QStringLiteral("CAT.png"))).kind,
        RestorationOutcome::Kind::saved);
    // The put-back content is the backup's, replacing the renamed file's.
    EXPECT_EQ(folder.read(QStringLiteral("CAT.png")), "original of Cat");
}

TEST_F(CaseInsensitiveRenaming, ACaseOnlyRenameOfTheSameFileGoesThroughAndBack)
{
    folder.write(QStringLiteral("Cat.png"), "Cat");
    folder.writeBackup(QStringLiteral("Cat.png"), "original of Cat", "Cat");
    rig->store->reload();
    const ImageItem item = rig->item(QStringLiteral("Cat.png"));

    // On this volume "cat.png" exists already: it is the same file.
    EXPECT_EQ(rig->store->rename(item, QStringLiteral("b.PNG")),
        RenameOutcome::failed(QStringLiteral("“b.PNG” already exists.")));
    // Its holding folder's name taken by a link: the image never goes where no scan would give it back.
    const Folder elsewhere;
    // The holding folder's path is derived from the working folder and the current name. A
    // symbolic link put there first makes the rename fail with the system's "File exists" text and
    // leaves Cat.png untouched.
    const QString holding = TemporaryFiles::holdingFolderPathFor(folder.path(), QStringLiteral("Cat.png"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), holding));
    EXPECT_EQ(rig->store->rename(item, QStringLiteral("cat.png")),
        RenameOutcome::failed(QStringLiteral("Couldn’t rename Cat.png: File exists")));
    EXPECT_EQ(folder.read(QStringLiteral("Cat.png")), "Cat");
    ASSERT_TRUE(QFile::remove(holding));
    // With the link gone, the same rename goes through.
    const RenameOutcome outcome = rig->store->rename(item, QStringLiteral("cat.png"));
    ASSERT_EQ(outcome.kind, RenameOutcome::Kind::renamed) << outcome.message.toStdString();
    // No holding file or folder is left at the top level, hidden ones included.
    EXPECT_EQ(namesOnDisk(),
        (QStringList{QStringLiteral("a.png"), QStringLiteral("b.png"), QStringLiteral("cat.png")}));
    // Only the backup's spelling changes; there is still a single backup.
    EXPECT_EQ(namesOnDisk(QStringLiteral(".plenoria/originals")), QStringList{QStringLiteral("cat.png")});
    EXPECT_EQ(folder.read(QStringLiteral("cat.png")), "Cat");

    EXPECT_EQ(rig->store->undo(), FilingOutcome::renameUndone(item));
    EXPECT_EQ(namesOnDisk(),
        (QStringList{QStringLiteral("Cat.png"), QStringLiteral("a.png"), QStringLiteral("b.png")}));
    // Undo restores the old spelling for both the image and its backup.
    EXPECT_EQ(namesOnDisk(QStringLiteral(".plenoria/originals")), QStringList{QStringLiteral("Cat.png")});
    EXPECT_EQ(rig->store->editedFilenames(), QSet<QString>{QStringLiteral("cat.png")});
}
