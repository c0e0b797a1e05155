#pragma once
#include "common/CurrentPatient.h"
#include "common/OrderLine.h"
#include "results/SummaryOfMedicines.h"
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVector>
#include <QWidget>
#include <optional>

class QCheckBox;
class QFrame;
class QGroupBox;
class QPlainTextEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTextEdit;
class QTimer;
class ExamPicker;
class ResultsPages;
namespace components {
class PatientRecord;
}
namespace ui {
class CheckList;
class FlexGrid;
class MaskEdBox;
class StatusBar;
class TabControl;
class TextBox;
} // namespace ui

// "Clinical Procedures": the nurse's workstation for one patient. It shows the
// patient header, the exam catalogues with the orders grid ("&Send Requests"),
// request tracking, results and chart tabs, and answers the function keys.
//
// One window at a time (its default instance). Creating it is loading it: it
// runs its initialisation, takes the patient chosen in the patient list and
// loads the header on the first tick of its one-shot timer. Exit unloads it and
// shows the patient list again.
class frmFinal : public QWidget {
    Q_OBJECT
public:
    frmFinal();
    ~frmFinal() override;

    // ---- header (frame3) ----
    QFrame* frame3;
    ui::TextBox* txtPatient;
    ui::TextBox* txtDoctor1;
    ui::TextBox* txtDoctor2;
    ui::TextBox* txtDoctor3;
    ui::TextBox* txtId;
    ui::TextBox* txtPno;
    ui::TextBox* txtDateAdmitted;
    ui::TextBox* txtRoom;
    ui::TextBox* txtDob;
    ui::TextBox* txtSex;
    ui::TextBox* txtStatus;
    ui::TextBox* txtAge;
    ui::TextBox* txtBT;
    ui::TextBox* txtDiagnosis;
    ui::TextBox* txtBp;
    ui::TextBox* txtATemp;
    ui::TextBox* txtAWt;
    ui::TextBox* txtAdiet;
    // progress panel shown while the tracking lists reload
    QFrame* pctMeter;
    QProgressBar* ProgressBarMeter;
    QLabel* lblMeter;
    // the one-shot header timer (1 ms, off until the window loads, F5, a room transfer)
    QTimer* Timer1;

    ui::TabControl* tabSSTab1;
    ui::StatusBar* StatusBar1;

    // ---- tab 0 "&Send Requests" ----
    QGroupBox* fraCommonExams;   // "Common Diagnostic Exams"
    ui::CheckList* lstListLaboratory;
    ui::CheckList* lstListXray;
    ui::CheckList* lstListUltra;
    ui::CheckList* lstListOthers;
    QPushButton* cmdLabMore;
    QPushButton* cmdXrayMore;
    QPushButton* cmdUltraMore;
    ui::FlexGrid* mshflexOrders;
    QPushButton* cmdSave;
    QPushButton* cmdDelete;
    QPushButton* cmdExit;
    QVector<QPushButton*> cmdNextPatient;   // 1..6 (index 0 unused)

    // ---- tab 1 "Nurses Activity Request" ----
    QVector<ui::FlexGrid*> mshflexProcessed; // 0 processed, 1 pending, 2 with results, 3 vital signs
    QVector<QLabel*> imgRequest;             // 1..3 (index 0 unused)
    QVector<QPushButton*> cmdView;           // 0 "Refresh", 1 exit

    // ---- tab 2 "&View  Results" ----
    ui::TabControl* tabSSTab2;
    // The result pages inside it, with their lists, details and prints.
    ResultsPages* Results = nullptr;

    // ---- tab 3 "Vita&L Signs" ----
    ui::MaskEdBox* mskBloodP;
    QPushButton* cmdSaveVitalSign;

    // ---- tab 4 "Patient &ProFile" ----
    ui::TextBox* txtADMDiagnosis;
    ui::TextBox* txtChiefComplaints;
    ui::TextBox* txtImpression;
    ui::TextBox* txtMannerOfAdmission;

    // ---- tab 5 "&Clinical Summary" ----
    QTextEdit* rtbClinical;

