#pragma once
#include <QDate>
#include <QDialog>
#include <QVector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class ReadingGrid;
namespace ui {
class DatePicker;
class HierFlexGrid;
class TabControl;
class TextBox;
} // namespace ui

// "Velmora Sheet": the treatment sheet of one dialysis, for the patient and
// request the dialysis context holds, in the context's mode: result entry (an
// empty sheet, "&Save") or result inquiry (the saved sheet, "&Update").
//
// Created anew for each sheet and shown modally; Form_Load fills it and answers
// false (after saying why) when the sheet cannot be shown.
class frmHemoSheet : public QDialog {
    Q_OBJECT
public:
    frmHemoSheet();
    ~frmHemoSheet() override;

    // Opens the sheet of the context's current request, modally.
    static void ShowSheet();
    // The sheet being shown, if any (the transfer procedures work on it).
    static frmHemoSheet* current();

    bool Form_Load();

    // ---- banner and header ----
    QFrame* Frame2;
    QLabel* Picture1;
    QLabel* Label2;
    QLabel* Label3;
    QGroupBox* fraName;
    QVector<ui::TextBox*> txtName;      // 0 last, 1 first, 2 middle
    QVector<QLabel*> lblName;
    QGroupBox* fraInf;
    QVector<ui::DatePicker*> dtpDate;   // 0
    QVector<QLabel*> lblInf;
    QGroupBox* fraHospital;
    QVector<ui::TextBox*> txtHospital;  // 0 hospital no., 1 admission no., 2 doctor, 3 room, 4 status, 5 sex, 6 age
    QVector<QLabel*> lblHospital;

    // ---- treatment data and the text boxes of the tabs ----
    QGroupBox* Frame3;
    // 0..19 one-line boxes, 20 "Physician's Order" and 21 "Significant Data" multi-line.
    QVector<QWidget*> txtVelmora;
    QVector<QLabel*> lblHemo;           // 0..62
    QVector<ui::TextBox*> txtPreDialysis; // 0..39

    QGroupBox* Frame4;
    ui::TabControl* SSTab1;
    QGroupBox* Frame1;
    QGroupBox* Frame5;
    QGroupBox* Frame6;
    QGroupBox* Frame7;
    QGroupBox* Frame8;
    QLabel* Label1;   // "Intradialytic Events"
    QLabel* Label4;   // "Post Dialysis Evaluation"

    // ---- reading grids ----
    ui::HierFlexGrid* flxDialysis;
    ui::HierFlexGrid* flxDialysis1;
    ui::HierFlexGrid* flxDialysis2;
    ui::TextBox* T1;
    ui::TextBox* T2;
    ui::TextBox* T3;
    QCheckBox* AutoReturn;
    QCheckBox* AutoReturn1;
    QCheckBox* AutoReturn2;

    // ---- check boxes ----
    QVector<QCheckBox*> chkArrived, chkGait, chkLOC, chkNVE, CHKBreathing, chkLungs, chkHeart, chkEdema,
        chkEmotional, chkSleep, chkAppetite, chkAccess, chkcomplaints, chkTreatment, chkPX, chkDischarge;
    QCheckBox* chkAccessCare;
    QCheckBox* chkEPO;

    // 0 "&Exit", 1 "&Save" / "&Update", 2 "&Print/Save"
    QVector<QPushButton*> cmdDialysis;

    // The grids' editors, for the Enter move and the editor of each grid.
    ReadingGrid* readingGrid(int index) const { return m_grids[index]; }
    void ShowCellEditor();
    void ShowCellEditor1();
    void ShowCellEditor2();
    void MoveNextCell();
    void MoveNextCell1();
    void MoveNextCell2();
    // On the machine-readings grid; nothing on the sheet calls them.
    void MovePreviousCell();
    void ResetCellColor();
    void AddGridColumn();
    void AddGridRow();
    void DeleteGridColumn();

    // The text of a sheet control by its objectName ("txtVelmora(21)"), for
    // one-line and multi-line boxes alike.
    QString controlText(const QString& objectName) const;
    void setControlText(const QString& objectName, const QString& text);

    // The sheet's date as stored: shown when it is in one of the forms the
    // hospital writes dates in, and kept as it stands while the nurse leaves the
    // date as the load showed it (a value the program cannot read is never
    // replaced by the date the picker happened to show).
    void showStoredDate(const QString& stored);
    QString sheetDate() const;

    static QString textOf(const QWidget* box);
    static void setTextOf(QWidget* box, const QString& text);

    // Whether the sheet holds entries that a close would drop: anything that the
    // save would store, or a header box that takes typing, differs from what the
    // window loaded or last saved.
    bool hasUnsavedEntries() const;

public Q_SLOTS:
    void cmdDialysis_Click(int Index);
    // "&Exit", Escape and the close box: a sheet holding unsaved entries asks
    // first, and closes only on OK (Cancel, the default, keeps it open).
    void reject() override;

private:
    bool loadHeader();
    bool save();
    void print();
    // Every value the save would store, in the record's field order, and the
    // header boxes that take typing.
    QStringList entries() const;
    QStringList m_savedEntries;     // entries() as loaded or last saved; empty before the load
    QVector<ReadingGrid*> m_grids;
    QString m_knownSheet;           // the stored sheet as this window last loaded or saved it (null: none)
    QString m_storedDate;           // the stored sheet's date as it stands, "" for a new sheet
    QDate m_dateShownAtLoad;
    QString m_missing;              // what the header load found missing, when a message of its own says it
};

namespace HemoSheet {
inline const QString SavedTitle = QStringLiteral("Velmora");
inline const QString ReportFile = QStringLiteral("DialysisLoadReport.RPT");
inline const QString ViewerCaption = QStringLiteral("Print ChargeSlip");
// Why the sheet of a request cannot open: which record of its patient is
// missing (by the request's patient type), or that the type is none of "I",
// "O" and "C".
QString NoPatientMessage(const QString& patientType, const QString& idnum, const QString& hospnum,
                         const QString& request);
// Asked before a close drops entries that were not saved.
inline const QString CloseQuestion = QStringLiteral("Are you sure to close this program?");
inline const QString NoSavedSheetMessage = QStringLiteral("No saved treatment sheet was found for this request.");
inline const QString MissingKeysMessage =
    QStringLiteral("The hospital number, admission number and request number are required to save the sheet.");
// The one form of the sheet's date, in the stored record as on the picker.
inline const QString DateFormat = QStringLiteral("MM/dd/yyyy");
} // namespace HemoSheet
