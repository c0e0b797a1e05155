/*
 * A modal two-tab window for one admission: the first tab records a discharge with its date, time,
 * result and disposition, and the second moves the patient to another room. Open builds it from
 * the workstation's frmFinal header, which supplies the admission number and room, together with
 * the admission date that the caller passes through WorkstationActions. A discharge must pass a
 * chain of checks before Admission.DischargePatient runs on the global patient search, and a
 * database error rolls back any open transaction. A transfer first validates the typed room
 * through the patient search, then calls RoomTransfer and restarts the workstation's Timer1 so it
 * reloads. Any choice made, a changed date or time, or a typed room counts as unsaved work.
 */
#include "frmDischargeMenu.h"
#include "receivables/Discharging.h"
#include "common/CurrentPatient.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include "workstation/WorkstationActions.h"
#include "workstation/frmFinal.h"
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QTimer>

namespace {

ui::TextBox* readOnlyBox(QWidget* parent, const char* name)
{
    auto* t = new ui::TextBox(QString::fromLatin1(name), parent);
    t->setReadOnly(true);
    return t;
}

// This is the same 12-hour format with AM/PM that Timer2 refreshes in the transfer time box.
QString nowText() { return QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss AP")); }

} // namespace

frmDischargeMenu::frmDischargeMenu(const QString& admissionNumber, const QString& room, const QDateTime& admissionDate,
                                   QWidget* parent)
    : QDialog(parent), m_admissionNumber(admissionNumber), m_room(room), m_admissionDate(admissionDate)
{
    setObjectName(QStringLiteral("frmDischargeMenu"));
    setWindowTitle(QStringLiteral("Discharges /Room Transfer"));
    // There is no close box, so Escape and the Cancel buttons, all of which go through reject, are
    // the only ways out without saving.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    auto* v = new QVBoxLayout(this);
    SSTab1 = new ui::TabControl(QStringLiteral("SSTab1"), this);
    v->addWidget(SSTab1);

    // ---- tab 0 ----
    QWidget* t0 = SSTab1->AddTab(QStringLiteral("&Discharge Patient"));
    auto* g0 = new QGridLayout(t0);
    auto* info = new QGroupBox(QStringLiteral("Discharge Information"), t0);
    auto* gi = new QGridLayout(info);
    txtADMDate = readOnlyBox(info, "txtADMDate");
    txtADMTime = readOnlyBox(info, "txtADMTime");
    auto* date = new ui::DatePicker(QStringLiteral("dtpDCR(0)"), info);
    auto* time = new QTimeEdit(info);
    time->setObjectName(QStringLiteral("dtpDCR(1)"));
    time->setDisplayFormat(QStringLiteral("hh:mm:ss AP"));
    // Index 0 holds the date picker and index 1 the time editor; dischargeDate and dischargeTime
    // cast them back.
    dtpDCR = { date, time };
    gi->addWidget(new QLabel(QStringLiteral("Admission Date"), info), 0, 0);
    gi->addWidget(txtADMDate, 0, 1);
    gi->addWidget(new QLabel(QStringLiteral("Admission Time"), info), 1, 0);
    gi->addWidget(txtADMTime, 1, 1);
    auto* lblDate = new QLabel(QStringLiteral("Disc&harge Date"), info);
    lblDate->setBuddy(date);
    auto* lblTime = new QLabel(QStringLiteral("Discharge T&ime"), info);
    lblTime->setBuddy(time);
    gi->addWidget(lblDate, 2, 0);
    gi->addWidget(date, 2, 1);
    gi->addWidget(lblTime, 3, 0);
    gi->addWidget(time, 3, 1);
    g0->addWidget(info, 0, 0, 2, 1);

    auto* res = new QGroupBox(QStringLiteral("Result"), t0);
    auto* rv = new QVBoxLayout(res);
    m_results = new QButtonGroup(this);
    const char* results[] = { "Re&covered", "I&mproved", "&Unimproved", "Di&ed", "Dia&gnosis Only" };
    for (int i = 0; i < 5; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(results[i]), res);
        o->setObjectName(QStringLiteral("optResults(%1)").arg(i));
        // Button ids are 0-based; ResultCode turns them into 1-based codes.
        m_results->addButton(o, i);
        rv->addWidget(o);
        optResults << o;
        connect(o, &QRadioButton::clicked, this, [this, i] { optResults_Click(i); });
    }
    auto* disp = new QGroupBox(QStringLiteral("Disposition"), t0);
    auto* dv = new QVBoxLayout(disp);
    m_dispositions = new QButtonGroup(this);
    const char* dispositions[] = { "Disc&harged", "&Transferred", "A&bsconded", "Auto&psied", "DAMA/H&AMA", "HP&R" };
    for (int i = 0; i < 6; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(dispositions[i]), disp);
        o->setObjectName(QStringLiteral("optDisposition(%1)").arg(i));
        m_dispositions->addButton(o, i);
        dv->addWidget(o);
        optDisposition << o;
        connect(o, &QRadioButton::clicked, this, [this, i] { optDisposition_Click(i); });
    }
    // "Discharged" already holds H in the dispositions: the date label gives it up.
    lblDate->setText(QStringLiteral("Discharge Date"));
    g0->addWidget(res, 0, 1);
    g0->addWidget(disp, 0, 2);
    cmdOptions = { new QPushButton(QStringLiteral("&Save Discharge"), t0), new QPushButton(QStringLiteral("Cance&l"), t0) };
    auto* b0 = new QHBoxLayout;
    b0->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdOptions[i]->setObjectName(QStringLiteral("cmdOptions(%1)").arg(i));
        // With auto-default off, Return in a box never presses Save Discharge.
        cmdOptions[i]->setAutoDefault(false);
        b0->addWidget(cmdOptions[i]);
        connect(cmdOptions[i], &QPushButton::clicked, this, [this, i] { cmdOptions_Click(i); });
    }
    g0->addLayout(b0, 1, 1, 1, 2);

    // ---- tab 1 ----
    QWidget* t1 = SSTab1->AddTab(QStringLiteral("R&oom Transfer"));
    auto* g1 = new QGridLayout(t1);
    txtOldRoom = readOnlyBox(t1, "txtOldRoom");
    txtOldStation = readOnlyBox(t1, "txtOldStation");
    txtNewRoom = new ui::TextBox(QStringLiteral("txtNewRoom"), t1);
    txtNewStation = readOnlyBox(t1, "txtNewStation");
    txtTimeTransfer = readOnlyBox(t1, "txtTimeTransfer");
    auto* lblNew = new QLabel(QStringLiteral("&New Room Number "), t1);
    lblNew->setBuddy(txtNewRoom);
    g1->addWidget(new QLabel(QStringLiteral("Old Room Number  "), t1), 0, 0);
    g1->addWidget(txtOldRoom, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Old Station            "), t1), 1, 0);
    g1->addWidget(txtOldStation, 1, 1);
    g1->addWidget(lblNew, 2, 0);
    g1->addWidget(txtNewRoom, 2, 1);
    g1->addWidget(new QLabel(QStringLiteral("New Station           "), t1), 3, 0);
    g1->addWidget(txtNewStation, 3, 1);
    g1->addWidget(new QLabel(QStringLiteral("Time Transferrred  "), t1), 4, 0);
    g1->addWidget(txtTimeTransfer, 4, 1);
    cmdTransfer = { new QPushButton(QStringLiteral("Sa&ve New Room"), t1), new QPushButton(QStringLiteral("Canc&el"), t1) };
    auto* b1 = new QHBoxLayout;
    b1->addStretch();
    for (int i = 0; i < 2; ++i) {
        cmdTransfer[i]->setObjectName(QStringLiteral("cmdTransfer(%1)").arg(i));
        cmdTransfer[i]->setAutoDefault(false);
        b1->addWidget(cmdTransfer[i]);
        connect(cmdTransfer[i], &QPushButton::clicked, this, [this, i] { cmdTransfer_Click(i); });
    }
    g1->addLayout(b1, 5, 0, 1, 2);
    connect(txtNewRoom, &ui::TextBox::KeyPress, this, &frmDischargeMenu::txtNewRoom_KeyPress);
    // The filter lets eventFilter check the room when the focus leaves this box.
    txtNewRoom->installEventFilter(this);

    Timer2 = new QTimer(this);
    // Once a second, the transfer time box shows the current time. The timer belongs to the
    // window, so it ends with it.
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, [this] { txtTimeTransfer->setText(nowText()); });

    // Load
    txtADMDate->setText(m_admissionDate.toString(QStringLiteral("MM/dd/yyyy")));
    txtADMTime->setText(m_admissionDate.toString(QStringLiteral("hh:mm:ss AP")));
    const QDate today = QDate::currentDate();
    // No limits on the picker itself: it would quietly put back today's date
    // in place of a typed one outside the stay. The save judges the date and
    // refuses it with a message (Check_Dcr).
    date->setValue(today);
    time->setTime(QTime::currentTime());
    // The date and time as first shown are the baseline hasUnsavedEntries compares against.
    m_shownDate = date->Value().date();
    m_shownTime = time->time();
    txtOldRoom->setText(m_room);
    // The old station shows the application's title.
    txtOldStation->setText(Global::AppTitle);
    txtTimeTransfer->setText(nowText());
    Timer2->start();
    SSTab1->setTab(0);
    optResults[0]->setFocus();
}

