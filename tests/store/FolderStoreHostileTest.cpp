/*
 * Checks that FolderStore's scan, save, putBackOriginal, fileItem, rename and undo cope with a
 * working folder seeded with entries that are not plain files: pipes, links to a device,
 * self-looping links and a huge sparse file. The tests also replace .plenoria or its inner
 * originals, records and displaced folders with links or plain files. toneSession builds a
 * one-treatment save request, and plantHostileFiles lays the hostile set under a given prefix.
 * Each test compares Folder::snapshot before and after, and snapshots a separate Folder where a
 * link points, to show that what a call refuses leaves everything as it was.
 */
#include "HostileEntries.h"
#include "StoreTestSupport.h"
#include "store/BackupRecords.h"
#include "store/FolderStore.h"
#include "store/TemporaryFiles.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace plenoria;
using namespace plenoria::test;

namespace {

// The session gets a fresh id, the target url and the bytes passed as what the image held when
// opened, plus a single tone treatment; the save messages below report a mismatch with those
// bytes.
RestorationSession toneSession(const QUrl& url, const QByteArray& bytes)
{
    ToneSpec tone;
    tone.brightness = 0.3;
    return {QUuid::createUuid(), url, bytes, {TreatmentEntry(Treatment(tone))}};
}

// A pipe, a link to an endless device, a link to itself and a sparse 6 GB file.
void plantHostileFiles(const Folder& folder, const QString& prefix)
{
    // The prefix folder is made first; an empty prefix means the working folder itself.
    QDir().mkpath(folder.path(prefix));
    const std::pair<HostileEntry, const char*> planted[]{{HostileEntry::fifo, "pipe.png"},
        {HostileEntry::deviceLink, "zero.png"}, {HostileEntry::linkLoop, "loop.png"},
        {HostileEntry::sparseHuge, "huge.png"}};
    for (const auto& [entry, name] : planted)
        ASSERT_TRUE(makeHostileEntry(folder.path(prefix + name), entry));
}

} // namespace

