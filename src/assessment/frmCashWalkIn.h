#pragma once
#include <QDialog>
#include <QPointer>
#include <QString>
#include <QVector>

class frmAssessment;
class QLabel;
class QPushButton;
namespace ui {
class FlexGrid;
class TextBox;
} // namespace ui

// "PATIENT'S LIST": finds a patient of the clinical areas by name, as an
// in-patient, an out-patient or a registered cash (walk-in) patient, by the
// program-wide patient class. Outside cash mode the pick goes into the
// assessment window; in cash mode it fills and opens the cash charges window.
class frmCashWalkIn : public QDialog {
    Q_OBJECT
public:
    explicit frmCashWalkIn(QWidget* parent = nullptr);

    // The assessment window whose name search opened the list (assessment mode).
    static inline QPointer<frmAssessment> Assessment;
    // The assessment window's name search: the list on the name typed there.
    static void OpenFrom(frmAssessment& w);

    // One caption per column of the search's result (hospital number, admission
    // number, name, admission date).
    static inline const QString GridFormat =
        QStringLiteral(" |<HOSP. #|<ADM. # |<PATIENT NAME                  |<ADM. DATE ");
    static inline const QVector<int> GridWidths = { 1, 1200, 1000, 3000, 1200 };

    void Search();
    void Pick();

    // ---- controls ----
    QLabel* lblTitle;
    ui::TextBox* txtCash;
    QPushButton* cmdSearch;
    QLabel* lblFound;   // says that a search found nobody
    ui::FlexGrid* MSHFlexCash;
    QPushButton* cmdRegister;
    QPushButton* Command1;

public Q_SLOTS:
    void txtCash_KeyPress(int& KeyAscii);
    void cmdSearch_Click();
    void MSHFlexCash_DblClick();
    void cmdRegister_Click();
    void Command1_Click();

private:
    void PickForAssessment(const QString& hosp, const QString& adm, const QString& name);
    void PickForCash(const QString& hosp, const QString& adm);
};
