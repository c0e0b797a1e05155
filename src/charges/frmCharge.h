#pragma once
#include "common/EntryLine.h"
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QWidget>

class GridEntry;
namespace WorkstationActions { struct ChargeWindowSetup; }
namespace ChargeSaving { struct SlipContext; struct ChargeLine; }
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;
namespace ui {
class FlexGrid;
class LineChoice;
class TextBox;
} // namespace ui

// The patient a charge entry belongs to, as the workstation's header shows him.
struct ChargePatient {
    QString Name;           // as the workstation's header shows it
    QString HospitalNumber;
    QString AdmissionNumber;
    QString Room;
    QString DoctorName;     // the attending doctor's name
    QString DoctorCode;     // the attending doctor's code
    QString RateClass;      // the room's price class, A to E
    bool InPatient = true;

    // What the workstation (frmFinal) shows now; empty when it is not loaded.
    static ChargePatient fromWorkstation();
    bool samePatient(const ChargePatient& o) const
    {
        return HospitalNumber.trimmed() == o.HospitalNumber.trimmed()
            && AdmissionNumber.trimmed() == o.AdmissionNumber.trimmed();
    }
};

// "Post Charges": the unit's charges for the workstation's patient, entered line
// by line in one grid (services, medicines and supplies, doctors' fees, a
// patient discount, packages) and saved as one charge slip; the list of the
// admission's posted charges with the re-print of a slip.
//
// One window (its default instance), opened by frmFinal::OpenChargePosting. It
// keeps the patient its entry belongs to: opened for another patient it starts
// afresh (asking first when lines are entered), so lines typed for one patient
// are never posted to the next.
class frmCharge : public QWidget {
    Q_OBJECT
public:
    frmCharge();
    ~frmCharge() override;

    // ---- whose charges: name and admission number, at all times ----
    QLabel* lblPatient;

    // ---- requesting doctor ----
    QLabel* Label4;
    ui::TextBox* txtDoctorID;
    QPushButton* cmdDoctor;
    ui::TextBox* txtDoctor;
    QGroupBox* fmSenior;
    QLabel* Label5;
    QPushButton* btnHemoPckge;

    // ---- entry grid ----
    QFrame* Frame3;
    ui::FlexGrid* mshflexEntry;
    ui::TextBox* txtEntry;
    QVector<QPushButton*> Command1;       // 0 Save, 1 Ignore, 2 Exit, 3 List, 5 Print/Save, 8 Delete
    QLabel* Label6;
    QLabel* lblCSNum;
    QGroupBox* fraMessage;
    QLabel* lblMessage;

    // ---- department legend and total ----
    QGroupBox* fraDept;
    QVector<QLabel*> lblDepartment;       // 0..10
    QCheckBox* chkDiscounted;
    ui::TextBox* txtTotal;
    QLabel* label1;                       // "Grand Total"

    // ---- posted charges ----
    QGroupBox* fraList;
    ui::FlexGrid* mshflexList;
    ui::TextBox* txtMessage;
    QVector<QPushButton*> cmdOption;      // 0 re-print, 1 cancel
    QLabel* lblLabel0;
    QLabel* lblNote;

    // ---- the rest ----
    QLabel* Picture1;
    QTimer* Timer1;
    QVector<QPixmap> ImageList1;
    ui::FlexGrid* mshflexPackageItems;
    QLabel* lblDeptCode;
    QFrame* Frame2;
    QGroupBox* Frame1;
    ui::TextBox* txtVisa;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command4;

    // ---- the patient of the entry ----
    const ChargePatient& Patient() const { return m_patient; }
    // Makes the window serve `patient`. Another patient than the entry's clears
    // the entry, the list of posted charges and the banner and runs the load
    // step for him; when lines are entered it asks first, and a No keeps
    // everything for the earlier patient and answers false.
    bool OpenFor(const ChargePatient& patient);
    // The workstation's "Post Charges" after its gates: the window (created on
    // first use) for the workstation's patient, its legend, unit code and
    // caption set, shown maximized with the focus in the entry. A No to the
    // question of OpenFor brings the window forward unchanged.
    static void Open(const WorkstationActions::ChargeWindowSetup& setup);