    // ---- tab 6 "Summary Of Medicines" ----
    ui::FlexGrid* flxSummary;

    // ---- chart tabs: the rest of tabs 3 to 6 (built and handled in src/results/frmFinalChart*.cpp) ----
    // tab 3 "Vita&L Signs"
    QGroupBox* frame5;                  // "Vital Sign Data Entry:"
    QVector<QLabel*> imgVitalSigns;     // 1..4 (index 0 unused)
    ui::MaskEdBox* mskTemp;
    ui::TextBox* txtRespiratoryrate;
    ui::TextBox* txtPulserate;
    QVector<QPushButton*> cmdVitalExit; // 0 Exit, 1 "&Refresh"
    // tab 4 "Patient &ProFile"
    QGroupBox* frame6;
    QGroupBox* frame7;                  // "Physical Examinations:"
    QGroupBox* frame8;                  // "Past History:"
    QGroupBox* frame9;                  // "Allergies:"
    QGroupBox* frame10;                 // "Personal and Social History:"
    QGroupBox* frame11;                 // "Family History:"
    QPlainTextEdit* txtBriefHistory;
    QPlainTextEdit* txtSkin;
    QPlainTextEdit* txtHeadNeck;
    QPlainTextEdit* txtThorax;
    QPlainTextEdit* txtAbdomen;
    QPlainTextEdit* txtExtremeties;
    QPlainTextEdit* txtLympNodes;
    QPlainTextEdit* txtGenitalia;
    QPlainTextEdit* txtRectal;
    QPlainTextEdit* txtNeurological;
    QVector<QCheckBox*> chkPH;          // 0..17
    QVector<QCheckBox*> chkPSH;         // 0..2
    QVector<QCheckBox*> chkFH;          // 0..7
    QVector<QCheckBox*> chkAllergy;     // 0..11
    QPushButton* cmdUpdate;
    QPushButton* cmdSaveprofile;
    QPushButton* cmdEXitProfile;
    // tab 5 "&Clinical Summary"
    QVector<QLabel*> lblClinHEad;       // 0..18 (11 unused)
    ui::FlexGrid* mshflexClin;
    QVector<QPushButton*> cmdClinical;  // 0 "&View", 1 Exit
    // tab 6 "Summary Of Medicines"
    ui::TextBox* T1;                    // the floating cell editor
    QCheckBox* AutoReturn;
    QVector<QPushButton*> cmdSummary;   // 0 "&Exit", 1 "&Save", 2 "&Print/Save"

    // Composes the clinical summary of the confinement chosen in mshflexClin.
    void ComposeClinicalSummary();
    // The summary-of-medicines editor.
    void ShowCellEditor();
    void MoveToNextCell();

public Q_SLOTS:
    void cmdSaveVitalSign_Click();
    void cmdVitalExit_Click(int index);
    void mskBloodP_KeyPress(int& KeyAscii);
    void mskTemp_KeyPress(int& KeyAscii);
    void txtPulserate_KeyPress(int& KeyAscii);
    void txtRespiratoryrate_KeyPress(int& KeyAscii);
    void chkAllergy_Click(int index);
    void chkPH_Click(int index);
    void chkFH_Click(int index);
    void cmdEXitProfile_Click();
    void cmdClinical_Click(int index);
    void mshflexClin_DblClick();
    void cmdSummary_Click(int index);
    void flxSummary_EnterCell();
    void flxSummary_KeyDown(int& KeyCode, int Shift);
    void flxSummary_KeyPress(int& KeyAscii);
    void flxSummary_MouseDown(int Button, int Shift, int x, int y);
    void T1_KeyDown(int& KeyCode, int Shift);
    void T1_KeyPress(int& KeyAscii);

public:
    // ---- end of chart tabs ----

