#pragma once
#include <QVariantList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPushButton;
namespace ui { class DatePicker; }

// "Range": asks for a period and shows one of the unit's period reports. The main
// window sets ReportType (1 audit, 2 monthly, 4 daily transaction, 5 daily
// adjustment/cancellation) and shows the window; it loads on first showing.
class frmReportRange : public QWidget {
    Q_OBJECT
public:
    explicit frmReportRange(QWidget* parent = nullptr);

    qint16 ReportType = 0;

    // The report procedures: each opens its report file with the period and shows it.
    void ShowAuditReport();
    void ShowMonthlyReport();
    void ShowDailyTransactionReport();
    void ShowAdjustmentReport();

    QGroupBox* Frame1;
    QLabel* Label1;
    QLabel* Label2;
    ui::DatePicker* dtpStartDate;
    ui::DatePicker* dtpEndDate;
    QPushButton* cmdView;
    QPushButton* cmdClose;

public Q_SLOTS:
    void Form_Load();
    void cmdView_Click();
    void cmdClose_Click();

protected:
    void showEvent(QShowEvent* e) override;
    // Return or Enter in the window runs View, its default button.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The report file of the window's kind and its values, as its Show
    // procedure opens it;
    // false for a kind without one.
    bool report(QString* file, QVariantList* values) const;
    QString startText() const;
    QString endText() const;
    bool m_loaded = false;
};
