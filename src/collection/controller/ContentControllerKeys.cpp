/*
 * Turns key presses made while browsing into actions on the filtered item list: undo, focusing the
 * filter, renaming, moving the selection, zoom and GIF preferences, openBench, filing into one of
 * nine numbered subfolders, and typeahead. handleKeyPress tests keys in a fixed order inside
 * runAction, and the filing and typeahead paths wrap their own work in runAction again. The
 * selection is held as a URL in m_selection and looked up by position in m_filteredItems each time
 * it is needed. Typeahead keeps a buffer and the time of its last keystroke, and both time and
 * beep come from the injectable m_clock and m_beep when these are set.
 */
#include "collection/controller/ContentController.h"

#include "store/SpacesAndTabs.h"

#include <QApplication>
#include <algorithm>

namespace plenoria {

namespace {

// A whole decimal integer with an optional sign and ASCII digits only; none for anything else.
std::optional<qint64> wholeNumber(const QString& characters)
{
    // One leading sign character is skipped and remembered through `start`.
    qsizetype start = 0;
    if (characters.startsWith(QLatin1Char('+')) || characters.startsWith(QLatin1Char('-')))
        start = 1;
    // A lone sign and an empty string both have no digits. For "+", start is 1 and the size is 1.
    if (start == characters.size())
        return std::nullopt;
    qint64 value = 0;
    for (qsizetype i = start; i < characters.size(); ++i) {
        const char16_t c = characters.at(i).unicode();
        // Code units are compared with ASCII '0' to '9' only, so digits from other scripts are
        // rejected.
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // Anything this long is far outside the destinations; stop before it overflows.
        if (value > 1'000'000)
            return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    // The sign is applied only when one was skipped. "-7" builds 7 and returns -7, while "+7" and
    // "7" both return 7.
    return start == 1 && characters.front() == QLatin1Char('-') ? -value : value;
}

// The one user-perceived letter the characters consist of, or none.
std::optional<QString> singleLetter(const QString& characters)
{
    if (characters.size() == 1 && characters.front().isLetter())
        return characters;
    // A letter outside the Basic Multilingual Plane arrives as two UTF-16 units. It counts only
    // when the units form a well-ordered surrogate pair whose code point is a letter.
    if (characters.size() == 2 && characters.front().isHighSurrogate() && characters.back().isLowSurrogate()
        && QChar::isLetter(QChar::surrogateToUcs4(characters.front(), characters.back())))
        return characters;
    return std::nullopt;
}

// Index of the first item whose url equals `url`, in list order, found by a linear scan. Returns
// none when `url` is none or matches no item.
std::optional<qsizetype> positionOf(const QList<ImageItem>& list, const std::optional<QUrl>& url)
{
    if (!url)
        return std::nullopt;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).url == *url)
            return i;
    }
    return std::nullopt;
}

// Exact, case-sensitive equality against each option, with no trimming.
bool isOneOf(const QString& characters, std::initializer_list<const char16_t*> options)
{
    for (const char16_t* option : options) {
        if (characters == QStringView(option))
            return true;
    }
    return false;
}

} // namespace

// The injected m_clock when one is set, otherwise the real steady clock. typeaheadAction measures
// its timeout against this value.
std::chrono::steady_clock::time_point ContentController::now() const
{
    return m_clock ? m_clock() : std::chrono::steady_clock::now();
}

void ContentController::beep() const
{
    if (m_beep)
        m_beep();
    else
        QApplication::beep();
}

