// The workstation's action buttons and the report links of its tracking tab.
#include "frmFinal.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/TextBox.h"
#include "workstation/NursingReports.h"
#include "workstation/WorkstationActions.h"
#include <QDate>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <functional>

namespace {

// A text link: reports the pointer moving over it and a click on it.
class ReportLink : public QLabel {
public:
    ReportLink(const QString& text, QWidget* parent) : QLabel(text, parent)
    {
        // Mouse tracking lets mouseMoveEvent fire without a button held, so the hover colour
        // follows the pointer alone.
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
        // Reached by Tab and printed by Return or Space as well: the nurse's
        // lists are not for the mouse alone.
        setFocusPolicy(Qt::StrongFocus);
    }
    // Set by buildReportLinks to call lblReports_Click or lblReports_MouseMove with the link's
    // index; the handlers check them, so a link without them does nothing.
    std::function<void()> onClick;
    std::function<void()> onMove;

protected:
    // The link at work takes the colour the mouse gives it.
    void focusInEvent(QFocusEvent* e) override
    {
        if (onMove)
            onMove();
        QLabel::focusInEvent(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        const bool press = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Space;
        // Keypad Enter carries KeypadModifier, which is masked off so it still counts; Shift+Space
        // and similar go on to QLabel, and an auto-repeat is ignored, so holding the key prints
        // once.
        if (press && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !e->isAutoRepeat()) {
            if (onClick)
                onClick();
            return;
        }
        QLabel::keyPressEvent(e);
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (onMove)
            onMove();
        QLabel::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Only a left release still inside the link counts, so pressing and dragging off the link
        // cancels the click.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick)
            onClick();
        QLabel::mouseReleaseEvent(e);
    }
};

const QColor kResting(0, 0, 192);
const QColor kHover(255, 255, 0);

// QLabel draws its text in the WindowText role, so changing it in the label's own palette
// recolours just that link.
void setColour(QLabel* l, const QColor& c)
{
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

} // namespace

// Puts the title and the links in one column, placed in row 0, column 2 of the tab's grid and
// spanning five rows.
void frmFinal::buildReportLinks(QWidget* page, QGridLayout* grid)
{
    auto* column = new QVBoxLayout;
    imgRequest[0] = new QLabel(QStringLiteral("Reports"), page);
    imgRequest[0]->setObjectName(QStringLiteral("imgRequest(0)"));
    QFont title(ui::windowFamily());
    title.setPointSize(10);
    title.setBold(true);
    imgRequest[0]->setFont(title);
    column->addWidget(imgRequest[0]);

    const char* const captions[] = { "Diet List", "Census Report", "Discharges for the Day", "List of Requests / Orders",
                                     "List of Medicines Posted", "List of Supplies Posted" };
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(12);
    font.setBold(true);
    // Sized first because the loop and NursingReports indexes fill and address links by position.
    lblReports.resize(6);
    for (int i = 0; i < 6; ++i) {
        auto* l = new ReportLink(QString::fromLatin1(captions[i]), page);
        l->setObjectName(QStringLiteral("lblReports(%1)").arg(i));
        l->setFont(font);
        l->setWordWrap(true);
        setColour(l, kResting);
        l->onClick = [this, i] { lblReports_Click(i); };
        l->onMove = [this, i] { lblReports_MouseMove(i); };
        lblReports[i] = l;
    }
    // Census Report is never shown.
    lblReports[NursingReports::Census]->hide();
    // Diet List (index 0) goes last, and Census (1) is never added to the column.
    for (int i : { 2, 3, 4, 5, 0 })
        column->addWidget(lblReports[i]);
    // Tab goes down the links as they stand.
    QWidget::setTabOrder(lblReports[2], lblReports[3]);
    QWidget::setTabOrder(lblReports[3], lblReports[4]);
    QWidget::setTabOrder(lblReports[4], lblReports[5]);
    QWidget::setTabOrder(lblReports[5], lblReports[0]);
    column->addStretch(1);
    grid->addLayout(column, 0, 2, 5, 1);
}

void frmFinal::lblReports_Click(int index)
{
    // Prints nothing when Job yields no job for this link, admission and day.
    const auto job = NursingReports::Job(index, txtId->text(), QDate::currentDate());
    if (job)
        NursingReports::Print(*job);
}

void frmFinal::lblReports_MouseMove(int index)
{
    // Exactly one link is highlighted at a time: moving from link 3 to link 4 turns 4 to the hover
    // colour and 3 back to resting.
    for (int i = 0; i < lblReports.size(); ++i)
        setColour(lblReports[i], i == index ? kHover : kResting);
}

// Each forwards the window itself to WorkstationActions, which does the work.
void frmFinal::OpenPharmacyRequest() { WorkstationActions::OpenPharmacyRequest(*this); }
void frmFinal::OpenCentralSupplyRequest() { WorkstationActions::OpenCentralSupplyRequest(*this); }
void frmFinal::OpenChargePosting() { WorkstationActions::OpenChargePosting(*this); }
