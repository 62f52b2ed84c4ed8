/*
 * Drives the settings window and its four panes with real clicks and keystrokes through QTest, and
 * checks what lands in Preferences and in the rig's stored keys. The small helpers click a segment
 * by its rect, read a combo box's entries, or set a colour through a well's panel. The
 * table-driven test gives each control use a fresh SettingsRig and compares the whole stored map
 * before and after. The remaining tests build one pane over a SettingsController and check its
 * writes, and how it follows changes made to the preferences from elsewhere.
 */
#include "QtPrinting.h"
#include "SettingsRig.h"
#include "app/AppearanceController.h"
#include "app/DestinationField.h"
#include "app/FilingPane.h"
#include "app/GeneralPane.h"
#include "app/PreviewPane.h"
#include "app/RestorationPane.h"
#include "app/SettingsColorButton.h"
#include "app/SettingsController.h"
#include "app/SettingsSegmentedPicker.h"
#include "app/SettingsToggle.h"
#include "app/SettingsView.h"
#include "inspectors/controls/ThemedLabel.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace plenoria;

namespace {

void clickSegment(SettingsSegmentedPicker* picker, int index)
{
    // The picker reports where each segment is laid out, so the click hits its centre whatever the
    // widget's width.
    QTest::mouseClick(picker, Qt::LeftButton, {}, picker->segmentRect(index).center());
}

QStringList menuEntries(const QComboBox* menu)
{
    QStringList entries;
    for (int index = 0; index < menu->count(); ++index)
        entries.append(menu->itemText(index));
    return entries;
}

// Clicking the well opens its panel; setting the panel's colour is enough to write, as
// TheColourPanelWritesEveryColourItReportsButNotTheModelsOwn shows, and close only dismisses it.
void pickInPanel(SettingsColorButton* well, const QColor& color)
{
    QTest::mouseClick(well, Qt::LeftButton);
    ASSERT_NE(well->panel(), nullptr);
    well->panel()->setCurrentColor(color);
    well->panel()->close();
}

// One use of one control of the settings window, and every key it must write, with the value.
struct ControlUse {
    // Shown by SCOPED_TRACE, so a failure names the control.
    const char* name;
    std::function<void(SettingsView&)> use;
    // The keys that must change, each with its stored text; any key left out must keep its value.
    QMap<QString, QString> writes;
    // Runs on the preferences before the view is built; the default does nothing.
    std::function<void(Preferences&)> before = [](Preferences&) {};
};

} // namespace

TEST(SettingsPanes, EveryControlWritesItsOwnKeysAndNoOther)
{
    // Nine fields joined by '|': three empty before "Cats" in the fourth field, five empty after
    // it.
    const QString onlyKeyFour = QStringLiteral("|||Cats|||||"); // the nine names, joined
    const std::vector<ControlUse> uses = {
        {"Theme: Dark", [](SettingsView& v) { clickSegment(v.generalPane()->themePicker(), 2); },
            {{"theme", "dark"}}},
        {"Theme: Light", [](SettingsView& v) { clickSegment(v.generalPane()->themePicker(), 1); },
            {{"theme", "light"}}},
        {"File list position: Right",
            [](SettingsView& v) { clickSegment(v.generalPane()->listSidePicker(), 1); },
            {{"listSide", "right"}}},
        {"Background order: Light first",
            [](SettingsView& v) { clickSegment(v.previewPane()->orderPicker(), 1); },
            {{"previewDarkFirst", "false"}}},
        {"Default size: 256 px",
            [](SettingsView& v) {
                v.previewPane()->sizeMenu()->setFocus();
                // The size menu starts at "128 px", so Down moves to the next entry, 256.
                QTest::keyClick(v.previewPane()->sizeMenu(), Qt::Key_Down);
            },
            {{"defaultZoom", "256"}}},
        {"Dark tile", [](SettingsView& v) { pickInPanel(v.previewPane()->darkWell(), QColor(1, 2, 3)); },
            {{"previewDarkHex", "#010203"}}},
        {"Light tile", [](SettingsView& v) { pickInPanel(v.previewPane()->lightWell(), QColor(4, 5, 6)); },
            {{"previewLightHex", "#040506"}}},
        {"Restore defaults",
            [](SettingsView& v) { QTest::mouseClick(v.previewPane()->restoreButton(), Qt::LeftButton); },
            {{"previewDarkHex", "#211E19"}, {"previewLightHex", "#E6E2D2"}},
            [](Preferences& prefs) { prefs.setPreviewLightHex("pale"); }},
        {"Automatically play files",
            [](SettingsView& v) { QTest::mouseClick(v.previewPane()->playToggle(), Qt::LeftButton); },
            {{"animateGIFs", "false"}}},
        {"Key 4",
            [](SettingsView& v) {
                // Fields are numbered from zero, so 3 is "Key 4".
                v.filingPane()->field(3)->setFocus();
                QTest::keyClicks(v.filingPane()->field(3), "Cats");
            },
            {{"subfolderNames", onlyKeyFour}}},
        {"Back up originals on Save",
            [](SettingsView& v) { QTest::mouseClick(v.restorationPane()->backupToggle(), Qt::LeftButton); },
            {{"backupOnSave", "false"}}},
        {"Show edited badge in the collection",
            [](SettingsView& v) { QTest::mouseClick(v.restorationPane()->badgeToggle(), Qt::LeftButton); },
            {{"showEditedBadge", "false"}}},
    };
    for (const ControlUse& control : uses) {
        SCOPED_TRACE(control.name);
        // A fresh rig for each use keeps one use's writes out of the next one's baseline.
        SettingsRig rig;
        control.before(*rig.prefs);
        SettingsView view(*rig.prefs, *rig.store);
        view.show();
        // Taken after show(), so whatever construction and showing write is part of the baseline
        // and only the control's own writes differ.
        QMap<QString, QString> expected = rig.storedKeys();
        control.use(view);
        // insert() overwrites the listed keys; any other key that changed makes the comparison
        // below fail.
        expected.insert(control.writes);
        EXPECT_EQ(rig.storedKeys(), expected);
    }
}

