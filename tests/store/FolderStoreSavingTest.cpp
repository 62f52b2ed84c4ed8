/*
 * Tests FolderStore's save, put-back and export paths against a temporary folder. The folder's
 * file system is a RacingFileSystem shared with the store, so a test can make a call fail, or run
 * a hook before a file is placed, and then check what the store reports and what is left on disk.
 * Each test builds a RestorationSession from the file's bytes at that moment, so any later write
 * to the file counts as a change made after it was opened. The checks cover the backup kept under
 * .plenoria/originals, the copies set aside in .plenoria/displaced on put-back, and the order of
 * syncs and renames that makes each step durable. They also cover refusal on changed or non-file
 * content, and the numbered free names used for exports.
 */
#include "GifBuilder.h"
#include "StoreTestSupport.h"
#include "SyntheticImages.h"
#include "imaging/read/ImageSource.h"
#include "imaging/render/Renderer.h"
#include "imaging/write/ImageWriter.h"

#include <QDir>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace plenoria;
using namespace plenoria::test;

namespace {

using Call = FaultyFileSystem::Call;

// Writes down in order what makes a save durable: syncs and placements, with paths relative to
// `root` and temporary names as "<tmp>".
struct RecordingFileSystem : FileSystem {
    QString root;
    QStringList steps;
    // Maps each descriptor returned by open to its relative path, so a later fsync can be written
    // down by name. A descriptor reused by a later open takes the new path.
    QHash<int, QString> opened;

    QString relative(const QByteArray& path) const
    {
        // A path ending in the temporary-name pattern is written as "<tmp>", so the recorded steps
        // can be compared with a fixed list. For example, a temporary file in originals reads
        // ".plenoria/originals/<tmp>".
        return QDir(root)
            .relativeFilePath(QFile::decodeName(path))
            .replace(QRegularExpression("\\.plenoria-[0-9a-f]+\\.tmp$"), "<tmp>");
    }
    SysResult open(const QByteArray& path, int flags, mode_t mode) override
    {
        // The call is passed on first so that the real descriptor becomes the key.
        const SysResult result = FileSystem::open(path, flags, mode);
        opened[int(result.value)] = relative(path);
        return result;
    }
    SysResult fsync(int fd) override
    {
        steps.append("sync " + opened.value(fd));
        return FileSystem::fsync(fd);
    }
    // Only the destination is written down: "place" for a rename that must not replace, "replace"
    // for one that may, and "keep" for a link.
    SysResult renameNoReplace(const QByteArray& from, const QByteArray& to) override
    {
        steps.append("place " + relative(to));
        return FileSystem::renameNoReplace(from, to);
    }
    SysResult renameReplacing(const QByteArray& from, const QByteArray& to) override
    {
        steps.append("replace " + relative(to));
        return FileSystem::renameReplacing(from, to);
    }
    SysResult link(const QByteArray& from, const QByteArray& to) override
    {
        steps.append("keep " + relative(to));
        return FileSystem::link(from, to);
    }
};

// Builds a treatment that sets brightness only, leaving the rest of ToneSpec at its defaults.
TreatmentEntry tone(double brightness)
{
    ToneSpec spec;
    spec.brightness = brightness;
    return TreatmentEntry(Treatment(spec));
}

// Builds an expected message: the store's prefix followed by the system's text for the error
// number, decoded in the local 8-bit encoding. For example, message("Couldn’t export: ", ENOSPC).
QString message(const char* prefix, int error)
{
    return QString::fromUtf8(prefix) + QString::fromLocal8Bit(std::strerror(error));
}

class FolderStoreSaving : public testing::Test {
protected:
    void SetUp() override
    {
        // A 24×16 gradient encoded as PNG gives the store a real image to render.
        m_original = *ImageWriter::encode(gradientImage(24, 16, Qt::red, Qt::blue), ImageType::PNG);
        m_folder.write("sunny.png", m_original);
        // The store gets the same RacingFileSystem object, so faults set later on m_files take
        // effect in its calls.
        m_rig = std::make_unique<StoreRig>(m_folder.url(), m_files);
        m_store = m_rig->store.get();
    }