TEST(HostileFolder, ScanSaveFilingAndPutBackNeitherStallNorReadThemNorLoseAByte)
{
    Folder folder;
    const QByteArray a = pngBytes(Qt::red);
    folder.write("a.png", a);
    // The same hostile set is planted both beside the images and in .plenoria/originals, so each
    // name also has a backup that is not a plain file.
    plantHostileFiles(folder, {});
    plantHostileFiles(folder, ".plenoria/originals/");
    // Pipe, Zero and Loop are links to the hostile entries, used below as filing destinations.
    for (const char* name : {"Pipe", "Zero", "Loop"})
        ASSERT_TRUE(QFile::link(folder.path(QString(name).toLower() + ".png"), folder.path(name)));
    // As a scan listed them before they were swapped for what they are now.
    const auto listed = [&](const QString& name) {
        ImageItem item;
        item.url = folder.url(name);
        item.filename = name;
        return item;
    };

    StoreRig rig(folder.url());
    // Only a.png and huge.png are listed: the pipe, the device link and the looping link are left
    // out, while the sparse file is kept as a regular file.
    EXPECT_EQ(rig.filenames(), QStringList({"a.png", "huge.png"}));
    // None of the hostile entries or their links is counted as a subfolder.
    EXPECT_TRUE(rig.store->filedCounts().isEmpty());
    const QStringList before = folder.snapshot();
    // Passing a as the opened content, every save is refused as changed on disk.
    for (const QString name : {"pipe.png", "zero.png", "loop.png", "huge.png"})
        EXPECT_EQ(rig.store->save(toneSession(folder.url(name), a), true),
            RestorationOutcome::failed(
                "Couldn’t save " + name + ": it changed on disk after it was opened."));
    // Put-back is refused for the three whose backups are no regular file; huge.png's backup is a
    // regular file and is handled below.
    for (const QString name : {"pipe.png", "zero.png", "loop.png"})
        EXPECT_EQ(rig.store->putBackOriginal(listed(name)),
            RestorationOutcome::failed("Couldn’t put back " + name + ": its backup isn’t a file."));
    // Each link leads to no folder, so filing through it is refused.
    for (const QString name : {"Pipe", "Zero", "Loop"})
        EXPECT_EQ(rig.store->fileItem(rig.item("a.png"), name),
            FilingOutcome::failed("Couldn’t move a.png: “" + name + "” is a link that leads to no folder."));
    EXPECT_EQ(folder.snapshot(), before);

    // A backup is matched to no file too large to be an image, nor to a link: neither is read or replaced.
    ASSERT_TRUE(QFile::remove(folder.path(".plenoria/originals/zero.png")));
    folder.write(".plenoria/originals/zero.png", a);
    // A plausible backup is still refused, for a file too large to be an image and for a link. The
    // backup stays in .plenoria/originals.
    for (const QString name : {"huge.png", "zero.png"})
        EXPECT_EQ(rig.store->putBackOriginal(listed(name)),
            RestorationOutcome::failed("Couldn’t put back " + name
                + ": its backup can’t be matched to the file now under that name; it is kept in "
                  ".plenoria/originals."));
    // The sparse file keeps its size and the link keeps its target, so neither was replaced.
    EXPECT_EQ(QFileInfo(folder.path("huge.png")).size(), 6'000'000'000LL);
    EXPECT_EQ(QFileInfo(folder.path("zero.png")).symLinkTarget(), "/dev/zero");
    // Filed, they move as they are.
    for (const QString name : {"pipe.png", "loop.png"})
        EXPECT_EQ(rig.store->fileItem(listed(name), "Cats").kind, FilingOutcome::Kind::filed);
    EXPECT_TRUE(QFileInfo(folder.path("Cats/loop.png")).isSymLink());
}

TEST(HostileFolder, TheStoresOwnFoldersAreNeverFollowedThroughALink)
{
    Folder folder;
    Folder elsewhere;
    folder.write("a.png", pngBytes(Qt::red));
    folder.write("b.png", pngBytes(Qt::green));
    elsewhere.write("originals/a.png", "theirs");
    elsewhere.write("originals/b.png", "theirs too");
    // What a case-only rename stopped halfway leaves, but theirs: no scan gives it back.
    const QString holding = QFileInfo(TemporaryFiles::holdingFolderPathFor({}, "x.png")).fileName();
    elsewhere.write("originals/" + holding + "/x.png", pngBytes(Qt::blue));
    elsewhere.makeFolder("displaced");
    const QStringList theirs = elsewhere.snapshot();
    // .plenoria itself becomes a link to another folder.
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder.path(".plenoria")));

    StoreRig rig(folder.url());
    // Through a linked .plenoria nothing counts as a backup: no file is edited and there is no
    // originals folder.
    EXPECT_TRUE(rig.store->editedFilenames().isEmpty());
    EXPECT_FALSE(rig.store->hasOriginalsFolder());
    const RestorationSession session = toneSession(folder.url("a.png"), folder.read("a.png"));
    // Saving with a backup and putting back both need .plenoria, so both are refused and name it.
    EXPECT_EQ(rig.store->save(session, true),
        RestorationOutcome::failed("Couldn’t back up a.png: .plenoria isn’t a folder."));
    EXPECT_EQ(rig.store->putBackOriginal(rig.item("a.png")),
        RestorationOutcome::failed("Couldn’t put back a.png: .plenoria isn’t a folder."));
    // Rename and filing go through, and elsewhere's snapshot shows nothing there was touched.
    EXPECT_EQ(rig.store->rename(rig.item("b.png"), "c.png").kind, RenameOutcome::Kind::renamed);
    EXPECT_EQ(rig.store->fileItem(rig.item("a.png"), "Cats").kind, FilingOutcome::Kind::filed);
    EXPECT_EQ(elsewhere.snapshot(), theirs);

    // A .plenoria of its own whose inner folders are links.
    ASSERT_TRUE(QFile::remove(folder.path(".plenoria")));
    folder.write("a.png", pngBytes(Qt::red));
    folder.makeFolder(".plenoria");
    // This time only originals inside a real .plenoria is a link.
    ASSERT_TRUE(QFile::link(elsewhere.path("originals"), folder.path(".plenoria/originals")));
    rig.store->reload();
    EXPECT_EQ(rig.store->save(session, true),
        RestorationOutcome::failed("Couldn’t back up a.png: .plenoria/originals isn’t a folder."));
    // originals becomes a real folder with its own backup, and displaced becomes the link instead.
    ASSERT_TRUE(QFile::remove(folder.path(".plenoria/originals")));
    folder.write(".plenoria/originals/a.png", "ours");
    ASSERT_TRUE(QFile::link(elsewhere.path("displaced"), folder.path(".plenoria/displaced")));
    EXPECT_EQ(rig.store->putBackOriginal(rig.item("a.png")),
        RestorationOutcome::failed("Couldn’t put back a.png: .plenoria/displaced isn’t a folder."));
    // The refused put-back leaves the real backup where it was.
    EXPECT_EQ(folder.read(".plenoria/originals/a.png"), "ours");
    EXPECT_EQ(elsewhere.snapshot(), theirs);

    // The records folder a link, to records that vouch for the backup under the image's name of the
    // moment: neither a rename nor its undo takes them at their word, carries them or removes them; the
    // undo carries back just the backup the rename carried.
    ASSERT_TRUE(QFile::remove(folder.path(".plenoria/displaced")));
    // The record text vouches that a backup holds a.png's current content; it is planted for both
    // a.png and d.png in the linked records folder.
    const QByteArray vouching = BackupRecords::text({BackupRecords::contentOf(folder.read("a.png"))});
    elsewhere.write("records/a.png", vouching);
    elsewhere.write("records/d.png", vouching);
    const QStringList records = elsewhere.snapshot();
    ASSERT_TRUE(QFile::link(elsewhere.path("records"), folder.path(".plenoria/records")));
    // The rename to d.png succeeds, and the linked records are left exactly as they were.
    EXPECT_EQ(rig.store->rename(rig.item("a.png"), "d.png").kind, RenameOutcome::Kind::renamed);
    EXPECT_EQ(elsewhere.snapshot(), records);
    // Undoing the rename gives the backup back its a.png name, and no d.png backup is left in
    // originals.
    EXPECT_EQ(rig.store->undo().kind, FilingOutcome::Kind::renameUndone);
    EXPECT_EQ(folder.read(".plenoria/originals/a.png"), "ours");
    EXPECT_FALSE(folder.exists(".plenoria/originals/d.png"));
    // Put-back needs records, and a linked records folder is refused.
    EXPECT_EQ(rig.store->putBackOriginal(rig.item("a.png")),
        RestorationOutcome::failed("Couldn’t put back a.png: .plenoria/records isn’t a folder."));
    // A backup holding what the file holds loses nothing when put back, record or none.
    folder.write(".plenoria/originals/a.png", folder.read("a.png"));
    EXPECT_EQ(rig.store->putBackOriginal(rig.item("a.png")).kind, RestorationOutcome::Kind::saved);
    EXPECT_EQ(elsewhere.snapshot(), records);
}

