/*
 * Tests committing, cancelling and undoing renames, and putting back an edited image's original,
 * through a KeyboardRig's controller. Local helpers give an image a backup of another size along
 * with its record, read an image's width, and fetch a store item by filename for commitRename.
 * Each test checks the files on disk, the selection, the interaction mode, toasts and beeps after
 * the call.
 */
#include "KeyboardSupport.h"

#include <QImageReader>
#include <gtest/gtest.h>

using namespace plenoria;
using namespace plenoria::test;

namespace {

// Gives `name` a backup of a different size, with the record a save with backup on would have left.
void makeEdited(KeyboardRig& rig, const QString& name, int backupSide)
{
    // The backups folder has to exist before a backup file is written into it.
    ASSERT_TRUE(QDir().mkpath(FolderStore::backupsFolderPath(rig.folder.path({}))));
    // The backup is square with side backupSide, so its width tells it apart from the current
    // image.
    rig.folder.addPng(QStringLiteral(".plenoria/originals/") + name, backupSide, backupSide);
    QFile image(rig.folder.path(name));
    // The record stores the content of the current image, read here in full.
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    FileOperations files;
    // Writing this record makes the store list the image as edited, as the put-back test asserts.
    ASSERT_TRUE(BackupRecords(files, rig.folder.path({}))
                    .write(name, {BackupRecords::contentOf(image.readAll())})
                    .ok());
    // Refresh picks up the new record and backup.
    rig.controller->refresh();
}

int widthOf(const QString& path)
{
    // QImageReader reads the size from the file's header; an unreadable file gives an invalid
    // size.
    return QImageReader(path).size().width();
}

ImageItem listed(KeyboardRig& rig, const QString& name)
{
    for (const ImageItem& item : rig.folder.store().items()) {
        if (item.filename == name)
            return item;
    }
    // A missing name records a test failure but returns an empty item so the test can go on.
    ADD_FAILURE() << "not listed: " << name.toStdString();
    return {};
}

} // namespace

TEST(RenameCommit, ARefusedNameBeepsBeforeItsToastAndKeepsTheFieldOpenOnlyForReturn)
{
    KeyboardRig rig({"a.png", "b.png"});
    rig.controller->setRenamingItemID(rig.folder.url(QStringLiteral("a.png")));

    // A whitespace-only name is refused: one beep, and the toast posted only after it; with the
    // third argument true the rename stays open.
    EXPECT_FALSE(rig.controller->commitRename(listed(rig, "a.png"), QStringLiteral("  "), true));
    EXPECT_EQ(rig.beeps, 1);
    EXPECT_FALSE(rig.toastAtBeep) << "the beep comes before the toast";
    EXPECT_EQ(rig.toast(), QStringLiteral("A file needs a name."));
    EXPECT_EQ(rig.controller->interactionMode(), InteractionMode::renaming);

    // The list is unfocused first so that its regained focus can be checked.
    rig.controller->setListFocused(false);
    // With the third argument false, the clash with b.png still beeps and toasts, but the call
    // returns true, the rename ends and list focus returns, and a.png is untouched.
    EXPECT_TRUE(rig.controller->commitRename(listed(rig, "a.png"), QStringLiteral("b.png"), false));
    EXPECT_EQ(rig.beeps, 2);
    EXPECT_EQ(rig.toast(), QStringLiteral("\u201Cb.png\u201D already exists."));
    EXPECT_FALSE(rig.controller->renamingItemID());
    EXPECT_TRUE(rig.controller->listFocused());
    EXPECT_TRUE(rig.onDisk(QStringLiteral("a.png")));
}

TEST(RenameCommit, ARenameSelectsTheNewNameAndTheSameNameChangesNothing)
{
    KeyboardRig rig({"a.png", "b.png", "c.png"});
    rig.controller->setRenamingItemID(rig.folder.url(QStringLiteral("a.png")));
    // Surrounding spaces are trimmed; the new name sorts after b.png and c.png and is selected,
    // with no toast.
    EXPECT_TRUE(rig.controller->commitRename(listed(rig, "a.png"), QStringLiteral(" zz.png "), true));
    EXPECT_TRUE(rig.onDisk(QStringLiteral("zz.png")));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("zz.png"));
    EXPECT_EQ(rig.filteredNames(), (QStringList{"b.png", "c.png", "zz.png"}));
    EXPECT_EQ(rig.controller->interactionMode(), InteractionMode::browsing);
    EXPECT_FALSE(rig.toast());

    rig.controller->setRenamingItemID(rig.folder.url(QStringLiteral("b.png")));
    // Committing the unchanged name posts no toast, as the equal token shows, yet still ends the
    // rename.
    const qint64 tokens = rig.controller->toastToken();
    EXPECT_TRUE(rig.controller->commitRename(listed(rig, "b.png"), QStringLiteral("b.png"), true));
    EXPECT_EQ(rig.controller->toastToken(), tokens);
    EXPECT_FALSE(rig.controller->renamingItemID());

    // Another image's backup holds the new name and cannot be set aside: the rename stands and says so.
    makeEdited(rig, QStringLiteral("c.png"), 20);
    rig.folder.addPng(QStringLiteral(".plenoria/originals/z.png"));
    rig.folder.addPng(QStringLiteral(".plenoria/displaced"));
    EXPECT_TRUE(rig.controller->commitRename(listed(rig, "c.png"), QStringLiteral("z.png"), true));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("z.png"));
    EXPECT_EQ(rig.toast(),
        QStringLiteral("Renamed c.png to z.png, but its backup stays in .plenoria/originals as c.png: "
                       ".plenoria/displaced "
                       "isn’t a folder."));
    // The rename stands and the toast explains, without any beep.
    EXPECT_EQ(rig.beeps, 0);
}

