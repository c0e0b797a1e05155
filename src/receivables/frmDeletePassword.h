#pragma once
#include <QDialog>

class QGroupBox;
class QPushButton;
namespace ui { class TextBox; }

// "Password": asks for the unit's deletion password. When the asking window is
// the receivable entry (GetForm 2), the right password opens it.
class frmDeletePassword : public QDialog {
    Q_OBJECT
public:
    explicit frmDeletePassword(QWidget* parent = nullptr);

    static inline int GetForm = 0;
    static inline bool DeleteOK = false;

    QGroupBox* Frame1;
    ui::TextBox* txtPassword;
    QPushButton* cmdEnter;

    // Shows the prompt modally; the answer is in DeleteOK.
    static void Ask(int form, QWidget* owner = nullptr);

public Q_SLOTS:
    void cmdEnter_Click();
    void txtPassword_KeyPress(int& KeyAscii);

protected:
    void showEvent(QShowEvent* e) override;
};