TEST(HostileFolder, ARecordThatIsNoFileIsMovedAsideUnreadAndARealOneTakesItsName)
{
    Folder folder;
    Folder elsewhere;
    elsewhere.write("theirs", "theirs");
    // The linked target is left readable and executable by its owner only, so any change to it
    // would show in the snapshot.
    ASSERT_TRUE(QFile::setPermissions(elsewhere.path("theirs"), QFile::ReadOwner | QFile::ExeOwner));
    elsewhere.makeFolder("folder");
    const QStringList theirs = elsewhere.snapshot();
    const QStringList names{"a.png", "b.png", "c.png", "d.png"};
    folder.write("a.png", pngBytes(Qt::red));
    folder.write("b.png", pngBytes(Qt::green));
    folder.write("c.png", pngBytes(Qt::blue));
    folder.makeFolder(".plenoria/records");
    // The four records are a pipe, a link to /dev/null, a link to another folder's file and a link
    // to another folder.
    ASSERT_TRUE(makeHostileEntry(folder.path(".plenoria/records/a.png"), HostileEntry::fifo));
    ASSERT_TRUE(QFile::link("/dev/null", folder.path(".plenoria/records/b.png")));
    // c.png's backup is already of its very content, so only its record is written.
    folder.write(".plenoria/originals/c.png", folder.read("c.png"));
    ASSERT_TRUE(QFile::link(elsewhere.path("theirs"), folder.path(".plenoria/records/c.png")));
    folder.write("d.png", pngBytes(Qt::yellow));
    ASSERT_TRUE(QFile::link(elsewhere.path("folder"), folder.path(".plenoria/records/d.png")));

    StoreRig rig(folder.url());
    // For each name a save with backup succeeds, leaves a regular, non-link, non-executable
    // record, and put-back restores the exact bytes.
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray before = folder.read(name);
        EXPECT_EQ(rig.store->save(toneSession(folder.url(name), before), true).kind,
            RestorationOutcome::Kind::saved);
        const QFileInfo record(folder.path(".plenoria/records/" + name));
        EXPECT_TRUE(record.isFile() && !record.isSymLink() && !record.isExecutable());
        EXPECT_EQ(rig.store->putBackOriginal(rig.item(name)).kind, RestorationOutcome::Kind::saved);
        EXPECT_EQ(folder.read(name), before);
    }
    EXPECT_EQ(folder.snapshot().filter(".plenoria-"), QStringList());
    // None of the files or folders the records linked to was changed.
    EXPECT_EQ(elsewhere.snapshot(), theirs);
}

