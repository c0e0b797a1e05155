#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

class QGroupBox;
class QLabel;
class QPushButton;
class QTextEdit;
class QWidget;
class frmFinal;
namespace ui {
class FlexGrid;
class TabControl;
} // namespace ui

// The pages of the workstation's "&View  Results" tab (the inner tab control
// tabSSTab2): the X-ray, ultrasound and CT-scan results with their prints, the
// laboratory results with the laboratory result viewer, the heart-station
// results with their reports, and the rehabilitation, nuclear and pulmonary
// results. The lists only read; each is loaded when its page becomes current
// while its reload flag is set, or by its Refresh button.
//
// The controls carry the workstation's names; the workstation owns this object
// and routes its loaders here.
class ResultsPages : public QObject {
    Q_OBJECT
public:
    // Builds the eight pages into `tab`.
    ResultsPages(frmFinal* owner, ui::TabControl* tab);

    enum Page { PageXray = 0, PageUltra = 1, PageCT = 2, PageLab = 3, PageHeart = 4, PagePT = 5, PageNuclear = 6,
                PagePulmo = 7 };

    // ---- radiology (X-ray, ultrasound, CT) ----
    ui::FlexGrid* mshflexXray;
    ui::FlexGrid* mshflexUltra;
    ui::FlexGrid* mshflexCT;
    QVector<QLabel*> lblXrayInfo;     // 0..35: captions and value boxes of the three pages
    QGroupBox* fraXray;
    QGroupBox* fraUltra;
    QGroupBox* fraCT;
    QTextEdit* txtXrayInterp;
    QTextEdit* txtUltraInterp;
    QTextEdit* txtCTInterp;
    QVector<QPushButton*> cmdResultX; // 0 Refresh, 1 Exit, 2 Print
    QVector<QPushButton*> cmdResultU;
    QVector<QPushButton*> cmdCTexit;

    // ---- laboratory ----
    ui::FlexGrid* mshflexLab;
    QPushButton* cmdLabView;
    QVector<QPushButton*> cmdExitResultL; // 0 Exit, 1 Refresh
    QString LabCSNumber;

    // ---- heart station ----
    ui::FlexGrid* mshflexHeart;
    QGroupBox* fraHeart;
    QVector<QLabel*> lblHEart;            // 0..5 captions, 6..11 values
    QVector<QPushButton*> cmdExitResultE; // 0 Exit, 1 Refresh, 2 View

    // ---- rehabilitation ----
    ui::FlexGrid* mshflexPT;
    QLabel* lblPT;
    QVector<QGroupBox*> fraPT;
    QVector<QTextEdit*> txtPT;

    // ---- nuclear and pulmonary ----
    ui::FlexGrid* mshflexNuclear;
    QVector<QLabel*> lblNuclearInfo;      // 0..4 captions, 5..9 values
    QGroupBox* fraInterpretation;
    QTextEdit* txtNucInterp;
    QVector<QPushButton*> cmdNuclear;     // 0 Refresh, 1 Exit
    ui::FlexGrid* mshflexPulmo;
    QVector<QLabel*> lblPulmoInfo;
    QGroupBox* fraPulmo;
    QTextEdit* txtPulmoInterpretation;
    QVector<QPushButton*> cmdPulmo;

    // ---- loaders ----
    void Get_XrayResults();
    void Get_UltrasoundResults();
    void Get_CTResults();
    void Get_LabResults();
    void Get_HeartResults();
    void Get_PTResults();
    void Get_NuclearResults();
    void Get_PulmoResults();

    // The row whose result a page's details show and its print or view uses: the
    // data row last clicked since the list was loaded, 0 when none.
    int SelectedRow(Page page) const { return m_selected.value(page); }
    // Records in a page's list after its last load.
    int RecordCount(Page page) const { return m_records.value(page); }

public Q_SLOTS:
    void tabSSTab2_Click(int previousTab);
    void mshflexXray_Click();
    void mshflexUltra_Click();
    void mshflexCT_Click();
    void cmdResultX_Click(int index);
    void cmdResultU_Click(int index);
    void cmdCTexit_Click(int index);
    void mshflexLab_Click();
    void cmdLabView_Click();
    void cmdExitResultL_Click(int index);
    void mshflexHeart_Click();
    void cmdExitResultE_Click(int index);
    void mshflexPT_Click();
    void mshflexNuclear_Click();
    void mshflexPulmo_Click();
    void cmdNuclear_Click(int index);
    void cmdPulmo_Click(int index);

private:
    struct Radiology;
    Radiology radiology(Page page) const;
    void buildRadiologyPage(Page page, QWidget* w);
    void buildLabPage(QWidget* w);
    void buildHeartPage(QWidget* w);
    void buildPTPage(QWidget* w);
    void buildTwinPage(Page page, QWidget* w);
    void loadRadiology(Page page);
    void radiologyClick(Page page);
    void radiologyButton(Page page, int index);
    void printRadiology(Page page);
    void loadTwin(Page page);
    void twinClick(Page page);
    // The clicked row when it holds a result of the last load, else 0.
    int clickedDataRow(Page page, ui::FlexGrid* grid);
    // Runs a list procedure with the admission number into a page's grid, which
    // the loader has set up.
    void fillByAdmission(Page page, ui::FlexGrid* grid, const QString& proc, const QStringList& fields);
    void exitWorkstation();

    frmFinal* m_owner;
    ui::TabControl* m_tab;
    QVector<int> m_selected = QVector<int>(8, 0);
    QVector<int> m_records = QVector<int>(8, 0);
    QVector<QStringList> m_interpretations = QVector<QStringList>(3);   // radiology rows, as stored
};
