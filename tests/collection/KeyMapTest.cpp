/*
 * Exercises the controller's keyboard map through a KeyboardRig, which builds a folder of images
 * and named destinations and reports each key press as handled or ignored. Each test sets up a rig
 * and drives keys or controller calls. It then checks the files on disk, the shown list, the
 * selection, toasts and the beep count. Browsing keys act only while the list has focus and no
 * rename, filter field or bench holds them. They cover filing by digit, the undo keys, arrows,
 * Return, zoom and playback keys, the bench keys, Ctrl+F and typeahead.
 */
#include "KeyboardSupport.h"

#include <gtest/gtest.h>

using namespace plenoria;
using namespace plenoria::test;
using namespace std::chrono_literals;

namespace {

// Four images in name order; every neighbour expectation below assumes the shown list keeps this
// order, so b.png sits between a.png and c.png.
const QStringList fourImages{"a.png", "b.png", "c.png", "d.png"};
// Destinations are picked by digit counting from 1: '1' files into "Keep", '3' into "Cats" and '5'
// tries "Bad/Name"; '2' and '4' have no usable name and '9' has no entry at all.
const QStringList destinations{"Keep", "", "Cats", "  \t", "Bad/Name"};
// Short aliases so each expectation reads as a plain handled or ignored.
constexpr KeyPressResult handled = KeyPressResult::handled;
constexpr KeyPressResult ignored = KeyPressResult::ignored;

} // namespace

TEST(KeyMap, KeysActOnlyWhileBrowsing)
{
    KeyboardRig rig(fourImages, destinations);
    rig.select(QStringLiteral("b.png"));

    // While an item is being renamed, the controller leaves every one of these keys to the text
    // field: digit, arrow, Ctrl+Z, letter and Return.
    rig.controller->setRenamingItemID(rig.folder.url(QStringLiteral("b.png")));
    for (const KeyPress& key : {typed('3'), press(Qt::Key_Down), press(Qt::Key_Z, {}, Qt::ControlModifier),
             typed('c'), press(Qt::Key_Return, QStringLiteral("\r"))})
        EXPECT_EQ(rig.key(key), ignored);
    // None of the ignored keys filed, moved the selection or beeped.
    EXPECT_TRUE(rig.onDisk(QStringLiteral("b.png")));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("b.png"));
    EXPECT_EQ(rig.beeps, 0);

    // Focusing the filter field also keeps the digit from filing; only returning focus to the list
    // brings the keys back.
    rig.controller->cancelRename();
    rig.controller->focusFilterField();
    EXPECT_EQ(rig.key('3'), ignored);
    EXPECT_TRUE(rig.onDisk(QStringLiteral("b.png")));

    rig.controller->leaveFilterToList();
    // Back in the list, '3' files b.png into "Cats", the third destination.
    EXPECT_EQ(rig.key('3'), handled);
    EXPECT_TRUE(rig.onDisk(QStringLiteral("Cats/b.png")));
}

TEST(KeyMap, DigitsFileTheSelectionAndSelectItsNeighbour)
{
    KeyboardRig rig(fourImages, destinations);
    rig.select(QStringLiteral("b.png"));

    // Filing moves b.png into Cats/, drops it from the shown list and selects the image that
    // followed it.
    EXPECT_EQ(rig.key('3'), handled);
    EXPECT_FALSE(rig.onDisk(QStringLiteral("b.png")));
    EXPECT_TRUE(rig.onDisk(QStringLiteral("Cats/b.png")));
    EXPECT_EQ(rig.filteredNames(), (QStringList{"a.png", "c.png", "d.png"}));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("c.png"));
    EXPECT_FALSE(rig.toast()) << "a plain move is silent";
    // The store counts each filing under its destination name, here one for "Cats".
    EXPECT_EQ(rig.folder.store().filedCount(QStringLiteral("Cats")), 1);

    // The last image gives way to the one before it; the only one leaves nothing selected.
    rig.select(QStringLiteral("d.png"));
    // With d.png last in the list, filing it hands the selection to c.png before it.
    EXPECT_EQ(rig.key('1'), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("c.png"));
    // Filter "a" leaves a.png as the only shown image, so filing it leaves no neighbour and the
    // selection empties.
    rig.controller->setFilterQuery(QStringLiteral("a"));
    EXPECT_EQ(rig.key('1'), handled);
    EXPECT_FALSE(rig.controller->selection());
    EXPECT_TRUE(rig.onDisk(QStringLiteral("Keep/a.png")));

    // Holding a digit files image after image.
    rig.controller->clearFilter();
    // Only c.png is left unfiled; e.png is added on disk and refresh lists it, giving the shown
    // list c.png, e.png.
    rig.folder.addPng(QStringLiteral("e.png"));
    rig.controller->refresh();
    rig.select(QStringLiteral("c.png"));
    // The fourth field marks an auto-repeated press, and it files like a fresh one: the first
    // press files c.png and selects e.png, the second files e.png.
    EXPECT_EQ(rig.key({Qt::Key_1, QStringLiteral("1"), Qt::NoModifier, true}), handled);
    EXPECT_EQ(rig.key({Qt::Key_1, QStringLiteral("1"), Qt::NoModifier, true}), handled);
    EXPECT_TRUE(rig.filteredNames().isEmpty());
    EXPECT_TRUE(rig.onDisk(QStringLiteral("Keep/e.png")));
}