    // ---- the window's members ----
    // The load step: a fresh entry for the window's patient (after a save too:
    // the window never takes up whoever the workstation shows meanwhile).
    void Form_Load();
    void Get_Charges();
    void CheckSeniorCitizen(const QString& hospitalNumber);
    void ComputeGrandTotal();
    QString PackageName() const { return m_packageName; }
    void PackageName(const QString& name) { m_packageName = name; }
    // True when the code is one of the legend's departments 0..9 (its first two
    // characters, exactly).
    bool CheckDepartment(const QString& code) const;
    // True when the department has a stock location; it is then StockLocationID.
    bool Check_LocationID(const QString& revenueId);
    // The grid-entry members of the entry grid.
    GridEntry& Entry() const { return *m_entry; }
    void PutTextBox(int col, int row);
    void PutTextBox1(int col, int row);
    bool ExcemptCol(int col) const;
    bool ExcemptCol1(int col) const;
    bool CompleteRow(int row) const;
    bool QualifiedRow(int row) const;
    void AddRow(int row);
    void AddRow1(int row);
    // Removes the row (row 1 is emptied) and every other line of a package
    // typed by its code; the total follows.
    void DeleteRow(int row);
    bool Check_Code(const QString& code) const;
    // ---- the entry lines: one per grid row, what its cells show ----
    // The line of a grid row (line N is row N). Every cell typed changes its
    // line through the line's setters; the cells, the total and the save are
    // read from the lines, never the other way round.
    EntryLine& Line(int row);
    EntryLine LineOf(int row) const;
    QVector<EntryLine> Lines() const;
    // Writes the row's cells from its line, and the Grand Total from the lines.
    // The contents listed under a package typed by its code keep what the
    // package holds.
    void ShowLine(int row);
    // The kind of line a department makes; `location` is the stock location
    // an item was found in ("" when not known yet).
    EntryLine::Kind KindOf(const QString& department, const QString& location = QString());
    // The grid's lines as the save posts them: a package typed by its code as
    // its one package line, without the contents listed under it.
    QVector<ChargeSaving::ChargeLine> EntryLines() const;
    // A line listed under a package typed by its code: what the package holds.
    bool PackageContentRow(int row) const;
    // Why the cell takes no typing ("" when it does): the lines of a package
    // typed by its code, a line's description, stock location and worked-out
    // figures. (A doctor's fee's quantity takes typing: its step refuses any
    // figure but 1, so that Return from the doctor's code lands where keys go.)
    QString LockedBecause(int row, int col) const;
    // Whether any line holds an entry.
    bool HasEntries() const;
    // Whether the window holds entries not saved: a line, or text in the editor.
    bool hasUnsavedEntries() const;

public Q_SLOTS:
    void Command1_Click(int index);
    void cmdOption_Click(int index);
    void cmdDoctor_Click();
    void txtDoctorID_KeyPress(int& KeyAscii);
    void txtDoctor_KeyPress(int& KeyAscii);
    void mshflexList_Click();
    void mshflexList_DblClick();
    void chkDiscounted_Click();
    void Timer1_Timer();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Form_KeyDown(int& KeyCode, int Shift);

    // ---- line lookup, pricing and saving (frmChargeEntry.cpp) ----
    // The admission's in-patient price flag, "Y" or "N".
    QString GetIPDPriceFlag(const QString& admissionNumber) const;
    // What Enter does in column `entryCol` of the current row; false stops.
    bool EntryColumnAction(int& entryCol);
    // The lines of a package typed by its code, loaded from row `first` on,
    // made what the slip posts: its package line at the package amount in
    // row `first`, its contents listed under it without prices.
    void StandPackage(int first);
    // The line of `row` becomes a discount, the entry going on at its amount
    // (Enter) or wherever the key that left the cell goes.
    void startDiscount(int row, int& entryCol);
    // Lines for the rows the admission package picker copied into the grid:
    // each item at its unit price and quantity, as its look-up found it.
    void TakeCopiedRows();
    // A package taken as one line, on every road (the package section, its
    // code typed as the department, the picker): at its amount, quantity 1.
    void TakePackage(EntryLine& line, const QString& code, const QString& name, double amount);
    // Saves the entered lines as one slip; with `print`, from the employee's own
    // series and printed afterwards. True when a slip was saved.
    bool SaveSlip(bool print);
    // Prints the lines of a saved slip.
    // Opens the printed slip and reads its rows (inside the save's transaction);
    // answers the error's text, or "".
    QString ReadSlip(const QString& slipNumber);

    // ---- packages and breakdown (frmChargePackages.cpp) ----
    // "HEMO Package": the admission package picker over the entry grid; the
    // editor then stands on the last line and the total is recomputed.
    void btnHemoPckge_Click();
    // The right button on a posted package line shows what was charged under it.
    void mshflexList_MouseDown(int Button, int Shift, int x, int y);

public:
    // ---- cancelling a posted charge (frmChargeCancel.cpp) ----
    // Cancels the list's current line as a whole, after its checks and a
    // confirmation (No by default), and reads the list again. True when a line
    // was cancelled; nothing happens on an empty list, and a list in which no
    // line was chosen since it was read asks for one first.
    bool CancelCharge();
    // Who posts (or cancels) for whom, as the window stands now: the entry's
    // patient, the requesting doctor, the signed-in employee, the unit.
    ChargeSaving::SlipContext EntryContext() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build();
    void layoutEntryGrid();
    void showPatient();
    // The list as nothing has been listed yet: its headings, no line.
    void emptyList();

    // The line of the discount typed on `row`, or the refusal ("" when taken).
    QString takeDiscount(int row, double amount);
    // The grid always ends with a row to type the next line into.
    void keepEntryRow();
    // "&Save" and "&Print/Save" held back while a refused quantity stands in
    // the editor, given back once it is gone (taken, dropped, its line removed).
    void holdSaves(bool held);
    QPoint m_savesHeldAt{ -1, -1 };   // the cell (col, row) whose refused quantity holds them

    GridEntry* m_entry = nullptr;
    // The lines, one for each data row (line N at index N - 1): rows added to
    // or removed from the grid, by whichever road, add or remove their lines.
    QVector<EntryLine> m_lines;
    ChargePatient m_patient;
    ChargePatient m_listPatient;    // whose posted charges the list shows
    QString m_packageName;
    bool m_blink = false;
    // Whether a line of the list was chosen since it was last read.
    ui::LineChoice* m_listChoice = nullptr;
};