TEST(SettingsPanes, GeneralPaneWritesTheThemeAndListSideAtOnce)
{
    SettingsRig rig;
    SettingsController controller(*rig.prefs, *rig.store);
    GeneralPane pane(controller);
    EXPECT_EQ(pane.themePicker()->labels(), QStringList({"System", "Light", "Dark"}));
    // Index 0 is "System", the starting value.
    EXPECT_EQ(pane.themePicker()->currentIndex(), 0);

    // Right on the last segment stays there.
    clickSegment(pane.themePicker(), 2);
    // Right on segment 2 of 0 to 2 does not wrap, so the theme is still dark.
    QTest::keyClick(pane.themePicker(), Qt::Key_Right);
    EXPECT_EQ(rig.prefs->theme(), AppTheme::dark);
    EXPECT_EQ(rig.stored("theme").toString(), "dark");

    clickSegment(pane.listSidePicker(), 1);
    QTest::keyClick(pane.listSidePicker(), Qt::Key_Right);
    EXPECT_EQ(rig.stored("listSide").toString(), "right");

    // A change made elsewhere shows at once.
    rig.prefs->setTheme(AppTheme::light);
    // The picker follows a preferences change made elsewhere at once, without a click.
    EXPECT_EQ(pane.themePicker()->currentIndex(), 1);

    // The list's side shows as stored in either appearance: on opening, when the main window changes
    // it, and when the appearance changes under it.
    AppearanceController appearance(*rig.prefs);
    // The text of the segment that should be current for a side.
    const auto label = [](ListSide side) { return side == ListSide::left ? "Left" : "Right"; };
    for (const AppTheme theme : {AppTheme::light, AppTheme::dark}) {
        for (const ListSide side : {ListSide::left, ListSide::right}) {
            rig.prefs->setTheme(theme);
            rig.prefs->setListSide(side);
            // A new pane for each case checks what it shows on opening.
            GeneralPane opened(controller);
            const SettingsSegmentedPicker* picker = opened.listSidePicker();
            EXPECT_EQ(picker->labels().at(picker->currentIndex()), label(side));
            const ListSide other = side == ListSide::left ? ListSide::right : ListSide::left;
            rig.prefs->setListSide(other);
            EXPECT_EQ(picker->labels().at(picker->currentIndex()), label(other));
            // Changing the theme must leave the list-side picker where it was.
            rig.prefs->setTheme(theme == AppTheme::light ? AppTheme::dark : AppTheme::light);
            EXPECT_EQ(picker->labels().at(picker->currentIndex()), label(other));
        }
    }
}