    // ---- form-level values ----
    QString CurrentExamLine;      // the catalogue line being ordered or withdrawn
    bool ChargesAllowed = false;  // the last department clearance read from the patient record
    QString PatientAccountNumber;
    // This window's patient's admission as its header load read it: his price
    // class, room, doctor, dates and account, for the windows that serve him.
    CurrentPatient::AdmissionCopies Copies;
    bool ReloadCTResults = false;
    bool ReloadPTResults = false;
    bool PatientTransferred = false; // the answer of the last room check before a save

    // Tab indexes.
    enum Tabs { TabRequests = 0, TabActivity = 1, TabResults = 2, TabVitalSigns = 3, TabProfile = 4,
                TabClinicalSummary = 5, TabSummaryOfMedicines = 6 };

    // ---- the window's initialisation ----
    // Prepares the summary grid, reads the bill total (when `readBillTotal`), resets
    // the orders grid, reloads the ten catalogues and sets the pending-message parts.
    void Form_Initialize(bool readBillTotal = true);
    // The hospital bill total of the admission in txtId (0 when none).
    void ReadBillTotal();

    // ---- catalogue lists ----
    // The list a catalogue line comes from, by the name an order line carries
    // ("lstListLaboratory", "lstListPT", ...); nullptr for an unknown name.
    ui::CheckList* CatalogueList(const QString& listName) const;
    // Unticks line `index` of `list` without running its tick handler: the line is
    // removed and its text added again (the sorted list puts it back in place).
    static void UntickLine(ui::CheckList* list, int index);

    // ---- orders grid ----
    void ResetOrdersGrid();
    // Adds a line by the writers' rule: into row 1 while the grid is empty, else a
    // new last row. `columns` cells are written (11 for a catalogue line, 8 for a
    // line typed in the request entry).
    int AddOrderLine(const OrderLine& line, int columns = 11);
    OrderLine OrderLineAt(int row) const;
    int OrderLineCount() const;
    // The order row of a catalogue line's exam: the line carrying its text, or
    // a line typed in a request entry with its department and code; -1 when none.
    int OrderRowOfExam(const QString& catalogueLine) const;
    bool IsInOrders() const;     // CurrentExamLine's exam has an order row
    // Empties the vital signs' entry boxes (after a save, for another patient).
    void ClearVitalSignEntry();
    void RemoveFromOrders();     // removes the first order line carrying CurrentExamLine

    // ---- patient ----
    // The header load: runs on the tick of Timer1.
    void LoadPatient();
    // Whether the header load found the patient; ordering and charging stay off until it does.
    bool PatientFound() const { return m_patientFound; }
    // The account of this patient is closed: the in-patient admission's or the
    // out-patient visit's billing date, read afresh.
    bool AccountClosed();
    // Whether the patient's account may be charged for department flag `flag`
    // ("Okeylab", "OkeyPT", ...), read afresh; an out-patient's open visit may.
    bool DepartmentAllowed(const QString& flag);
    // The admission and discharge times of this patient (statement of account).
    QString AdmissionTimeText() const;
    QString DischargeTimeText() const;

    // ---- request saving ----
    // Sets PatientTransferred and tells when the patient is in another room now.
    void CheckPatientRoom();
    // Stores the order lines as requests in one transaction; reports its own
    // failure. True when they were committed.
    bool SaveRequests();

    // ---- loaders of the other tabs ----
    void LoadRequestStatus();
    // Reports its own failure; false when the list could not be loaded.
    bool Get_XrayResults();
    void Get_VitalSigns();
    void LoadNurseProfile();
    void Get_ClinicalSummary();
    void initializetable();
    void LoadSummaryOfMedicines();

    // ---- actions ----
    void PrintStatementOfAccount();
    // Unloads the six department exam pickers.
    static void UnloadExamPickers();
    // Unloads the pickers a save lets go of: all but the heart station's, which
    // stays loaded and has its list refilled by the initialisation that follows.
    static void UnloadPickersAfterSave();

    // ---- department exam pickers ----
    // The picker of a department code ("PT", "CT", "PA", "AU", "NU", "HS") or of
    // its list's name ("lstListPT", ...), loaded hidden on first use; nullptr for
    // any other.
    static ExamPicker* PickerOfDepartment(const QString& code);
    static ExamPicker* PickerOfList(const QString& listName);

