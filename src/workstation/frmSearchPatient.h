#pragma once
#include "common/PatientTypes.h"
#include <QString>
#include <QVector>
#include <QWidget>
#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QTreeWidgetItem;
namespace db { class RowStream; }
namespace ui {
class Animation;
class ListView;
class TextBox;
} // namespace ui

// "Patient List": where all per-patient work starts. The nurse lists current or
// previous registrations of in-patients or out-patients by last name, hospital
// number or admission number, chooses a row and opens the workstation on one of
// three tabs.
//
// A row remembers the kind of registration it was listed as; choosing it makes
// that the current patient's kind, whatever the type option says afterwards. The
// links work on the selected row only and make the same checks as opening it.
class frmSearchPatient : public QWidget {
    Q_OBJECT
public:
    frmSearchPatient();
    ~frmSearchPatient() override;

    // Shows the list (loading it when it is not open) or brings it to the front.
    static void ShowList();
    // True when the list is open and a patient is selected in it: the condition
    // for the main window's "Patient's Ledger" entries.
    static bool PatientSelected();
    // Sets the main window's ledger entries to that condition (after anything
    // that may have changed them, a report window closing for one).
    static void SyncLedgerEntries();

    QLabel* Label1;
    QLabel* Label2;
    QVector<QRadioButton*> optPatientType;  // 0 "In Patient", 1 "Out Patient"
    QFrame* Picture1;
    QVector<QLabel*> Label6;                 // 0 "Search Category", 1 "Clinical Procedures"
    ui::Animation* Animation1;
    ui::Animation* Animation2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QVector<ui::TextBox*> txtSearch;         // 0 last name, 1 hospital number, 2 admission number
    QPushButton* Command1;
    QFrame* Frame3;
    QVector<QLabel*> Label7;                 // the three links
    QLabel* Image2;
    QCheckBox* chkPrevious;
    ui::ListView* ListView1;

    // True when the out-patient register holds the registration as a walk-in
    // patient on a personal account.
    bool CheckCash(const QString& admissionNumber);

    // What the workstation does to the list when it closes: links blue, pointer
    // hidden, links and check box off until a row is chosen, search boxes empty,
    // the last-name box at work.
    void ResetLinks();

    // The list's own searches.
    void LoadPatientList();
    void LoadPreviousRegistrations();

    // The kind of registration a row was listed as.
    static PatientTypes::Kind RowKind(const QTreeWidgetItem* row);

public Q_SLOTS:
    void optPatientType_Click(int index);
    void txtSearch_GotFocus(int index);
    void txtSearch_KeyPress(int index, int& KeyAscii);
    void Command1_Click();
    void ListView1_Click();
    void ListView1_DblClick();
    void ListView1_KeyPress(int& KeyAscii);
    void ListView1_ColumnClick(int columnIndex);
    void Label7_Click(int index);
    void Label7_MouseMove(int index);
    void Frame3_MouseMove();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Form_Unload();
    QString typeLetter(bool previous) const;
    PatientTypes::Kind optionKind() const;
    std::unique_ptr<db::RowStream> runSearch(const QString& letter);
    void fillList(std::unique_ptr<db::RowStream> rows, PatientTypes::Kind kind, bool icons);
    void searchWithAnimation(bool previous);
    // A search of previous registrations needs a text (they run to a hundred
    // thousand rows): true, after saying so, when the boxes hold none.
    bool searchTextMissing();
    void chooseRow(QTreeWidgetItem* row);
    void selectionChanged();
    bool rowMayOpen(QTreeWidgetItem* row);
    void openWorkstation(int tab);
    // Selects the row of this patient again (the workstation kept him).
    void selectPatient(const QString& hospitalNumber, const QString& admissionNumber, PatientTypes::Kind kind);
    void openRow();
    void setLinksEnabled(bool on);

    bool m_unloaded = false;
};
