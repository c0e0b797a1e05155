#include "frmAssessStatus.h"
#include "common/Formats.h"
#include "assessment/AssessmentSaving.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/db/SpCall.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "shell/StoredProcs.h"
#include "shell/frmMain.h"
#include "workstation/WorkstationActions.h"
#include <QCheckBox>
#include <QCloseEvent>
#include <QDate>
#include <QFocusEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <memory>
#include <optional>

namespace {

using ui::px;
using ui::twipRect;

// The main window's "Assessment Status" and the workstation's button.
const bool linkedFrmAssessStatus = [] {
    frmMain::links().assessmentStatus = [] { frmAssessStatus::Open(); };
    WorkstationActions::windows().assessmentStatus = [] { frmAssessStatus::Open(); };
    return true;
}();

QPixmap indicator(const QColor& c)
{
    QPixmap p(px(300), px(300));
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(c);
    g.setPen(Qt::NoPen);
    g.drawEllipse(p.rect().adjusted(3, 3, -3, -3));
    return p;
}

// A status the list shows while an assessment stands: a date, with or without
// its time of day.
bool isDate(const QString& text)
{
    return db::parseDateTimeParts(text, nullptr, nullptr);
}

// The fields of the list's result that the window reads.
constexpr int kNumberField = 4, kTotalField = 5;

// What the lines kept with each listed assessment's slip come to, by the rule
// of the entry window and the slip. They are read a block of rows at a time,
// when the first row of the block is made (shown or read): a long list waits
// for none but its first screen's. A block that cannot be read keeps the
// list's own totals, and the error is reported once, after the painting.
class KeptTotals {
public:
    KeptTotals(const db::Recordset& rows, QObject* owner) : m_rows(rows), m_owner(owner)
    {
        m_read.resize((rows.RecordCount() + kBlock - 1) / kBlock);
    }

    // The total of result row `r` from its kept lines; none when it has none.
    std::optional<QString> total(int r)
    {
        const int block = r / kBlock;
        if (!m_read[block])
            read(block);
        const auto it = m_totals.constFind(r);
        return it == m_totals.constEnd() ? std::nullopt : std::optional<QString>(*it);
    }

private:
    static constexpr int kBlock = 400;

    void read(int block)
    {
        m_read[block] = true;
        const int first = block * kBlock, end = std::min(first + kBlock, m_rows.RecordCount());
        QStringList numbers;
        for (int r = first; r < end; ++r)
            numbers << Formats::Shown(m_rows.at(r, kNumberField));
        try {
            const QHash<QString, QVector<AssessmentSaving::Line>> lines =
                AssessmentSaving::SlipLinesOf(Global::Session(), numbers);
            for (int r = first; r < end && !lines.isEmpty(); ++r) {
                const auto it = lines.constFind(AssessmentSaving::SlipKey(numbers[r - first]));
                if (it != lines.constEnd())
                    m_totals.insert(r, Formats::Amount(AssessmentSaving::Total(*it)));
            }
        } catch (const db::DbError& e) {
            if (m_reported)
                return;
            m_reported = true;
            QTimer::singleShot(0, m_owner, [description = e.description()] { ui::reportError(description); });
        }
    }

    db::Recordset m_rows;
    QObject* m_owner;
    QVector<bool> m_read;
    QHash<int, QString> m_totals;
    bool m_reported = false;
};

const QString kStatusClosePrompt = QStringLiteral("Are you sure to close this program?");

} // namespace