TEST(KeyMap, DigitsWithoutADestinationOrUnderCtrlOrAltFileNothing)
{
    KeyboardRig rig(fourImages, destinations);
    rig.select(QStringLiteral("a.png"));

    EXPECT_EQ(rig.key('2'), ignored) << "empty name";
    EXPECT_EQ(rig.key('4'), ignored) << "spaces and a tab only";
    EXPECT_EQ(rig.key('9'), ignored) << "never named";
    // Ctrl+1 carries the text "1" yet is refused because Ctrl is held.
    EXPECT_EQ(rig.key(press(Qt::Key_1, QStringLiteral("1"), Qt::ControlModifier)), ignored);
    // Alt changes the typed character, so Alt+1 is no "1".
    EXPECT_EQ(rig.key(press(Qt::Key_1, QStringLiteral("1"), Qt::AltModifier)), ignored);
    // Shift turns the digit key into another character.
    EXPECT_EQ(rig.key(press(Qt::Key_Exclam, QStringLiteral("!"), Qt::ShiftModifier)), ignored);
    // No refused digit created any destination folder in the image folder.
    EXPECT_EQ(QDir(rig.folder.path({})).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{});
    EXPECT_EQ(rig.filteredNames(), fourImages);
    EXPECT_FALSE(rig.toast());

    // The keypad's digits file like the row's; Meta does not stand in the way.
    EXPECT_EQ(rig.key(press(Qt::Key_1, QStringLiteral("1"), Qt::KeypadModifier | Qt::MetaModifier)), handled);
    EXPECT_TRUE(rig.onDisk(QStringLiteral("Keep/a.png")));
}

TEST(KeyMap, FilingReportsARenamedMoveAndEveryFailureAsAToast)
{
    KeyboardRig rig(fourImages, destinations);
    // Cats already holds a.png and a-2.png, so the filed a.png has to take the next free suffix.
    ASSERT_TRUE(QDir(rig.folder.path({})).mkpath(QStringLiteral("Cats")));
    rig.folder.addPng(QStringLiteral("Cats/a.png"));
    rig.folder.addPng(QStringLiteral("Cats/a-2.png"));
    rig.select(QStringLiteral("a.png"));

    // The move lands as a-3.png; because the name changed, the move is reported in a toast with
    // the undo hint, unlike the silent plain move.
    EXPECT_EQ(rig.key('3'), handled);
    EXPECT_TRUE(rig.onDisk(QStringLiteral("Cats/a-3.png")));
    EXPECT_EQ(rig.toast(), QStringLiteral("a.png exists. a-3.png created. Press Ctrl+Z to undo."));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("b.png"));

    // "Bad/Name" holds a slash and is refused as a folder name; the key is still handled, the
    // toast says why, and b.png stays put and selected.
    EXPECT_EQ(rig.key('5'), handled);
    EXPECT_EQ(rig.toast(), QStringLiteral("\u201CBad/Name\u201D isn\u2019t a valid folder name."));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("b.png"));
    EXPECT_TRUE(rig.onDisk(QStringLiteral("b.png")));

    // A selection the filter hides is never filed.
    rig.controller->setFilterQuery(QStringLiteral("c"));
    // b.png is selected but hidden by filter "c", so the digit is ignored instead of filing it.
    rig.controller->setSelection(rig.folder.url(QStringLiteral("b.png")));
    EXPECT_EQ(rig.key('1'), ignored);
    EXPECT_TRUE(rig.onDisk(QStringLiteral("b.png")));

    // A backup that cannot be set aside as its image leaves is named in the toast.
    rig.controller->setFilterQuery({});
    // d.png gets a backup in .plenoria/originals while .plenoria/displaced is a plain file, so the
    // backup cannot be set aside there when d.png leaves.
    ASSERT_TRUE(QDir(rig.folder.path({})).mkpath(QStringLiteral(".plenoria/originals")));
    rig.folder.addPng(QStringLiteral(".plenoria/originals/d.png"));
    rig.folder.addPng(QStringLiteral(".plenoria/displaced"));
    rig.select(QStringLiteral("d.png"));
    // The image is still filed; only the backup stays behind, and the toast names both paths.
    EXPECT_EQ(rig.key('3'), handled);
    EXPECT_EQ(rig.toast(),
        QStringLiteral("Filed d.png in Cats, but its backup stays in .plenoria/originals as d.png: "
                       ".plenoria/displaced isn’t "
                       "a folder."));

    // Set aside while the image takes another name, the backup is named before the hint to undo.
    ASSERT_TRUE(QFile::remove(rig.folder.path(QStringLiteral(".plenoria/displaced"))));
    // With .plenoria/displaced gone and Cats already holding b.png, filing b.png yields b-2.png
    // and sets its backup aside; the toast reports the new name, then the backup, then the undo
    // hint.
    rig.folder.addPng(QStringLiteral(".plenoria/originals/b.png"));
    rig.folder.addPng(QStringLiteral("Cats/b.png"));
    rig.select(QStringLiteral("b.png"));
    EXPECT_EQ(rig.key('3'), handled);
    EXPECT_EQ(rig.toast(),
        QStringLiteral("b.png exists. b-2.png created. Its backup is kept in .plenoria/displaced as b.png. "
                       "Press Ctrl+Z to undo."));
}

