#include "platform/ui/Fonts.h"
#include "frmRemarks.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Twips.h"
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDateTime>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

namespace {

using ui::px;
using ui::twipRect;

using ui::arial;

// The captions were sized for a narrower font than the windows are drawn in:
// a caption that does not fit its place is drawn a little smaller, never cut.
void fitCaption(QLabel* l)
{
    QFont f = l->font();
    while (f.pointSizeF() > 6 && ui::drawnWidth(QFontMetrics(f), l->text()) > l->width()) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        l->setFont(f);
    }
}

} // namespace

frmRemarks::frmRemarks(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRemarks"));
    setWindowTitle(QStringLiteral("Remarks Entry"));
    // Fixed, without a close box: Enter is the only way out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFont(arial(9.75));
    // a little taller than designed: the options stand under the frame's title
    setFixedSize(px(5580), px(1740));

    Frame1 = new QGroupBox(QStringLiteral("Examination Type"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFont(arial(12));
    Frame1->setGeometry(twipRect(60, 0, 2250, 1245));

    const struct { const char* caption; int width; } options[] = {
        { "Routine", 1095 }, { "Stat", 735 }, { "Schedule", 1275 },
    };
    // The frame's title in Arial 12 takes more height than the design gave it:
    // the options share what lies under it, so that none is drawn across the
    // frame's line.
    const QRect inside = Frame1->contentsRect();
    const int step = inside.height() / 3;
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(options[i].caption), Frame1);
        o->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        o->setFont(font());
        o->setGeometry(px(240), inside.top() + i * step, px(options[i].width), step);
        group->addButton(o, i);
        Option1.append(o);
    }
    Option1[0]->setChecked(true);
    Option1[2]->setEnabled(false); // scheduling is not offered
    connect(group, &QButtonGroup::idClicked, this, &frmRemarks::Option1_Click);

    Label1 = new QLabel(QStringLiteral("Schedule Date"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arial(12));
    // as high as its date box beside it: a line of Arial 12 needs more than 255 twips
    Label1->setGeometry(twipRect(2340, 300, 1575, 375));

    DTPicker1 = new QDateEdit(QDate::currentDate(), this);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    DTPicker1->setCalendarPopup(true);
    DTPicker1->setGeometry(twipRect(3960, 300, 1575, 375));

    Label2 = new QLabel(QStringLiteral("ScheduleTime"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(arial(12));
    Label2->setGeometry(twipRect(2340, 720, 1575, 375));

    DTPicker2 = new QTimeEdit(QTime::currentTime(), this);
    DTPicker2->setObjectName(QStringLiteral("DTPicker2"));
    DTPicker2->setDisplayFormat(QStringLiteral("h:mm:ss AP"));
    DTPicker2->setGeometry(twipRect(3960, 720, 1575, 375));

    lblRemarks = new QLabel(QStringLiteral("Remarks"), this);
    lblRemarks->setObjectName(QStringLiteral("lblRemarks"));
    lblRemarks->setGeometry(twipRect(120, 1350, 795, 255));

    txtRemarks = new QLineEdit(this);
    txtRemarks->setObjectName(QStringLiteral("txtRemarks"));
    txtRemarks->setMaxLength(100);
    txtRemarks->setFont(arial(9));
    txtRemarks->setGeometry(twipRect(1020, 1290, 3315, 345));
    txtRemarks->installEventFilter(this);

    Command1 = new QPushButton(QStringLiteral("Enter"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipRect(4440, 1290, 1095, 375));
    // Enter typed in the remarks box must not press the button.
    Command1->setAutoDefault(false);
    Command1->setDefault(false);
    connect(Command1, &QPushButton::clicked, this, &frmRemarks::Command1_Click);

    connect(DTPicker1, &QDateEdit::dateChanged, this, &frmRemarks::DTPicker1_Change);
    connect(DTPicker2, &QTimeEdit::timeChanged, this, &frmRemarks::DTPicker2_Change);

    setTabOrder(Option1[0], Option1[1]);
    setTabOrder(Option1[1], DTPicker1);
    setTabOrder(DTPicker1, DTPicker2);
    setTabOrder(DTPicker2, txtRemarks);
    setTabOrder(txtRemarks, Command1);

    for (QLabel* l : { Label1, Label2, lblRemarks })
        fitCaption(l);

    // The nurse starts typing the remarks at once.
    txtRemarks->setFocus();

    // Each opening starts with no remarks.
    RequestRemarks.clear();
}

void frmRemarks::Ask(QWidget* owner)
{
    frmRemarks dlg(owner);
    ui::ShowModal(&dlg);
}

void frmRemarks::Option1_Click(int index)
{
    if (index == 0 || index == 1) {
        DTPicker1->setEnabled(false);
        DTPicker2->setEnabled(false);
    }
}

void frmRemarks::fillRemarksFromSchedule()
{
    txtRemarks->setText(DTPicker1->date().toString(QStringLiteral("MM/dd/yyyy")) + QLatin1Char(' ')
                        + DTPicker2->time().toString(QStringLiteral("h:mm:ss AP")));
}

void frmRemarks::DTPicker1_Change() { fillRemarksFromSchedule(); }
void frmRemarks::DTPicker2_Change() { fillRemarksFromSchedule(); }

void frmRemarks::Command1_Click()
{
    StatFlag = Option1[1]->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    RequestRemarks = txtRemarks->text();
    m_entered = true;
    done(QDialog::Accepted);
}

bool frmRemarks::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtRemarks && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild(); // Enter moves on, as Tab does
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmRemarks::closeEvent(QCloseEvent* event)
{
    if (!m_entered)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void frmRemarks::reject()
{
    // Escape and the window manager's close do nothing: the answer comes from Enter.
}