TEST(HostileFolder, AFolderOfTheStoreThatIsAFileIsNamedInTheMessage)
{
    Folder folder;
    const QByteArray image = pngBytes(Qt::red);
    // a.png with a backup of another image under its name.
    const auto arranged = [&] {
        QDir(folder.path()).removeRecursively();
        folder.write("a.png", image);
        folder.writeBackup("a.png", pngBytes(Qt::green, 6), pngBytes(Qt::blue));
        return std::make_unique<StoreRig>(folder.url());
    };
    // Replaces whatever is at the given path with a plain file.
    const auto inTheWay = [&](const QString& file) {
        QDir(folder.path(file)).removeRecursively();
        folder.write(file, "in the way");
    };
    const RestorationSession session = toneSession(folder.url("a.png"), image);
    const auto saved = [&](StoreRig& r) { return r.store->save(session, true).message; };
    const auto putBack = [&](StoreRig& r) { return r.store->putBackOriginal(r.item("a.png")).message; };
    // Each case gives the path turned into a file, the request made and the exact message
    // expected.
    const std::vector<std::tuple<QString, std::function<QString(StoreRig&)>, QString>> cases{
        {".plenoria", saved, "Couldn’t back up a.png: .plenoria isn’t a folder."},
        {".plenoria/originals", saved, "Couldn’t back up a.png: .plenoria/originals isn’t a folder."},
        {".plenoria/records", saved, "Couldn’t back up a.png: .plenoria/records isn’t a folder."},
        {".plenoria/displaced", saved, "Couldn’t back up a.png: .plenoria/displaced isn’t a folder."},
        {".plenoria/originals", putBack, "Couldn’t put back a.png: .plenoria/originals isn’t a folder."},
        {".plenoria/displaced", putBack, "Couldn’t put back a.png: .plenoria/displaced isn’t a folder."},
        {".plenoria/records", putBack, "Couldn’t put back a.png: .plenoria/records isn’t a folder."}};
    for (const auto& [file, request, message] : cases) {
        SCOPED_TRACE(message.toStdString());
        const auto rig = arranged();
        inTheWay(file);
        const QStringList before = folder.snapshot();
        EXPECT_EQ(request(*rig), message);
        // Each refusal leaves the folder exactly as it was.
        EXPECT_EQ(folder.snapshot(), before);
    }
    // Where a save has no use for the folder, it goes through: b.png has no backup to set aside, or one
    // of its very content, whose record a save without backup would otherwise update.
    const RestorationSession ofB = toneSession(folder.url("b.png"), image);
    for (const bool backup : {true, false}) {
        SCOPED_TRACE(backup);
        const auto rig = arranged();
        folder.write("b.png", image);
        if (!backup)
            folder.write(".plenoria/originals/b.png", image);
        // With a backup, b.png has none yet, so displaced is never needed. Without one, the
        // existing backup already matches, so records is the folder blocked.
        inTheWay(backup ? ".plenoria/displaced" : ".plenoria/records");
        EXPECT_EQ(rig->store->save(ofB, backup).kind, RestorationOutcome::Kind::saved);
        // Either way originals/b.png ends up holding the image: written by the save, or already
        // there.
        EXPECT_EQ(folder.read(".plenoria/originals/b.png"), image);
    }

    // Filed while all was well; by the undo, a folder of the store is a file. The image comes back all
    // the same, and the toast names no place the backup can't be.
    const std::vector<std::pair<QString, QString>> undone{
        {".plenoria/originals",
            "Moved a.png back, but its backup stays in .plenoria/displaced as a.png: "
            ".plenoria/originals isn’t a folder."},
        {".plenoria/displaced",
            "Moved a.png back, but its backup couldn’t come with it: .plenoria/displaced isn’t a folder."},
        {".plenoria", "Moved a.png back, but its backup couldn’t come with it: .plenoria isn’t a folder."}};
    // Each rig files a.png while .plenoria is intact; only then is one folder turned into a file,
    // and the message tells what became of the backup.
    for (const auto& [file, message] : undone) {
        SCOPED_TRACE(message.toStdString());
        const auto rig = arranged();
        ASSERT_EQ(rig->store->fileItem(rig->item("a.png"), "Cats").kind, FilingOutcome::Kind::filed);
        inTheWay(file);
        EXPECT_EQ(rig->store->undo().message, message);
        // The image itself always returns, whatever happened to its backup.
        EXPECT_EQ(folder.read("a.png"), image);
    }
}