TEST(KeyMap, UndoKeysBringTheImageBackAndNameIt)
{
    KeyboardRig rig(fourImages, destinations);
    rig.select(QStringLiteral("b.png"));
    // From b.png, the first '3' files it and selects c.png, the second files c.png and selects
    // d.png.
    ASSERT_EQ(rig.key('3'), handled);
    ASSERT_EQ(rig.key('3'), handled);
    ASSERT_EQ(rig.selectedName(), QStringLiteral("d.png"));

    // Ctrl's text is a control character: the key code decides.
    EXPECT_EQ(rig.key(press(Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier)), handled);
    // Undo reverses the latest filing first, bringing c.png back and selecting it.
    EXPECT_TRUE(rig.onDisk(QStringLiteral("c.png")));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("c.png"));
    EXPECT_EQ(rig.toast(), QStringLiteral("Moved c.png back."));

    // The backtick undoes too, reaching b.png; with both filings undone the list is the original
    // four again.
    EXPECT_EQ(rig.key('`'), handled);
    EXPECT_TRUE(rig.onDisk(QStringLiteral("b.png")));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("b.png"));
    EXPECT_EQ(rig.toast(), QStringLiteral("Moved b.png back."));
    EXPECT_EQ(rig.filteredNames(), fourImages);

    // A committed rename of b.png to bee.png puts a rename on the undo stack for the next key to
    // reverse.
    ASSERT_TRUE(rig.controller->commitRename(
        rig.controller->selectedItem().value(), QStringLiteral("bee.png"), true));
    // Ctrl+period also undoes, and for a rename the toast gives the restored name.
    EXPECT_EQ(rig.key(press(Qt::Key_Period, QStringLiteral("."), Qt::ControlModifier)), handled);
    EXPECT_TRUE(rig.onDisk(QStringLiteral("b.png")));
    EXPECT_EQ(rig.toast(), QStringLiteral("Renamed back to b.png."));

    // Nothing left: a beep and no new toast.
    const qint64 token = rig.controller->toastToken();
    // With nothing left to undo '.' is still handled, but it only beeps; the unchanged toast token
    // shows no toast was posted.
    EXPECT_EQ(rig.key('.'), handled);
    EXPECT_EQ(rig.beeps, 1);
    EXPECT_EQ(rig.controller->toastToken(), token);
}

