#pragma once
#include <QDialog>
#include <QVector>
#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
namespace ui { class TextBox; }

// "Post New Diet": a new diet order for the patient open on the workstation.
// The order is written only with the code of a diet found for the text shown.
class frmPostDiet : public QDialog {
    Q_OBJECT
public:
    // The patient's admission, hospital number and current diet; `dietSaved`
    // receives the new diet's text after a save.
    frmPostDiet(const QString& admissionNumber, const QString& hospitalNumber, const QString& currentDiet,
                std::function<void(const QString&)> dietSaved, QWidget* parent = nullptr);
    // Shows the window modally over the patient open on the workstation.
    static void Open(QWidget* owner = nullptr);

    ui::TextBox* txtOldDiet;
    ui::TextBox* txtNewDiet;
    QPlainTextEdit* txtRemarks;
    QCheckBox* chkExtraMeal;
    ui::TextBox* txtDietCode;
    QVector<QPushButton*> Command1;   // 0 Save New diet, 1 Cancel

    // The diet lookup of the new-diet box.
    void txtNewDiet_Validate();
    // A new diet or remarks typed and not saved.
    bool hasUnsavedEntries() const;

public Q_SLOTS:
    void txtNewDiet_KeyPress(int& KeyAscii);
    void Command1_Click(int index);
    // Escape and Cancel drop what was typed only on the nurse's word.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString m_admissionNumber;
    QString m_hospitalNumber;
    QString m_validatedText;   // the new-diet text the last lookup ran on
    bool m_validating = false; // a lookup (and its pick list) is under way
    std::function<void(const QString&)> m_dietSaved;
};
