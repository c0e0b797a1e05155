/*
 * Builds one laboratory result as an HTML page from three queries on the caller's connection, and
 * shows it in a modal window with Print and Close buttons. ResultDocument reads the result header
 * by CS number, request number and admission number, then the hospital's name and address, then
 * the result lines in LineNo order. Every database and property value is escaped before it goes
 * into the markup. Show_Results builds the page first, so a missing connection or result throws
 * before any window appears; it then optionally prints and shows the window. Printing from either
 * place goes through printDocument, which renders the same HTML on the chosen printer.
 */
#include "LabResultViewer.h"
#include "ComponentQuery.h"
#include "platform/format/Formats.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/Forms.h"
#include <QDialog>
#include <QHBoxLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

TQ_COMPONENT(components::LabResultViewer, "Corvane.LabResultViewer");

namespace components {

namespace {

QString esc(const QString& s) { return s.toHtmlEscaped(); }

// Removes trailing spaces only, so a padded key such as "CS01  " becomes "CS01" while leading
// spaces and other whitespace are kept.
QString rtrimmed(QString s)
{
    while (s.endsWith(QLatin1Char(' ')))
        s.chop(1);
    return s;
}

// The print dialog runs modally first; a cancelled dialog returns before any document is built.
// The HTML is laid out on a fresh QTextDocument at the printer's high resolution.
void printDocument(const QString& html, const QString& title, QWidget* parent)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    QPrintDialog dlg(&printer, parent);
    dlg.setObjectName(QStringLiteral("dlgPrint"));
    if (ui::ShowModal(&dlg) != QDialog::Accepted)
        return;
    QTextDocument doc;
    doc.setHtml(html);
    doc.print(&printer);
}

} // namespace

QString LabResultViewer::ResultDocument() const
{
    // Checked before anything else, so a missing connection throws DbError rather than
    // dereferencing null.
    if (!SQLConnection)
        throw db::DbError(QStringLiteral("The laboratory result viewer has no connection."));
    db::Connection& c = *SQLConnection;
    // The three keys are matched with their trailing padding removed, and all three must match one
    // row for the result to be shown.
    db::Recordset head = components::query(c,
        QStringLiteral("SELECT Reference, RequestNum, LabExam, SectionName, ResultDate, MedTech, Pathologist "
                       "FROM STATION..tbNurseLabResult WHERE Reference = ? AND RequestNum = ? AND IdNum = ?"),
        { rtrimmed(CSNumber), rtrimmed(RequestNum), rtrimmed(IDNumber) });
    // No header row means no result: this throws, so Show_Results never opens an empty window. The
    // message quotes the keys fully trimmed.
    if (head.EOF_())
        throw db::DbError(QStringLiteral("The laboratory result %1 of request %2 was not found for admission %3.")
                              .arg(CSNumber.trimmed(), RequestNum.trimmed(), IDNumber.trimmed()));
    db::Recordset site = components::query(c, QStringLiteral("SELECT company, Address1 FROM PATIENT_DATA..tbhospitalInfo"));
    // Lines are keyed by the Reference read back from the header row, not by the typed CS number,
    // and come in LineNo order.
    db::Recordset lines = components::query(c,
        QStringLiteral("SELECT Test, Result, Unit, NormalValues, Flag FROM STATION..tbNurseLabResultLine "
                       "WHERE Reference = ? ORDER BY LineNo"),
        { head.Text(QStringLiteral("Reference")) });

    QString h;
    h += QStringLiteral("<div align=\"center\"><b style=\"font-size:13pt\">%1</b><br>%2<br><br>"
                        "<b style=\"font-size:12pt\">LABORATORY RESULT</b><br>%3</div>")
             .arg(esc(site.Text(QStringLiteral("company"))), esc(site.Text(QStringLiteral("Address1"))),
                  esc(head.Text(QStringLiteral("SectionName"))));
    // The patient part of the heading comes from the caller's properties, not from the database.
    // The request and CS numbers come from the header row as stored.
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">"
                        "<tr><td>Patient: <b>%1</b></td><td>Age/Sex: %2 / %3</td></tr>"
                        "<tr><td>Hospital No.: %4 &nbsp; Adm. No.: %5</td><td>Room: %6</td></tr>"
                        "<tr><td>Request No.: %7 &nbsp; CS No.: %8</td><td>Released: %9</td></tr></table><hr>")
             .arg(esc(PatientName), esc(Age), esc(Sex), esc(HospitalNumber), esc(IDNumber), esc(RoomNumber),
                  esc(head.Text(QStringLiteral("RequestNum"))), esc(head.Text(QStringLiteral("Reference"))),
                  esc(Formats::RequestTime(head.Value(QStringLiteral("ResultDate")))));
    h += QStringLiteral("<p><b>%1</b></p>").arg(esc(head.Text(QStringLiteral("LabExam"))));
    h += QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                        "<tr><th align=\"left\">Test</th><th align=\"left\">Result</th><th align=\"left\">Unit</th>"
                        "<th align=\"left\">Normal values</th><th>Flag</th></tr>");
    // Each line adds one table row. No lines gives a table with only its heading row.
    for (; !lines.EOF_(); lines.MoveNext()) {
        // A non-blank flag marks the row: for example, flag "H" wraps the escaped result in bold
        // and shows "H" centred in the last column. A blank flag leaves the result plain.
        const QString flag = lines.Text(QStringLiteral("Flag")).trimmed();
        const QString result = esc(lines.Text(QStringLiteral("Result")));
        h += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td align=\"center\">%5</td></tr>")
                 .arg(esc(lines.Text(QStringLiteral("Test"))),
                      flag.isEmpty() ? result : QStringLiteral("<b>") + result + QStringLiteral("</b>"),
                      esc(lines.Text(QStringLiteral("Unit"))), esc(lines.Text(QStringLiteral("NormalValues"))),
                      esc(flag));
    }
    h += QStringLiteral("</table><br><table width=\"100%\"><tr><td>Medical technologist: %1</td>"
                        "<td align=\"right\">Pathologist: %2</td></tr></table>")
             .arg(esc(head.Text(QStringLiteral("MedTech"))), esc(head.Text(QStringLiteral("Pathologist"))));
    return h;
}