TEST(KeyMap, UndoReportsAnOccupiedPlaceAndTheFilterHasTheLastWordOnTheSelection)
{
    KeyboardRig rig(fourImages, destinations);
    rig.select(QStringLiteral("a.png"));
    // a.png is filed into Keep, then a new a.png is put in its old place.
    ASSERT_EQ(rig.key('1'), handled);
    rig.folder.addPng(QStringLiteral("a.png"));

    // Ctrl+Shift+Z undoes as well; blocked by the new file, it reports the clash and Keep/a.png
    // stays where it is.
    EXPECT_EQ(rig.key(press(Qt::Key_Z, {}, Qt::ControlModifier | Qt::ShiftModifier)), handled);
    EXPECT_EQ(rig.toast(), QStringLiteral("Can\u2019t undo: something now occupies a.png."));
    EXPECT_TRUE(rig.onDisk(QStringLiteral("Keep/a.png")));

    // Once the place is free, the undo under filter "d" restores a.png on disk, but the selection
    // ends on d.png, the only shown image.
    rig.folder.remove(QStringLiteral("a.png"));
    rig.controller->setFilterQuery(QStringLiteral("d"));
    EXPECT_EQ(rig.key('.'), handled);
    EXPECT_TRUE(rig.onDisk(QStringLiteral("a.png")));
    EXPECT_EQ(rig.selectedName(), QStringLiteral("d.png"));
}

TEST(KeyMap, ArrowsMoveWithinTheShownListAndAltReachesItsEnds)
{
    // No destinations here, so digits play no part.
    KeyboardRig rig(fourImages);
    rig.controller->setSelection(std::nullopt);
    // No selection counts as being on the first image: Down lands on the second, and Up below
    // stays on the first.
    EXPECT_EQ(rig.key(press(Qt::Key_Down)), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("b.png")) << "nothing selected counts as the first";
    rig.controller->setSelection(std::nullopt);
    EXPECT_EQ(rig.key(press(Qt::Key_Up)), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("a.png"));

    // Alt+Down jumps to the last shown image; a repeated plain Down there stays on it.
    EXPECT_EQ(rig.key(press(Qt::Key_Down, {}, Qt::AltModifier)), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("d.png"));
    EXPECT_EQ(rig.key({Qt::Key_Down, {}, Qt::NoModifier, true}), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("d.png"));
    // Ctrl does not block the arrows: Ctrl+Up steps one image, Ctrl+Alt+Up reaches the top.
    EXPECT_EQ(rig.key(press(Qt::Key_Up, {}, Qt::ControlModifier)), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("c.png"));
    EXPECT_EQ(rig.key(press(Qt::Key_Up, {}, Qt::ControlModifier | Qt::AltModifier)), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("a.png"));

    // Only shown images are stepped onto.
    rig.controller->setFilterQuery(QStringLiteral("c"));
    // a.png is selected but hidden by filter "c"; Down lands on c.png, the only shown image.
    rig.controller->setSelection(rig.folder.url(QStringLiteral("a.png")));
    EXPECT_EQ(rig.key(press(Qt::Key_Down)), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("c.png"));

    // Under a filter that shows nothing, arrows are still handled and leave nothing selected.
    rig.controller->setFilterQuery(QStringLiteral("zebra"));
    EXPECT_EQ(rig.key(press(Qt::Key_Up, {}, Qt::AltModifier)), handled);
    EXPECT_EQ(rig.key(press(Qt::Key_Down)), handled);
    EXPECT_FALSE(rig.controller->selection());
}

TEST(KeyMap, ReturnBeginsARenameOfTheSelection)
{
    KeyboardRig rig(fourImages);
    // Ctrl+Return does not start a rename, and the mode stays browsing.
    EXPECT_EQ(rig.key(press(Qt::Key_Return, QStringLiteral("\r"), Qt::ControlModifier)), ignored);
    EXPECT_EQ(rig.controller->interactionMode(), InteractionMode::browsing);

    rig.controller->setSelection(std::nullopt);
    // With no selection, Return has nothing to rename and is ignored.
    EXPECT_EQ(rig.key(press(Qt::Key_Return, QStringLiteral("\r"))), ignored);

    // The selection need not be shown: the rename starts on it all the same.
    rig.controller->setFilterQuery(QStringLiteral("d"));
    rig.controller->setSelection(rig.folder.url(QStringLiteral("b.png")));
    // Keypad Enter starts the rename like Return, here on b.png although the filter hides it.
    EXPECT_EQ(rig.key(press(Qt::Key_Enter, QStringLiteral("\r"), Qt::KeypadModifier)), handled);
    EXPECT_EQ(rig.controller->renamingItemID(), rig.folder.url(QStringLiteral("b.png")));
    EXPECT_EQ(rig.controller->interactionMode(), InteractionMode::renaming);
}

