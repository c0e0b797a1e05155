#pragma once
#include "Keyboard.h"
#include "Roads.h"
#include "TestSupport.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/TextBox.h"
#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <functional>

// The table that every grid taking typed lines is crossed with: each way a
// cell is left, against each change of a cell. A grid's road test adds the
// rows that apply to it and asserts, per row, that the line and total on
// screen, the cell holding the focus (the next key typed lands there), the
// stored rows and the bill agree, or that a refused line is refused where it
// was typed.
//
// The rule is the same everywhere: whichever way a cell is left (a key, a
// click, the save's button or its letter), the cell first goes through its
// step, or is refused where it was typed with the editor kept on it.
namespace EntryLineTable {

enum class Leave { Return, Tab, ShiftTab, Up, Down, Click, SaveAtOnce, Letter, OtherLetter, OtherControl };

// SaveAtOnce is the window's save button clicked while the editor is open (the
// click takes the focus from the editor); Letter is that button's access
// letter pressed there (the focus stays in the editor while the button acts).
// OtherLetter is another access letter of the window that takes the focus
// to a control of its own (a box, a list); OtherControl a click on another
// control of the window (a box beside the grid).
enum class Change {
    UnfoundCode,           // a code no look-up finds
    NewCodeOverFinished,   // another code typed over a finished line's code
    SameCodeAgain,         // the line's own code typed again over a typed price or fee
    UnchangedDepartment,   // a finished line's department entered as it stands
    UnchangedDepartmentOfMany,   // the same, on a line of quantity above 1
    PackageUnderPK,        // a package's code typed under the package department "PK"
    ErasedDepartment,
    ErasedCode,
    ErasedPrice,
    ErasedQuantity,
    ErasedAmount,          // a typed amount (a discount's, a fee's) erased
    TooLargePrice,
    TooLargeQuantity,
    TooLargeAmount,        // a typed amount with more digits than a bill holds
    DiscountAmount,        // a discount larger than the slip, then one within it
    FeeWithoutAmount,      // a doctor's fee left without its amount
    PackageQuantity,       // a package's quantity typed above 1
    LoadedLineChanged,     // a line of a loaded package typed over
};

// Every grid that takes typed lines.
enum class Grid {
    Charge,          // the charge window
    Laboratory,      // the request entries: laboratory, X-ray, ultrasound,
    XRay,
    Ultrasound,
    CentralSupply,   // central supply,
    Pharmacy,        // pharmacy
    Assessment,
    Receivable,
    PaidRequest,
    BuilderAdd,      // the package builder's add tab
    BuilderEdit,     // and its edit tab, a package loaded
};

inline QString name(Leave l)
{
    switch (l) {
    case Leave::Return: return QStringLiteral("Return");
    case Leave::Tab: return QStringLiteral("Tab");
    case Leave::ShiftTab: return QStringLiteral("Shift+Tab");
    case Leave::Up: return QStringLiteral("Up");
    case Leave::Down: return QStringLiteral("Down");
    case Leave::Click: return QStringLiteral("click");
    case Leave::SaveAtOnce: return QStringLiteral("Save at once");
    case Leave::Letter: return QStringLiteral("the save's letter");
    case Leave::OtherLetter: return QStringLiteral("another letter");
    case Leave::OtherControl: return QStringLiteral("a click on another control");
    }
    return {};
}

inline QString name(Change c)
{
    switch (c) {
    case Change::UnfoundCode: return QStringLiteral("a code no look-up found");
    case Change::NewCodeOverFinished: return QStringLiteral("a new code over a finished line");
    case Change::SameCodeAgain: return QStringLiteral("the same code again");
    case Change::UnchangedDepartment: return QStringLiteral("an unchanged department");
    case Change::UnchangedDepartmentOfMany: return QStringLiteral("an unchanged department of a line of 3");
    case Change::PackageUnderPK: return QStringLiteral("a package under PK");
    case Change::ErasedDepartment: return QStringLiteral("an erased department");
    case Change::ErasedCode: return QStringLiteral("an erased code");
    case Change::ErasedPrice: return QStringLiteral("an erased price");
    case Change::ErasedQuantity: return QStringLiteral("an erased quantity");
    case Change::ErasedAmount: return QStringLiteral("an erased amount");
    case Change::TooLargePrice: return QStringLiteral("a price too large");
    case Change::TooLargeQuantity: return QStringLiteral("a quantity too large");
    case Change::TooLargeAmount: return QStringLiteral("an amount too large");
    case Change::DiscountAmount: return QStringLiteral("a discount's amount");
    case Change::FeeWithoutAmount: return QStringLiteral("a fee with no amount");
    case Change::PackageQuantity: return QStringLiteral("a package quantity above 1");
    case Change::LoadedLineChanged: return QStringLiteral("a loaded line changed");
    }
    return {};
}

inline constexpr Leave kLeaves[] = { Leave::Return, Leave::Tab,        Leave::ShiftTab,   Leave::Up,
                                     Leave::Down,   Leave::Click,      Leave::SaveAtOnce, Leave::Letter,
                                     Leave::OtherLetter, Leave::OtherControl };
inline constexpr Change kChanges[] = {
    Change::UnfoundCode,     Change::NewCodeOverFinished, Change::SameCodeAgain,    Change::UnchangedDepartment,
    Change::UnchangedDepartmentOfMany, Change::PackageUnderPK,
    Change::ErasedDepartment, Change::ErasedCode,         Change::ErasedPrice,      Change::ErasedQuantity,
    Change::ErasedAmount,    Change::TooLargePrice,       Change::TooLargeQuantity, Change::TooLargeAmount,
    Change::DiscountAmount,  Change::FeeWithoutAmount,    Change::PackageQuantity,  Change::LoadedLineChanged,
};

// Whether a change can be typed into a grid at all. The pairs that do not
// apply, and why:
// - The request entries have no department column (the window is the
//   department), no price (the hospital prices the request), no discount, fee
//   or package: only the code is typed there, and in central supply and the
//   pharmacy the quantity too (the amount follows it). The laboratory, X-ray
//   and ultrasound entries take no quantity (one exam a line).
// - The supply grids' quantity holds five figures, so no quantity too large
//   can be typed there.
// - The paid request types no price (its exams are priced by their rate), no
//   discount and no package; its fee is typed in Amount.
// - The receivable entry takes no package.
// - The builder takes no discount and no package (a package holds neither),
//   and a fee's amount is its price there.
// - A typed amount exists only on a discount's line and on a fee's line in the
//   assessment, the receivable entry and the paid request; the charge window
//   types a fee as its unit price.
// - Only the builder's edit tab loads lines to change.
inline bool applies(Grid g, Change c)
{
    const bool request = g == Grid::Laboratory || g == Grid::XRay || g == Grid::Ultrasound;
    const bool supply = g == Grid::CentralSupply || g == Grid::Pharmacy;
    const bool builder = g == Grid::BuilderAdd || g == Grid::BuilderEdit;
    switch (c) {
    case Change::UnfoundCode:
    case Change::NewCodeOverFinished:
    case Change::ErasedCode:
        return true;
    case Change::SameCodeAgain:
        // Over a typed price or fee: where neither is typed, nothing to keep.
        return !request && !supply;
    case Change::UnchangedDepartment:
    case Change::UnchangedDepartmentOfMany:
    case Change::ErasedDepartment:
        return !request && !supply;
    case Change::PackageUnderPK:
        // Every grid with a department column: the charge window, the
        // assessment and the receivable entry take the package whole; the
        // paid request and the builder refuse it in their words.
        return !request && !supply;
    case Change::ErasedPrice:
    case Change::TooLargePrice:
        return !request && !supply && g != Grid::PaidRequest;
    case Change::ErasedQuantity:
        return !request;
    case Change::TooLargeQuantity:
        // The supply grids' quantity takes five figures: a longer figure is
        // cut at 99999 (the editor says it is full), a quantity the bill
        // holds, so nothing too large can be typed there.
        return !request && !supply;
    case Change::ErasedAmount:
    case Change::TooLargeAmount:
        return g == Grid::Charge || g == Grid::Assessment || g == Grid::Receivable || g == Grid::PaidRequest;
    case Change::DiscountAmount:
        return g == Grid::Charge || g == Grid::Assessment || g == Grid::Receivable;
    case Change::FeeWithoutAmount:
        return !request && !supply;
    case Change::PackageQuantity:
        return g == Grid::Charge || g == Grid::Assessment;
    case Change::LoadedLineChanged:
        return g == Grid::BuilderEdit;
    }
    return false;
}

// Whether a way of leaving applies to a grid: another letter that takes the
// focus elsewhere and leaves the lines as they are exists in the charge
// window (Requesting Doctor), the receivable entry (Last Name) and the
// builder (the package's name); the assessment's letters other than the
// saves' reprice or clear the lines or close the window, the paid request's
// only letter is its save's, and the request entries' other letter deletes a
// row. Every grid but the request entries (whose other controls are their
// buttons) has a box beside it to click.
inline bool applies(Grid g, Leave l)
{
    const bool request = g == Grid::Laboratory || g == Grid::XRay || g == Grid::Ultrasound;
    const bool supply = g == Grid::CentralSupply || g == Grid::Pharmacy;
    switch (l) {
    case Leave::OtherLetter:
        return g == Grid::Charge || g == Grid::Receivable || g == Grid::BuilderAdd || g == Grid::BuilderEdit;
    case Leave::OtherControl:
        return !request && !supply;
    default:
        return true;
    }
}

inline QString rowName(Change c, Leave l) { return name(c) + QStringLiteral(", ") + name(l); }

// Adds the columns "leave" and "change" (as ints) and one row for every pair
// whose change applies to the grid, named "change, leave".
inline void addRows(Grid g)
{
    QTest::addColumn<int>("leave");
    QTest::addColumn<int>("change");
    for (Change c : kChanges) {
        if (!applies(g, c))
            continue;
        for (Leave l : kLeaves)
            if (applies(g, l))
                QTest::newRow(qPrintable(rowName(c, l))) << int(l) << int(c);
    }
}

// What a row types and expects. The setup and the change are keys; a click
// on a cell may open the changed cell after the setup. A refused change is
// refused where it was typed, every message it brings containing `refusal`
// and the dialog it opens (a pick list, a search: closed without a choice)
// named by `dialog` (Return may be refused otherwise: `onReturn`), and `fix`
// is typed then. `lines` are what the screen shows and the save stores, each
// "department|code|quantity|amount" as the grid's test reads them; `total` is
// the slip's total (not read where the window shows none).
struct Case {
    QString setup;
    int clickRow = 0, clickCol = 0;
    QString typed;
    QString refusal;   // the words of every message of the refusal ("" for none)
    QString dialog;    // the dialog the refusal opens (its object name), "" for none
    // Return refused otherwise (it opens the column's pick list where the
    // other ways of leaving say why): its words and its dialog.
    bool onReturn = false;
    QString returnRefusal, returnDialog;
    bool refused() const { return !refusal.isEmpty() || !dialog.isEmpty(); }
    // The refused cell is one the line still needs, left empty (nothing
    // typed): another letter or a click on another control runs without a
    // word, and the save asks for it.
    bool owed = false;
    QString fix;
    QStringList lines;
    double total = 0;
    // Where the price depends on the patient's class: sets `lines` and
    // `total` from the screen once the setup is typed.
    std::function<void(Case&, ui::FlexGrid*)> priced;
};

// What the table needs of a grid's window.
struct Window {
    ui::FlexGrid* grid = nullptr;
    ui::TextBox* editor = nullptr;
    ui::TextBox* total = nullptr;         // null where the window shows no total
    QAbstractButton* save = nullptr;      // the button that saves the lines
    QString letter;                       // its access letter, "<Alt+S>"
    QString otherLetter;                  // another letter, taking the focus to a box of its own
    QWidget* otherControl = nullptr;      // another control to click (a box beside the grid)
    std::function<QStringList()> shown;   // the lines on screen, as Case::lines
    std::function<QString(double)> totalText;
    // The cell a click leaves to: the row below's first typed cell, or, on the
    // last row, a cell of the same row that is not the one typed.
    std::function<QPoint(int row, int col)> clickTarget;
    // The key that shows where the next key lands, for a column: a digit
    // unless the column takes none.
    std::function<QString(int col)> probe;
};

// What a row found wrong, said in the test's words.
using Findings = QStringList;

// While one lives, every dialog a row's keys open (a pick list, a search) is
// closed without a choice and noted: a pick list offered for a cell is a
// step of that cell, never a choice the table makes.
class DialogsClosed {
public:
    DialogsClosed()
        : m_prev(ui::setModalHandler([this](QDialog* d) {
              m_names << d->objectName();
              return int(QDialog::Rejected);
          }))
    {
    }
    ~DialogsClosed() { ui::setModalHandler(std::move(m_prev)); }
    DialogsClosed(const DialogsClosed&) = delete;
    DialogsClosed& operator=(const DialogsClosed&) = delete;
    const QStringList& names() const { return m_names; }

private:
    QStringList m_names;
    ui::ModalHandler m_prev;
};

inline void clickCell(ui::FlexGrid* g, int row, int col)
{
    testsupport::clickAt(g->viewport(), g->viewport()->mapFrom(g, g->CellRect(row, col, true).center()));
}

inline void leaveBy(Leave how, const Window& w, int row, int col)
{
    using testsupport::typeKeys;
    switch (how) {
    case Leave::Return: typeKeys(QStringLiteral("<Enter>")); break;
    case Leave::Tab: typeKeys(QStringLiteral("<Tab>")); break;
    case Leave::ShiftTab: typeKeys(QStringLiteral("<Shift+Tab>")); break;
    case Leave::Up: typeKeys(QStringLiteral("<Up>")); break;
    case Leave::Down: typeKeys(QStringLiteral("<Down>")); break;
    case Leave::Click: {
        const QPoint to = w.clickTarget(row, col);
        clickCell(w.grid, to.x(), to.y());
        break;
    }
    case Leave::SaveAtOnce: testsupport::clickAt(w.save, w.save->rect().center()); break;
    case Leave::Letter: typeKeys(w.letter); break;
    case Leave::OtherLetter: typeKeys(w.otherLetter); break;
    case Leave::OtherControl: testsupport::clickAt(w.otherControl, w.otherControl->rect().center()); break;
    }
}

inline bool saves(Leave l) { return l == Leave::SaveAtOnce || l == Leave::Letter; }

// In a row's keys, empties the editor as a user does: one Backspace over
// its text selected whole, else a Backspace for each character before the
// cursor and a Delete for each after it (no key more: Backspace on an empty
// editor is a key of its own in some grids).
inline const QString kErase = QStringLiteral("{erase}");

// Types a row's keys into whatever has the focus, kErase as said.
inline void typeRowKeys(const QString& keys, ui::TextBox* editor)
{
    const QStringList parts = keys.split(kErase);
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            const QString text = editor->text();
            if (text.isEmpty())
                ;
            else if (editor->hasSelectedText() && editor->selectedText() == text)
                testsupport::typeKeys(QStringLiteral("<Back>"));
            else
                testsupport::typeKeys(QStringLiteral("<Back>").repeated(editor->cursorPosition())
                                      + QStringLiteral("<Del>").repeated(text.size() - editor->cursorPosition()));
        }
        testsupport::typeKeys(parts[i]);
    }
}

