/*
 * Shows the charges behind one posted package line in a small dialog. OpenForLine checks that a
 * right click hit a listed package line and copies that line's admission number, slip, package
 * code and name into the dialog. It then runs Form_Load before showing the dialog modally, because
 * Form_Load reads those values. Form_Load fetches the charges into grdExams and fills the slip box
 * and the title label.
 */
#include "frmListPackageCharges.h"
#include "platform/db/Connection.h"
#include "platform/db/SpCall.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include <QFrame>
#include <QLabel>

namespace {
using ui::px;
using ui::twipRect;
constexpr int kRightButton = 2;
} // namespace

frmListPackageCharges::frmListPackageCharges(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmListPackageCharges"));
    setWindowTitle(QStringLiteral("Package Breakdown"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The package's name takes two lines: the grid stands one line lower.
    constexpr int kSecondLine = 345;
    setFixedSize(px(7485), px(3135 + kSecondLine));
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    // The frame covers the whole dialog and gives it its background colour.
    Frame1->setGeometry(0, 0, px(7485), px(3135 + kSecondLine));
    Frame1->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: #fdf0db; }"));
    lblExam = new QLabel(Frame1);
    lblExam->setObjectName(QStringLiteral("lblExam"));
    lblExam->setGeometry(twipRect(90, 150, 5505, 345 + kSecondLine));
    lblExam->setWordWrap(true);
    lblExam->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblExam->setStyleSheet(QStringLiteral("color: #0000c0; font: bold italic 12pt 'Times New Roman';"));
    txtRefNum = new ui::TextBox(QStringLiteral("txtRefNum"), Frame1);
    txtRefNum->setGeometry(twipRect(5640, 120, 1785, 345));
    // The box is locked because the slip number is only shown here, not edited.
    txtRefNum->setLocked(true);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSizeF(9);
    txtRefNum->setFont(f);
    grdExams = new ui::FlexGrid(QStringLiteral("grdExams"), Frame1);
    grdExams->setGeometry(twipRect(60, 480 + kSecondLine, 7365, 2535));
}

void frmListPackageCharges::Form_Load()
{
    LoadPackageCharges();
    txtRefNum->setText(m_refNum);
    // The title is the code, a hyphen and a space, then the name: code P1 and name Dialysis give
    // "P1- Dialysis", wrapped over two lines when long.
    lblExam->setText(m_packageCode + QStringLiteral("- ") + m_packageName);
}

void frmListPackageCharges::LoadPackageCharges()
{
    db::Recordset rs = Global::DbConnection->Execute(db::SpCall(QStringLiteral("VELMORA..spKidney_GetPackageCharges"),
                                                                { m_idNum, m_refNum, m_packageCode }));
    // With no charges, the grid is left as constructed and FormatGrid is never called.
    if (rs.EOF_())
        return;
    FormatGrid();
    grdExams->bind(rs);
    FormatGrid();
}

void frmListPackageCharges::FormatGrid()
{
    const int widths[] = { 100, 1000, 3500, 900, 1500 };
    // Only columns that exist get a width; a three-column grid, for example, takes 100, 1000 and
    // 3500.
    for (int c = 0; c < 5 && c < grdExams->Cols(); ++c)
        grdExams->setColWidth(c, widths[c]);
}

bool frmListPackageCharges::OpenForLine(ui::FlexGrid& list, int button, const QString& admissionNumber,
                                        QWidget* owner)
{
    const int row = list.Row();
    // Only the right button on a listed line (one with its slip column) asks.
    if (button != kRightButton || row < 1 || row >= list.Rows() || list.Cols() <= 6)
        return false;
    // Column 6 exists here because the check above required more than 6 columns.
    const QString slip = list.TextMatrix(row, 6).trimmed();
    const QString code = list.TextMatrix(row, 2).trimmed();
    const QString dept = list.TextMatrix(row, 1).trimmed();
    const QString name = list.TextMatrix(row, 3).trimmed();
    // Only lines whose department column equals Global::HemoPackageId open the breakdown, and a
    // line with no department never does.
    if (dept != Global::HemoPackageId || dept.isEmpty() || button != kRightButton)
        return false;
    frmListPackageCharges w(owner);
    w.IdNum(admissionNumber);
    w.RefNum(slip);
    w.PackageCode(code);
    w.PackageName(name);
    w.Form_Load();
    ui::ShowModal(&w);
    // Returns true only when the breakdown was shown.
    return true;
}