TEST(KeyMap, ZoomAndPlaybackKeysChangeThePreferences)
{
    KeyboardRig rig(fourImages);
    Preferences& prefs = rig.folder.prefs();
    // Default zoom is 256 px and the current one 64 px; '-' and '[' step down, '+', '=' and ']'
    // step up, and '0' goes back to the default.
    prefs.setDefaultZoom(ZoomLevel::px256);
    prefs.setZoom(ZoomLevel::px64);

    // One step down from 64 px gives 32 px, which the next key shows to be the smallest level.
    EXPECT_EQ(rig.key('-'), handled);
    EXPECT_EQ(prefs.zoom(), ZoomLevel::px32);
    EXPECT_EQ(rig.key('['), handled) << "at the smallest size the key is still taken";
    EXPECT_EQ(prefs.zoom(), ZoomLevel::px32);
    // A plus typed with Shift held still zooms in.
    EXPECT_EQ(rig.key(press(Qt::Key_Plus, QStringLiteral("+"), Qt::ShiftModifier)), handled);
    EXPECT_EQ(rig.key('='), handled);
    EXPECT_EQ(rig.key(']'), handled);
    EXPECT_EQ(rig.key(']'), handled);
    EXPECT_EQ(rig.key(']'), handled);
    EXPECT_EQ(prefs.zoom(), ZoomLevel::px512);

    // Ctrl+0 and Alt+minus are refused and leave the zoom at 512 px.
    EXPECT_EQ(rig.key(press(Qt::Key_0, QStringLiteral("0"), Qt::ControlModifier)), ignored);
    EXPECT_EQ(rig.key(press(Qt::Key_Minus, QStringLiteral("-"), Qt::AltModifier)), ignored);
    EXPECT_EQ(prefs.zoom(), ZoomLevel::px512);
    // '0' resets to the 256 px default set above.
    EXPECT_EQ(rig.key('0'), handled);
    EXPECT_EQ(prefs.zoom(), ZoomLevel::px256);

    const bool animate = prefs.animateGIFs();
    // Each '/' flips GIF animation, so two presses restore the starting value.
    EXPECT_EQ(rig.key('/'), handled);
    EXPECT_EQ(prefs.animateGIFs(), !animate);
    EXPECT_EQ(rig.key('/'), handled);
    EXPECT_EQ(prefs.animateGIFs(), animate);
}

TEST(KeyMap, BenchKeysOpenTheBenchOnAShownSelectionOnly)
{
    KeyboardRig rig(fourImages);
    // The rig starts with a.png selected, so backslash opens the bench on it and switches to bench
    // mode.
    EXPECT_EQ(rig.key('\\'), handled);
    ASSERT_TRUE(rig.controller->editingSession());
    EXPECT_EQ(rig.controller->editingSession()->fileURL, rig.folder.url(QStringLiteral("a.png")));
    EXPECT_EQ(rig.controller->interactionMode(), InteractionMode::bench);
    // While the bench is open it keeps the keys, so an arrow is ignored.
    EXPECT_EQ(rig.key(press(Qt::Key_Down)), ignored) << "the bench holds the keys";
    rig.controller->closeBench();
    // '*' opens the bench just as backslash does.
    EXPECT_EQ(rig.key('*'), handled);
    EXPECT_TRUE(rig.controller->editingSession());
    rig.controller->closeBench();

    rig.controller->setFilterQuery(QStringLiteral("c"));
    rig.controller->setSelection(rig.folder.url(QStringLiteral("a.png")));
    // A selection hidden by the filter, and then no selection at all, make both bench keys
    // ignored, and no session is opened.
    EXPECT_EQ(rig.key('\\'), ignored);
    rig.controller->setSelection(std::nullopt);
    EXPECT_EQ(rig.key('*'), ignored);
    EXPECT_FALSE(rig.controller->editingSession());
}