frmAssessStatus::frmAssessStatus(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAssessStatus"));
    setWindowTitle(QStringLiteral("Assessment Status"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(11670), px(6240));

    auto* band = new QLabel(this);
    band->setGeometry(twipRect(0, 0, 11670, 420));
    band->setStyleSheet(QStringLiteral("background: #1c3f94;"));
    lblTitle = new QLabel(QStringLiteral("Assessment Status"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(twipRect(120, 30, 11400, 360));
    lblTitle->setStyleSheet(QStringLiteral("color: #c0ffff; font: bold 12pt 'Verdana';"));

    Label2 = new QLabel(QStringLiteral("Enter Lastname : "), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(twipRect(120, 570, 1700, 300));
    txtEntry = new ui::TextBox(this);
    txtEntry->setObjectName(QStringLiteral("txtEntry"));
    txtEntry->setGeometry(twipRect(1850, 540, 4000, 330));
    chkShowPrevious = new QCheckBox(QStringLiteral("&Show Previous Assessments"), this);
    chkShowPrevious->setObjectName(QStringLiteral("chkShowPrevious"));
    chkShowPrevious->setGeometry(twipRect(6100, 550, 3500, 300));

    grdTable = new ui::FlexGrid(QStringLiteral("grdTable"), this);
    grdTable->setGeometry(twipRect(120, 1000, 11430, 4300));
    grdTable->setSelectionBehavior(QAbstractItemView::SelectRows);

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipRect(120, 5500, 300, 300));
    lblLabel = new QLabel(QStringLiteral("Double-click on the entry you want to be revoked."), this);
    lblLabel->setObjectName(QStringLiteral("lblLabel"));
    lblLabel->setGeometry(twipRect(480, 5500, 5000, 300));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);

    const auto button = [this](const QString& caption, const char* name, int left) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(true);
        b->setGeometry(twipRect(left, 5450, 1200, 450));
        return b;
    };
    cmdPrint = button(QStringLiteral("&Print"), "cmdPrint", 7560);
    cmdRevoke = button(QStringLiteral("&Revoke"), "cmdRevoke", 8880);
    cmdClose = button(QStringLiteral("&Close"), "cmdClose", 10200);
    cmdPrint->setEnabled(false);
    cmdRevoke->setEnabled(false);

    connect(txtEntry, &ui::TextBox::KeyPress, this, &frmAssessStatus::txtEntry_KeyPress);
    connect(chkShowPrevious, &QCheckBox::clicked, this, &frmAssessStatus::chkShowPrevious_Click);
    connect(grdTable, &ui::FlexGrid::RowColChange, this, &frmAssessStatus::grdTable_RowColChange);
    // A click on a line chooses it, the highlighted one too; so does reaching
    // the list by Tab (eventFilter).
    connect(grdTable, &ui::FlexGrid::Click, this, &frmAssessStatus::grdTable_RowColChange);
    grdTable->installEventFilter(this);
    connect(grdTable, &ui::FlexGrid::DblClick, this, &frmAssessStatus::grdTable_DblClick);
    connect(grdTable, &ui::FlexGrid::KeyPress, this, &frmAssessStatus::grdTable_KeyPress);
    connect(cmdPrint, &QPushButton::clicked, this, &frmAssessStatus::cmdPrint_Click);
    connect(cmdRevoke, &QPushButton::clicked, this, &frmAssessStatus::cmdRevoke_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAssessStatus::cmdClose_Click);
    connect(Timer1, &QTimer::timeout, this, &frmAssessStatus::Timer1_Timer);
    Timer1_Timer();
    Timer1->start();

    LoadAssessmentStatus();
    txtEntry->setFocus();
}

void frmAssessStatus::Open()
{
    QWidget* owner = ui::Forms::isLoaded<frmMain>() ? static_cast<QWidget*>(ui::Forms::get<frmMain>()) : nullptr;
    frmAssessStatus w(owner);
    ui::ShowModal(&w);
}

void frmAssessStatus::bindList(const db::Recordset& rs, bool widths)
{
    grdTable->Clear();
    grdTable->bind(rs);
    // Each assessment shows what its slip prints: its total is taken from the
    // lines its save kept. A row's texts are made only when the row is first
    // shown or read, its kept total with them.
    const int count = grdTable->Rows() - 1;
    if (rs.FieldCount() > kTotalField && count > 0) {
        auto kept = std::make_shared<KeptTotals>(rs, grdTable);
        const int columns = rs.FieldCount();
        grdTable->FillRows(1, count, [rows = rs, kept, columns](int r) {
            QStringList t;
            t.reserve(columns);
            for (int c = 0; c < columns; ++c)
                t << Formats::Shown(rows.at(r, c));
            if (const std::optional<QString> total = kept->total(r))
                t[kTotalField] = *total;
            return t;
        });
    }
    if (widths) {
        const int w[] = { 250, 0, 2500, 0, 3000, 1250, 1000, 1000, 0 };
        for (int c = 0; c < 9 && c < grdTable->Cols(); ++c)
            grdTable->setColWidth(c, w[c]);
    }
    grdTable->setEnabled(true);
    // The current line is highlighted whole and its cell lies in a shown
    // column; it is printed or revoked only once it is chosen.
    if (grdTable->Rows() > 1 && grdTable->Cols() > 2)
        grdTable->setCol(2);
    cmdPrint->setEnabled(false);
    cmdRevoke->setEnabled(false);
}

void frmAssessStatus::LoadAssessmentStatus()
{
    const QString flag = chkShowPrevious->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    bindList(Global::Session().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_AssessmentStatusNew"),
                                          { txtEntry->text(), flag })),
             true);
}

bool frmAssessStatus::currentLineOpen() const
{
    const int r = grdTable->Row();
    return r >= 1 && r < grdTable->Rows() && grdTable->Cols() > 7 && isDate(grdTable->TextMatrix(r, 7));
}

void frmAssessStatus::UpdateButtons()
{
    const bool open = currentLineOpen();
    cmdPrint->setEnabled(open);
    cmdRevoke->setEnabled(open);
}

void frmAssessStatus::txtEntry_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ui::vbKeyReturn)
        return;
    KeyAscii = 0;
    // The previous assessments of every patient are the unit's whole history:
    // Return asks for a name as the check box does.
    if (chkShowPrevious->isChecked() && searchTextMissing())
        return;
    LoadAssessmentStatus();
}

bool frmAssessStatus::searchTextMissing()
{
    if (!txtEntry->text().trimmed().isEmpty())
        return false;
    ui::MsgBox(QStringLiteral("Please enter a search text."), ui::vbInformation);
    return true;
}

