/*
 * Builds the treatment sheet window, moves its values to and from the record by control name,
 * loads the patient header and any stored sheet, and saves and prints. The constructor lays out
 * every control in twips under the names that the record's field table uses, such as
 * "txtPreDialysis(13)", so that findChild finds them. textOf, setTextOf and the date helpers are
 * the per-control conversions that SheetTransfer calls. ShowSheet runs Form_Load and shows the
 * window only when the load succeeds. The load ends with a snapshot of entries(), which
 * hasUnsavedEntries compares against when the window closes, and which save takes again after each
 * write.
 */
#include "frmHemoSheet.h"
#include "ReadingGrid.h"
#include "SheetTransfer.h"
#include "platform/components/CurrentUser.h"
#include "platform/components/PatientSearch.h"
#include "platform/db/Recordset.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Forms.h"
#include "platform/ui/HierFlexGrid.h"
#include "platform/ui/LengthLimit.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TabControl.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/Module1.h"
#include "treatment/record/HemoMain.h"
#include "treatment/record/TreatmentRecordSaving.h"
#include "treatment/record/clsSaveTreatmentRecord.h"
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

namespace {

using ui::px;
using ui::twipRect;

// Removes only trailing whitespace and keeps any leading spaces: "  Ann  " becomes "  Ann", and an
// all-blank text becomes empty.
QString rtrimmed(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

// A QPointer clears itself when its sheet is destroyed, so current() gives null rather than a
// dangling pointer once ShowSheet deletes the window.
QPointer<frmHemoSheet> g_current;

// The current-cell colour for the vital-signs and event grids. The machine-readings grid is given
// the window background instead.
const QColor kCurrentCell(255, 255, 192);

} // namespace

// ---------------------------------------------------------------------------
// Layout

frmHemoSheet::frmHemoSheet()
{
    setObjectName(QStringLiteral("frmHemoSheet"));
    setWindowTitle(QStringLiteral("Velmora Sheet"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    resize(px(19000), px(11900));
    // Set on construction, so the most recently built sheet is the current one.
    g_current = this;
    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });

    // Labels default to 285 twips high and show their captions as plain text, never as markup.
    auto label = [](const QString& name, const QString& text, QWidget* parent, int l, int t, int w, int h = 285) {
        auto* lb = new QLabel(text, parent);
        lb->setObjectName(name);
        lb->setTextFormat(Qt::PlainText);
        lb->setGeometry(twipRect(l, t, w, h));
        return lb;
    };
    auto box = [](const QString& name, QWidget* parent, int l, int t, int w, int h = 315) {
        auto* b = new ui::TextBox(name, parent);
        b->setGeometry(twipRect(l, t, w, h));
        ui::showLengthLimit(b);   // a full box says so rather than dropping keys unseen
        return b;
    };
    auto group = [](const QString& name, const QString& caption, QWidget* parent, int l, int t, int w, int h) {
        auto* g = new QGroupBox(caption, parent);
        g->setObjectName(name);
        g->setGeometry(twipRect(l, t, w, h));
        return g;
    };

    // Banner.
    Frame2 = new QFrame(this);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Frame2->setGeometry(twipRect(0, 0, 19000, 720));
    Frame2->setAutoFillBackground(true);
    QPalette band = Frame2->palette();
    band.setColor(QPalette::Window, QColor(0, 0, 160));
    Frame2->setPalette(band);
    Picture1 = new QLabel(Frame2);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(twipRect(120, 120, 480, 480));
    Picture1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(px(450), px(450)));
    QFont bannerFont = font();
    bannerFont.setPointSize(22);
    bannerFont.setBold(true);
    bannerFont.setItalic(true);
    // The same caption is drawn twice, 45 twips right and 15 twips down from the other copy. The
    // loop below colours the lower copy teal under the yellow one.
    Label3 = label(QStringLiteral("Label3"), QStringLiteral("VELMORA SHEET"), Frame2, 12045, 60, 6600, 600);
    Label2 = label(QStringLiteral("Label2"), QStringLiteral("VELMORA SHEET"), Frame2, 12000, 45, 6600, 600);
    for (QLabel* l : { Label3, Label2 }) {
        l->setFont(bannerFont);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, l == Label2 ? QColor(255, 255, 0) : QColor(0, 96, 96));
        l->setPalette(p);
    }

    // Header.
    fraName = group(QStringLiteral("fraName"), QStringLiteral("Patient Name"), this, 60, 780, 4500, 1320);
    const char* const nameCaptions[] = { "Last Name", "First Name", "Middle Name" };
    for (int i = 0; i < 3; ++i) {
        // Row i sits 340 twips below row i−1: for i = 2 the label's top is 270 + 680 = 950 and the
        // box's top is 930.
        lblName << label(QStringLiteral("lblName(%1)").arg(i), QString::fromLatin1(nameCaptions[i]), fraName, 120,
                         270 + 340 * i, 1200);
        txtName << box(QStringLiteral("txtName(%1)").arg(i), fraName, 1350, 250 + 340 * i, 3000);
    }
    // The names are shown, never stored: no box takes typing it would drop.
    for (ui::TextBox* b : txtName)
        b->setLocked(true);

    fraInf = group(QStringLiteral("fraInf"), QString(), this, 4620, 780, 3000, 1320);
    lblInf << label(QStringLiteral("lblInf(0)"), QStringLiteral("Date"), fraInf, 120, 270, 800);
    dtpDate << new ui::DatePicker(QStringLiteral("dtpDate(0)"), fraInf);
    dtpDate[0]->setGeometry(twipRect(900, 240, 1950, 330));
    dtpDate[0]->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));

    // The arrays are sized first because their slots are filled out of order: 6 and 5 here, then
    // 0, 1, 4, 2 and 3, with labels 7 and 8 further down.
    txtHospital.resize(7);
    lblHospital.resize(9);
    lblHospital[6] = label(QStringLiteral("lblHospital(6)"), QStringLiteral("Age:"), fraInf, 120, 610, 800);
    txtHospital[6] = box(QStringLiteral("txtHospital(6)"), fraInf, 900, 590, 1950);
    lblHospital[5] = label(QStringLiteral("lblHospital(5)"), QStringLiteral("Sex:"), fraInf, 120, 950, 800);
    txtHospital[5] = box(QStringLiteral("txtHospital(5)"), fraInf, 900, 930, 1950);

    fraHospital = group(QStringLiteral("fraHospital"), QString(), this, 7680, 780, 11220, 1320);
    const struct { int index; const char* caption; int l, t, labelW, boxL, boxW; } hosp[] = {
        { 0, "Hospital No.", 120, 250, 1300, 1450, 1800 },  { 1, "Admission No.", 120, 590, 1300, 1450, 1800 },
        { 4, "Status.:", 120, 930, 1300, 1450, 1800 },      { 2, "Doctor", 3400, 250, 800, 4200, 3100 },
        { 3, "Room.:", 3400, 590, 800, 4200, 1500 },
    };
    for (const auto& h : hosp) {
        lblHospital[h.index] = label(QStringLiteral("lblHospital(%1)").arg(h.index), QString::fromLatin1(h.caption),
                                     fraHospital, h.l, h.t + 20, h.labelW);
        txtHospital[h.index] = box(QStringLiteral("txtHospital(%1)").arg(h.index), fraHospital, h.boxL, h.t, h.boxW);
    }
    // The doctor, like the other particulars, is shown and never stored.
    for (ui::TextBox* b : txtHospital)
        b->setLocked(true);
    auto* divider = new QFrame(fraHospital);
    divider->setObjectName(QStringLiteral("Line1"));
    divider->setFrameShape(QFrame::VLine);
    divider->setGeometry(twipRect(7500, 200, 30, 1050));

    // Forty slots, 0 to 39, filled from the header, tab 2 and tab 3. Slots 38 and 39 sit in the
    // hospital frame.
    txtPreDialysis.resize(40);
    lblHospital[8] = label(QStringLiteral("lblHospital(8)"), QStringLiteral("Dialysis No."), fraHospital, 7650, 270, 1300);
    txtPreDialysis[39] = box(QStringLiteral("txtPreDialysis(39)"), fraHospital, 9000, 250, 2000);
    lblHospital[7] = label(QStringLiteral("lblHospital(7)"), QStringLiteral("Machine No."), fraHospital, 7650, 610, 1300);
    txtPreDialysis[38] = box(QStringLiteral("txtPreDialysis(38)"), fraHospital, 9000, 590, 2000);

    // Treatment data.
    Frame3 = group(QStringLiteral("Frame3"), QString(), this, 60, 2160, 18840, 2220);
    // Slots 0 to 19 of txtVelmora are the one-line boxes below, and slots 20 and 21 are the
    // multi-line boxes on tab 1.
    txtVelmora.resize(22);
    lblHemo.resize(63);
    const struct { int index; const char* caption; int l, t, labelW, boxW; } treatment[] = {
        { 0, "HD START: Time:", 120, 200, 1650, 1500 },   { 1, "HD END:     Time:", 120, 530, 1650, 1500 },
        { 2, "Dry Weight:", 120, 860, 1650, 1500 },       { 3, "Wt. Pre HD:", 120, 1190, 1650, 1500 },
        { 4, "Wt. Post HD:", 120, 1520, 1650, 1500 },     { 5, "Post HD Remarks:", 120, 1850, 1650, 3300 },
        { 6, "HD Nurse @ patient:", 5300, 200, 1900, 3600 }, { 7, "HD Nurse @ patient:", 5300, 530, 1900, 3600 },
        { 11, "HD Nurse @ machine:", 10900, 200, 2100, 3600 }, { 12, "HD Nurse @ machine:", 10900, 530, 2100, 3600 },
        { 8, "UFV:", 5300, 940, 600, 1000 },             { 9, "BFR:", 7000, 940, 600, 1000 },
        { 10, "DFR:", 8700, 940, 600, 1000 },            { 13, "Duration:", 5300, 1300, 1000, 1100 },
        { 14, "Bath:", 7500, 1300, 650, 1400 },          { 15, "Heparin:", 9650, 1300, 950, 1600 },
        { 16, "Tx Parameters:", 12300, 1300, 1500, 4800 }, { 17, "Dialyzer Type:", 5300, 1680, 1500, 1700 },
        { 18, "Dialyzer Use:", 8600, 1680, 1400, 900 },  { 19, "Blood Line Use:", 11000, 1680, 1600, 900 },
    };
    for (const auto& t : treatment) {
        lblHemo[t.index] = label(QStringLiteral("lblHemo(%1)").arg(t.index), QString::fromLatin1(t.caption), Frame3,
                                 t.l, t.t + 20, t.labelW);
        // Each box starts 50 twips after its label ends: for index 0 that is 120 + 1650 + 50 =
        // 1820.
        txtVelmora[t.index] = box(QStringLiteral("txtVelmora(%1)").arg(t.index), Frame3, t.l + t.labelW + 50, t.t, t.boxW);
    }

    // The tabs.
    Frame4 = group(QStringLiteral("Frame4"), QString(), this, 60, 4440, 18840, 6780);
    SSTab1 = new ui::TabControl(QStringLiteral("SSTab1"), Frame4);
    SSTab1->setGeometry(twipRect(60, 60, 18720, 6660));
    QWidget* tab1 = SSTab1->AddTab(QStringLiteral("PHYSICIAN'S ORDER"));
    QWidget* tab2 = SSTab1->AddTab(QStringLiteral("PRE-DIALYSIS ASSESSMENT"));
    QWidget* tab3 = SSTab1->AddTab(QStringLiteral("Intradialytic/Post Dialysis"));

    // Tab 1: orders, significant data, machine readings and vital signs.
    Frame1 = group(QStringLiteral("Frame1"), QString(), tab1, 60, 0, 18480, 6100);
    const char* const multiCaptions[] = { "Physician's Order", "Significant Data" };
    for (int i = 0; i < 2; ++i) {
        const int index = 20 + i;
        lblHemo[index] = label(QStringLiteral("lblHemo(%1)").arg(index), QString::fromLatin1(multiCaptions[i]), Frame1,
                               120, 150 + 2950 * i, 3000);
        auto* edit = new QPlainTextEdit(Frame1);
        edit->setObjectName(QStringLiteral("txtVelmora(%1)").arg(index));
        // Tab moves on to the next control instead of being typed into the order text.
        edit->setTabChangesFocus(true);
        edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        edit->setGeometry(twipRect(120, 450 + 2950 * i, 7000, 2550));
        txtVelmora[index] = edit;
    }
    Frame5 = group(QStringLiteral("Frame5"), QStringLiteral("Machine Readings"), Frame1, 7400, 120, 5700, 2850);
    flxDialysis = new ui::HierFlexGrid(QStringLiteral("flxDialysis"), 5, 5, Frame5);
    flxDialysis->setGeometry(twipRect(180, 300, 5280, 1900));
    T1 = new ui::TextBox(QStringLiteral("T1"), Frame5);
    AutoReturn = new QCheckBox(QStringLiteral("Auto Return to Col. 1"), Frame5);
    AutoReturn->setObjectName(QStringLiteral("AutoReturn"));
    AutoReturn->setGeometry(twipRect(180, 2300, 3000, 300));
    Frame6 = group(QStringLiteral("Frame6"), QStringLiteral("Vital Signs"), Frame1, 7400, 3050, 5700, 2950);
    flxDialysis1 = new ui::HierFlexGrid(QStringLiteral("flxDialysis1"), 11, 5, Frame6);
    flxDialysis1->setGeometry(twipRect(180, 300, 5280, 2150));
    T2 = new ui::TextBox(QStringLiteral("T2"), Frame6);
    AutoReturn1 = new QCheckBox(QStringLiteral("Auto Return to Col. 1"), Frame6);
    AutoReturn1->setObjectName(QStringLiteral("AutoReturn1"));
    AutoReturn1->setGeometry(twipRect(180, 2550, 3000, 300));

    // Check-box rows: a label, then the boxes and text boxes of the row from left to right.
    auto checks = [&](QWidget* parent, QVector<QCheckBox*>& array, const QString& name, int firstIndex, int l, int t,
                      const std::vector<std::pair<const char*, int>>& items) {
        int x = l;
        int index = firstIndex;
        for (const auto& [caption, text] : items) {
            if (caption) {
                const QString c = QString::fromLatin1(caption);
                auto* cb = new QCheckBox(c, parent);
                cb->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
                const int w = c.isEmpty() ? 300 : qMax(900, int(c.size()) * 120 + 400);
                cb->setGeometry(twipRect(x, t, w, 300));
                if (array.size() <= index)
                    array.resize(index + 1);
                array[index++] = cb;
                x += w + 60;
            } else {
                // the "other" answers get room; the two boxes inside a row stay short
                const int w = (text == 6 || text == 9) ? 1300 : 2800;
                txtPreDialysis[text] = box(QStringLiteral("txtPreDialysis(%1)").arg(text), parent, x, t - 10, w);
                x += w + 60;
            }
        }
    };
    using Items = std::vector<std::pair<const char*, int>>;

    // Tab 2: pre-dialysis assessment, safety checks and dialysate.
    Frame7 = group(QStringLiteral("Frame7"), QString(), tab2, 60, 0, 18480, 6100);
    // Assessment rows are 380 twips apart: row r has its top at 150 + 380 × r.
    const int rowH = 380;
    auto rowLabel = [&](int index, const char* caption, int row) {
        lblHemo[index] = label(QStringLiteral("lblHemo(%1)").arg(index), QString::fromLatin1(caption), Frame7, 120,
                               150 + row * rowH, 1650);
    };
    rowLabel(22, "Arrived:", 0);
    txtPreDialysis[0] = box(QStringLiteral("txtPreDialysis(0)"), Frame7, 1800, 140, 900);
    checks(Frame7, chkArrived, QStringLiteral("chkArrived"), 0, 2800, 150,
           Items{ { "Ambulatory", 0 }, { "Wheel Chair", 0 }, { "", 0 }, { nullptr, 1 } });
    rowLabel(23, "Gait:", 1);
    checks(Frame7, chkGait, QStringLiteral("chkGait"), 0, 1800, 150 + rowH,
           Items{ { "Steady", 0 }, { "Assisted", 0 }, { "", 0 }, { nullptr, 2 } });
    rowLabel(24, "LOC", 2);
    checks(Frame7, chkLOC, QStringLiteral("chkLOC"), 0, 1800, 150 + 2 * rowH,
           Items{ { "Alert", 0 }, { "Confused", 0 }, { "Drowsy", 0 }, { "Stupor", 0 }, { "", 0 }, { nullptr, 3 } });
    rowLabel(25, "NVE:", 3);
    checks(Frame7, chkNVE, QStringLiteral("chkNVE"), 0, 1800, 150 + 3 * rowH,
           Items{ { "None", 0 }, { "Prominent", 0 }, { "", 0 }, { nullptr, 4 } });
    rowLabel(26, "Breathing:", 4);
    checks(Frame7, CHKBreathing, QStringLiteral("CHKBreathing"), 0, 1800, 150 + 4 * rowH,
           Items{ { "Normal", 0 }, { "Dyspneic", 0 }, { "", 0 }, { nullptr, 5 } });
    rowLabel(27, "Lungs:", 5);
    checks(Frame7, chkLungs, QStringLiteral("chkLungs"), 0, 1800, 150 + 5 * rowH,
           Items{ { "Clear", 0 }, { "Rales", 0 }, { nullptr, 6 }, { "", 0 }, { nullptr, 7 } });
    rowLabel(28, "Heart Rhythm:", 6);
    checks(Frame7, chkHeart, QStringLiteral("chkHeart"), 0, 1800, 150 + 6 * rowH,
           Items{ { "Regular", 0 }, { "Irregular", 0 }, { "", 0 }, { nullptr, 8 } });
    rowLabel(29, "Edema:", 7);
    checks(Frame7, chkEdema, QStringLiteral("chkEdema"), 0, 1800, 150 + 7 * rowH,
           Items{ { "None", 0 }, { "Face/Eyes", 0 }, { "Ascites", 0 }, { "Upper Ext.", 0 }, { "Lower Ext.", 0 },
                  { nullptr, 9 } });
    rowLabel(30, "Emotional Status:", 8);
    checks(Frame7, chkEmotional, QStringLiteral("chkEmotional"), 0, 1800, 150 + 8 * rowH,
           Items{ { "Appropriate", 0 }, { "Indifferent", 0 }, { "", 0 }, { nullptr, 10 } });
    rowLabel(31, "Sleep:", 9);
    checks(Frame7, chkSleep, QStringLiteral("chkSleep"), 0, 1800, 150 + 9 * rowH,
           Items{ { "Good", 0 }, { "Fair", 0 }, { "Poor", 0 } });
    rowLabel(32, "Appetite", 10);
    checks(Frame7, chkAppetite, QStringLiteral("chkAppetite"), 0, 1800, 150 + 10 * rowH,
           Items{ { "Good", 0 }, { "Fair", 0 }, { "Poor", 0 } });
    rowLabel(33, "Access Condition:", 11);
    checks(Frame7, chkAccess, QStringLiteral("chkAccess"), 0, 1800, 150 + 11 * rowH,
           Items{ { "Good", 0 }, { "", 0 }, { nullptr, 11 } });
    rowLabel(34, "Complaints:", 12);
    checks(Frame7, chkcomplaints, QStringLiteral("chkcomplaints"), 0, 1800, 150 + 12 * rowH,
           Items{ { "None", 0 }, { "", 0 }, { nullptr, 12 } });
    rowLabel(35, "HD Nurse:", 13);
    txtPreDialysis[13] = box(QStringLiteral("txtPreDialysis(13)"), Frame7, 1800, 140 + 13 * rowH, 3000);

    auto* assessmentLine = new QFrame(Frame7);
    assessmentLine->setObjectName(QStringLiteral("Line2"));
    assessmentLine->setFrameShape(QFrame::VLine);
    assessmentLine->setGeometry(twipRect(10500, 120, 30, 5800));
    lblHemo[36] = label(QStringLiteral("lblHemo(36)"), QStringLiteral("Safety Checks"), Frame7, 10700, 150, 3000);
    // Two columns of safety-check and dialysate boxes, with col 0 at 10700 and col 1 at 14500.
    // Rows 3 and 8 are left free for the "Dialysate" heading and the line below.
    const struct { int box, lbl; const char* caption; int col, row; } machine[] = {
        { 14, 37, "COND", 0, 0 }, { 15, 38, "TEMP", 0, 1 }, { 16, 39, "INTRLK", 0, 2 },
        { 17, 40, "BYPASS", 1, 0 }, { 18, 41, "BLEAK", 1, 1 }, { 19, 42, "AIRDTK", 1, 2 },
        { 20, 43, "Na", 0, 4 }, { 21, 44, "BIC", 0, 5 }, { 22, 45, "K", 0, 6 },
        { 23, 46, "Ca", 1, 4 }, { 24, 47, "Dex", 1, 5 }, { 25, 48, "T", 1, 6 }, { 26, 50, "COND", 0, 7 },
        { 27, 51, "Prime", 0, 9 }, { 28, 52, "Resid", 0, 10 }, { 29, 53, "ID", 1, 9 }, { 30, 54, "ID", 1, 10 },
    };
    for (const auto& m : machine) {
        // For example, BYPASS (col 1, row 0) gets l = 14500 and t = 520, which puts its box at
        // 15450.
        const int l = 10700 + m.col * 3800, t = 520 + m.row * rowH;
        lblHemo[m.lbl] = label(QStringLiteral("lblHemo(%1)").arg(m.lbl), QString::fromLatin1(m.caption), Frame7, l,
                               t + 20, 900);
        txtPreDialysis[m.box] = box(QStringLiteral("txtPreDialysis(%1)").arg(m.box), Frame7, l + 950, t, 2500);
    }
    lblHemo[49] = label(QStringLiteral("lblHemo(49)"), QStringLiteral("Dialysate"), Frame7, 10700, 520 + 3 * rowH, 3000);
    auto* dialysateLine = new QFrame(Frame7);
    dialysateLine->setObjectName(QStringLiteral("Line3"));
    dialysateLine->setFrameShape(QFrame::HLine);
    dialysateLine->setGeometry(twipRect(10700, 520 + 8 * rowH + 150, 7400, 30));
    for (int i : { 36, 49 }) {
        QFont f = lblHemo[i]->font();
        f.setBold(true);
        lblHemo[i]->setFont(f);
    }

    // Tab 3: intradialytic events and post-dialysis evaluation.
    Frame8 = group(QStringLiteral("Frame8"), QString(), tab3, 60, 0, 18480, 6100);
    Label1 = label(QStringLiteral("Label1"), QStringLiteral("Intradialytic Events"), Frame8, 120, 150, 4000);
    lblHemo[55] = label(QStringLiteral("lblHemo(55)"), QStringLiteral("Treatment was:"), Frame8, 120, 560, 1600);
    checks(Frame8, chkTreatment, QStringLiteral("chkTreatment"), 0, 1800, 560,
           Items{ { "Uneventful", 0 }, { "Eventful", 0 } });
    flxDialysis2 = new ui::HierFlexGrid(QStringLiteral("flxDialysis2"), 7, 2, Frame8);
    flxDialysis2->setGeometry(twipRect(120, 1000, 5595, 2670));
    T3 = new ui::TextBox(QStringLiteral("T3"), Frame8);
    AutoReturn2 = new QCheckBox(QStringLiteral("Auto Return to Col. 1"), Frame8);
    AutoReturn2->setObjectName(QStringLiteral("AutoReturn2"));
    AutoReturn2->setGeometry(twipRect(120, 3750, 3000, 300));
    auto* evaluationLine = new QFrame(Frame8);
    evaluationLine->setObjectName(QStringLiteral("Line4"));
    evaluationLine->setFrameShape(QFrame::VLine);
    evaluationLine->setGeometry(twipRect(6300, 120, 30, 5800));
    Label4 = label(QStringLiteral("Label4"), QStringLiteral("Post Dialysis Evaluation"), Frame8, 6500, 150, 4000);
    for (QLabel* l : { Label1, Label4 }) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    auto evalLabel = [&](int index, const char* caption, int row) {
        lblHemo[index] = label(QStringLiteral("lblHemo(%1)").arg(index), QString::fromLatin1(caption), Frame8, 6500,
                               560 + row * 420, 1500);
    };
    const int ex = 8100;
    evalLabel(59, "Access Care", 0);
    chkAccessCare = new QCheckBox(Frame8);
    chkAccessCare->setObjectName(QStringLiteral("chkAccessCare"));
    chkAccessCare->setGeometry(twipRect(ex, 560, 300, 300));
    txtPreDialysis[31] = box(QStringLiteral("txtPreDialysis(31)"), Frame8, ex + 360, 550, 4000);
    evalLabel(58, "EPO Dose", 1);
    chkEPO = new QCheckBox(Frame8);
    chkEPO->setObjectName(QStringLiteral("chkEPO"));
    chkEPO->setGeometry(twipRect(ex, 980, 300, 300));
    txtPreDialysis[32] = box(QStringLiteral("txtPreDialysis(32)"), Frame8, ex + 360, 970, 4000);
    evalLabel(57, "Px Condition", 2);
    checks(Frame8, chkPX, QStringLiteral("chkPX"), 0, ex, 560 + 2 * 420, Items{ { "Fair", 0 }, { "", 0 }, { nullptr, 33 } });
    evalLabel(56, "Breathing", 3);
    // The post-dialysis breathing boxes share CHKBreathing with the pre-dialysis row, starting at
    // index 3. That keeps 0 to 2 for the assessment row and gives 3 to 5 to this one.
    checks(Frame8, CHKBreathing, QStringLiteral("CHKBreathing"), 3, ex, 560 + 3 * 420,
           Items{ { "Normal", 0 }, { "Dyspneic", 0 }, { "", 0 }, { nullptr, 34 } });
    evalLabel(62, "Discharge", 4);
    txtPreDialysis[35] = box(QStringLiteral("txtPreDialysis(35)"), Frame8, ex, 550 + 4 * 420, 900);
    checks(Frame8, chkDischarge, QStringLiteral("chkDischarge"), 0, ex + 1000, 560 + 4 * 420,
           Items{ { "Ambulatory", 0 }, { "Wheel Chair", 0 }, { "", 0 }, { nullptr, 36 } });
    evalLabel(61, "HD Nurse", 5);
    txtPreDialysis[37] = box(QStringLiteral("txtPreDialysis(37)"), Frame8, ex, 550 + 5 * 420, 3000);

    // Buttons.
    const char* const buttonCaptions[] = { "&Exit", "&Save", "&Print/Save" };
    // The buttons run from right to left as the index rises. The index is what cmdDialysis_Click
    // switches on.
    const int buttonLeft[] = { 17400, 15900, 14400 };
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(QString::fromLatin1(buttonCaptions[i]), this);
        b->setObjectName(QStringLiteral("cmdDialysis(%1)").arg(i));
        b->setAutoDefault(true);   // Return on the focused button presses it
        b->setGeometry(twipRect(buttonLeft[i], 11300, 1400, 480));
        connect(b, &QPushButton::clicked, this, [this, i] { cmdDialysis_Click(i); });
        cmdDialysis << b;
    }

    // A text that the record keeps only with its box ticked takes typing only
    // then, so that nothing typed is dropped by the save: greyed until the box
    // is ticked, whether the box is an "other" one or a captioned choice that the
    // text details.
    for (const TreatmentField& f : clsSaveTreatmentRecord::Fields()) {
        if (f.kind != TreatmentField::Kind::Guarded)
            continue;
        auto* guarded = findChild<QWidget*>(f.objectName());
        auto* guard = findChild<QCheckBox*>(clsSaveTreatmentRecord::field(f.guard)->objectName());
        // A debug build stops on a field whose box or guard is not found. Other builds skip that
        // field.
        Q_ASSERT(guarded && guard);
        if (!guarded || !guard)
            continue;
        // The boxes start unticked here, so each guarded text starts greyed. toggled then keeps it
        // in step, including when a loaded record ticks the box.
        guarded->setEnabled(guard->isChecked());
        connect(guard, &QCheckBox::toggled, guarded, &QWidget::setEnabled);
    }

    // The order fixes m_grids[0] as machine readings, [1] as vital signs and [2] as events, which
    // the forwarding methods below rely on. With the window colour as its current colour, the
    // machine-readings grid marks its current cell only by the focus outline.
    m_grids << new ReadingGrid(flxDialysis, T1, AutoReturn, ui::vbColor(ui::vbWindowBackground), this)
            << new ReadingGrid(flxDialysis1, T2, AutoReturn1, kCurrentCell, this)
            << new ReadingGrid(flxDialysis2, T3, AutoReturn2, kCurrentCell, this);
    SSTab1->setTab(0);
}