TEST(KeyMap, CtrlFocusesTheFilterWithFAndLetsEveryOtherKeyPass)
{
    KeyboardRig rig(fourImages);
    // Ctrl+A and Ctrl+backslash pass through and the selection stays on a.png.
    EXPECT_EQ(rig.key(press(Qt::Key_A, QStringLiteral("\x01"), Qt::ControlModifier)), ignored);
    EXPECT_EQ(rig.key(press(Qt::Key_Backslash, {}, Qt::ControlModifier)), ignored);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("a.png"));

    // Ctrl+F raises the search focus request by exactly one and switches to filtering mode.
    const qint64 request = rig.controller->searchFocusRequest();
    EXPECT_EQ(rig.key(press(Qt::Key_F, QStringLiteral("\x06"), Qt::ControlModifier)), handled);
    EXPECT_EQ(rig.controller->searchFocusRequest(), request + 1);
    EXPECT_EQ(rig.controller->interactionMode(), InteractionMode::filtering);
}

TEST(KeyMap, TypeaheadExtendsItsBufferWithinTheTimeoutAndRestartsAfterIt)
{
    // Names share leading letters so the buffer can be seen narrowing, and the last one starts
    // with a capital so the comparison's case folding shows.
    KeyboardRig rig({"apple.png", "banana.png", "boat.png", "bottle.png", "otter.png", "\u00C9clair.png"});

    // A single 'b' selects the first name that starts with it.
    EXPECT_EQ(rig.key('b'), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("banana.png"));
    // A 600 ms gap still extends the buffer, and the capital 'O' is lower-cased, so "bo" selects
    // boat.png.
    rig.wait(600ms);
    EXPECT_EQ(rig.key('O'), handled) << "exactly the timeout still extends";
    EXPECT_EQ(rig.selectedName(), QStringLiteral("boat.png"));
    rig.wait(100ms);
    // Two more letters within the timeout build "bott", which only bottle.png matches.
    EXPECT_EQ(rig.key('t'), handled);
    rig.wait(100ms);
    EXPECT_EQ(rig.key('t'), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("bottle.png"));
    EXPECT_EQ(rig.controller->typeaheadBuffer(), QStringLiteral("bott"));

    // After a full second the buffer restarts, so 'o' alone selects otter.png.
    rig.wait(1s);
    EXPECT_EQ(rig.key('o'), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("otter.png"));

    // Past the timeout by a millisecond the buffer starts again.
    rig.wait(601ms);
    EXPECT_EQ(rig.key('b'), handled);
    EXPECT_EQ(rig.controller->typeaheadBuffer(), QStringLiteral("b"));

    // No name starts with "bx": the search restarts from the letter alone.
    EXPECT_EQ(rig.key('x'), handled);
    // Neither "bx" nor "x" matches a name, so the selection stays on banana.png and the buffer is
    // emptied.
    EXPECT_EQ(rig.selectedName(), QStringLiteral("banana.png"));
    EXPECT_TRUE(rig.controller->typeaheadBuffer().isEmpty());
    EXPECT_EQ(rig.key('o'), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("otter.png"));
    EXPECT_EQ(rig.key('a'), handled) << "\"oa\" matches nothing, \"a\" does";
    EXPECT_EQ(rig.selectedName(), QStringLiteral("apple.png"));
    EXPECT_EQ(rig.controller->typeaheadBuffer(), QStringLiteral("a"));

    // Letters of any script, compared in lower case.
    rig.wait(1s);
    // A press with key code 0 and only text still counts; its letter matches the capitalised name
    // once both are lower-cased.
    EXPECT_EQ(rig.key(press(0, QStringLiteral("\u00E9"))), handled);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("\u00C9clair.png"));
}

TEST(KeyMap, TypeaheadTakesSingleLettersOnly)
{
    // 7up.png shows that a leading digit is not typed ahead to, even with no destinations.
    KeyboardRig rig({"apple.png", "7up.png", "zebra.png"});
    rig.select(QStringLiteral("zebra.png"));
    // Each of these is refused by typeahead: a digit, a space, an arrow, a two-character text, Alt
    // with a letter and Tab.
    for (const KeyPress& key :
        {typed('7'), typed(' '), press(Qt::Key_Left), press(0, QStringLiteral("ap")),
            press(Qt::Key_A, QStringLiteral("a"), Qt::AltModifier), press(Qt::Key_Tab, QStringLiteral("\t"))})
        EXPECT_EQ(rig.key(key), ignored);
    EXPECT_EQ(rig.selectedName(), QStringLiteral("zebra.png"));
    // The last typeahead keystroke stays unset, so a later letter starts a fresh buffer.
    EXPECT_FALSE(rig.controller->lastTypeaheadKeystroke()) << "ignored keys leave the clock alone";

    // A letter outside the basic plane is one character too.
    EXPECT_EQ(rig.key(press(0, QStringLiteral("\U0001D49C"))), handled);
}