TEST(HostileFolder, FilingAndUndoNeverMoveABackupThroughALinkedFolderOfTheStore)
{
    Folder folder;
    Folder elsewhere;
    folder.write("a.png", pngBytes(Qt::red));
    folder.write(".plenoria/originals/a.png", "original of a");
    elsewhere.makeFolder("displaced");
    elsewhere.makeFolder("originals");
    const QStringList theirs = elsewhere.snapshot();
    // displaced is a link from the start, before any filing.
    ASSERT_TRUE(QFile::link(elsewhere.path("displaced"), folder.path(".plenoria/displaced")));
    StoreRig rig(folder.url());
    const LogCapture log;
    // Filing succeeds but leaves the backup in originals rather than move it through the linked
    // displaced.
    ASSERT_EQ(rig.store->fileItem(rig.item("a.png"), "Cats").kind, FilingOutcome::Kind::filed);
    EXPECT_EQ(folder.read(".plenoria/originals/a.png"), "original of a");
    EXPECT_EQ(elsewhere.snapshot(), theirs);
    ASSERT_EQ(rig.store->undo().kind, FilingOutcome::Kind::undone);

    // Set aside while the image is away, then the originals folder becomes a link: the backup waits.
    ASSERT_TRUE(QFile::remove(folder.path(".plenoria/displaced")));
    ASSERT_EQ(rig.store->fileItem(rig.item("a.png"), "Cats").kind, FilingOutcome::Kind::filed);
    ASSERT_TRUE(QDir(folder.path(".plenoria/originals")).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path("originals"), folder.path(".plenoria/originals")));
    // originals is now a link, so the undo leaves the backup waiting in displaced.
    ASSERT_EQ(rig.store->undo().kind, FilingOutcome::Kind::undone);
    EXPECT_EQ(folder.read(".plenoria/displaced/a.png"), "original of a");
    EXPECT_EQ(elsewhere.snapshot(), theirs);

    // Set aside, then the displaced folder becomes a link to one with an a.png of its own: the image
    // comes back without it, and nothing there is taken for its backup.
    ASSERT_TRUE(QFile::remove(folder.path(".plenoria/originals")));
    ASSERT_TRUE(QDir(folder.path(".plenoria/displaced")).removeRecursively());
    folder.write(".plenoria/originals/a.png", "original of a");
    const ImageItem item = rig.item("a.png");
    ASSERT_EQ(rig.store->fileItem(item, "Cats").kind, FilingOutcome::Kind::filed);
    // The set-aside backup is deleted with displaced, which is then relinked to a folder holding
    // an unrelated a.png.
    ASSERT_TRUE(QDir(folder.path(".plenoria/displaced")).removeRecursively());
    elsewhere.write("displaced/a.png", "unrelated");
    const QStringList unrelated = elsewhere.snapshot();
    ASSERT_TRUE(QFile::link(elsewhere.path("displaced"), folder.path(".plenoria/displaced")));
    // The undo returns the image but does not take the linked folder's a.png for its backup, and
    // nothing lands in originals.
    EXPECT_EQ(rig.store->undo(),
        FilingOutcome::undone(item,
            "Moved a.png back, but its backup couldn’t come with it: .plenoria/displaced isn’t a folder."));
    EXPECT_FALSE(folder.exists(".plenoria/originals/a.png"));
    EXPECT_EQ(elsewhere.snapshot(), unrelated);
}