frmHemoSheet::~frmHemoSheet() = default;

// Null when no sheet is alive.
frmHemoSheet* frmHemoSheet::current() { return g_current.data(); }

// ---------------------------------------------------------------------------
// Controls by name

namespace {
// A multi-line box's text as the record gave it, and as the box then showed it.
constexpr const char* kStoredText = "tqStoredText";
constexpr const char* kShownText = "tqShownText";
} // namespace

QString frmHemoSheet::textOf(const QWidget* box)
{
    // A one-line box's text goes back exactly as it stands.
    if (auto* line = qobject_cast<const QLineEdit*>(box))
        return line->text();
    if (auto* multi = qobject_cast<const QPlainTextEdit*>(box)) {
        // The box gives its lines back joined by LF whatever the stored text
        // had: a text left as shown is the stored one, and a changed one is
        // joined as the hospital's other programs join lines (CR LF), unless
        // the stored text was joined by LF alone.
        QString text = multi->toPlainText();
        const QString stored = multi->property(kStoredText).toString();
        if (text == multi->property(kShownText).toString())
            return stored;
        // For example, a stored "a\nb" that is edited to "a\nc" stays joined by LF. A stored "a",
        // which has no line break, that is edited to "a\nb" becomes "a\r\nb".
        if (stored.contains(QLatin1String("\r\n")) || !stored.contains(QLatin1Char('\n')))
            text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        return text;
    }
    // Any other widget kind, and a null one from an unknown name, gives an empty text.
    return QString();
}