TEST(SettingsPanes, PreviewPaneWritesOrderSizeAndPlayback)
{
    SettingsRig rig;
    SettingsController controller(*rig.prefs, *rig.store);
    PreviewPane pane(controller);

    // Segment 1 is light first, so previewDarkFirst becomes false.
    clickSegment(pane.orderPicker(), 1);
    EXPECT_FALSE(rig.prefs->previewDarkFirst());
    EXPECT_EQ(rig.stored("previewDarkFirst").toBool(), false);

    EXPECT_EQ(menuEntries(pane.sizeMenu()), QStringList({"32 px", "64 px", "128 px", "256 px", "512 px"}));
    EXPECT_EQ(pane.sizeMenu()->currentText(), "128 px");
    pane.sizeMenu()->setFocus();
    QTest::keyClick(pane.sizeMenu(), Qt::Key_Down);
    // Stored as a number of pixels, not as the menu text.
    EXPECT_EQ(rig.stored("defaultZoom").toLongLong(), 256);

    ASSERT_TRUE(pane.playToggle()->isChecked());
    QTest::mouseClick(pane.playToggle(), Qt::LeftButton);
    EXPECT_FALSE(rig.prefs->animateGIFs());
    EXPECT_EQ(rig.stored("animateGIFs").toBool(), false);
    // The main window's "/" key flips it back; the switch follows.
    rig.prefs->setAnimateGIFs(true);
    EXPECT_TRUE(pane.playToggle()->isChecked());
}

TEST(SettingsPanes, TileColoursRoundTripAsUpperCaseHexAndRestoreDefaults)
{
    SettingsRig rig;
    SettingsController controller(*rig.prefs, *rig.store);
    PreviewPane pane(controller);
    // Disabled while both tiles hold their default text.
    EXPECT_FALSE(pane.restoreButton()->isEnabled());
    EXPECT_EQ(pane.darkWell()->color(), QColor(0x21, 0x1E, 0x19));

    // Emitting colorPicked directly skips the panel; lower-case digits are stored in upper case.
    emit pane.darkWell()->colorPicked(QColor(0xa1, 0xb2, 0xc3));
    EXPECT_EQ(rig.stored("previewDarkHex").toString(), "#A1B2C3");
    EXPECT_EQ(controller.darkColor(), QColor(0xA1, 0xB2, 0xC3));
    EXPECT_TRUE(pane.restoreButton()->isEnabled());

    // Picking the default by hand counts as the default again.
    emit pane.darkWell()->colorPicked(QColor(0x21, 0x1E, 0x19));
    EXPECT_FALSE(pane.restoreButton()->isEnabled());

    // Same digits in lower case are not the default text.
    rig.prefs->setPreviewLightHex("#e6e2d2");
    EXPECT_TRUE(pane.restoreButton()->isEnabled());
    QTest::mouseClick(pane.restoreButton(), Qt::LeftButton);
    EXPECT_EQ(rig.stored("previewDarkHex").toString(), "#211E19");
    EXPECT_EQ(rig.stored("previewLightHex").toString(), "#E6E2D2");
    EXPECT_FALSE(pane.restoreButton()->isEnabled());

    // Unreadable text shows as the clear colour and is replaced only by a pick or a restore.
    rig.prefs->setPreviewLightHex("pale");
    // Text that cannot be read as a colour shows as alpha 0.
    EXPECT_EQ(pane.lightWell()->color().alpha(), 0);
    EXPECT_TRUE(pane.restoreButton()->isEnabled());
    // Only shown as clear, never rewritten: the store still holds "pale".
    EXPECT_EQ(rig.stored("previewLightHex").toString(), "pale");
}

TEST(SettingsPanes, TheColourPanelWritesEveryColourItReportsButNotTheModelsOwn)
{
    SettingsRig rig;
    SettingsController controller(*rig.prefs, *rig.store);
    PreviewPane pane(controller);
    QTest::mouseClick(pane.lightWell(), Qt::LeftButton);
    QColorDialog* panel = pane.lightWell()->panel();
    ASSERT_NE(panel, nullptr);
    // The panel offers no alpha channel.
    EXPECT_FALSE(panel->testOption(QColorDialog::ShowAlphaChannel));
    EXPECT_EQ(panel->currentColor(), QColor(0xE6, 0xE2, 0xD2));

    // Each setCurrentColor writes at once, with no close needed; the second colour differs in one
    // digit so both writes are seen.
    panel->setCurrentColor(QColor(10, 20, 30));
    EXPECT_EQ(rig.stored("previewLightHex").toString(), "#0A141E");
    panel->setCurrentColor(QColor(11, 20, 30));
    EXPECT_EQ(rig.stored("previewLightHex").toString(), "#0B141E");

    // Restoring while the panel is open moves the panel without a pick echoing back.
    rig.prefs->setPreviewLightHex("pale");
    // The restore moves the open panel to the default, and the stored value stays the upper-case
    // default, with no other pick written after it.
    QTest::mouseClick(pane.restoreButton(), Qt::LeftButton);
    EXPECT_EQ(panel->currentColor(), QColor(0xE6, 0xE2, 0xD2));
    EXPECT_EQ(rig.stored("previewLightHex").toString(), "#E6E2D2");
    panel->close();
}