    // The account messages of the workstation.
    static QString ClosedAccountMessage();
    static QString CashBasisMessage(const QString& departmentCode);

    // Whether the window holds entries that are not saved: order lines, a vital
    // sign reading, corrections to the summary of medicines.
    bool hasUnsavedEntries() const;

    // ---- another patient opened while the window is open ----
    // Whether the window holds the patient last chosen in the patient list.
    bool ShowsChosenPatient() const;
    // Whether the window may leave its patient: while it holds unsaved entries
    // the nurse is asked first ("Discard the unsaved entries of ...?", No the default).
    bool MayLeavePatient();
    // Loads the patient chosen in the patient list in place of the one shown.
    void LoadChosenPatient();

public Q_SLOTS:
    void Timer1_Timer();
    void tabSSTab1_Click(int previousTab);
    void Form_KeyDown(int& KeyCode, int Shift);
    void cmdExit_Click();
    void lstListLaboratory_Click();
    void lstListXray_Click();
    void lstListUltra_Click();
    void lstListOthers_Click();
    void cmdLabMore_Click();
    void cmdXrayMore_Click();
    void cmdUltraMore_Click();
    void mshflexOrders_DblClick();
    void cmdDelete_Click();
    void cmdSave_Click();
    void cmdNextPatient_Click(int index);
    void cmdView_Click(int index);
    void mshflexProcessed_DblClick(int index);

    // ---- actions, their gates and the unit's nursing reports (frmFinalActions.cpp) ----
public:
    // The report links of the tracking tab, lblReports(0..5); imgRequest(0) is their title.
    QVector<QLabel*> lblReports;
    // Open the pharmacy or central-supply request entry (modal) and then reload
    // the tracking lists; no gate of their own (buttons 1, 2 and F6, F7 have them).
    void OpenPharmacyRequest();
    void OpenCentralSupplyRequest();
    // The charge-posting gate and the charge window's set-up (button 5).
    void OpenChargePosting();
    // The admission (or visit) time the header load read; invalid before it.
    QDateTime AdmissionDateTime() const { return m_admissionTime; }
public Q_SLOTS:
    void lblReports_Click(int index);
    void lblReports_MouseMove(int index);
private:
    void buildReportLinks(QWidget* page, class QGridLayout* grid);
    // ---- end of actions ----

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildHeader(QWidget* parent);
    void buildRequestsTab(QWidget* page);
    void buildActivityTab(QWidget* page);
    void buildResultsTab(QWidget* page);
    void buildVitalSignsTab(QWidget* page);
    void buildProfileTab(QWidget* page);
    void buildClinicalSummaryTab(QWidget* page);
    void buildSummaryTab(QWidget* page);
    void Form_Load();
    void Form_Unload();
    void loadCatalogues();
    void clearHeader();
    bool makePatientCurrent();
    void loadInPatientHeader();
    void loadOutPatientHeader();
    void setOrderingEnabled(bool on);
    void openRequestEntry(const QString& rightRefusal, const QString& flag, const QString& caption,
                          const QString& dept);
    void removeCurrentOrderLine();

    bool m_patientFound = false;
    bool m_unloading = false;
    // the summary of medicines as last loaded or saved; none before its tab loads it
    std::optional<QList<SummaryOfMedicines::Line>> m_summaryAsSaved;
    // The summary of medicines holds corrections not yet saved.
    bool summaryEdited() const;
    QDateTime m_admissionTime;
    QDateTime m_dischargeTime;

    // ---- reading the patient once per opening ----
    // What the opening has already read for the admission now loading (its
    // number, else empty): the first header load takes it instead of reading
    // it again; any later load reads afresh.
    QString m_billTotalReadFor;
    double m_openingBillTotal = 0;
    QString m_patientMadeCurrentFor;
    bool takeOpeningRead(QString& readFor);
    bool fromSharedRegistration(components::PatientRecord& master, QDateTime* admitted);
};