void frmDischargeMenu::Open(const QDateTime& admissionDate)
{
    // Without the workstation window there is no admission to act on, so nothing opens.
    if (!ui::Forms::isLoaded<frmFinal>())
        return;
    frmFinal* f = ui::Forms::get<frmFinal>();
    // The window lives on the stack with frmFinal as its parent, and takes the admission number
    // and room from frmFinal's boxes.
    frmDischargeMenu w(f->txtId->text(), f->txtRoom->text(), admissionDate, f);
    ui::ShowModal(&w);
}

ui::DatePicker* frmDischargeMenu::dischargeDate() const { return static_cast<ui::DatePicker*>(dtpDCR[0]); }
QTimeEdit* frmDischargeMenu::dischargeTime() const { return static_cast<QTimeEdit*>(dtpDCR[1]); }

bool frmDischargeMenu::Check_Dcr(const QDate& dischargeDate) const
{
    // The rule itself lives in Discharging; it judges the date against the admission date and
    // today.
    return Discharging::Check_Dcr(m_admissionDate, dischargeDate, QDate::currentDate());
}

QString frmDischargeMenu::ResultCode() const
{
    const int id = m_results->checkedId();
    // checkedId is -1 when nothing is chosen, which gives an empty code. Otherwise the code is
    // 1-based: "Died", id 3, gives "4".
    return id < 0 ? QString() : QString::number(id + 1);
}

