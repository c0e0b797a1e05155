/*
 * A Qt dialog for finding a walk-in patient, loading the record into an edit tab and writing
 * corrections back through stored procedures. The search tab fills the grid from a list procedure.
 * Edit, a double-click or Enter takes the row's hospital number to LoadWalkIn, which fills the
 * edit tab and switches to it. Save checks the entries, updates the age, calls the update
 * procedure, then clears the tab and searches again. m_loaded (the number being edited, empty when
 * none) gates Save, and m_shown, a snapshot from EditEntries, tells unsaved typing apart for
 * reject and the close watcher.
 */
#include "frmWalkInUpdate.h"
#include "assessment/CashPatients.h"
#include "assessment/CashWindows.h"
#include "platform/components/CodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/SearchList.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using CashWindows::session;

// Indexes 0 to 5 are the civil-status ids as stored; the trailing empty entry (index 6) shows a
// missing or out-of-range id. For example, id "3" shows WIDOW/ER, and "9" shows the blank.
const QStringList kCivil = { QStringLiteral("CHILD"), QStringLiteral("SINGLE"), QStringLiteral("MARRIED"),
                             QStringLiteral("WIDOW/ER"), QStringLiteral("SEPARATED"), QStringLiteral("DIVORCED"),
                             QString() };

} // namespace