// Order matters. Undo, Ctrl+F, Return and the arrows are tested first. After that, any remaining
// Ctrl chord is ignored, so Ctrl with a character never zooms, files or types ahead.
KeyPressResult ContentController::handleKeyPress(const KeyPress& press)
{
    if (interactionMode() != InteractionMode::browsing)
        return KeyPressResult::ignored;
    KeyPressResult result = KeyPressResult::ignored;
    // `result` is captured by reference and set by whichever branch runs.
    runAction([&] {
        const QString characters = press.characters();
        const bool ctrl = press.withCtrl();
        if (press.asksForUndo()) {
            undoLast();
            result = KeyPressResult::handled;
        } else if (ctrl && press.key == Qt::Key_F) {
            focusFilterField();
            result = KeyPressResult::handled;
        } else if (press.key == Qt::Key_Return || press.key == Qt::Key_Enter
            || isOneOf(characters, {u"\r", u"\n"})) {
            // Ctrl+Return is left unhandled. A plain Return starts a rename only when something is
            // selected.
            result = ctrl ? KeyPressResult::ignored : beginRename();
        } else if (press.key == Qt::Key_Up || press.key == Qt::Key_Down) {
            const bool up = press.key == Qt::Key_Up;
            // With Alt, Up jumps to the first item and Down to the last. Without Alt, each press
            // moves one place.
            if (press.withAlt())
                selectEdge(up);
            else
                moveSelection(up ? -1 : 1);
            result = KeyPressResult::handled;
        } else if (ctrl) {
            result = KeyPressResult::ignored;
        } else if (isOneOf(characters, {u"[", u"-"})) {
            m_prefs.setZoom(stepped(m_prefs.zoom(), -1));
            result = KeyPressResult::handled;
        } else if (isOneOf(characters, {u"]", u"=", u"+"})) {
            m_prefs.setZoom(stepped(m_prefs.zoom(), 1));
            result = KeyPressResult::handled;
        } else if (isOneOf(characters, {u"0"})) {
            m_prefs.setZoom(m_prefs.defaultZoom());
            result = KeyPressResult::handled;
        } else if (isOneOf(characters, {u"/"})) {
            m_prefs.setAnimateGIFs(!m_prefs.animateGIFs());
            result = KeyPressResult::handled;
        } else if (isOneOf(characters, {u"*", u"\\"})) {
            result = openBench(false);
        } else if (const std::optional<qint64> n = wholeNumber(characters); n && *n >= 1 && *n <= 9) {
            const QString name = m_prefs.subfolderNames().value(*n - 1);
            // A missing entry in subfolderNames yields an empty name through value(). That name,
            // like a blank or tab-only one, makes the key ignored instead of filing.
            result = trimmedOfSpacesAndTabs(name).isEmpty() ? KeyPressResult::ignored : fileSelection(*n - 1);
        } else {
            // Every remaining key goes to typeahead, which accepts only a single letter.
            result = handleTypeahead(characters);
        }
    });
    return result;
}

// Maps the store's undo outcome to a selection and a toast. When the store gives no message, one
// is built from the item's filename.
void ContentController::undoLast()
{
    runAction([this] {
        const FilingOutcome outcome = m_store.undo();
        switch (outcome.kind) {
        case FilingOutcome::Kind::undone:
            setSelection(outcome.item->url);
            showToast(outcome.message.isEmpty()
                    ? QStringLiteral("Moved ") + outcome.item->filename + QStringLiteral(" back.")
                    : outcome.message);
            break;
        case FilingOutcome::Kind::renameUndone:
            setSelection(outcome.item->url);
            showToast(outcome.message.isEmpty()
                    ? QStringLiteral("Renamed back to ") + outcome.item->filename + QStringLiteral(".")
                    : outcome.message);
            break;
        case FilingOutcome::Kind::failed:
            showToast(outcome.message);
            break;
        case FilingOutcome::Kind::nothingToUndo:
            // An empty undo history is signalled by a beep, not by a toast.
            beep();
            break;
        case FilingOutcome::Kind::filed:
        case FilingOutcome::Kind::skipped:
            break;
        }
    });
}

// With no selection the key is ignored. Otherwise the selected item's URL becomes the renaming
// item ID.
KeyPressResult ContentController::beginRename()
{
    if (!m_selection)
        return KeyPressResult::ignored;
    setRenamingItemID(m_selection);
    return KeyPressResult::handled;
}

void ContentController::moveSelection(qint64 delta)
{
    if (m_filteredItems.isEmpty())
        return;
    // A selection missing from the filtered list counts as position 0. The target is clamped, so
    // with 5 items and the selection at 4, +1 gives clamp(5, 0, 4) = 4 and stays on the last item.
    const qint64 from = positionOf(m_filteredItems, m_selection).value_or(0);
    const qint64 target = std::clamp<qint64>(from + delta, 0, m_filteredItems.size() - 1);
    setSelection(m_filteredItems.at(target).url);
}