TEST(RenameCommit, ANameThatLeavesTheImagesHandsTheSelectionToANeighbour)
{
    KeyboardRig rig({"a.png", "b.png", "c.png"});
    // A .txt name drops b.png from the images, so the selection moves on to c.png.
    EXPECT_TRUE(rig.controller->commitRename(listed(rig, "b.png"), QStringLiteral("b.txt"), true));
    EXPECT_TRUE(rig.onDisk(QStringLiteral("b.txt")));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("c.png"));

    // c.png is now last, so its selection passes back to a.png; renaming that too leaves nothing
    // selected.
    EXPECT_TRUE(rig.controller->commitRename(listed(rig, "c.png"), QStringLiteral("c.txt"), true));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("a.png")) << "the last one gives way to the one before";
    EXPECT_TRUE(rig.controller->commitRename(listed(rig, "a.png"), QStringLiteral("a.txt"), true));
    EXPECT_FALSE(rig.controller->selection());

    // Undo brings the file back as an image and selects it.
    EXPECT_EQ(rig.key('.'), KeyPressResult::handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("a.png"));
}

TEST(RenameCommit, ARenamedImageTheFilterHidesGivesWayToTheFirstShown)
{
    KeyboardRig rig({"cat-a.png", "cat-b.png", "dog.png"});
    // Filter "cat" shows cat-a.png and cat-b.png; bird.png falls outside it.
    rig.controller->setFilterQuery(QStringLiteral("cat"));
    rig.select(QStringLiteral("cat-b.png"));
    EXPECT_TRUE(rig.controller->commitRename(listed(rig, "cat-b.png"), QStringLiteral("bird.png"), true));
    EXPECT_TRUE(rig.onDisk(QStringLiteral("bird.png")));
    // The hidden new name gives the selection to the first shown image, cat-a.png.
    EXPECT_EQ(rig.selectedName(), QStringLiteral("cat-a.png"));
}

TEST(RenameCommit, CancelEndsTheRenameWithoutTouchingTheFile)
{
    KeyboardRig rig({"a.png"});
    rig.controller->setRenamingItemID(rig.folder.url(QStringLiteral("a.png")));
    // Focus is taken from the list so that cancel can be seen to restore it.
    rig.controller->setListFocused(false);
    rig.controller->cancelRename();
    EXPECT_FALSE(rig.controller->renamingItemID());
    EXPECT_TRUE(rig.controller->listFocused());
    EXPECT_TRUE(rig.onDisk(QStringLiteral("a.png")));
    // Cancelling pushes nothing onto the undo stack.
    EXPECT_TRUE(rig.folder.store().undoStack().isEmpty());
}

TEST(RenameCommit, FilingOrOpeningTheBenchFirstCommitsTheNameBeingTyped)
{
    KeyboardRig rig({"a.png", "b.png"}, {"Keep"});
    std::optional<QString> fieldText = QStringLiteral("apricot.png");
    // std::exchange hands out the typed text once and nullopt on every later call.
    rig.controller->setRenameTextSource([&] { return std::exchange(fieldText, std::nullopt); });

    rig.controller->setRenamingItemID(rig.folder.url(QStringLiteral("a.png")));
    // Index 0 is the first destination, "Keep"; the open rename is committed first, so the file
    // lands as apricot.png and b.png is selected.
    EXPECT_EQ(rig.controller->fileSelection(0), KeyPressResult::handled);
    EXPECT_TRUE(rig.onDisk(QStringLiteral("Keep/apricot.png")));
    EXPECT_FALSE(rig.onDisk(QStringLiteral("a.png")));
    EXPECT_EQ(rig.controller->interactionMode(), InteractionMode::browsing);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("b.png"));

    // Undo walks back through both: the filing, then the rename.
    rig.controller->undoLast();
    // Two undos are needed, one for the filing and one for the rename.
    rig.controller->undoLast();
    EXPECT_TRUE(rig.onDisk(QStringLiteral("a.png")));

    // No field holds a text: the rename is given up and the name stays.
    rig.select(QStringLiteral("a.png"));
    rig.controller->setRenamingItemID(rig.folder.url(QStringLiteral("a.png")));
    // The source now yields nullopt, so the rename is dropped and the bench opens on a.png under
    // its old name.
    EXPECT_EQ(rig.controller->openBench(false), KeyPressResult::handled);
    EXPECT_FALSE(rig.controller->renamingItemID());
    EXPECT_EQ(rig.controller->interactionMode(), InteractionMode::bench);
    EXPECT_TRUE(rig.onDisk(QStringLiteral("a.png")));
}

TEST(RenameCommit, PuttingBackRestoresTheOriginalAndSelectsIt)
{
    KeyboardRig rig({"a.png", "b.png"});
    // b.png's backup is 20 px wide, unlike the current b.png.
    makeEdited(rig, QStringLiteral("b.png"), 20);
    ASSERT_TRUE(rig.folder.store().editedFilenames().contains(QStringLiteral("b.png")));
    rig.select(QStringLiteral("a.png"));

    // Putting back replaces b.png with its 20 px backup, selects it and takes it off the edited
    // list.
    rig.controller->putBackOriginal(listed(rig, "b.png"));
    EXPECT_EQ(widthOf(rig.folder.path(QStringLiteral("b.png"))), 20);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("b.png"));
    EXPECT_EQ(rig.toast(), QStringLiteral("Restored b.png to its original."));
    EXPECT_FALSE(rig.folder.store().editedFilenames().contains(QStringLiteral("b.png")));

    // The backup is used up: a second try says so, without a beep.
    rig.controller->putBackOriginal(listed(rig, "b.png"));
    EXPECT_EQ(rig.toast(), QStringLiteral("No backup found for b.png."));
    EXPECT_EQ(rig.beeps, 0);
}