void frmHemoSheet::setTextOf(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(box)) {
        multi->setPlainText(text);
        multi->setProperty(kStoredText, text);
        // The box's own reading of what it now shows is kept, so that textOf can recognise an
        // untouched box whatever line breaks the stored text used.
        multi->setProperty(kShownText, multi->toPlainText());
    }
}

QString frmHemoSheet::controlText(const QString& objectName) const
{
    // An object name that no child carries leaves findChild with null, so the read gives empty
    // text and the write below does nothing.
    return textOf(findChild<QWidget*>(objectName));
}

void frmHemoSheet::setControlText(const QString& objectName, const QString& text)
{
    setTextOf(findChild<QWidget*>(objectName), text);
}

void frmHemoSheet::showStoredDate(const QString& stored)
{
    // The stored text is kept trimmed so that sheetDate can hand it back unchanged. The picker
    // moves only when that text parses as a date.
    m_storedDate = stored.trimmed();
    QDate d;
    if (db::parseDateTimeParts(m_storedDate, &d, nullptr))
        dtpDate[0]->setValue(d);
}

QString frmHemoSheet::sheetDate() const
{
    const QDate shown = dtpDate[0]->Value().date();
    // While the picker still shows the date it had right after the record was loaded, the stored
    // text is returned in its own form. A changed date, or a sheet with no stored date, is written
    // in HemoSheet::DateFormat.
    if (!m_storedDate.isEmpty() && shown == m_dateShownAtLoad)
        return m_storedDate;
    return shown.toString(HemoSheet::DateFormat);
}