// An empty list clears the selection instead of choosing an edge.
void ContentController::selectEdge(bool first)
{
    if (m_filteredItems.isEmpty())
        setSelection(std::nullopt);
    else
        setSelection(first ? m_filteredItems.first().url : m_filteredItems.last().url);
}

KeyPressResult ContentController::fileSelection(qint64 index)
{
    // No filing may move a file whose name is still being typed.
    resolveRename();
    const std::optional<qsizetype> position = positionOf(m_filteredItems, m_selection);
    // Ignored when the selection is not in the filtered list or the index is outside 0 to
    // destinationCount - 1.
    if (!position || index < 0 || index >= Preferences::destinationCount)
        return KeyPressResult::ignored;
    KeyPressResult result = KeyPressResult::ignored;
    runAction([&] { result = fileSelectionAction(*position, index); });
    return result;
}

KeyPressResult ContentController::fileSelectionAction(qsizetype position, qint64 index)
{
    // The list is copied before filing, so the neighbour is chosen from the order as it stood at
    // that position, whatever fileItem does to m_filteredItems.
    const QList<ImageItem> before = m_filteredItems;
    const ImageItem item = before.at(position);
    const FilingOutcome outcome = m_store.fileItem(item, m_prefs.subfolderNames().value(index));
    switch (outcome.kind) {
    case FilingOutcome::Kind::filed:
        selectNeighbour(position, before);
        // The store's own message takes precedence. Failing that, a rename forced by a name clash
        // is reported with the old and new names; otherwise filing is silent.
        if (!outcome.message.isEmpty())
            showToast(outcome.message);
        else if (outcome.renamedTo)
            showToast(FilingOutcome::clashToast(item.filename, *outcome.renamedTo));
        break;
    case FilingOutcome::Kind::skipped:
    case FilingOutcome::Kind::failed:
        showToast(outcome.message);
        break;
    case FilingOutcome::Kind::undone:
    case FilingOutcome::Kind::renameUndone:
    case FilingOutcome::Kind::nothingToUndo:
        break;
    }
    // Every outcome, including failed and skipped, counts as handled, so the key is not passed on.
    return KeyPressResult::handled;
}

// Prefers the next item, then the previous one, and otherwise clears the selection. With 3 items,
// index 2 selects index 1; with 1 item, index 0 selects nothing.
void ContentController::selectNeighbour(qint64 index, const QList<ImageItem>& list)
{
    if (index + 1 < list.size())
        setSelection(list.at(index + 1).url);
    else if (index >= 1 && index - 1 < list.size())
        setSelection(list.at(index - 1).url);
    else
        setSelection(std::nullopt);
}

KeyPressResult ContentController::handleTypeahead(const QString& characters)
{
    const std::optional<QString> typed = singleLetter(characters);
    // A key that is not a single letter leaves the buffer and its timestamp untouched.
    if (!typed)
        return KeyPressResult::ignored;
    KeyPressResult result = KeyPressResult::ignored;
    runAction([&] { result = typeaheadAction(*typed); });
    return result;
}

KeyPressResult ContentController::typeaheadAction(const QString& typed)
{
    const auto pressedAt = now();
    // The buffer restarts when there is no earlier keystroke or the gap exceeds typeaheadTimeout.
    // The timestamp is updated for every letter, including letters that match nothing.
    if (!m_lastTypeaheadKeystroke || pressedAt - *m_lastTypeaheadKeystroke > typeaheadTimeout)
        m_typeaheadBuffer.clear();
    m_lastTypeaheadKeystroke = pressedAt;

    const QString letter = typed.toLower();
    const QString candidate = m_typeaheadBuffer + letter;
    // The extended prefix is tried first, then the letter alone, and the first match in filtered
    // order is taken. Example: with buffer "ca" and "t" typed, "cat" is tried, and if no filename
    // starts with it, "t" is tried and becomes the new buffer.
    for (const QString& prefix : {candidate, letter}) {
        for (const ImageItem& item : std::as_const(m_filteredItems)) {
            if (item.filename.toLower().startsWith(prefix)) {
                m_typeaheadBuffer = prefix;
                setSelection(item.url);
                return KeyPressResult::handled;
            }
        }
    }
    // Without any match the buffer empties and the key is still handled, with no beep.
    m_typeaheadBuffer.clear();
    return KeyPressResult::handled;
}

} // namespace plenoria