QString frmDischargeMenu::DispositionCode() const
{
    const int id = m_dispositions->checkedId();
    return id < 0 ? QString() : QString::number(id + 1);
}

bool frmDischargeMenu::hasUnsavedEntries() const
{
    // Any choice at all, a date or time moved from what was first shown, or a non-blank new room
    // counts as unsaved.
    return m_results->checkedId() >= 0 || m_dispositions->checkedId() >= 0
        || dischargeDate()->Value().date() != m_shownDate || dischargeTime()->time() != m_shownTime
        || !txtNewRoom->text().trimmed().isEmpty();
}

void frmDischargeMenu::reject()
{
    if (ui::mayDropTypedWork(this, hasUnsavedEntries()))
        QDialog::reject();
}

void frmDischargeMenu::clear(QButtonGroup* group)
{
    if (QAbstractButton* b = group->checkedButton()) {
        // An exclusive group will not let its checked button be unchecked, so exclusivity is
        // switched off for that one step.
        group->setExclusive(false);
        b->setChecked(false);
        group->setExclusive(true);
    }
}

// "Autopsied" goes with "Died" only: choosing it chooses "Died", choosing any
// other disposition clears "Died".
void frmDischargeMenu::optDisposition_Click(int index)
{
    // Index 3 is "Autopsied" among the dispositions and "Died" among the results. setChecked does
    // not emit clicked, so optResults_Click is not re-entered.
    if (index == 3)
        optResults[3]->setChecked(true);
    else if (optResults[3]->isChecked())
        clear(m_results);
}