// Each forwarder reaches its grid by index: 0 for the machine readings, 1 for the vital signs, 2
// for the events.
void frmHemoSheet::ShowCellEditor() { m_grids[0]->ShowCellEditor(); }
void frmHemoSheet::ShowCellEditor1() { m_grids[1]->ShowCellEditor(); }
void frmHemoSheet::ShowCellEditor2() { m_grids[2]->ShowCellEditor(); }
void frmHemoSheet::MoveNextCell() { m_grids[0]->MoveNextCell(); }
void frmHemoSheet::MoveNextCell1() { m_grids[1]->MoveNextCell(); }
void frmHemoSheet::MoveNextCell2() { m_grids[2]->MoveNextCell(); }
void frmHemoSheet::MovePreviousCell() { m_grids[0]->MovePreviousCell(); }
void frmHemoSheet::ResetCellColor() { m_grids[0]->ResetCellColor(); }
void frmHemoSheet::AddGridColumn() { m_grids[0]->AddGridColumn(); }
void frmHemoSheet::AddGridRow() { m_grids[0]->AddGridRow(); }
void frmHemoSheet::DeleteGridColumn() { m_grids[0]->DeleteGridColumn(); }

QStringList frmHemoSheet::entries() const
{
    clsSaveTreatmentRecord record;
    // A scratch record with an empty context, so the comparison covers only what the window itself
    // holds.
    SheetTransfer::SheetToRecord(*this, record, {});
    // The header's names and doctor are shown only; a change of them (another
    // patient's particulars) is a change of the sheet all the same.
    return record.values() << txtName[0]->text() << txtHospital[2]->text();
}