    QString path(const QString& name) const { return m_folder.path(name); }
    QByteArray read(const QString& name) const { return m_folder.read(name); }
    QByteArray backup(const QString& name) const { return m_folder.read(".plenoria/originals/" + name); }
    ImageItem listed(const QString& name) const { return m_rig->item(name); }

    // The session's data is read from disk now. The save tests below show the store comparing the
    // file against it, so anything written to the file afterwards counts as a change since it was
    // opened.
    RestorationSession session(const QString& name, TreatmentRecord record) const
    {
        return {QUuid::createUuid(), m_folder.url(name), read(name), std::move(record)};
    }
    // Files of the working folder's top level, hidden ones (temporary files) included.
    void clearFaults() { static_cast<FaultyFileSystem&>(*m_files) = FaultyFileSystem(); }
    QStringList topLevel() const
    {
        return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    Folder m_folder;
    QByteArray m_original;
    std::shared_ptr<RacingFileSystem> m_files = std::make_shared<RacingFileSystem>();
    std::unique_ptr<StoreRig> m_rig;
    FolderStore* m_store = nullptr;
};

} // namespace

TEST_F(FolderStoreSaving, BackupIsMadeOnceAndPutBackRestoresTheFirstOriginal)
{
    // The second argument asks for a backup.
    const RestorationOutcome first = m_store->save(session("sunny.png", {tone(0.3)}), true);
    ASSERT_EQ(first.kind, RestorationOutcome::Kind::saved) << first.message.toStdString();
    const QByteArray firstSave = read("sunny.png");
    // The saved content equals what Renderer produces from the original with the same treatment.
    EXPECT_EQ(firstSave, *Renderer::renderForSave(m_original, std::vector{tone(0.3)}));
    EXPECT_EQ(backup("sunny.png"), m_original);
    EXPECT_TRUE(m_store->editedFilenames().contains("sunny.png"));
    EXPECT_EQ(first.item->byteSize, firstSave.size());
    // The item in the outcome equals the one the store now lists.
    EXPECT_EQ(listed("sunny.png"), *first.item);

    ASSERT_EQ(m_store->save(session("sunny.png", {tone(-0.4)}), true).kind, RestorationOutcome::Kind::saved);
    const QByteArray secondSave = read("sunny.png");
    EXPECT_NE(secondSave, firstSave);
    // The second save keeps the first backup, so the backup stays the content from before any
    // edit.
    EXPECT_EQ(backup("sunny.png"), m_original);

    const RestorationOutcome putBack = m_store->putBackOriginal(listed("sunny.png"));
    ASSERT_EQ(putBack.kind, RestorationOutcome::Kind::saved) << putBack.message.toStdString();
    EXPECT_EQ(read("sunny.png"), m_original);
    // Put back takes the backup out of originals, so the name no longer counts as edited.
    EXPECT_FALSE(m_folder.exists(".plenoria/originals/sunny.png"));
    EXPECT_FALSE(m_store->editedFilenames().contains("sunny.png"));
    EXPECT_EQ(putBack.item->byteSize, m_original.size());
    // The content put back replaced is set aside, not lost.
    EXPECT_EQ(read(".plenoria/displaced/sunny.png"), secondSave);

    EXPECT_EQ(m_store->putBackOriginal(listed("sunny.png")),
        RestorationOutcome::failed("No backup found for sunny.png."));
    // The next save backs up the restored content afresh, and a second put-back keeps both set-aside files.
    ASSERT_EQ(m_store->save(session("sunny.png", {tone(0.5)}), true).kind, RestorationOutcome::Kind::saved);
    // Put back restored m_original, so the fresh backup is equal to it again.
    EXPECT_EQ(backup("sunny.png"), m_original);
    const QByteArray thirdSave = read("sunny.png");
    ASSERT_EQ(m_store->putBackOriginal(listed("sunny.png")).kind, RestorationOutcome::Kind::saved);
    EXPECT_EQ(read(".plenoria/displaced/sunny.png"), secondSave);
    // displaced/sunny.png is taken, so the third save's content goes to the numbered name
    // sunny-2.png.
    EXPECT_EQ(read(".plenoria/displaced/sunny-2.png"), thirdSave);
}

TEST_F(FolderStoreSaving, SaveWritesNothingOverAFileChangedSinceTheBenchOpenedIt)
{
    const RestorationSession opened = session("sunny.png", {tone(0.3)});
    const RestorationOutcome changed
        = RestorationOutcome::failed("Couldn’t save sunny.png: it changed on disk after it was opened.");
    QByteArray theirs = m_original;
    // One bit is flipped in byte 20, which keeps the size the same but changes the content.
    theirs[20] = char(theirs[20] ^ 0x01);
    m_folder.write("sunny.png", theirs);
    EXPECT_EQ(m_store->save(opened, true), changed);
    EXPECT_EQ(read("sunny.png"), theirs);
    EXPECT_FALSE(m_folder.exists(".plenoria")) << "not even a backup of their edit";
    m_folder.write("sunny.png", m_original + "x");
    // Without a backup the check still applies; here one byte has been appended.
    EXPECT_EQ(m_store->save(opened, false), changed);
    // The whole content counts, not a prefix or the size: cut short, or changed in its last byte.
    for (const QByteArray& edit :
        {m_original.chopped(1), QByteArray(), m_original.chopped(1) + char(m_original.back() ^ 0x01)}) {
        m_folder.write("sunny.png", edit);
        EXPECT_EQ(m_store->save(opened, false), changed) << edit.size();
        EXPECT_EQ(read("sunny.png"), edit);
    }
    // Also past the first chunk the store reads.
    const QByteArray large = *ImageWriter::encode(gradientImage(256, 128, Qt::red, Qt::blue), ImageType::BMP);
    // The BMP is made larger than 64 KiB, so its changed last byte lies beyond that.
    ASSERT_GT(large.size(), 64 * 1024);
    m_folder.write("large.bmp", large);
    const RestorationSession largeOpened = session("large.bmp", {tone(0.3)});
    m_folder.write("large.bmp", large.chopped(1) + char(large.back() ^ 0x01));
    EXPECT_EQ(m_store->save(largeOpened, false).message,
        "Couldn’t save large.bmp: it changed on disk after it was opened.");
    // The file is removed so that the empty top level checked at the end holds.
    ASSERT_TRUE(QFile::remove(path("large.bmp")));

    // A file that cannot be read is said to be so, not to have changed; one that is gone, to be gone.
    m_folder.write("sunny.png", m_original);
    // Reads now fail with EIO, so the comparison cannot be made and the system error is reported
    // instead.
    m_files->fail(Call::read, EIO);
    EXPECT_EQ(
        m_store->save(opened, false), RestorationOutcome::failed(message("Couldn’t save sunny.png: ", EIO)));
    ASSERT_TRUE(QFile::remove(path("sunny.png")));
    EXPECT_EQ(m_store->save(opened, true),
        RestorationOutcome::failed("Couldn’t save sunny.png: it is no longer in the folder."));
    // None of the refused saves left a temporary file, hidden ones included, or a backup folder.
    EXPECT_EQ(topLevel(), QStringList());
    EXPECT_FALSE(m_folder.exists(".plenoria"));
}

TEST_F(FolderStoreSaving, SaveAndPutBackMakeTheCopyTheyKeepDurableBeforeReplacingTheFile)
{
    // A separate rig over the same folder uses the recording file system; m_files is not involved.
    auto recording = std::make_shared<RecordingFileSystem>();
    recording->root = m_folder.path();
    const StoreRig rig(m_folder.url(), recording);
    ASSERT_EQ(rig.store->save(session("sunny.png", {tone(0.3)}), true).kind, RestorationOutcome::Kind::saved);
    // First the backup is written to a temporary file, synced, placed without replacing and its
    // folder synced. The record is then written and synced the same way, but may replace an older
    // one. Only after that is the new image's temporary file synced and renamed over sunny.png,
    // and the folder synced.
    EXPECT_EQ(recording->steps,
        QStringList({"sync .", "sync .plenoria", "sync .plenoria/originals/<tmp>",
            "place .plenoria/originals/sunny.png", "sync .plenoria/originals", "sync .plenoria",
            "sync .plenoria/records/<tmp>", "replace .plenoria/records/sunny.png", "sync .plenoria/records",
            "sync <tmp>", "replace sunny.png", "sync ."}));
    recording->steps.clear();
    // Put back first keeps the current image under displaced by a link and syncs that folder. Only
    // then does the image get replaced; originals is synced last, since it has lost the backup.
    ASSERT_EQ(rig.store->putBackOriginal(rig.item("sunny.png")).kind, RestorationOutcome::Kind::saved);
    EXPECT_EQ(recording->steps,
        QStringList({"sync .plenoria", "keep .plenoria/displaced/sunny.png", "sync .plenoria/displaced",
            "replace sunny.png", "sync .", "sync .plenoria/originals"}));
}

TEST_F(FolderStoreSaving, SaveRefusesWhatItCannotDoAndBackupOffLeavesNoTrace)
{
    // An empty treatment list and undecodable original data both give "Nothing to save."
    EXPECT_EQ(m_store->save(session("sunny.png", {}), true), RestorationOutcome::failed("Nothing to save."));
    RestorationSession unreadable = session("sunny.png", {tone(0.3)});
    unreadable.originalData = "not an image";
    EXPECT_EQ(m_store->save(unreadable, true), RestorationOutcome::failed("Nothing to save."));
    // A relative file name would be written wherever the process happens to run.
    RestorationSession relative = session("sunny.png", {tone(0.3)});
    // The URL of a relative path fails with ENOENT, and nothing is written, not even a backup.
    relative.fileURL = QUrl::fromLocalFile("sunny.png");
    EXPECT_EQ(m_store->save(relative, true),
        RestorationOutcome::failed(message("Couldn’t save sunny.png: ", ENOENT)));
    EXPECT_FALSE(m_folder.exists(".plenoria"));
    EXPECT_EQ(read("sunny.png"), m_original);

    // Without a backup the file changes, but .plenoria is never created and the name is not marked
    // edited.
    ASSERT_EQ(m_store->save(session("sunny.png", {tone(0.3)}), false).kind, RestorationOutcome::Kind::saved);
    EXPECT_NE(read("sunny.png"), m_original);
    EXPECT_FALSE(m_folder.exists(".plenoria"));
    EXPECT_TRUE(m_store->editedFilenames().isEmpty());
    EXPECT_EQ(m_store->putBackOriginal(listed("sunny.png")),
        RestorationOutcome::failed("No backup found for sunny.png."));

    // With no working folder, save and put back refuse with the same sentence.
    const StoreRig noFolder(std::nullopt, m_files);
    EXPECT_EQ(noFolder.store->save(session("sunny.png", {tone(0.3)}), true),
        RestorationOutcome::failed("No working folder."));
    EXPECT_EQ(noFolder.store->putBackOriginal(listed("sunny.png")),
        RestorationOutcome::failed("No working folder."));
}

TEST_F(FolderStoreSaving, SaveKeepsPermissionsAndReportsAFileItCannotReRead)
{
    // Non-default permissions are set before the save.
    ASSERT_EQ(::chmod(QFile::encodeName(path("sunny.png")).constData(), 0640), 0);
    ASSERT_EQ(m_store->save(session("sunny.png", {tone(0.3)}), true).kind, RestorationOutcome::Kind::saved);
    struct stat info { };
    ASSERT_EQ(::stat(QFile::encodeName(path("sunny.png")).constData(), &info), 0);
    // The low twelve mode bits (permissions plus setuid, setgid and sticky) must match what was
    // set, so the replaced file carries the old mode.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // Image bytes under a name the folder does not list as an image: written, then not re-read.
    m_folder.write("notes.txt", m_original);
    // The name is not listed as an image, so the re-read after the write fails.
    EXPECT_EQ(m_store->save(session("notes.txt", {tone(0.3)}), false),
        RestorationOutcome::failed("Saved notes.txt, but it couldn’t be re-read."));
    // The new content stays on disk even though the outcome is a failure.
    EXPECT_NE(read("notes.txt"), m_original);
}

TEST_F(FolderStoreSaving, FailedWritesLeaveTheOriginalAsItWas)
{
    // The prefix is the sentence the expected message starts with, before the system's error text.
    // With a backup requested, write and fsync faults hit the backup first, so those cases expect
    // "Couldn’t back up".
    struct Case {
        Call call;
        int error;
        QString pathPart;
        bool backup;
        const char* prefix;
    };
    const std::vector<Case> cases = {
        {Call::open, EACCES, "/.plenoria-", false, "Couldn’t save sunny.png: "},
        {Call::write, ENOSPC, {}, false, "Couldn’t save sunny.png: "},
        {Call::fsync, EIO, {}, false, "Couldn’t save sunny.png: "},
        {Call::renameReplacing, EIO, {}, false, "Couldn’t save sunny.png: "},
        {Call::renameReplacing, EIO, "\n" + path("sunny.png"), true, "Couldn’t save sunny.png: "},
        {Call::renameReplacing, EIO, "records", true, "Couldn’t back up sunny.png: "},
        {Call::write, ENOSPC, {}, true, "Couldn’t back up sunny.png: "},
        {Call::fsync, EIO, {}, true, "Couldn’t back up sunny.png: "},
        {Call::renameNoReplace, EIO, "originals", true, "Couldn’t back up sunny.png: "},
        {Call::makeDirectory, EACCES, "originals", true, "Couldn’t create the backup folder: "},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        m_files->fail(cases[i].call, cases[i].error, 0, true, cases[i].pathPart);
        EXPECT_EQ(m_store->save(session("sunny.png", {tone(0.3)}), cases[i].backup),
            RestorationOutcome::failed(message(cases[i].prefix, cases[i].error)));
        // Faults are cleared after each case so none carries into the next.
        clearFaults();
        EXPECT_EQ(read("sunny.png"), m_original);
        // Only sunny.png is at the top level: no temporary file is left, hidden ones included.
        EXPECT_EQ(topLevel(), QStringList{"sunny.png"});
        // A backup made before a failed write stays, and is the original.
        EXPECT_FALSE(m_folder.exists(".plenoria/originals/sunny.png") && backup("sunny.png") != m_original);
        // A failed save never marks the name edited, even when a backup was already made.
        EXPECT_FALSE(m_store->editedFilenames().contains("sunny.png"));
        // removeRecursively also returns true when .plenoria was never created, so cases that fail
        // before making it pass here too.
        ASSERT_TRUE(QDir(path(".plenoria")).removeRecursively());
    }
}

TEST_F(FolderStoreSaving, FailedPutBackLeavesTheCurrentFileInPlace)
{
    ASSERT_EQ(m_store->save(session("sunny.png", {tone(0.3)}), true).kind, RestorationOutcome::Kind::saved);
    const QByteArray saved = read("sunny.png");

    // The rename that puts the backup back over the image fails here.
    m_files->fail(Call::renameReplacing, EIO, 0, true, "originals/sunny.png");
    EXPECT_EQ(m_store->putBackOriginal(listed("sunny.png")),
        RestorationOutcome::failed(message("Couldn’t put back sunny.png: ", EIO)));
    // The image, the backup and the edited state are all untouched, and no displaced copy is left.
    EXPECT_EQ(read("sunny.png"), saved);
    EXPECT_EQ(backup("sunny.png"), m_original);
    EXPECT_FALSE(m_folder.exists(".plenoria/displaced/sunny.png"));
    EXPECT_TRUE(m_store->editedFilenames().contains("sunny.png"));

    // Where the volume cannot link, the image is copied aside instead.
    clearFaults();
    // Linking now fails with EPERM.
    m_files->fail(Call::link, EPERM, 0, true);
    ASSERT_EQ(m_store->putBackOriginal(listed("sunny.png")).kind, RestorationOutcome::Kind::saved);
    // The copy set aside still holds the saved content.
    EXPECT_EQ(read(".plenoria/displaced/sunny.png"), saved);
    // A new save with a backup gives the next put back something to restore.
    ASSERT_EQ(m_store->save(session("sunny.png", {tone(0.3)}), true).kind, RestorationOutcome::Kind::saved);

    // A file deleted meanwhile is simply restored.
    clearFaults();
    ASSERT_TRUE(QFile::remove(path("sunny.png")));
    ASSERT_EQ(m_store->putBackOriginal(listed("sunny.png")).kind, RestorationOutcome::Kind::saved);
    // The backup's content comes back at the image's name.
    EXPECT_EQ(read("sunny.png"), m_original);
}

TEST_F(FolderStoreSaving, OnlyAFileIsABackupToKeepOrToPutBack)
{
    // A folder with a file inside, a symbolic link and a named pipe each stand where a backup
    // would go.
    m_folder.write(".plenoria/originals/sunny.png/inside.png", "theirs");
    m_folder.write("linked.png", m_original);
    ASSERT_TRUE(QFile::link(path("linked.png"), path(".plenoria/originals/linked.png")));
    m_folder.write("pipe.png", m_original);
    ASSERT_EQ(::mkfifo(QFile::encodeName(path(".plenoria/originals/pipe.png")).constData(), 0600), 0);
    // The reload makes the store list linked.png and pipe.png.
    m_store->reload();
    const QStringList before = m_folder.snapshot();
    for (const QString name : {"sunny.png", "linked.png", "pipe.png"}) {
        EXPECT_EQ(m_store->save(session(name, {tone(0.3)}), true),
            RestorationOutcome::failed(
                "Couldn’t back up " + name + ": something that isn’t a file is in the way."));
        EXPECT_EQ(m_store->putBackOriginal(listed(name)),
            RestorationOutcome::failed("Couldn’t put back " + name + ": its backup isn’t a file."));
    }
    EXPECT_EQ(m_folder.snapshot(), before);
    // contentRevision stays 0, so none of the refusals counted as a change of content.
    EXPECT_EQ(m_store->contentRevision(), 0);
}

TEST_F(FolderStoreSaving, ExportTakesTheFirstFreeNameAndNeverReplaces)
{
    // party.gif and party-2.gif are taken, so the first free name is party-3.gif.
    m_folder.write("party.gif", "occupied");
    m_folder.write("party-2.gif", "occupied too");
    const RestorationSession source = session("sunny.png", {tone(0.3)});

    const RestorationOutcome third
        = m_store->exportImage(source, "party", ExportFormat::gif, 80, GIFPalette::system());
    EXPECT_EQ(third, RestorationOutcome::exported("party-3.gif"));
    // The bytes are checked to be GIF whatever the name says.
    EXPECT_EQ(detectImageType(read("party-3.gif")), ImageType::GIF);
    EXPECT_EQ(read("party.gif"), "occupied");
    EXPECT_EQ(read("party-2.gif"), "occupied too");
    listed("party-3.gif");
    EXPECT_EQ(read("sunny.png"), m_original);

    // The base name is trimmed, and sunny.webp is free because only sunny.png exists.
    EXPECT_EQ(m_store->exportImage(source, " sunny \n", ExportFormat::webp, 80, GIFPalette::system()),
        RestorationOutcome::exported("sunny.webp"));
    // sunny.png exists, so the PNG export becomes sunny-2.png and the source is not replaced.
    EXPECT_EQ(m_store->exportImage(source, "sunny", ExportFormat::png, 80, GIFPalette::system()),
        RestorationOutcome::exported("sunny-2.png"));
    EXPECT_EQ(read("sunny.png"), m_original);

    // Another program takes the free name between the check and the write: the next number is used.
    bool taken = false;
    // The hook runs before the store places a file. Here it writes race.png once, just before the
    // store's first attempt at that name, so the rename that must not replace finds the name
    // taken; `taken` stops it writing again.
    m_files->beforePlacing = [&](const QByteArray& to) {
        if (!taken && to.endsWith("/race.png")) {
            taken = true;
            m_folder.write("race.png", "theirs");
        }
    };
    EXPECT_EQ(m_store->exportImage(source, "race", ExportFormat::png, 80, GIFPalette::system()),
        RestorationOutcome::exported("race-2.png"));
    // The other program's file is left as it wrote it.
    EXPECT_EQ(read("race.png"), "theirs");
}

TEST_F(FolderStoreSaving, ExportRefusesBadNamesAndReportsFailures)
{
    const RestorationSession source = session("sunny.png", {tone(0.3)});
    const QStringList before = topLevel();
    EXPECT_EQ(m_store->exportImage(source, " \t\n", ExportFormat::png, 80, GIFPalette::system()),
        RestorationOutcome::failed("A file needs a name."));
    EXPECT_EQ(m_store->exportImage(source, "a:b", ExportFormat::png, 80, GIFPalette::system()),
        RestorationOutcome::failed("A name can’t contain “/” or “:”."));
    EXPECT_EQ(m_store->exportImage(source, "../b", ExportFormat::png, 80, GIFPalette::system()),
        RestorationOutcome::failed("A name can’t contain “/” or “:”."));
    // Nor a name the next scan would give back to an image it took for a case-only rename's, numbered or not.
    for (const QString& name : {QString("a") + QChar(0) + "b", QString(".plenoria-case-0badcafe-party"),
             QString(".plenoria-case-0badcafe")})
        EXPECT_EQ(m_store->exportImage(source, name, ExportFormat::png, 80, GIFPalette::system()),
            RestorationOutcome::failed("That name isn’t allowed here."));

    // Data that cannot be decoded fails at rendering, and the message names the format.
    RestorationSession unreadable = source;
    unreadable.originalData = "not an image";
    EXPECT_EQ(m_store->exportImage(unreadable, "out", ExportFormat::webp, 80, GIFPalette::system()),
        RestorationOutcome::failed("Couldn’t render sunny.png to WebP."));

    // A write fault during export reports "Couldn’t export:" plus the system text.
    m_files->fail(Call::write, ENOSPC, 0, true);
    EXPECT_EQ(m_store->exportImage(source, "out", ExportFormat::png, 80, GIFPalette::system()),
        RestorationOutcome::failed(message("Couldn’t export: ", ENOSPC)));
    clearFaults();
    // A fault when placing the exported file is reported the same way.
    m_files->fail(Call::renameNoReplace, EIO, 0, true);
    EXPECT_EQ(m_store->exportImage(source, "out", ExportFormat::gif, 80, GIFPalette::system()),
        RestorationOutcome::failed(message("Couldn’t export: ", EIO)));
    // No temporary file or partial export is left at the top level after any refusal or failure.
    EXPECT_EQ(topLevel(), before);
}

TEST_F(FolderStoreSaving, AnimatedGifSavedThroughTheStoreKeepsItsFrames)
{
    // Builds an animated GIF of four 12×12 frames.
    const QByteArray gif = makeAnimatedGif(4, QSize(12, 12), 5, 0);
    m_folder.write("wave.gif", gif);
    m_store->reload();
    ASSERT_EQ(m_store->save(session("wave.gif", {tone(0.2)}), true).kind, RestorationOutcome::Kind::saved);
    const std::optional<ImageSource> saved = ImageSource::fromData(read("wave.gif"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->type(), ImageType::GIF);
    // The frame count survives the render and re-encode.
    EXPECT_EQ(saved->frameCount(), 4);
    // The backup holds the original GIF bytes.
    EXPECT_EQ(backup("wave.gif"), gif);
}

TEST_F(FolderStoreSaving, ABackupServesOnlyTheFileItWasTakenFrom)
{
    ASSERT_EQ(m_store->save(session("sunny.png", {tone(0.3)}), true).kind, RestorationOutcome::Kind::saved);
    // Saved again without backup, the image is still the one its backup was taken from.
    ASSERT_EQ(m_store->save(session("sunny.png", {tone(0.5)}), false).kind, RestorationOutcome::Kind::saved);
    // The third save requests a backup again, but the existing one still belongs to this file, so
    // nothing is set aside.
    ASSERT_EQ(m_store->save(session("sunny.png", {tone(-0.2)}), true).kind, RestorationOutcome::Kind::saved);
    EXPECT_FALSE(m_folder.exists(".plenoria/displaced"));
    const QByteArray saved = read("sunny.png");

    // A file manager renames it and another image takes the name.
    ASSERT_TRUE(QFile::rename(path("sunny.png"), path("kept.png")));
    const QByteArray newcomer
        = *ImageWriter::encode(gradientImage(9, 31, Qt::cyan, Qt::black), ImageType::PNG);
    m_folder.write("sunny.png", newcomer);
    m_store->reload();
    EXPECT_FALSE(m_store->editedFilenames().contains("sunny.png")) << "told by size alone";
    // The refusal names where the backup stays.
    EXPECT_EQ(m_store->putBackOriginal(listed("sunny.png")),
        RestorationOutcome::failed("Couldn’t put back sunny.png: its backup can’t be matched to the file now "
                                   "under that name; it is kept in .plenoria/originals."));
    EXPECT_EQ(read("sunny.png"), newcomer);
    EXPECT_EQ(backup("sunny.png"), m_original);

    // A save with a backup now takes the newcomer as the backup and sets the old one aside in
    // displaced.
    ASSERT_EQ(m_store->save(session("sunny.png", {tone(0.3)}), true).kind, RestorationOutcome::Kind::saved);
    EXPECT_EQ(backup("sunny.png"), newcomer);
    EXPECT_EQ(read(".plenoria/displaced/sunny.png"), m_original);
    EXPECT_TRUE(m_store->editedFilenames().contains("sunny.png"));
    ASSERT_EQ(m_store->putBackOriginal(listed("sunny.png")).kind, RestorationOutcome::Kind::saved);
    EXPECT_EQ(read("sunny.png"), newcomer);
    // kept.png, the edited image under its new name, is untouched.
    EXPECT_EQ(read("kept.png"), saved);
}

TEST_F(FolderStoreSaving, AFileThatCannotBeLookedAtIsReportedAsSuch)
{
    // The expected suffix is ": " followed by the EIO text.
    const QString eio = message(": ", EIO);
    // Looking at the backup's path fails, and the save reports it under "Couldn’t save". The fault
    // is set again before put back.
    m_files->fail(Call::lstat, EIO, 0, false, ".plenoria/originals/sunny.png");
    EXPECT_EQ(m_store->save(session("sunny.png", {tone(0.3)}), true),
        RestorationOutcome::failed("Couldn’t save sunny.png" + eio));
    m_files->fail(Call::lstat, EIO, 0, false, ".plenoria/originals/sunny.png");
    EXPECT_EQ(m_store->putBackOriginal(listed("sunny.png")),
        RestorationOutcome::failed("Couldn’t put back sunny.png" + eio));
    EXPECT_EQ(read("sunny.png"), m_original);

    // Unseen before the write: nothing written, and the error said as it is.
    m_files->fail(Call::lstat, EIO, 0, false, path("sunny.png"));
    // The failed look at the image comes before any write, so the file keeps the original bytes.
    EXPECT_EQ(m_store->save(session("sunny.png", {tone(0.3)}), false),
        RestorationOutcome::failed("Couldn’t save sunny.png" + eio));
    EXPECT_EQ(read("sunny.png"), m_original);

    // Written, but its size can't be asked for: never reported saved with a size made up.
    m_files->fail(Call::lstat, EIO, 1, true, path("sunny.png"));
    // Unlike the fault above, this one lets the save get past its first look at the file, as the
    // "Saved" outcome shows.
    EXPECT_EQ(m_store->save(session("sunny.png", {tone(0.3)}), false),
        RestorationOutcome::failed("Saved sunny.png, but it couldn’t be re-read."));
    clearFaults();
    // A backup made to match the current content lets the put back go ahead before the later look
    // fails.
    m_folder.writeBackup("sunny.png", m_original, read("sunny.png"));
    m_files->fail(Call::lstat, EIO, 1, true, path("sunny.png"));
    EXPECT_EQ(m_store->putBackOriginal(listed("sunny.png")),
        RestorationOutcome::failed("Put back sunny.png, but it couldn’t be re-read."));
    // The file now holds the backup's content, even though the outcome is a failure.
    EXPECT_EQ(read("sunny.png"), m_original);
}