// The same pairing from the result's side: a result that does not fit the
// disposition chosen clears the disposition, to be chosen again.
void frmDischargeMenu::optResults_Click(int index)
{
    // With no disposition chosen, there is nothing to reconcile.
    const int disposition = m_dispositions->checkedId();
    if (disposition < 0)
        return;
    const bool died = index == 3;
    // For example, clicking "Recovered" while "Autopsied" is chosen clears the disposition, and so
    // does clicking "Died" while "Discharged" is chosen.
    if ((died && disposition != 3) || (!died && disposition == 3))
        clear(m_dispositions);
}

void frmDischargeMenu::cmdOptions_Click(int index)
{
    // Cancel goes through reject, so any typed work is asked about first.
    if (index == 1) {
        reject();
        return;
    }
    discharge();
}

void frmDischargeMenu::discharge()
{
    // Each refusal shows its message and returns, leaving the window open for a correction.
    auto refuse = [](const QString& text) { ui::MsgBox(text, ui::vbExclamation + ui::vbOKOnly, QStringLiteral("Message")); };
    try {
        db::Connection& conn = *Global::DbConnection;
        // The checks run in this order: a printed notice, then the date, then pending requests,
        // then both choices, then the confirmation.
        switch (Discharging::CheckNotice(conn, m_admissionNumber)) {
        case Discharging::NoticeState::Missing: refuse(Discharging::NoOrderMessage); return;
        case Discharging::NoticeState::NotPrinted: refuse(Discharging::NotPrintedMessage); return;
        case Discharging::NoticeState::Printed: break;
        }
        if (!Check_Dcr(dischargeDate()->Value().date())) {
            refuse(Discharging::InvalidDateMessage);
            return;
        }
        if (Discharging::HasPendingRequest(conn, m_admissionNumber)) {
            refuse(Discharging::PendingMessage);
            return;
        }
        QString result = ResultCode();
        QString disposition = DispositionCode();
        if (result.isEmpty() || disposition.isEmpty()) {
            refuse(Discharging::ChooseMessage);
            return;
        }
        // The discharge moment is sent as text in the form "MM/dd/yyyy hh:mm:ss AP".
        QString when = dischargeDate()->Value().date().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral(" ")
            + dischargeTime()->time().toString(QStringLiteral("hh:mm:ss AP"));
        // Only Yes goes on; No leaves the window open with its entries.
        if (ui::MsgBox(QStringLiteral("The Patient is about to be discharged. Do you want to proceed?"),
                       ui::vbCritical + ui::vbYesNo, QStringLiteral("WARNING"))
            != ui::vbYes)
            return;
        // The attending doctor as the workstation's header read him for this admission.
        QString doctor;
        if (ui::Forms::isLoaded<frmFinal>()) {
            const frmFinal* f = ui::Forms::get<frmFinal>();
            // The doctor is taken from frmFinal only when it shows this same admission; otherwise
            // it stays empty.
            if (f->txtId->text().trimmed() == m_admissionNumber.trimmed())
                doctor = f->Copies.AttendingDoctorCode.toString();
        }
        // A false return means the admission was not found or was already discharged, as the
        // message says.
        if (!Global::PatientSearch->Admission.DischargePatient(m_admissionNumber, when, result, disposition,
                                                               Global::CurrentUser->EmployeeCode(), m_room, doctor)) {
            refuse(QStringLiteral("The patient could not be discharged: admission %1 is not found or is already "
                                  "discharged.").arg(m_admissionNumber));
            return;
        }
        ui::MsgBox(QStringLiteral("Patient Successfully Discharged !"));
        accept();
    } catch (const db::DbError& e) {
        ui::MsgBox(Discharging::ErrorPrefix + e.description());
        if (Global::DbConnection && Global::DbConnection->InTransaction())
            Global::DbConnection->RollbackTrans();
    }
}

