#pragma once
#include <QDialog>
#include <QString>
#include <QVector>
#include <functional>

class ItemEntryGrid;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "Assessment Entry": prices an assessment (a quotation for a patient who pays
// before being served) line by line in the item grid, then saves it under the
// next assessment number and, with Save/Print, prints its charge slip. Always
// opens empty; a successful save closes it.
class frmAssessment : public QDialog {
    Q_OBJECT
public:
    explicit frmAssessment(QWidget* parent = nullptr);
    ~frmAssessment() override;

    // Shows a new window modally (the main window's and the workstation's entries).
    static void Open();

    // The patient search the name box opens; it writes its pick back through
    // SetPatient. The cash and walk-in patient search serves while no other is
    // installed.
    static inline std::function<void(frmAssessment&)> PatientSearch;
    // What the search writes back: enables the grid and the save buttons, locks
    // the name, ticks the senior-citizen box for a senior and clears it for
    // anyone else (a change empties the lines, as a click on the box does).
    void SetPatient(const QString& name, const QString& hospitalNumber, const QString& admissionNumber,
                    const QString& room, bool senior, const QString& rateClass);
    // The price class of this window's patient, as the search set it ("" before
    // a pick): the grid prices services by it, and no other window reads it.
    QString RateClass() const { return m_rateClass; }

    bool Check_Code(const QString& code) const;

    // The second way of printing a saved assessment, which no control starts:
    // its charge slip (ChargeSlip.rpt, read from the station's database) with
    // the lines its save kept, printed at once on the default printer without
    // a dialog. What keeps it from printing (no lines on file, no printer) is
    // said in a message box.
    void PrintChargeSlip(const QString& number);

    // A key handler that no box is wired to: upper-cases the typed key and, on
    // Enter, gives the grid the focus with its editor open on the current cell,
    // as Enter in the name box does after its search. Before a patient is
    // picked the grid's frame is disabled and Enter leaves the focus where it is.
    void UpperCaseKeyToGrid(int& KeyAscii);

    // ---- controls ----
    QLabel* lblTitle;
    QGroupBox* fraType;
    QVector<QRadioButton*> optType;       // 0 InPatient, 1 Out Patient, 2 Walk-In Patient
    QGroupBox* fraName;
    QLabel* Label1;
    ui::TextBox* txtSname;
    QPushButton* cmdSearch;
    QCheckBox* chkSenior;
    QGroupBox* fraDoctor;
    ui::TextBox* txtDoctorID;
    QPushButton* cmdDoctor;
    ui::TextBox* txtDoctor;
    QGroupBox* fraExams;
    ui::FlexGrid* grdTable;
    ui::TextBox* txtEntry;
    QLabel* lblTotal;
    ui::TextBox* txtGross;
    ui::TextBox* txtIdnum;
    ui::TextBox* txtHospNum;
    ui::TextBox* txtRoomID;
    QGroupBox* fraLegend;
    QVector<QLabel*> Label4;              // 0..9, the department legend
    QPushButton* cmdCancel;
    QPushButton* cmdSave;
    QPushButton* cmdPrint;
    QPushButton* cmdClose;

    ItemEntryGrid* Grid() const { return m_grid; }
    // The number of the last assessment saved here ("" before).
    QString SavedNumber() const { return m_saved; }
    // A line, or text in the grid's editor, not saved yet.
    bool hasUnsavedEntries() const;

public Q_SLOTS:
    void optType_Click(int index);
    void txtSname_KeyPress(int& KeyAscii);
    void cmdSearch_Click();
    void chkSenior_Click();
    void txtDoctorID_KeyPress(int& KeyAscii);
    void cmdDoctor_Click();
    void txtDoctor_KeyPress(int& KeyAscii);
    void cmdCancel_Click();
    void cmdClose_Click();
    void cmdSave_Click();
    void cmdPrint_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void LoadDepartmentLegend();
    bool doctorGiven();
    bool SaveAssessment(QString* number);
    void gridTakesFocus();
    ItemEntryGrid* m_grid = nullptr;
    QString m_saved;
    QString m_rateClass;
    bool m_closing = false;
};