bool frmHemoSheet::hasUnsavedEntries() const
{
    // An empty snapshot, which is the state until Form_Load finishes, means nothing counts as
    // unsaved.
    return !m_savedEntries.isEmpty() && entries() != m_savedEntries;
}

void frmHemoSheet::reject()
{
    // Escape in an open cell editor stays with the editor (it brings the cell's
    // text back); Escape anywhere else, "&Exit" and the close box come here.
    if (hasUnsavedEntries()
        && ui::MsgBox(HemoSheet::CloseQuestion, ui::vbQuestion + ui::vbOKCancel + ui::vbDefaultButton2, windowTitle())
               != ui::vbOK)
        return;
    // Reached when nothing is unsaved or when the user answered OK.
    QDialog::reject();
}

// ---------------------------------------------------------------------------
// Load

QString HemoSheet::NoPatientMessage(const QString& patientType, const QString& idnum, const QString& hospnum,
                                    const QString& request)
{
    // The keys are trimmed for the message. Any type other than I, O or C, an empty one included,
    // is reported with its raw text.
    const QString id = idnum.trimmed();
    const QString hosp = hospnum.trimmed();
    const QString req = request.trimmed();
    if (patientType == QLatin1String("I"))
        return QStringLiteral("The admission %1 of request %2 could not be found.").arg(id, req);
    if (patientType == QLatin1String("O"))
        return QStringLiteral("The out-patient registration %1 (hospital number %2) of request %3 could not be found.")
            .arg(id, hosp, req);
    if (patientType == QLatin1String("C"))
        return QStringLiteral("The cash communication of request %1 (hospital number %2) could not be found.")
            .arg(req, hosp);
    return QStringLiteral("Request %1 has no patient type the sheet knows (\"%2\"): in-patient (I), "
                          "out-patient (O) or cash (C).")
        .arg(req, patientType);
}

