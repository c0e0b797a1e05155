#pragma once
#include <QWidget>
#include <QVector>

class QLabel;
class QPushButton;
class QRadioButton;

// "Inpatient Census": shows the hospital's in-patient census, alphabetical or by
// station, in a new report window inside the main window.
class frmCensus : public QWidget {
    Q_OBJECT
public:
    explicit frmCensus(QWidget* parent = nullptr);

    // Opens the chosen census report on the patient database and shows it in a new
    // frmReport window; CurrentReport is empty again afterwards.
    void ShowCensus();

    QLabel* lblBanner;
    QVector<QRadioButton*> optCensus; // 0 alphabetical, 1 grouped by station
    QPushButton* cmdView;
    QPushButton* cmdClose;

public Q_SLOTS:
    void cmdView_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* e) override;
};
