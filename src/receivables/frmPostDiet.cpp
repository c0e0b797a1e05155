/*
 * Posts a new diet order for the patient open in frmFinal and writes the saved diet back to that
 * window's diet box. The new-diet text is looked up through the code search's diet listing on
 * Return or when focus leaves the box. A match replaces the text, the hidden code and the remarks;
 * a miss clears the code. m_validatedText holds the text of the last lookup, so Save looks up
 * again any text changed since then. m_validating keeps a lookup from starting while another is
 * under way, and Cancel or Escape asks before dropping typed entries.
 */
#include "frmPostDiet.h"
#include "platform/components/PickListDialog.h"
#include "receivables/DietPosting.h"
#include "platform/components/CodeSearch.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/KeyPress.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/frmFinal.h"
#include <QCheckBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

frmPostDiet::frmPostDiet(const QString& admissionNumber, const QString& hospitalNumber, const QString& currentDiet,
                         std::function<void(const QString&)> dietSaved, QWidget* parent)
    : QDialog(parent), m_admissionNumber(admissionNumber), m_hospitalNumber(hospitalNumber),
      m_dietSaved(std::move(dietSaved))
{
    setObjectName(QStringLiteral("frmPostDiet"));
    setWindowTitle(QStringLiteral("Post New Diet"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    auto* g = new QGridLayout(this);
    txtOldDiet = new ui::TextBox(this);
    txtOldDiet->setObjectName(QStringLiteral("txtOldDiet"));
    txtOldDiet->setReadOnly(true);
    txtNewDiet = new ui::TextBox(this);
    txtNewDiet->setObjectName(QStringLiteral("txtNewDiet"));
    txtRemarks = new QPlainTextEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chkExtraMeal = new QCheckBox(QStringLiteral("E&xtra Meal"), this);
    chkExtraMeal->setObjectName(QStringLiteral("chkExtraMeal"));
    txtDietCode = new ui::TextBox(this);
    txtDietCode->setObjectName(QStringLiteral("txtDietCode"));
    txtDietCode->setReadOnly(true);
    // The hidden code box carries the looked-up diet code, which is the value the save writes.
    txtDietCode->hide();
    auto* lblNew = new QLabel(QStringLiteral("&New Diet"), this);
    lblNew->setBuddy(txtNewDiet);
    auto* lblRemarks = new QLabel(QStringLiteral("&Remarks"), this);
    lblRemarks->setBuddy(txtRemarks);
    g->addWidget(new QLabel(QStringLiteral("Old Diet"), this), 0, 0);
    g->addWidget(txtOldDiet, 0, 1);
    g->addWidget(lblNew, 1, 0);
    g->addWidget(txtNewDiet, 1, 1);
    g->addWidget(lblRemarks, 2, 0);
    g->addWidget(txtRemarks, 2, 1);
    g->addWidget(chkExtraMeal, 3, 1);
    Command1 = { new QPushButton(QStringLiteral("&Save New diet"), this), new QPushButton(QStringLiteral("&Cancel"), this) };
    for (int i = 0; i < 2; ++i) {
        Command1[i]->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        Command1[i]->setAutoDefault(false);
        g->addWidget(Command1[i], 4, i);
        // Each button passes its index, so 0 saves and 1 cancels through Command1_Click.
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
    }
    connect(txtNewDiet, &ui::TextBox::KeyPress, this, &frmPostDiet::txtNewDiet_KeyPress);
    // The filter watches focus leaving the new-diet box so it can run the lookup.
    txtNewDiet->installEventFilter(this);

    // Load
    txtOldDiet->setText(currentDiet);
    txtNewDiet->setFocus();
}

void frmPostDiet::Open(QWidget* owner)
{
    // Without a loaded frmFinal there is no patient, so nothing opens.
    if (!ui::Forms::isLoaded<frmFinal>())
        return;
    frmFinal* f = ui::Forms::get<frmFinal>();
    // The callback writes the saved diet into frmFinal's diet box; the dialog lives on the stack
    // for as long as ShowModal runs.
    frmPostDiet w(f->txtId->text(), f->txtPno->text(), f->txtAdiet->text(),
                  [f](const QString& diet) { f->txtAdiet->setText(diet); }, owner);
    ui::ShowModal(&w);
}

bool frmPostDiet::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the box for another control validates it, except towards Cancel;
    // the focus going to another window (the diet pick list) is no leaving.
    if (watched == txtNewDiet && event->type() == QEvent::FocusOut && !Command1[1]->hasFocus()) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtNewDiet_Validate();
    }
    return QDialog::eventFilter(watched, event);
}

void frmPostDiet::txtNewDiet_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        txtNewDiet_Validate();
        return;
    }
    components::KeyPress().AllUppers(KeyAscii);
}

void frmPostDiet::txtNewDiet_Validate()
{
    // A lookup already under way, with its pick list open, ignores further calls such as Return or
    // a focus change.
    if (m_validating)
        return;
    m_validating = true;
    // The code search's diet listing: the diet by its code, else its pick list.
    components::CodeSearch& search = *Global::CodeSearch;
    bool found = false;
    {
        // a diet that is nobody's is told once, by the save ("Invalid Diet Name!")
        const components::PickListDialog::QuietWhenNothingFound quiet;
        ui::guarded([&] { found = search.SearchListing(txtNewDiet->text(), components::CodeSearch::ListingDiet); });
    }
    // The guard is cleared before the result is checked, so later lookups run whether this one
    // found a diet or not.
    m_validating = false;
    if (!found) {
        // The missed text is recorded too, so Save does not repeat a failed lookup for the same
        // text.
        m_validatedText = txtNewDiet->text();
        // The code of an earlier diet must not be saved under this text.
        txtDietCode->clear();
        return;
    }
    // A found diet replaces the typed text, the code and the remarks; remarks typed before the
    // lookup are overwritten.
    txtNewDiet->setText(search.DietRecord.Diet);
    txtDietCode->setText(search.DietRecord.ResultCode);
    txtRemarks->setPlainText(search.DietRecord.remarks);
    // The text recorded is the replaced one, which matches what the box now shows.
    m_validatedText = txtNewDiet->text();
}

void frmPostDiet::reject()
{
    if (ui::mayDropTypedWork(this, hasUnsavedEntries()))
        QDialog::reject();
}

bool frmPostDiet::hasUnsavedEntries() const
{
    // Text made only of spaces does not count as unsaved.
    return !txtNewDiet->text().trimmed().isEmpty() || !txtRemarks->toPlainText().trimmed().isEmpty();
}

void frmPostDiet::Command1_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    // A text not looked up yet is looked up now, so that the code saved is the
    // one of the diet shown.
    if (txtNewDiet->text() != m_validatedText)
        txtNewDiet_Validate();
    // The order carries the current time and the user's name, which is empty when there is no
    // current user.
    DietPosting::Order order{ m_admissionNumber, m_hospitalNumber,
                              txtDietCode->text(), QDateTime::currentDateTime(), txtRemarks->toPlainText(),
                              Global::CurrentUser ? Global::CurrentUser->EmployeeName() : QString(),
                              chkExtraMeal->isChecked() };
    QString error;
    if (!DietPosting::Save(*Global::DbConnection, order, &error)) {
        // The invalid-diet message is shown as it is; every other error gets the save prefix.
        ui::MsgBox(error == DietPosting::InvalidDietMessage ? error : DietPosting::SaveErrorPrefix + error);
        return;
    }
    if (m_dietSaved)
        m_dietSaved(txtNewDiet->text());
    // accept() closes without going through reject's question.
    accept();
}
