#pragma once
#include <QHash>
#include <QIcon>
#include <QMainWindow>
#include <functional>

class QAction;
class QLabel;
class QLockFile;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;
namespace agent { class Agent; }
namespace ui { class StatusBar; }

// A timer without an interval: the notice check and the discharge-notice list
// switch it on and off, and it never fires.
struct IdleTimer {
    bool Enabled = true;
    int Interval = 0;
};

// The program's frame window: it runs the start-up, holds the child windows and
// carries the menus, the toolbar, the status bar and the notice agent.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The windows the main window opens link themselves in here from their own
    // units; an entry whose window is not linked stays disabled.
    struct Links {
        std::function<void()> patientList;               // frmSearchPatient, child window
        std::function<void()> assessment;                // frmAssessment, modal
        std::function<void()> cashCommunication;         // frmCashCom, modal
        std::function<void()> resultEntry;               // frmHemoResultEntry, modal
        std::function<void(int reportType)> reportRange; // frmReportRange.ReportType, then shown
        std::function<void()> census;                    // frmCensus
        std::function<void()> assessmentStatus;          // frmAssessStatus, modal
        std::function<void()> ledger;                    // frmLedger
        std::function<void()> receivable;                // frmReceivable, modal
        // frmDischargeNotice, modal: true (Valid) with the picked admission number
        std::function<bool(QString* idNum)> dischargeNotice;
        std::function<void(const QString& idNum)> clearPatient; // frmClearPatient, modal
        std::function<void()> buildPackage;              // the package builder, modal
        // Whether a patient is selected in the open patient list (frmSearchPatient).
        std::function<bool()> patientSelected;
    };
    static Links& links();

    frmMain();
    ~frmMain() override;

    // Runs the start-up on the default instance. Answers the main window, or
    // nullptr when the program is to end (the window is then unloaded).
    static frmMain* Start();

    // The start-up sequence; false when the program is to end.
    bool Form_Load();
    void LoadUnitSettings();
    // The notice check: asks for the pending discharge notices and lets the agent
    // announce them, or hides it.
    void tmrNotice_Timer();
    void AnnounceDischargeNotice();
    bool isUnloaded() const { return m_unloaded; }
    // Lets the one-copy lock go: a stop from outside that ends the program
    // without unloading the window.
    void releaseInstanceLock();

    // The patient list enables these for a chosen patient; an entry whose window
    // does not exist stays disabled.
    void setLedgerEnabled(bool on);
    void setTransactionEnabled(bool on);
    // Gives the ledger entries back the state the patient list decides: enabled
    // exactly while a patient is selected in it (after a window that may have
    // changed them closes).
    void restoreLedgerEntries();

    // Files the start-up loads (a file in the program's folder wins over the
    // built-in one). Tests point them elsewhere.
    QString BackgroundPictureFile;
    QString AgentCharacterFile;

    QMdiArea* MDIArea;
    QMenu* mnuRequest;
    QAction* mnuAssessment;
    QAction* mnuHemoTransac;
    QAction* mnuCash;
    QAction* mnuExit;
    QMenu* mnuResults;
    QAction* mnuResultEntry;
    QAction* mnuResultInquiry;
    QMenu* mnuReports;
    QAction* mnuReportAudit;
    QAction* mnuReportMonthly;
    QAction* mnuReportDailyTrans;
    QAction* mnuReportAdjustment;
    QAction* mnuCensus;
    QAction* mnuReportStatus;
    QAction* mnuMLedger;
    QMenu* mnuMaintenance;
    QAction* mnuDischargeNotice;
    QAction* mnuSettings;
    QAction* mnuBuildPack;
    QAction* mnuAbout;

    QToolBar* Toolbar1;
    QHash<QString, QIcon> ImageList1;
    // Toolbar button 1..5.
    QAction* ToolbarButton(int index) const;
    // Panels: 1 "Status", 2 the date, 3 the time (they keep the user's initials
    // and name as their texts, which they do not show). Beside them the user's
    // initials and name are shown where they can be seen.
    ui::StatusBar* sbStatusBar;
    QLabel* sbUserInitials;
    QLabel* sbUserName;

    agent::Agent* Agent1;
    IdleTimer tmrNotice;
    IdleTimer tmrMerlin;

public Q_SLOTS:
    void mnuAssessment_Click();
    void mnuHemoTransac_Click();
    void mnuCash_Click();
    void mnuExit_Click();
    void mnuResultEntry_Click();
    void mnuResultInquiry_Click();
    void mnuReportAudit_Click();
    void mnuReportMonthly_Click();
    void mnuReportDailyTrans_Click();
    void mnuReportAdjustment_Click();
    void mnuCensus_Click();
    void mnuReportStatus_Click();
    void mnuMLedger_Click();
    void mnuDischargeNotice_Click();
    void mnuSettings_Click();
    void mnuBuildPack_Click();
    void mnuAbout_Click();
    void Toolbar1_ButtonClick(const QString& key);
    void Agent1_DblClick(const QString& characterId);

Q_SIGNALS:
    // The window was unloaded: the program ends.
    void unloaded();

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    bool refuseSecondCopy();
    void loadBackground();
    void loadAgent();
    void showUser();
    void applyLinks();
    void openReportRange(int reportType);

    QList<QAction*> m_buttons;
    QLockFile* m_instanceLock = nullptr;
    bool m_ledgerWanted = false;
    bool m_transactionWanted = true;
    bool m_unloaded = false;
    bool m_endConfirmed = false;   // the toolbar's Exit has asked already
};