TEST(HostileFolder, ALinkToAnImageBesideItIsNeitherListedNorFollowedNorReplacedByAFile)
{
    Folder folder;
    const QByteArray a = pngBytes(Qt::red);
    folder.write("a.png", a);
    // b.png is a link to a.png in the same folder.
    ASSERT_TRUE(QFile::link(folder.path("a.png"), folder.path("b.png")));
    const QStringList linked = folder.snapshot();
    StoreRig rig(folder.url());
    // The scan leaves the link out of the listing.
    EXPECT_EQ(rig.filenames(), QStringList{"a.png"});

    // As a scan listed it before it was swapped for the link.
    const auto listed = [&](const QString& name) {
        ImageItem item = rig.item("a.png");
        item.url = folder.url(name);
        item.filename = name;
        return item;
    };
    // Saving through the link is refused, and the snapshot below shows a.png untouched.
    EXPECT_EQ(rig.store->save(toneSession(folder.url("b.png"), a), true),
        RestorationOutcome::failed("Couldn’t save b.png: it changed on disk after it was opened."));
    EXPECT_EQ(folder.snapshot(), linked);

    // Rename and filing move the link itself; in Cats it still points at the working folder's
    // a.png.
    EXPECT_EQ(rig.store->rename(listed("b.png"), "c.png").kind, RenameOutcome::Kind::renamed);
    EXPECT_EQ(rig.store->fileItem(listed("c.png"), "Cats").kind, FilingOutcome::Kind::filed);
    EXPECT_EQ(QFileInfo(folder.path("Cats/c.png")).symLinkTarget(), folder.path("a.png"));
    // The two undos run newest first: the filing, then the rename.
    EXPECT_EQ(rig.store->undo().kind, FilingOutcome::Kind::undone);
    EXPECT_EQ(rig.store->undo().kind, FilingOutcome::Kind::renameUndone);
    // After both undos only the now empty Cats/ folder remains new; the list is sorted before the
    // comparison.
    QStringList undone = linked + QStringList{"Cats/"};
    undone.sort();
    EXPECT_EQ(folder.snapshot(), undone);
}