TEST(SettingsPanes, DestinationNamesAreFlaggedWhenUnusableOrRepeated)
{
    // One flag per position, from the controller's static rule.
    const auto flags = [](const QStringList& names) {
        QList<bool> result;
        for (qint64 position = 0; position < names.size(); ++position)
            result.append(SettingsController::isFlagged(names, position));
        return result;
    };
    // Same name in fields 1 and 4, apart from letter case and a trailing blank.
    EXPECT_EQ(flags({"Cats", "dogs", "", "cats ", "", "", "", "", ""}),
        QList<bool>({true, false, false, true, false, false, false, false, false}));
    EXPECT_EQ(flags({"Cats", "dogs", "", "", "", "", "", "", ""}), QList<bool>(9, false));
    // "a/b" is unusable; a field of blanks alone is not flagged, just like an empty one.
    EXPECT_EQ(flags({"a/b", "Good name-2_x", "   ", "", "", "", "", "", ""}),
        QList<bool>({true, false, false, false, false, false, false, false, false}));
    // An invalid name still counts among the repeats.
    EXPECT_EQ(flags({"a:b", "A:B", "", "", "", "", "", "", ""}),
        QList<bool>({true, true, false, false, false, false, false, false, false}));
    // Names are trimmed and folded to lower case before counting, so " x" and "X" repeat as "x";
    // blanks and empty names never count.
    EXPECT_EQ(SettingsController::duplicateNames({" x", "X", "y", "", "  ", ""}), QSet<QString>({"x"}));
    // A position past the list's end is not flagged.
    EXPECT_FALSE(SettingsController::isFlagged({"a/b"}, 4));
}

TEST(SettingsPanes, FilingFieldsStoreEveryKeystrokeAsTypedAndOutlineRepeats)
{
    SettingsRig rig;
    SettingsController controller(*rig.prefs, *rig.store);
    FilingPane pane(controller);
    EXPECT_EQ(pane.field(0)->placeholderText(), "unset");

    pane.field(0)->setFocus();
    // Every keystroke writes; the list always keeps nine entries.
    QTest::keyClicks(pane.field(0), "Ca");
    QStringList stored = rig.stored("subfolderNames").toStringList();
    ASSERT_EQ(stored.size(), 9);
    EXPECT_EQ(stored.at(0), "Ca");
    QTest::keyClicks(pane.field(0), "ts");
    // The trailing blank is stored as typed, yet after trimming and case folding it repeats
    // "Cats", so both fields are outlined.
    QTest::keyClicks(pane.field(3), "cats ");
    stored = rig.stored("subfolderNames").toStringList();
    ASSERT_EQ(stored.size(), 9);
    EXPECT_EQ(stored.at(0), "Cats");
    EXPECT_EQ(stored.at(3), "cats ");
    EXPECT_TRUE(pane.field(0)->isFlagged());
    EXPECT_TRUE(pane.field(3)->isFlagged());

    pane.field(3)->selectAll();
    // Clearing field 3 ends the repeat, and both fields lose their outline.
    QTest::keyClick(pane.field(3), Qt::Key_Backspace);
    EXPECT_FALSE(pane.field(0)->isFlagged());
    EXPECT_FALSE(pane.field(3)->isFlagged());

    QTest::keyClicks(pane.field(5), "   ");
    stored = rig.stored("subfolderNames").toStringList();
    ASSERT_EQ(stored.size(), 9);
    EXPECT_EQ(stored.at(5), "   ");
    EXPECT_FALSE(pane.field(5)->isFlagged());
    QTest::keyClicks(pane.field(6), "a/b");
    EXPECT_TRUE(pane.field(6)->isFlagged());
    EXPECT_EQ(rig.prefs->subfolderNames().size(), 9);
}

