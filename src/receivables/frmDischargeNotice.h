#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
namespace ui { class ListView; }

// "Discharge Notice": the unit's discharge notices, cleared or not, one picked
// with Select for clearance. While it is open the main window's notice check
// and its announcing character stay quiet.
class frmDischargeNotice : public QDialog {
    Q_OBJECT
public:
    explicit frmDischargeNotice(QWidget* parent = nullptr);
    ~frmDischargeNotice() override;

    QString IdNum() const { return m_idNum; }   // "" unless a notice was selected
    bool Valid() const { return m_valid; }

    ui::ListView* lvwRequest;
    QLabel* imgClear;
    QLabel* imgOpen;
    QPushButton* cmdSelect;
    QPushButton* cmdClose;

    // The status pictures: "clear" (cleared) and "open" (not cleared).
    static QIcon StatusIcon(const QString& key);

public Q_SLOTS:
    void cmdSelect_Click();
    void cmdClose_Click();

private:
    void Form_Load();
    QString m_idNum;
    bool m_valid = false;
};