void frmAssessStatus::chkShowPrevious_Click()
{
    if (searchTextMissing())
        return;
    LoadAssessmentStatus();
}

void frmAssessStatus::grdTable_RowColChange()
{
    UpdateButtons();
}

void frmAssessStatus::cmdPrint_Click()
{
    // Only a standing assessment is printed, whichever way the button was reached.
    if (!currentLineOpen()) {
        UpdateButtons();
        return;
    }
    const int r = grdTable->Row();
    const QString number = grdTable->TextMatrix(r, 5).trimmed();
    const QString admission = grdTable->Cols() > 9 ? grdTable->TextMatrix(r, 9).trimmed() : QString();
    const QString status = grdTable->TextMatrix(r, 7).trimmed();
    if (status == QLatin1String("REVOKED")) {
        ui::MsgBox(QStringLiteral("Cannot Reprint Revoked Assessments."), ui::vbInformation);
        return;
    }
    // The slip prints from the unit's shared print table: the assessment's lines
    // as its save kept them go through the hospital's dump procedures again,
    // and the table is filled, read and emptied in one transaction.
    db::Connection& conn = Global::Session();
    QString employee;
    const QVector<AssessmentSaving::Line> lines = AssessmentSaving::SlipLines(conn, number, &employee);
    if (lines.isEmpty()) {
        ui::MsgBox(QStringLiteral("The lines of assessment %1 are not on file: its charge slip cannot be printed.")
                       .arg(number),
                   ui::vbExclamation);
        return;
    }
    QString printError, fillError;
    if (!AssessmentSaving::PrintSlip(
            conn, lines, employee,
            [&] {
                printError = Module1::OpenAndReadReport(Module1::ReportPath(AssessmentSaving::SlipReportFile()),
                                                        AssessmentSaving::SlipParameters(number, admission));
            },
            &fillError))
        printError = fillError;
    if (!printError.isEmpty() || !Module1::CurrentReport) {
        Module1::CurrentReport.reset();
        ui::MsgBox(QStringLiteral("The charge slip could not be printed: ") + printError, ui::vbExclamation);
        return;
    }
    Module1::ShowReportViewer(false, QStringLiteral("Print ChargeSlip"), false);
}

void frmAssessStatus::cmdRevoke_Click()
{
    if (!currentLineOpen()) {
        UpdateButtons();
        return;
    }
    // Revoking needs the assessment right, from whichever entry the window came.
    if (!Global::HasAccessRight(QStringLiteral("9"))) {
        ui::MsgBox(QStringLiteral("Sorry you don't have access right for Assessment Entry!"), ui::vbInformation,
                   QStringLiteral("Message"));
        return;
    }
    if (ui::MsgBox(QStringLiteral("Are you sure to revoke?"), ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2) != ui::vbYes)
        return;
    const int r = grdTable->Row();
    QString error;
    if (!AssessmentSaving::Revoke(Global::Session(), grdTable->TextMatrix(r, 1), grdTable->TextMatrix(r, 5),
                                  grdTable->TextMatrix(r, 8), StoredProcs::Encoder(), &error)) {
        ui::MsgBox(error, ui::vbExclamation);
        return;
    }
    ui::MsgBox(QStringLiteral("Assessment has been revoked."), ui::vbInformation);
    bindList(Global::Session().Execute(db::SpCall(QStringLiteral("Velmora..spKidney_AssessmentStatus"))), false);
}

void frmAssessStatus::grdTable_DblClick()
{
    if (cmdRevoke->isEnabled())
        cmdRevoke_Click();
}

void frmAssessStatus::grdTable_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn && cmdRevoke->isEnabled())
        cmdRevoke_Click();
}

void frmAssessStatus::Timer1_Timer()
{
    Picture1->setPixmap(indicator(m_blink ? QColor(0, 160, 0) : QColor(230, 40, 40)));
    m_blink = !m_blink;
}

void frmAssessStatus::cmdClose_Click()
{
    if (ui::MsgBox(kStatusClosePrompt, ui::vbQuestion | ui::vbOKCancel, QStringLiteral("Assessment Status")) == ui::vbCancel)
        return;
    m_closing = true;
    done(QDialog::Rejected);
}

bool frmAssessStatus::eventFilter(QObject* watched, QEvent* e)
{
    // Reaching the list by Tab, a click or a shortcut chooses its highlighted
    // line. The focus coming back to it when a message box closes (after a
    // revocation reloaded the list) chooses nothing: the line under the cursor
    // then is one the clerk never looked at.
    if (watched == grdTable && e->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::MouseFocusReason
            || reason == Qt::ShortcutFocusReason)
            UpdateButtons();
    }
    return QDialog::eventFilter(watched, e);
}

void frmAssessStatus::reject()
{
    cmdClose_Click();
}

void frmAssessStatus::closeEvent(QCloseEvent* e)
{
    if (m_closing) {
        e->accept();
        return;
    }
    e->ignore();
    cmdClose_Click();
}