void frmDischargeMenu::txtNewRoom_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn) {
        KeyAscii = 0;
        txtNewRoom_Validate();
        return;
    }
    // Every other key is upper-cased as it is typed, so "a" becomes "A".
    KeyAscii = QChar(KeyAscii).toUpper().unicode();
}

bool frmDischargeMenu::txtNewRoom_Validate()
{
    bool found = false;
    // If the lookup fails inside guarded, found stays false and the focus goes back to the box.
    ui::guarded([&] { found = Global::PatientSearch->ValidateRoom(txtNewRoom->text()); });
    if (!found) {
        txtNewRoom->setFocus();
        return false;
    }
    // A found room replaces the typed text with the room's stored ID and shows its station.
    txtNewRoom->setText(Global::PatientSearch->Room.RoomID);
    txtNewStation->setText(Global::PatientSearch->Room.Station.Description);
    return true;
}

bool frmDischargeMenu::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the new room checks it, except towards the controls that leave the
    // tab or the window without a transfer.
    if (watched == txtNewRoom && event->type() == QEvent::FocusOut) {
        QWidget* to = focusWidget();
        // The exempt targets are the tab bar, anything outside the tab control (no focus widget at
        // all included), the discharge date and time, and all four buttons.
        const bool exempt = to == SSTab1 || SSTab1->isAncestorOf(to) == false || to == dtpDCR[0] || to == dtpDCR[1]
            || to == cmdOptions[0] || to == cmdOptions[1] || to == cmdTransfer[1] || to == cmdTransfer[0];
        if (!exempt && !txtNewRoom->text().trimmed().isEmpty())
            QTimer::singleShot(0, this, [this] { txtNewRoom_Validate(); });
    }
    return QDialog::eventFilter(watched, event);
}

void frmDischargeMenu::cmdTransfer_Click(int index)
{
    if (index == 1) {
        reject();
        return;
    }
    transfer();
}

void frmDischargeMenu::transfer()
{
    const QString typed = txtNewRoom->text();
    // Only a truly empty box is refused here. A box of spaces goes on to the room lookup.
    if (typed.isEmpty()) {
        ui::MsgBox(QStringLiteral("Can't Save a Blank New Room"));
        return;
    }
    if (!txtNewRoom_Validate()) {
        ui::MsgBox(QStringLiteral("Room %1 is not found.").arg(typed.trimmed()), ui::vbExclamation,
                   QStringLiteral("Message"));
        return;
    }
    const QString room = txtNewRoom->text();
    if (ui::MsgBox(QStringLiteral("Are you sure you want to Transfer this patient ") + QStringLiteral(" to Room ") + room,
                   ui::vbQuestion + ui::vbYesNo)
        != ui::vbYes) {
        // No to the transfer is the answer: the window closes without a second question.
        QDialog::reject();
        return;
    }
    bool moved = false;
    // If guarded reports a failure, the transfer stops without another message and the window
    // stays open.
    const bool ok = ui::guarded([&] {
        moved = Global::PatientSearch->Admission.RoomTransfer(
            m_admissionNumber, room, QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm AP")),
            Global::CurrentUser->EmployeeCode(), QString(), QStringLiteral("0"));
    });
    if (!ok)
        return;
    if (!moved) {
        ui::MsgBox(QStringLiteral("The patient could not be transferred to Room %1: the admission is not found or is "
                                  "already discharged.").arg(room),
                   ui::vbExclamation, QStringLiteral("Message"));
        return;
    }
    ui::MsgBox(QStringLiteral("Patient Successfully Transfered to ") + room);
    // The window is accepted before the workstation's timer restarts, so the reload runs once this
    // window is gone.
    accept();
    // The workstation reloads its header with the new room.
    if (ui::Forms::isLoaded<frmFinal>())
        ui::Forms::get<frmFinal>()->Timer1->start();
}

namespace {

// This runs at static initialisation to hand the workstation its way to open this window. The bool
// exists only to make the lambda run.
const bool linkedFrmDischargeMenu = [] {
    WorkstationActions::windows().dischargeMenu = [](const QDateTime& admissionDate) {
        frmDischargeMenu::Open(admissionDate);
    };
    return true;
}();

} // namespace