void frmHemoSheet::ShowSheet()
{
    auto* sheet = new frmHemoSheet();
    // Form_Load shows its own message when it fails. Either way the sheet is deleted after it
    // returns or after the modal run.
    if (sheet->Form_Load()) {
        sheet->setWindowState(sheet->windowState() | Qt::WindowMaximized);
        ui::ShowModal(sheet);
    }
    delete sheet;
}

bool frmHemoSheet::loadHeader()
{
    HemoMain& hemo = *Global::HemoMain;
    const QString type = hemo.strGlobalPatientType();
    const QString idnum = hemo.strGlobalIdnum();
    const QString hospnum = hemo.strGlobalHospnum();
    auto setDate = [this](const QDateTime& d) {
        // An invalid date leaves the picker as it was.
        if (d.isValid())
            dtpDate[0]->setValue(d.date());
    };
    // In-patients and out-patients are read through the patient-search component, while cash
    // patients come from the dialysis context.
    if ((type == QLatin1String("I") || type == QLatin1String("O")) && !Global::PatientSearch)
        return false;   // no patient component to read the patient from
    if (type == QLatin1String("I")) {
        components::PatientSearch& ps = *Global::PatientSearch;
        // A failed check leaves m_missing empty, so Form_Load reports it with NoPatientMessage.
        if (!ps.ValidateAdmission(idnum))
            return false;
        const components::AdmissionRecord& a = ps.Admission;
        txtName[0]->setText(rtrimmed(a.Patient.LastName));
        txtName[1]->setText(rtrimmed(a.Patient.FirstName));
        txtName[2]->setText(rtrimmed(a.Patient.MiddleName));
        txtHospital[5]->setText(a.Patient.Sex);
        txtHospital[4]->setText(a.Patient.CivilStatus.Description);
        txtHospital[6]->setText(a.Age);
        txtHospital[0]->setText(a.HospitalNumber);
        txtHospital[1]->setText(a.IDNumber);
        txtHospital[3]->setText(a.Room.RoomID);
        txtHospital[2]->setText(a.AttendingDoctor1.completename);
        setDate(a.AdmissionDate);
        return true;
    }
    if (type == QLatin1String("O")) {
        components::OutPatientVisit& v = Global::PatientSearch->PatientClass.clsOutPatient;
        // The visit leaves its patient to be loaded: the sheet shows him.
        if (!v.OpenOutPatient(idnum, hospnum))
            return false;
        if (!v.Patient.LoadPatient(hospnum)) {
            // The only failure with its own message: the visit opened, but the patient record
            // behind it did not.
            m_missing = QStringLiteral("The patient record of hospital number %1 (request %2) could not be found.")
                            .arg(hospnum.trimmed(), hemo.strRequestNumber().trimmed());
            return false;
        }
        txtName[0]->setText(rtrimmed(v.Patient.LastName));
        txtName[1]->setText(rtrimmed(v.Patient.FirstName));
        txtName[2]->setText(rtrimmed(v.Patient.MiddleName));
        txtHospital[5]->setText(v.Patient.Sex);
        txtHospital[4]->setText(v.Patient.CivilStatus.Description);
        txtHospital[6]->setText(v.Patient.Age);
        txtHospital[0]->setText(hospnum);
        txtHospital[1]->setText(idnum);
        // An out-patient has no room, so the room box shows "OPD".
        txtHospital[3]->setText(QStringLiteral("OPD"));
        txtHospital[2]->setText(v.doctor1.completename);
        setDate(v.AdmissionDate);
        return true;
    }
    if (type == QLatin1String("C")) {
        hemo.LoadCashPatient(hospnum, hemo.strRequestNumber());
        // The load empties the cash header first: an empty hospital number means
        // the request has no cash communication.
        if (hemo.StrHospNum().trimmed().isEmpty())
            return false;
        txtName[0]->setText(rtrimmed(hemo.strLastName()));
        txtName[1]->setText(rtrimmed(hemo.strFirstName()));
        txtName[2]->setText(rtrimmed(hemo.strMiddleName()));
        txtHospital[5]->setText(hemo.strSex());
        txtHospital[4]->setText(hemo.strCivilStatus().toString());
        txtHospital[6]->setText(hemo.strAge());
        txtHospital[0]->setText(hemo.StrHospNum());
        txtHospital[1]->setText(hemo.StrIdnum().toString());
        txtHospital[3]->setText(hemo.strRoom());
        txtHospital[2]->setText(hemo.strDoctor());
        setDate(db::parseDateTimeText(hemo.strTransdate()));
        return true;
    }
    // A patient type that is none of I, O or C has no header to load.
    return false;
}