frmWalkInUpdate::frmWalkInUpdate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmWalkInUpdate"));
    setWindowTitle(QStringLiteral("Update Walk-In File"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(640, 460);
    // The lambda calls hasUnsavedEntries at the moment the watcher asks, so it sees the current
    // m_shown snapshot.
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    auto* v = new QVBoxLayout(this);
    ssWalkIn = new QTabWidget(this);
    ssWalkIn->setObjectName(QStringLiteral("ssWalkIn"));
    v->addWidget(ssWalkIn, 1);

    // tab 0: search
    auto* search = new QWidget(ssWalkIn);
    auto* sv = new QVBoxLayout(search);
    auto* sr = new QHBoxLayout;
    auto* byLabel = new QLabel(QStringLiteral("Search by"), search);
    cmbSearchBy = new QComboBox(search);
    cmbSearchBy->setObjectName(QStringLiteral("cmbSearchBy"));
    txtSearch = new ui::TextBox(QStringLiteral("txtSearch"), search);
    sr->addWidget(byLabel);
    sr->addWidget(cmbSearchBy);
    sr->addWidget(txtSearch, 1);
    sv->addLayout(sr);
    auto* fraList = new QGroupBox(QStringLiteral("Search List"), search);
    auto* fl = new QVBoxLayout(fraList);
    grdTable = new ui::FlexGrid(QStringLiteral("grdTable"), fraList);
    grdTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    fl->addWidget(grdTable);
    sv->addWidget(fraList, 1);
    cmdEdit = new QPushButton(QStringLiteral("&Edit"), search);
    cmdEdit->setObjectName(QStringLiteral("cmdEdit"));
    sv->addWidget(cmdEdit, 0, Qt::AlignRight);
    ssWalkIn->addTab(search, QStringLiteral("Search E&ntry"));

    // tab 1: edit
    auto* edit = new QWidget(ssWalkIn);
    auto* ev = new QVBoxLayout(edit);
    auto* hr = new QHBoxLayout;
    hr->addWidget(new QLabel(QStringLiteral("Hospital #"), edit));
    txtHospNum = new ui::TextBox(QStringLiteral("txtHospNum"), edit);
    // Shown only: Save sends m_loaded, not this box's text.
    txtHospNum->setLocked(true);
    hr->addWidget(txtHospNum);
    hr->addStretch();
    ev->addLayout(hr);
    auto* fraName = new QGroupBox(QStringLiteral("Name"), edit);
    auto* gn = new QGridLayout(fraName);
    txtLastName = new ui::TextBox(QStringLiteral("txtLastName"), fraName);
    txtFirstName = new ui::TextBox(QStringLiteral("txtFirstName"), fraName);
    txtMiddleName = new ui::TextBox(QStringLiteral("txtMiddleName"), fraName);
    const char* const nameCaptions[] = { "Last Name", "First Name", "Middle Name" };
    ui::TextBox* const nameBoxes[] = { txtLastName, txtFirstName, txtMiddleName };
    for (int i = 0; i < 3; ++i) {
        gn->addWidget(new QLabel(QString::fromLatin1(nameCaptions[i]), fraName), 0, i);
        gn->addWidget(nameBoxes[i], 1, i);
    }
    ev->addWidget(fraName);
    auto* fraPersonal = new QGroupBox(QStringLiteral("Personal Information"), edit);
    auto* gp = new QGridLayout(fraPersonal);
    chkBirthDate = new QCheckBox(QStringLiteral("Birth Date:"), fraPersonal);
    chkBirthDate->setObjectName(QStringLiteral("chkBirthDate"));
    dtpBirthDate = new ui::DatePicker(QStringLiteral("dtpBirthDate"), fraPersonal);
    txtAge = new ui::TextBox(QStringLiteral("txtAge"), fraPersonal);
    cmbSex = new QComboBox(fraPersonal);
    cmbSex->setObjectName(QStringLiteral("cmbSex"));
    cmbCivil = new QComboBox(fraPersonal);
    cmbCivil->setObjectName(QStringLiteral("cmbCivil"));
    gp->addWidget(chkBirthDate, 0, 0);
    gp->addWidget(dtpBirthDate, 0, 1);
    gp->addWidget(new QLabel(QStringLiteral("Age"), fraPersonal), 0, 2);
    gp->addWidget(txtAge, 0, 3);
    gp->addWidget(new QLabel(QStringLiteral("Sex:"), fraPersonal), 1, 0);
    gp->addWidget(cmbSex, 1, 1);
    gp->addWidget(new QLabel(QStringLiteral("Civil Status"), fraPersonal), 1, 2);
    gp->addWidget(cmbCivil, 1, 3);
    ev->addWidget(fraPersonal);
    auto* fraAddress = new QGroupBox(QStringLiteral("Address"), edit);
    auto* ga = new QGridLayout(fraAddress);
    txtAddress1 = new ui::TextBox(QStringLiteral("txtAddress1"), fraAddress);
    txtAddress2 = new ui::TextBox(QStringLiteral("txtAddress2"), fraAddress);
    txtZipCode = new ui::TextBox(QStringLiteral("txtZipCode"), fraAddress);
    cmdZipCode = new QPushButton(QStringLiteral("..."), fraAddress);
    cmdZipCode->setObjectName(QStringLiteral("cmdZipCode"));
    cmdZipCode->setFixedWidth(32);
    txtAddress3 = new ui::TextBox(QStringLiteral("txtAddress3"), fraAddress);
    // Filled only by the address lookup, as "Town, Province".
    txtAddress3->setLocked(true);
    ga->addWidget(new QLabel(QStringLiteral("House # / Street"), fraAddress), 0, 0);
    ga->addWidget(txtAddress1, 0, 1, 1, 3);
    ga->addWidget(new QLabel(QStringLiteral("Barangay"), fraAddress), 1, 0);
    ga->addWidget(txtAddress2, 1, 1, 1, 3);
    ga->addWidget(new QLabel(QStringLiteral("Town /  Province"), fraAddress), 2, 0);
    ga->addWidget(txtZipCode, 2, 1);
    ga->addWidget(cmdZipCode, 2, 2);
    ga->addWidget(txtAddress3, 2, 3);
    ev->addWidget(fraAddress);
    cmdSave = new QPushButton(QStringLiteral("&Save"), edit);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    ev->addWidget(cmdSave, 0, Qt::AlignRight);
    ssWalkIn->addTab(edit, QStringLiteral("Edit En&try"));

    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    v->addWidget(cmdClose, 0, Qt::AlignRight);

    connect(txtSearch, &ui::TextBox::KeyPress, this, &frmWalkInUpdate::txtSearch_KeyPress);
    ui::DownIntoList(txtSearch, grdTable, ui::DownTo::CurrentRow);
    // Edit is reachable from the grid only while cmdEdit is enabled, which Search allows only when
    // the procedure returned rows.
    connect(grdTable, &ui::FlexGrid::DblClick, this, [this] {
        if (cmdEdit->isEnabled())
            cmdEdit_Click();
    });
    connect(grdTable, &ui::FlexGrid::KeyPress, this, [this](int& k) {
        if (k == ui::vbKeyReturn && cmdEdit->isEnabled()) {
            // Zeroing the key swallows Enter so the grid does not act on it as well.
            k = 0;
            cmdEdit_Click();
        }
    });
    connect(cmdEdit, &QPushButton::clicked, this, &frmWalkInUpdate::cmdEdit_Click);
    // Enter moves focus along the names and the first two address lines; any other key typed in
    // them is uppercased.
    const std::pair<ui::TextBox*, QWidget*> enterMovesTo[] = {
        { txtLastName, txtFirstName }, { txtFirstName, txtMiddleName }, { txtMiddleName, dtpBirthDate },
        { txtAddress1, txtAddress2 },  { txtAddress2, txtZipCode },
    };
    for (const auto& [box, next] : enterMovesTo)
        connect(box, &ui::TextBox::KeyPress, this, [this, next = next](int& k) {
            if (k == ui::vbKeyReturn) {
                k = 0;
                (next == dtpBirthDate ? BirthDateEntry() : next)->setFocus();
                return;
            }
            CashWindows::upperCase(k);
        });
    // The picker is usable only while ticked. ClearEntry still disables it explicitly, because
    // unticking an already unticked box emits no toggled signal.
    connect(chkBirthDate, &QCheckBox::toggled, dtpBirthDate, &QWidget::setEnabled);
    connect(txtZipCode, &ui::TextBox::KeyPress, this, &frmWalkInUpdate::txtZipCode_KeyPress);
    connect(cmdZipCode, &QPushButton::clicked, this, &frmWalkInUpdate::cmdZipCode_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmWalkInUpdate::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmWalkInUpdate::cmdClose_Click);

    // These widgets have no TextBox KeyPress signal, so Enter for them is handled in eventFilter.
    for (QWidget* w : { static_cast<QWidget*>(chkBirthDate), static_cast<QWidget*>(dtpBirthDate),
                        static_cast<QWidget*>(cmbSex), static_cast<QWidget*>(cmbCivil) })
        w->installEventFilter(this);

    // Load
    cmbSearchBy->addItems({ QStringLiteral("Last Name"), QStringLiteral("Hospital #") });
    // Search is fixed to Last Name. The combo's index, "0", is what Search passes to the
    // procedure.
    cmbSearchBy->setCurrentIndex(0);
    cmbSearchBy->setEnabled(false);
    cmbSex->addItems({ QStringLiteral("MALE"), QStringLiteral("FEMALE") });
    // No sex or civil status is selected until a record is loaded.
    cmbSex->setCurrentIndex(-1);
    cmbCivil->addItems(kCivil);
    cmbCivil->setCurrentIndex(-1);
    grdTable->setCols(5);
    // A header row plus one empty data row, the same shape Search keeps for an empty result.
    grdTable->setRows(2);
    ssWalkIn->setCurrentIndex(0);
    ClearEntry();
    txtSearch->setFocus();
}

// Enter moves focus along the chain: the tick goes to the picker if ticked, else to the sex list;
// the picker goes to sex, sex to civil status, and civil status to the first address line.
// Returning true consumes the key; every other key and widget falls through to QDialog.
bool frmWalkInUpdate::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            QWidget* next = watched == chkBirthDate ? (chkBirthDate->isChecked() ? static_cast<QWidget*>(dtpBirthDate)
                                                                                  : static_cast<QWidget*>(cmbSex))
                            : watched == dtpBirthDate ? static_cast<QWidget*>(cmbSex)
                            : watched == cmbSex      ? static_cast<QWidget*>(cmbCivil)
                            : watched == cmbCivil    ? static_cast<QWidget*>(txtAddress1)
                                                     : nullptr;
            if (next) {
                next->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Rebuilds the grid from the list procedure, using the search-by index and the typed text as
// arguments.
void frmWalkInUpdate::Search()
{
    db::Recordset rs = session().Execute(db::SpCall(QStringLiteral("PATIENT_DATA..spGlobal_ListWalkIn"),
                                                    { QString::number(cmbSearchBy->currentIndex()), txtSearch->text() }));
    // Edit is disabled on an empty result, which also stops the grid's double-click and Enter
    // handlers.
    cmdEdit->setEnabled(!rs.EOF_());
    // Redraw is held off while rows, widths and captions are rewritten, so the grid is painted
    // once.
    grdTable->setRedraw(false);
    grdTable->bind(rs);
    // An empty result still shows a header and one blank row; cmdEdit_Click ignores that blank row
    // because its hospital number is empty.
    if (grdTable->Rows() < 2)
        grdTable->setRows(2);
    // Column 0 gets width 0, which hides it; column 1 holds the hospital number that cmdEdit_Click
    // reads.
    const int widths[] = { 0, 1500, 2250, 2250, 2250 };
    const char* const captions[] = { "", "Hospital #", "Last Name", "First Name", "Middle Name" };
    grdTable->setCols(5);
    for (int c = 0; c < 5; ++c) {
        grdTable->setColWidth(c, widths[c]);
        grdTable->setTextMatrix(0, c, QString::fromLatin1(captions[c]));
    }
    grdTable->setRedraw(true);
    txtSearch->setFocus();
}

void frmWalkInUpdate::txtSearch_KeyPress(int& KeyAscii)
{
    // Keys other than Enter are uppercased in place and pass on to the box.
    if (KeyAscii != ui::vbKeyReturn) {
        CashWindows::upperCase(KeyAscii);
        return;
    }
    KeyAscii = 0;
    ui::guarded([this] { Search(); });
}

void frmWalkInUpdate::cmdEdit_Click()
{
    // Reads the hospital number from column 1 of the current row; a blank or whitespace-only cell
    // does nothing.
    const QString hosp = grdTable->TextMatrix(grdTable->Row(), 1);
    if (hosp.trimmed().isEmpty())
        return;
    ui::guarded([&] {
        // The tab switches only when the record was found, so a vanished record leaves the search
        // tab in view.
        if (LoadWalkIn(hosp))
            ssWalkIn->setCurrentIndex(1);
    });
}

bool frmWalkInUpdate::LoadWalkIn(const QString& hospitalNumber)
{
    db::Recordset rs = session().Execute(
        db::SpCall(QStringLiteral("PATIENT_DATA..spGlobal_LoadWalkIn"), { hospitalNumber }));
    if (rs.EOF_())
        return false;
    txtHospNum->setText(rs.Text("HospNum"));
    txtLastName->setText(rs.Text("LastName"));
    txtFirstName->setText(rs.Text("FirstName"));
    txtMiddleName->setText(rs.Text("MiddleName"));
    // The picker is set to today first, so an undated record leaves it at today, as ClearEntry
    // does.
    dtpBirthDate->setValue(QDate::currentDate());
    const QDate born = rs.DateTime("BirthDate").date();
    // Ticking emits toggled, which enables the picker before the stored date is written into it.
    chkBirthDate->setChecked(born.isValid());
    if (born.isValid())
        dtpBirthDate->setValue(born);
    txtAge->setText(rs.Text("Age"));
    // Only a trimmed "M" selects MALE; any other value, blank included, selects FEMALE.
    cmbSex->setCurrentIndex(rs.Text("Sex").trimmed() == QLatin1String("M") ? 0 : 1);
    bool ok = false;
    const int civil = rs.Text("CivilStatusid").trimmed().toInt(&ok);
    // Ids that fail to parse or fall outside 0 to 5 select the trailing blank entry, index 6.
    cmbCivil->setCurrentIndex(ok && civil >= 0 && civil <= 5 ? civil : 6);
    txtAddress1->setText(rs.Text("Address1"));
    txtAddress2->setText(rs.Text("Address2"));
    txtAddress3->setText(rs.Text("Address3"));
    txtZipCode->setText(rs.Text("ZipCode"));
    m_loaded = rs.Text("HospNum");
    // The snapshot is taken after every field is filled, so a freshly loaded record counts as
    // unchanged.
    m_shown = EditEntries();
    return true;
}

void frmWalkInUpdate::ClearEntry()
{
    // The sex and civil-status lists keep their selection here; the snapshot below includes them,
    // so hasUnsavedEntries stays false after a clear.
    for (ui::TextBox* t : { txtAddress1, txtAddress2, txtAddress3, txtAge, txtFirstName, txtHospNum, txtLastName,
                            txtMiddleName, txtZipCode })
        t->clear();
    dtpBirthDate->setValue(QDate::currentDate());
    chkBirthDate->setChecked(false);
    dtpBirthDate->setEnabled(false);
    m_loaded.clear();
    m_shown = EditEntries();
}

QWidget* frmWalkInUpdate::BirthDateEntry() const
{
    return chkBirthDate->isChecked() ? static_cast<QWidget*>(dtpBirthDate) : static_cast<QWidget*>(chkBirthDate);
}

QStringList frmWalkInUpdate::EditEntries() const
{
    // An unticked date contributes an empty string, so moving the disabled picker is not counted
    // as a change.
    const bool dated = chkBirthDate->isChecked();
    return { txtLastName->text(), txtFirstName->text(), txtMiddleName->text(),
             dated ? dtpBirthDate->Value().date().toString(Qt::ISODate) : QString(), txtAge->text(),
             QString::number(cmbSex->currentIndex()), QString::number(cmbCivil->currentIndex()), txtAddress1->text(),
             txtAddress2->text(), txtZipCode->text(), txtAddress3->text() };
}

bool frmWalkInUpdate::hasUnsavedEntries() const
{
    // The lists are compared whole and in order, so a change in any field, even case or spacing,
    // counts as unsaved.
    return EditEntries() != m_shown;
}

// Not on leaving the birth date: the clerk types on into the sex and civil
// status, and a message shown then would take those keys (Enter would press
// its OK). The save tells it before it writes the age.
void frmWalkInUpdate::AgeCheck()
{
    // With no birth date there is nothing to derive, and the typed age is kept.
    if (!chkBirthDate->isChecked())
        return;
    const int age = CashPatients::AgeInYears(dtpBirthDate->Value().date(), QDate::currentDate());
    // The emptiness test is needed because toInt of an empty box gives 0: a newborn (age 0) with
    // an empty age box would otherwise keep the box empty.
    if (txtAge->text().trimmed().toInt() == age && !txtAge->text().trimmed().isEmpty())
        return;
    ui::MsgBox(QStringLiteral("The patient's age will be updated to ") + QString::number(age) + QLatin1Char('.'));
    txtAge->setText(QString::number(age));
}

void frmWalkInUpdate::AddressLookUp(const QString& text)
{
    // Uses the shared Global::CodeSearch instance, switching it to search mode before each
    // listing.
    components::CodeSearch& search = *Global::CodeSearch;
    search.SearchMode(true);
    // When the listing returns false, the zip code and town fields are left as they were.
    if (!search.SearchListing(text, components::CodeSearch::ListingAddress))
        return;
    txtZipCode->setText(search.AddressRecord.ResultCode);
    txtAddress3->setText(search.AddressRecord.Town + QStringLiteral(", ") + search.AddressRecord.Province);
    cmdSave->setFocus();
}

void frmWalkInUpdate::txtZipCode_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn) {
        CashWindows::upperCase(KeyAscii);
        return;
    }
    KeyAscii = 0;
    // Enter looks up the typed zip code text; the button below opens the listing with empty text.
    ui::guarded([this] { AddressLookUp(txtZipCode->text()); });
}