TEST(SettingsPanes, FilingRowsReadKeyOneToNineBesideTheirOwnFields)
{
    SettingsRig rig;
    SettingsController controller(*rig.prefs, *rig.store);
    FilingPane pane(controller);
    pane.show();
    // The label a user reads on the same line as each field.
    QStringList labels;
    // For each field, the visible labels whose box spans the field's vertical middle; exactly one
    // per row is expected.
    for (qint64 position = 0; position < 9; ++position) {
        const QWidget* field = pane.field(position);
        // Fields and labels are both mapped into the pane's coordinates so their positions compare
        // in one frame.
        const int middle = field->mapTo(&pane, field->rect().center()).y();
        QStringList level;
        for (const QLabel* label : pane.findChildren<QLabel*>()) {
            const QRect box(label->mapTo(&pane, QPoint(0, 0)), label->size());
            if (label->isVisible() && box.top() <= middle && middle <= box.bottom())
                level.append(label->text());
        }
        labels.append(level.join(QLatin1Char('|')));
        // The field's accessible name must match the label read beside it.
        EXPECT_EQ(field->accessibleName(), level.join(QLatin1Char('|')));
    }
    EXPECT_EQ(labels,
        QStringList({"Key 1", "Key 2", "Key 3", "Key 4", "Key 5", "Key 6", "Key 7", "Key 8", "Key 9"}));
}

TEST(SettingsPanes, RestorationPaneWritesTogglesAndRevealsOnlyAnExistingBackupsFolder)
{
    SettingsRig rig;
    SettingsController controller(*rig.prefs, *rig.store);
    RestorationPane pane(controller);

    QTest::mouseClick(pane.backupToggle(), Qt::LeftButton);
    EXPECT_EQ(rig.stored("backupOnSave").toBool(), false);
    QTest::mouseClick(pane.badgeToggle(), Qt::LeftButton);
    EXPECT_EQ(rig.stored("showEditedBadge").toBool(), false);

    // Disabled while the backups folder does not exist.
    EXPECT_FALSE(pane.revealButton()->isEnabled());
    ASSERT_TRUE(QDir().mkpath(rig.originalsPath()));
    // The button is enabled only once the controller reads the state again after the folder
    // appears.
    controller.refresh();
    ASSERT_TRUE(pane.revealButton()->isEnabled());
    EXPECT_EQ(pane.revealButton()->text(), "Open in File Manager");
    QTest::mouseClick(pane.revealButton(), Qt::LeftButton);
    // The rig's reveal records each request.
    ASSERT_EQ(rig.reveal->revealed.size(), 1);
    EXPECT_EQ(rig.reveal->revealed.at(0), QUrl::fromLocalFile(rig.originalsPath()));
    EXPECT_TRUE(pane.revealFailureLine()->isHidden());

    // Nothing could show it: the pane says so until an attempt that works.
    rig.reveal->fail = true;
    QTest::mouseClick(pane.revealButton(), Qt::LeftButton);
    EXPECT_FALSE(pane.revealFailureLine()->isHidden());
    EXPECT_EQ(pane.revealFailureLine()->text(), QStringLiteral("Couldn’t open the file manager."));
    rig.reveal->fail = false;
    QTest::mouseClick(pane.revealButton(), Qt::LeftButton);
    EXPECT_TRUE(pane.revealFailureLine()->isHidden());

    // Gone while the button still shows enabled: pressing it does nothing.
    ASSERT_TRUE(QDir(rig.originalsPath()).removeRecursively());
    QTest::mouseClick(pane.revealButton(), Qt::LeftButton);
    // Three requests were recorded: the first click, the failing one and the retry; the click
    // after the folder was removed adds none.
    EXPECT_EQ(rig.reveal->revealed.size(), 3);
}

TEST(SettingsPanes, WithoutAWorkingFolderTheBackupsFolderCannotBeOpened)
{
    // A rig with no working folder.
    SettingsRig rig(false);
    SettingsController controller(*rig.prefs, *rig.store);
    RestorationPane pane(controller);
    EXPECT_FALSE(pane.revealButton()->isEnabled());
}

TEST(SettingsPanes, TheWindowHasFourTabsAndTakesTheChosenPanesHeight)
{
    SettingsRig rig;
    SettingsView view(*rig.prefs, *rig.store);
    view.show();
    EXPECT_EQ(view.tabTitles(), QStringList({"General", "Preview", "Filing", "Restoration"}));
    // The window keeps a fixed width of 460.
    EXPECT_EQ(view.width(), 460);
    const int generalHeight = view.sizeHint().height();
    view.setCurrentTab(SettingsView::Tab::filing);
    // Processing events lets the layout settle before sizeHint is read.
    QCoreApplication::processEvents();
    EXPECT_GT(view.sizeHint().height(), generalHeight);
    view.setCurrentTab(SettingsView::Tab::general);
    QCoreApplication::processEvents();
    // Back on General the height returns to what it was, so the height follows the current tab.
    EXPECT_EQ(view.sizeHint().height(), generalHeight);

    view.activateWindow();
    // Waiting for the window to be active lets Escape reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(view.isVisible());
}