bool frmHemoSheet::Form_Load()
{
    HemoMain& hemo = *Global::HemoMain;
    const bool entry = hemo.Dialysis();
    // A new sheet needs its patient: its save writes under his keys. A stored
    // sheet carries its own keys, so it opens with the header left empty when
    // the patient's record is gone, and can still be read, updated and printed.
    const bool headerFound = loadHeader();
    // Only entry mode stops here. An inquiry goes on with the header left empty.
    if (!headerFound && entry) {
        ui::MsgBox(m_missing.isEmpty() ? HemoSheet::NoPatientMessage(hemo.strGlobalPatientType(), hemo.strGlobalIdnum(),
                                                                      hemo.strGlobalHospnum(), hemo.strRequestNumber())
                                       : m_missing,
                   ui::vbExclamation, windowTitle());
        return false;
    }
    // The patient's own dialysis file, in both modes: the save writes its file
    // number back, and an update must not write another patient's.
    hemo.checkdialysisfile(headerFound ? txtHospital[0]->text() : hemo.strGlobalHospnum());
    if (entry) {
        // The box opens with the number of the patient's dialysis file: the save
        // writes what the box holds to the file, so an empty box would erase it.
        txtPreDialysis[39]->setText(hemo.DialysisNumberOnFile());
        hemo.DialysisNumber(QString());
        cmdDialysis[1]->setText(QStringLiteral("&Save"));
        // A new sheet is today's treatment.
        dtpDate[0]->setValue(QDate::currentDate());
    } else {
        // Loads the stored sheet into the program-wide record. Without one the window does not
        // open.
        if (!gTreatmentRecord().UpdateDialysisTreatmentRecord(TreatmentRecord::sessionConnection(),
                                                              hemo.strGlobalIdnum(), hemo.strRequestNumber())) {
            ui::MsgBox(HemoSheet::NoSavedSheetMessage, ui::vbExclamation, windowTitle());
            return false;
        }
        Module1::TreatmentRecordToSheet();
        // Taken right after the copy, so sheetDate can tell whether the nurse changed the date.
        m_dateShownAtLoad = dtpDate[0]->Value().date();
        cmdDialysis[1]->setText(QStringLiteral("&Update"));
    }
    const QStringList readings = { QStringLiteral("TIME"), QStringLiteral("BFR"), QStringLiteral("AP"),
                                   QStringLiteral("VP"), QStringLiteral("TMP") };
    const QStringList vitals = { QStringLiteral("TIME"), QStringLiteral("BP"), QStringLiteral("CR"),
                                 QStringLiteral("RR"), QStringLiteral("Temp") };
    // The grids are set up after the record copy, so the Tag of each starting cell holds the
    // loaded text that Esc brings back.
    m_grids[0]->SetUp(readings);
    m_grids[1]->SetUp(vitals);
    m_grids[2]->SetUp({ QStringLiteral("TIME"), QStringLiteral("Event") }, 4500);
    // The stored sheet as this window first sees it. save compares against it to detect another
    // window's save.
    m_knownSheet = TreatmentRecordSaving::StoredSheet(TreatmentRecord::sessionConnection(), txtHospital[1]->text(),
                                                      hemo.strRequestNumber());
    SSTab1->setTab(0);
    txtVelmora[0]->setFocus();
    // The snapshot is taken last, once every control holds its loaded value, so the sheet opens
    // with nothing unsaved.
    m_savedEntries = entries();
    return true;
}