// Where the focus went after a cell was left and taken: it shows, and the
// next key typed lands there. Within the grid the editor lies over the
// current cell and takes a digit (dropped again by Escape); Tab and Shift+Tab
// leave the grid for a control that shows the focus.
inline void focusShown(Leave how, const Window& w, int row, int col, Findings& found)
{
    using testsupport::keyTarget;
    QWidget* target = keyTarget();
    ui::FlexGrid* g = w.grid;
    const QString at = QStringLiteral(" (cell %1,%2, keys to %3)")
                           .arg(g->Row())
                           .arg(g->Col())
                           .arg(target ? target->metaObject()->className() + QStringLiteral(" ") + target->objectName()
                                       : QStringLiteral("nothing"));
    if (how == Leave::Tab || how == Leave::ShiftTab || how == Leave::OtherLetter || how == Leave::OtherControl) {
        if (!target || target == w.editor || target == g || !target->isVisible() || !target->hasFocus())
            found << QStringLiteral("%1 did not give the focus to another control that shows it").arg(name(how)) + at;
        return;
    }
    if (target != w.editor || !w.editor->isVisible()) {
        found << QStringLiteral("after %1 the editor does not hold the keys").arg(name(how)) + at;
        return;
    }
    const QRect cell = g->CellRect(g->Row(), g->Col());
    const QRect over(g->mapTo(w.editor->parentWidget(), cell.topLeft()), cell.size());
    if (!w.editor->geometry().intersects(over))
        found << QStringLiteral("after %1 the editor does not lie over the current cell").arg(name(how)) + at;
    switch (how) {
    case Leave::Up:
        if (g->Row() != qMax(1, row - 1))
            found << QStringLiteral("Up did not go to the row above") + at;
        break;
    case Leave::Down:
        // From the last row a grid may stay or give a new row.
        if (g->Row() != row + 1 && !(g->Row() == row && row + 1 >= g->Rows()))
            found << QStringLiteral("Down did not go to the row below") + at;
        break;
    case Leave::Click: {
        const QPoint to = w.clickTarget(row, col);
        if (g->Row() != to.x())
            found << QStringLiteral("the click did not go to the row clicked (%1)").arg(to.x()) + at;
        break;
    }
    case Leave::Return:
        if (g->Row() == row && g->Col() == col)
            found << QStringLiteral("Return stayed on the cell taken") + at;
        break;
    default: break;
    }
    // The digit typed, then the editor's text typed back as it was: the cell
    // is left as it stood.
    const QString before = w.editor->text();
    const QString key = w.probe ? w.probe(g->Col()) : QStringLiteral("7");
    testsupport::typeKeys(key);
    if (keyTarget() != w.editor || !w.editor->text().contains(key, Qt::CaseInsensitive))
        found << QStringLiteral("the key typed after %1 did not land in the editor (it reads \"%2\", before \"%3\")")
                     .arg(name(how), w.editor->text(), before)
                     + at;
    typeRowKeys(kErase + QString(before).replace(QLatin1Char('<'), QStringLiteral("<Lt>")), w.editor);
    if (w.editor->text() != before)
        found << QStringLiteral("the editor's text could not be typed back: \"%1\", not \"%2\"").arg(w.editor->text(), before);
}