void LabResultViewer::Show_Results()
{
    // Built before any widget exists, so a DbError from ResultDocument leaves no dialog behind.
    const QString html = ResultDocument();
    const QString title = QStringLiteral("Laboratory Result %1").arg(CSNumber.trimmed());

    // The dialog is a stack object and owns every widget and layout created with it as parent, so
    // all are freed when this method returns.
    QDialog dlg;
    dlg.setObjectName(QStringLiteral("frmLabResultViewer"));
    dlg.setWindowTitle(title);
    dlg.resize(760, 620);
    auto* v = new QVBoxLayout(&dlg);
    auto* txt = new QTextBrowser(&dlg);
    txt->setObjectName(QStringLiteral("txtResult"));
    txt->setHtml(html);
    v->addWidget(txt);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* print = new QPushButton(QStringLiteral("&Print"), &dlg);
    print->setObjectName(QStringLiteral("cmdPrint"));
    auto* close = new QPushButton(QStringLiteral("&Close"), &dlg);
    close->setObjectName(QStringLiteral("cmdClose"));
    buttons->addWidget(print);
    buttons->addWidget(close);
    v->addLayout(buttons);
    // The lambda captures html, title and dlg by reference. That is valid because the dialog only
    // runs modally inside this method, while those locals still exist.
    QObject::connect(print, &QPushButton::clicked, &dlg, [&] { printDocument(html, title, &dlg); });
    QObject::connect(close, &QPushButton::clicked, &dlg, &QDialog::reject);
    close->setDefault(true);
    close->setFocus();

    // With AutoPrint the print dialog comes first, with no parent, and the result window opens
    // after it whether printing was accepted or cancelled.
    if (AutoPrint)
        printDocument(html, title, nullptr);
    ui::ShowModal(&dlg);
}

} // namespace components