// ---------------------------------------------------------------------------
// Buttons

bool frmHemoSheet::save()
{
    HemoMain& hemo = *Global::HemoMain;
    // The hospital number, admission number and request number key the save. If any of them is
    // blank, a message is shown and nothing is written.
    if (txtHospital[0]->text().trimmed().isEmpty() || txtHospital[1]->text().trimmed().isEmpty()
        || hemo.strRequestNumber().trimmed().isEmpty()) {
        ui::MsgBox(HemoSheet::MissingKeysMessage, ui::vbExclamation, HemoSheet::SavedTitle);
        return false;
    }
    // This window's own earlier saves are the nurse's: only a sheet that another
    // window stored since this one last loaded or saved it is replaced on her word,
    // and a No keeps her typing in the window and says that nothing was saved.
    db::Connection& conn = TreatmentRecord::sessionConnection();
    const QString admission = txtHospital[1]->text();
    if (TreatmentRecordSaving::StoredSheet(conn, admission, hemo.strRequestNumber()) != m_knownSheet) {
        if (ui::MsgBox(TreatmentRecordSaving::ReplaceQuestion.arg(hemo.strRequestNumber().trimmed()),
                       ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, HemoSheet::SavedTitle)
            != ui::vbYes) {
            ui::MsgBox(TreatmentRecordSaving::NotSavedMessage, ui::vbInformation, HemoSheet::SavedTitle);
            return false;
        }
    }
    // This copy carries the session context (request, patient type, employee), unlike the scratch
    // copy in entries().
    Module1::SheetToTreatmentRecord();
    QString error;
    // The file, the record and the printed sheet carry the number as typed, an
    // empty box included.
    const TreatmentRecordSaving::DialysisFile file{ txtHospital[0]->text(), admission, txtPreDialysis[39]->text(),
                                                    hemo.filenumber() };
    // On failure, SaveTreatment's error text follows the prefix. The snapshot is left alone, so
    // the window still counts as unsaved.
    if (!TreatmentRecordSaving::SaveTreatment(conn, hemo, gTreatmentRecord(), file, &error)) {
        ui::MsgBox(TreatmentRecordSaving::SaveErrorPrefix + error, ui::vbCritical, HemoSheet::SavedTitle);
        return false;
    }
    // Read again after the write, so that the next save in this window does not ask about its own
    // sheet.
    m_knownSheet = TreatmentRecordSaving::StoredSheet(conn, admission, hemo.strRequestNumber());
    m_savedEntries = entries();
    ui::MsgBox(TreatmentRecordSaving::SavedMessage, ui::vbInformation, HemoSheet::SavedTitle);
    return true;
}

void frmHemoSheet::print()
{
    // The report takes the admission number, the request number and the signed-in employee's name,
    // which is empty when no one is signed in.
    const QVariantList values = { txtHospital[1]->text(), Global::HemoMain->strRequestNumber(),
                                  Global::CurrentUser ? Global::CurrentUser->EmployeeName() : QString() };
    Module1::OpenUnitReport(Module1::ReportPath(HemoSheet::ReportFile), values);
    Module1::ShowReportViewer(false, HemoSheet::ViewerCaption, false);
}

void frmHemoSheet::cmdDialysis_Click(int Index)
{
    switch (Index) {
    case 0:
        reject();
        break;
    case 1:
        ui::guarded([this] { save(); });
        break;
    case 2:
        // Print/Save prints only after a save that succeeded, so a refused or failed save prints
        // nothing.
        ui::guarded([this] {
            if (save())
                print();
        });
        break;
    default:
        break;
    }
}