void frmWalkInUpdate::cmdZipCode_Click()
{
    ui::guarded([this] { AddressLookUp(QString()); });
}

void frmWalkInUpdate::Save()
{
    // The checks run in order, and each stops at the first failure and puts focus on the field to
    // correct.
    if (m_loaded.isEmpty()) {
        ui::MsgBox(NothingLoadedMessage, ui::vbOKOnly | ui::vbInformation);
        return;
    }
    if (txtLastName->text().trimmed().isEmpty() || txtFirstName->text().trimmed().isEmpty()) {
        ui::MsgBox(CashPatients::NamesMissingMessage, ui::vbOKOnly, QStringLiteral("Message"));
        txtLastName->setFocus();
        return;
    }
    const bool dated = chkBirthDate->isChecked();
    if (dated && dtpBirthDate->Value().date() > QDate::currentDate()) {
        ui::MsgBox(CashPatients::BadBirthDateMessage, ui::vbOKOnly, QStringLiteral("Message"));
        dtpBirthDate->setFocus();
        return;
    }
    // AgeCheck runs after validation but before the values are read, so a corrected age, and its
    // message, go into this update.
    AgeCheck();
    const int civil = cmbCivil->currentIndex();
    session().Execute(db::SpCall(
        QStringLiteral("PATIENT_DATA..spGlobal_UpdateWalkIn"),
        { m_loaded, txtLastName->text(), txtFirstName->text(), txtMiddleName->text(),
          dated ? dtpBirthDate->Value().date().toString(QStringLiteral("MM/dd/yyyy")) : QString(), txtAge->text(),
          cmbSex->currentIndex() == 0 ? QStringLiteral("M") : QStringLiteral("F"),
          civil >= 0 && civil <= 5 ? QString::number(civil) : QString(), txtAddress1->text(), txtAddress2->text(),
          txtZipCode->text() }));
    ui::MsgBox(UpdatedMessage, ui::vbOKOnly | ui::vbInformation);
    // Clearing first resets m_loaded and the snapshot, so a second Save reports nothing loaded.
    // Search then reruns the same text to show the updated names.
    ClearEntry();
    ssWalkIn->setCurrentIndex(0);
    Search();
}

void frmWalkInUpdate::cmdSave_Click()
{
    ui::guarded([this] { Save(); });
}

void frmWalkInUpdate::cmdClose_Click()
{
    reject();
}

void frmWalkInUpdate::reject()
{
    // The Close button, Escape and the title-bar close box all reach here; the dialog asks only
    // when hasUnsavedEntries is true, and stays open if the clerk declines.
    if (ui::mayDropTypedWork(this, hasUnsavedEntries()))
        QDialog::reject();
}