inline QString said(const testsupport::MessageScript& m, int from)
{
    QStringList out;
    for (int i = from; i < m.seen().size(); ++i)
        out << m.seen().at(i).text;
    return out.join(QStringLiteral(" | "));
}

// Works one row on a window whose editor has the keys where the lines start:
// the setup, the change typed and left as the row says, the refusal where it
// was typed (then the fix), the focus where it shows, the line and the total
// on screen, then the save by its letter unless the row left by a save. The
// caller's MessageScript answers every box (acceptAll) and `saidOnSave` is the
// save's own word, "" where it says none. What is wrong goes to `found`.
inline void workRow(Case& c, Leave how, const Window& w, testsupport::MessageScript& messages,
                    const QString& saidOnSave, Findings& found)
{
    using testsupport::keyTarget;
    using testsupport::typeKeys;
    ui::FlexGrid* g = w.grid;
    DialogsClosed dialogs;
    typeRowKeys(c.setup, w.editor);
    int heard = int(messages.seen().size());
    if (heard || !dialogs.names().isEmpty()) {
        found << QStringLiteral("the setup was refused: ") + said(messages, 0) + dialogs.names().join(QLatin1Char(' '));
        return;
    }
    if (c.priced)
        c.priced(c, g);
    if (c.clickRow) {
        clickCell(g, c.clickRow, c.clickCol);
        if (keyTarget() != w.editor)
            found << QStringLiteral("the editor did not open on the cell clicked");
    }
    const int row = g->Row(), col = g->Col();
    const QString totalBefore = w.total ? w.total->text() : QString();
    typeRowKeys(c.typed, w.editor);
    // A save's screen as its button acts (the cell taken first): the line and
    // the total the save takes.
    QStringList shownAtSave;
    QString totalAtSave;
    QMetaObject::Connection atSave;
    if (saves(how))
        atSave = QObject::connect(w.save, &QAbstractButton::pressed, w.save, [&] {
            shownAtSave = w.shown();
            totalAtSave = w.total ? w.total->text() : QString();
        });
    const int dialogsBefore = int(dialogs.names().size());
    leaveBy(how, w, row, col);
    QObject::disconnect(atSave);
    if (c.owed && (how == Leave::OtherLetter || how == Leave::OtherControl)) {
        if (messages.seen().size() != heard || dialogs.names().size() != dialogsBefore) {
            found << QStringLiteral("said on %1 over a cell left empty: %2")
                         .arg(name(how), said(messages, heard) + dialogs.names().mid(dialogsBefore).join(QLatin1Char(' ')));
            return;
        }
        typeKeys(w.letter);
    }
    const bool returnOwn = how == Leave::Return && c.onReturn;
    const QString words = returnOwn ? c.returnRefusal : c.refusal;
    const QString dialog = returnOwn ? c.returnDialog : c.dialog;
    if (c.refused()) {
        const QString now = said(messages, heard);
        const QStringList opened = dialogs.names().mid(dialogsBefore);
        bool refused = words.isEmpty() ? now.isEmpty() : !now.isEmpty();
        for (int i = heard; i < messages.seen().size(); ++i)
            refused = refused && messages.seen().at(i).text.contains(words);
        refused = refused && (dialog.isEmpty() ? opened.isEmpty() : !opened.isEmpty());
        for (const QString& d : opened)
            refused = refused && d == dialog;
        if (!refused) {
            found << QStringLiteral("not refused as expected on %1: said \"%2\", dialogs [%3]; expected \"%4\", [%5]")
                         .arg(name(how), now, opened.join(QLatin1Char(',')), words, dialog);
            return;
        }
        if (g->Row() != row || g->Col() != col || keyTarget() != w.editor)
            found << QStringLiteral("the refusal did not keep the editor on the cell typed (%1,%2): now %3,%4")
                         .arg(row)
                         .arg(col)
                         .arg(g->Row())
                         .arg(g->Col());
        if (w.total && w.total->text() != totalBefore)
            found << QStringLiteral("the total changed on a refused cell: %1, before %2").arg(w.total->text(), totalBefore);
        if (w.save && !w.save->window()->isVisible()) {
            found << QStringLiteral("the window closed on a refused line");
            return;
        }
        heard = int(messages.seen().size());
        typeRowKeys(c.fix, w.editor);
        if (messages.seen().size() != heard)
            found << QStringLiteral("the line typed right was refused: ") + said(messages, heard);
        heard = int(messages.seen().size());
    } else if (!saves(how)) {
        if (messages.seen().size() != heard || !dialogs.names().isEmpty()) {
            found << QStringLiteral("said on %1: %2").arg(name(how), said(messages, heard) + dialogs.names().join(QLatin1Char(' ')));
            return;
        }
        focusShown(how, w, row, col, found);
    }
    if (saves(how) && !c.refused()) {
        const QString now = said(messages, heard);
        if (now != saidOnSave)
            found << QStringLiteral("the save said \"%1\", not \"%2\"").arg(now, saidOnSave);
        // What the screen showed as the save acted: the lines and the total
        // stored.
        QStringList expected = c.lines;
        expected.sort();
        shownAtSave.sort();
        if (shownAtSave != expected)
            found << QStringLiteral("as the save acted the screen showed %1, not %2")
                         .arg(shownAtSave.join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
        if (w.total && totalAtSave != w.totalText(c.total))
            found << QStringLiteral("as the save acted the total showed %1, not %2").arg(totalAtSave, w.totalText(c.total));
        return;
    }
    QStringList shown = w.shown();
    shown.sort();
    QStringList expected = c.lines;
    expected.sort();
    if (shown != expected)
        found << QStringLiteral("the screen shows %1, not %2").arg(shown.join(QStringLiteral(", ")),
                                                                    expected.join(QStringLiteral(", ")));
    if (w.total && w.total->text() != w.totalText(c.total))
        found << QStringLiteral("the total shows %1, not %2").arg(w.total->text(), w.totalText(c.total));
    heard = int(messages.seen().size());
    typeKeys(w.letter);
    const QString now = said(messages, heard);
    if (now != saidOnSave)
        found << QStringLiteral("the save said \"%1\", not \"%2\"").arg(now, saidOnSave);
}

// The row's verdict: what was found wrong, in one check, so that a row known
// to fail on today's engine is marked where it fails (`knownFault`, the
// short reason; empty when none is known).
#define ENTRY_TABLE_VERDICT(found, knownFault)                                                                       \
    do {                                                                                                             \
        if (!QString(knownFault).isEmpty())                                                                          \
            QEXPECT_FAIL("", qPrintable(QString(knownFault)), Continue);                                             \
        QVERIFY2((found).isEmpty(), qPrintable((found).join(QStringLiteral("; "))));                                 \
    } while (false)

} // namespace EntryLineTable
