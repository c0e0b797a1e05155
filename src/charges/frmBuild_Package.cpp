/*
 * Runs the modal "Build Package" dialog, whose two tabs are built in the same shape, each with its
 * own PackageLineGrid for the lines. On the add tab, Save places the chosen type, name and amount
 * on Global::HemoMain through holdPackage, and clsBuildPack then reads them back and saves the
 * package. On the edit tab, Return in the code box loads a package through clsBuildPack, which
 * records its code in m_loadedCode; Update and Add both write back under that code. FormatEditGrid
 * clears m_loadedCode, so a tab click, a save or a delete forgets the loaded package. Every close
 * goes through askToClose, which sets m_closing so that closeEvent lets the window go.
 */
#include "frmBuild_Package.h"
#include "charges/PackageSearch.h"
#include "platform/components/PickListDialog.h"
#include "assessment/ItemEntryGrid.h"
#include "charges/PackageLineGrid.h"
#include "charges/PackageBuilding.h"
#include "charges/clsBuildPack.h"
#include "common/Formats.h"
#include "common/TypedNumbers.h"
#include "platform/components/CodeSearch.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/ui/CloseQuestion.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include "shell/Global.h"
#include "shell/frmMain.h"
#include "treatment/record/HemoMain.h"
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace {

using ui::px;
using ui::twipRect;

// Runs once during static initialisation and puts Open into the main window's links; the bool
// exists only so that the lambda runs.
const bool linkedFrmBuild_Package = [] {
    frmMain::links().buildPackage = [] { frmBuild_Package::Open(); };
    return true;
}();


void upperCase(int& KeyAscii) { KeyAscii = QChar(KeyAscii).toUpper().unicode(); }

// A code or name box types capitals; true when the key was Return, which the box
// then swallows.
bool returnTyped(int& KeyAscii)
{
    upperCase(KeyAscii);
    if (KeyAscii != ui::vbKeyReturn)
        return false;
    // Setting the key to 0 swallows the Return, so the box never receives it.
    KeyAscii = 0;
    return true;
}

// Asks for what `box` still lacks, with the focus there; false when `value` is given.
bool askedFor(const QString& value, QWidget* box, const QString& prompt)
{
    if (!value.isEmpty())
        return false;
    ui::MsgBox(prompt, ui::vbInformation, QStringLiteral("Velmora"));
    box->setFocus();
    return true;
}

// The controls one tab shares in shape with the other.
struct TabControls {
    ui::TextBox* code;
    ui::TextBox* name;
    QGroupBox* typeFrame;
    QVector<QRadioButton*> types;
    QButtonGroup* typeGroup;
    ui::TextBox* amount;
    QGroupBox* lines;
    ui::FlexGrid* grid;
    ui::TextBox* editor;
};

TabControls buildTab(QWidget* page, const QString& codeName, const QString& nameName, const QString& typeName,
                     const QString& amountName, const QString& linesName, const QString& gridName,
                     const QString& editorName)
{
    // The braces zero-initialise every pointer before the widgets are made.
    TabControls t{};
    // Each label sits at 120 twips and its box at 1740 twips, on the same top; the buddy link lets
    // the label's mnemonic move focus into the box.
    const auto labelled = [page](const QString& caption, const QString& name, int top, int width) {
        auto* l = new QLabel(caption, page);
        l->setGeometry(twipRect(120, top + 30, 1600, 285));
        auto* b = new ui::TextBox(name, page);
        b->setGeometry(twipRect(1740, top, width, 315));
        l->setBuddy(b);
        return b;
    };
    t.code = labelled(QStringLiteral("Package &Code:"), codeName, 150, 1200);
    t.code->setMaxLength(5);
    t.name = labelled(QStringLiteral("Package &Name:"), nameName, 540, 5000);
    t.typeFrame = new QGroupBox(QStringLiteral("Package Type"), page);
    t.typeFrame->setGeometry(twipRect(7000, 60, 2900, 800));
    t.typeGroup = new QButtonGroup(page);
    const char* captions[] = { "H&MO", "N&ON - HMO" };
    for (int i = 0; i < 2; ++i) {
        auto* o = new QRadioButton(QString::fromLatin1(captions[i]), t.typeFrame);
        // Names take the form "optPackageType(0)" and "optPackageType(1)".
        o->setObjectName(QStringLiteral("%1(%2)").arg(typeName).arg(i));
        o->setGeometry(twipRect(150 + i * 1300, 330, i == 0 ? 1300 : 1420, 300));
        // The ids 0 and 1 are the indices that idClicked passes to the click handlers and that
        // chosenType and showType test.
        t.typeGroup->addButton(o, i);
        t.types.append(o);
    }
    auto* al = new QLabel(QStringLiteral("Package Amount :"), page);
    al->setGeometry(twipRect(90, 960, 1640, 285));
    t.amount = new ui::TextBox(amountName, page);
    t.amount->setGeometry(twipRect(1740, 930, 1800, 315));
    t.amount->setAlignment(Qt::AlignRight);
    t.amount->setLocked(true);
    t.lines = new QGroupBox(QStringLiteral("Examinations"), page);
    t.lines->setObjectName(linesName);
    t.lines->setGeometry(twipRect(60, 1350, 9900, 3700));
    t.grid = new ui::FlexGrid(gridName, t.lines);
    t.grid->setGeometry(twipRect(90, 270, 9720, 3330));
    t.editor = new ui::TextBox(editorName, t.lines);
    t.editor->setFrame(false);
    t.editor->setStyleSheet(QStringLiteral("background: cyan;"));
    // The lines frame starts disabled. On the add tab, a code together with a name change enables
    // it; on the edit tab, Return on a stored code enables it.
    t.lines->setEnabled(false);
    return t;
}

PackageLineGrid* makeGrid(ui::FlexGrid* grid, ui::TextBox* editor, ui::TextBox* total, bool* mayAddRow,
                          bool saysInvalidItem, QObject* owner)
{
    // The amount box is passed as the grid's total box. Both grids of the dialog receive the same
    // `mayAddRow` pointer, and only the add grid receives true for `saysInvalidItem`.
    auto* g = new PackageLineGrid(grid, editor, total, mayAddRow, saysInvalidItem, owner);
    // Packages are priced at the first rate and the in-patient selling price.
    g->PriceClass = [] { return QStringLiteral("A"); };
    g->InPatientPrice = [] { return true; };
    return g;
}

// The type chosen on a tab: "1" HMO, "0" NON-HMO, "" none.
QString chosenType(const QVector<QRadioButton*>& types)
{
    // Example: with only the second button checked, the result is "0"; with neither checked, it is
    // empty.
    if (types[0]->isChecked())
        return QStringLiteral("1");
    if (types[1]->isChecked())
        return QStringLiteral("0");
    return QString();
}

// HMO takes an amount; NON-HMO none, and its box is emptied (the next total
// fills it again).
void showType(ui::TextBox* amountBox, int index)
{
    // Index 0 (HMO) enables the box; index 1 disables it and clears its text.
    amountBox->setEnabled(index == 0);
    if (index == 1)
        amountBox->clear();
}

// The package amount box in the "0.00" form when it reads as a number
// ("1,500" typed), so that the figure kept is the one read; a text that is
// none stays for the save's check to name.
void plainAmount(ui::TextBox* amountBox)
{
    double v = 0;
    if (Formats::ReadTypedNumber(amountBox->text(), &v))
        amountBox->setText(Formats::Amount(v));
}

void holdPackage(const QString& type, const QString& name, const QString& amountBox)
{
    // Without a HemoMain nothing is placed, and the save then sees a header holding only its code.
    if (!Global::HemoMain)
        return;
    Global::HemoMain->PackageType(type);
    Global::HemoMain->PackageName(name);
    // An empty amount box is placed as "0.00".
    Global::HemoMain->PackageAmount(amountBox.isEmpty() ? QStringLiteral("0.00") : amountBox);
}

} // namespace

frmBuild_Package::frmBuild_Package(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBuild_Package"));
    setWindowTitle(QStringLiteral("Build Package"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The fixed size of 10260 by 7140 twips is converted to pixels, so the dialog cannot be
    // resized.
    setFixedSize(px(10260), px(7140));

    lblBanner = new QLabel(QStringLiteral("Velmora Package  "), this);
    lblBanner->setObjectName(QStringLiteral("lblBanner"));
    lblBanner->setGeometry(twipRect(0, 0, 10260, 450));
    lblBanner->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblBanner->setStyleSheet(QStringLiteral("background: #1c3f94; color: #c0ffff; font: bold italic 13pt 'Verdana';"));

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->setGeometry(twipRect(60, 510, 10140, 6570));
    // The pages are created without a parent; addTab gives them the tab widget as their owner.
    auto* addPage = new QWidget;
    auto* editPage = new QWidget;
    SSTab1->addTab(addPage, QStringLiteral("Add Package"));
    SSTab1->addTab(editPage, QStringLiteral("Edit Package"));

    const TabControls a = buildTab(addPage, QStringLiteral("txtPackageCode"), QStringLiteral("txtPackagename"),
                                   QStringLiteral("optPackageType"), QStringLiteral("txtPackageAmount"),
                                   QStringLiteral("fraExams"), QStringLiteral("grdTable"), QStringLiteral("txtEntry"));
    txtPackageCode = a.code;
    txtPackagename = a.name;
    fraPackageType = a.typeFrame;
    optPackageType = a.types;
    txtPackageAmount = a.amount;
    fraExams = a.lines;
    grdTable = a.grid;
    txtEntry = a.editor;
    const TabControls e = buildTab(editPage, QStringLiteral("txtEditPack"), QStringLiteral("txtEditPackName"),
                                   QStringLiteral("optEditPackType"), QStringLiteral("txtEditPackAmount"),
                                   QStringLiteral("Frame1"), QStringLiteral("mshFgEditPackage"),
                                   QStringLiteral("txtEdit"));
    txtEditPack = e.code;
    txtEditPackName = e.name;
    fraEditPackType = e.typeFrame;
    optEditPackType = e.types;
    txtEditPackAmount = e.amount;
    Frame1 = e.lines;
    mshFgEditPackage = e.grid;
    txtEdit = e.editor;
    // Neither type is chosen on the edit tab until a package is loaded.
    e.typeGroup->setExclusive(false);

    // Every button sits at top 5250 on its page; autoDefault lets Return press whichever button
    // has the focus.
    const auto button = [](QWidget* page, const QString& caption, const QString& name, int left, int width) {
        auto* b = new QPushButton(caption, page);
        b->setObjectName(name);
        b->setAutoDefault(true);
        b->setGeometry(twipRect(left, 5250, width, 450));
        return b;
    };
    cmdPackage = { button(addPage, QStringLiteral("&Save"), QStringLiteral("cmdPackage(0)"), 7060, 1400),
                   button(addPage, QStringLiteral("&Exit"), QStringLiteral("cmdPackage(1)"), 8520, 1400) };
    cmdEditPack.resize(5);
    // The index of each caption is the index that cmdEditPack_Click switches on: 0 Exit, 1 Update,
    // 2 Add, 3 Delete, 4 View Package Code.
    const char* editCaptions[] = { "&Exit", "&Update", "&Add", "&Delete", "&View Package Code" };
    const int lefts[] = { 8620, 7300, 5980, 4660, 2340 };
    const int widths[] = { 1300, 1300, 1300, 1300, 2300 };
    for (int i = 0; i < 5; ++i)
        cmdEditPack[i] = button(editPage, QString::fromLatin1(editCaptions[i]), QStringLiteral("cmdEditPack(%1)").arg(i),
                                lefts[i], widths[i]);

    // Both grids point at the same MayAddRow flag, so once either grid turns it on it stays on for
    // both grids.
    m_add = makeGrid(grdTable, txtEntry, txtPackageAmount, &MayAddRow, true, this);
    m_edit = makeGrid(mshFgEditPackage, txtEdit, txtEditPackAmount, &MayAddRow, false, this);

    connect(txtPackageCode, &ui::TextBox::KeyPress, this, &frmBuild_Package::txtPackageCode_KeyPress);
    connect(txtPackagename, &ui::TextBox::Change, this, &frmBuild_Package::txtPackagename_Change);
    connect(txtPackagename, &ui::TextBox::KeyPress, this, &frmBuild_Package::txtPackagename_KeyPress);
    connect(a.typeGroup, &QButtonGroup::idClicked, this, &frmBuild_Package::optPackageType_Click);
    connect(txtEditPack, &ui::TextBox::KeyPress, this, &frmBuild_Package::txtEditPack_KeyPress);
    connect(txtEditPackName, &ui::TextBox::KeyPress, this, &frmBuild_Package::txtEditPackName_KeyPress);
    // The edit group is not exclusive, so optEditPackType_Click has to uncheck the other button
    // itself.
    connect(e.typeGroup, &QButtonGroup::idClicked, this, &frmBuild_Package::optEditPackType_Click);
    for (int i = 0; i < 2; ++i)
        connect(cmdPackage[i], &QPushButton::clicked, this, [this, i] { cmdPackage_Click(i); });
    for (int i = 0; i < 5; ++i)
        connect(cmdEditPack[i], &QPushButton::clicked, this, [this, i] { cmdEditPack_Click(i); });
    // tabBarClicked fires even for the tab already shown, so every tab click empties the edit grid
    // and forgets the loaded code.
    connect(SSTab1->tabBar(), &QTabBar::tabBarClicked, this, [this](int) { SSTab1_Click(); });

    ui::watchUnsavedEntries(this, [this] { return hasUnsavedEntries(); });
    // Form_Load
    FormatPackageGrid();
    FormatEditGrid();
    // Set after both grids are formatted, so a new dialog starts with wraps that stay on their
    // cell.
    MayAddRow = false;
    // A new package starts as HMO, which leaves its amount box enabled.
    optPackageType[0]->setChecked(true);
    txtPackageCode->setFocus();
}

frmBuild_Package::~frmBuild_Package() = default;

void frmBuild_Package::Open()
{
    // The main window becomes the owner when it is loaded; otherwise the dialog has no parent.
    QWidget* owner = ui::Forms::isLoaded<frmMain>() ? static_cast<QWidget*>(ui::Forms::get<frmMain>()) : nullptr;
    // The dialog lives on the stack, so each Open builds a new one and ShowModal blocks until it
    // closes.
    frmBuild_Package w(owner);
    ui::ShowModal(&w);
}

void frmBuild_Package::FormatPackageGrid()
{
    m_add->FormatItemGrid();
}

void frmBuild_Package::FormatEditGrid()
{
    m_edit->FormatItemGrid();
    // After formatting, the edit grid keeps two rows: the heading row and one empty line.
    mshFgEditPackage->setRows(2);
    // What the grid showed is gone: nothing stands loaded to be written back.
    m_loadedCode.clear();
}

bool frmBuild_Package::PickPackageCode(const QString& code, ui::TextBox* codeBox, ui::TextBox* nameBox,
                                       ui::TextBox* amountBox)
{
    // The packages are the package master's, whichever made them: the
    // builder's own among them.
    QString text = code;
    QString error;
    std::optional<components::CodeSearchOtherRevenue> package;
    // The search may run more than once on the text that RunLookup passes; `package` keeps only
    // the result of the last search.
    const bool found = ItemEntryGrid::RunLookup(text, [&](QString& c) {
        package = PackageSearch::Search(Global::Session(), c);
        return package.has_value();
    }, &error);
    // A lookup error is shown as critical and nothing is filled in, even when a package was found.
    if (!error.isEmpty()) {
        ui::MsgBox(error, ui::vbCritical);
        return false;
    }
    if (!found || !package)
        return false;
    codeBox->setText(package->ResultCode);
    nameBox->setText(package->OtherRevenue);
    // The amount shown is the package's rate A, formatted as an amount.
    amountBox->setText(Formats::Amount(package->RateA));
    return true;
}

// ---- Add Package ----

void frmBuild_Package::txtPackageCode_KeyPress(int& KeyAscii)
{
    if (!returnTyped(KeyAscii))
        return;
    // An empty code opens the search; the new-code check then runs on whatever code stands
    // afterwards, whether picked or still empty.
    if (txtPackageCode->text().isEmpty())
        PickPackageCode(QString(), txtPackageCode, txtPackagename, txtPackageAmount);
    // A new code moves on to the name; a code already stored is refused and the focus stays in the
    // code box.
    if (Global::HemoMain->IsNewPackageCode(txtPackageCode->text()))
        txtPackagename->setFocus();
    else
        ui::MsgBox(QStringLiteral("Package Code Already Exist!"), ui::vbExclamation, QStringLiteral("Input Check"));
}

void frmBuild_Package::txtPackagename_Change()
{
    // Runs on every change of the name, so the lines become available once the name is touched
    // while a code stands.
    fraExams->setEnabled(!txtPackageCode->text().isEmpty());
}

void frmBuild_Package::txtPackagename_KeyPress(int& KeyAscii)
{
    if (!returnTyped(KeyAscii))
        return;
    // An empty name keeps the focus on the name and opens no lines.
    if (askedFor(txtPackagename->text(), txtPackagename, QStringLiteral("Input Package Name...")))
        return;
    // The lines wait for a code.
    if (!fraExams->isEnabled()) {
        ui::MsgBox(QStringLiteral("Input Package Code..."), ui::vbInformation, QStringLiteral("Velmora"));
        txtPackageCode->setFocus();
        return;
    }
    // Only here, with a code, a name and the lines enabled, does Return start typing on the grid.
    m_add->OpenEditor();
}

void frmBuild_Package::optPackageType_Click(int index)
{
    showType(txtPackageAmount, index);
}

void frmBuild_Package::cmdPackage_Click(int index)
{
    // Index 1 is Exit and goes through the close question.
    if (index == 1) {
        askToClose();
        return;
    }
    // What the grid's editor holds belongs to its line, taken as Enter takes it.
    if (!m_add->KeepTyped() || !m_add->FeesTyped())
        return;
    const QString code = txtPackageCode->text();
    if (askedFor(txtPackagename->text(), txtPackagename, QStringLiteral("Input Package Name...")))
        return;
    // Normalising comes before holdPackage, so the figure placed and the text checked by the save
    // are the same.
    plainAmount(txtPackageAmount);
    holdPackage(chosenType(optPackageType), txtPackagename->text(), txtPackageAmount->text());
    bool saved = false;
    // `saved` stays false unless the save itself returns true.
    ui::guarded([&] { saved = BuildPack().SaveBuildPackage(code, *m_add, txtPackageAmount->text()); });
    if (!saved)
        return;
    // After a successful save, the lines are cleared and locked again; the code, name and amount
    // boxes keep their text.
    FormatPackageGrid();
    fraExams->setEnabled(false);
}

// ---- Edit Package ----

void frmBuild_Package::txtEditPack_KeyPress(int& KeyAscii)
{
    if (!returnTyped(KeyAscii))
        return;
    ui::guarded([this] {
        // Formatting first empties the grid and forgets the loaded code, so a code that is not
        // found leaves nothing loaded.
        FormatEditGrid();
        // a code that is nobody's is told once, in this window's words
        const components::PickListDialog::QuietWhenNothingFound quiet;
        const bool stored = !Global::HemoMain->IsNewPackageCode(txtEditPack->text());
        // A code that is not stored goes to the package search; picking one fills the three boxes,
        // and the load below then uses the picked code.
        if (!stored && !PickPackageCode(txtEditPack->text(), txtEditPack, txtEditPackName, txtEditPackAmount)) {
            ui::MsgBox(QStringLiteral("Package Does not Exists"), ui::vbInformation);
            return;
        }
        // A stored code opens the lines; after a search they keep the state they had.
        if (stored)
            Frame1->setEnabled(!txtEditPack->text().isEmpty());
        // Loads whatever code the box now holds; a code with no stored package changes nothing
        // further.
        BuildPack().LoadBuildPackage(txtEditPack->text(), *this);
    });
}

void frmBuild_Package::txtEditPackName_KeyPress(int& KeyAscii)
{
    upperCase(KeyAscii);
}

void frmBuild_Package::optEditPackType_Click(int index)
{
    // Unchecking the other button and re-checking the clicked one keeps exactly one checked, since
    // a click on an already checked button in a non-exclusive group unchecks it.
    optEditPackType[1 - index]->setChecked(false);
    optEditPackType[index]->setChecked(true);
    showType(txtEditPackAmount, index);
}

void frmBuild_Package::cmdEditPack_Click(int index)
{
    switch (index) {
    case 0:
        askToClose();
        break;
    case 1:
    // Update and Add both end in the same write-back under the loaded code.
    case 2:
        writeBack();
        break;
    case 3:
        deletePackage();
        break;
    case 4:
        ui::guarded([] { Global::HemoMain->ViewPackageCodes(); });
        break;
    default:
        break;
    }
}

void frmBuild_Package::writeBack()
{
    if (!m_edit->KeepTyped() || !m_edit->FeesTyped())
        return;
    plainAmount(txtEditPackAmount);
    holdPackage(chosenType(optEditPackType), txtEditPackName->text(), txtEditPackAmount->text());
    bool saved = false;
    ui::guarded([&] {
        // `m_loadedCode` is empty when nothing has been loaded since the last format; the save's
        // target check receives it as it stands.
        saved = BuildPack().SaveADDPackage(txtEditPack->text(), m_loadedCode, *m_edit, txtEditPackAmount->text());
    });
    if (!saved)
        return;
    // A write-back that succeeds clears the grid and the loaded code and locks the lines.
    FormatEditGrid();
    Frame1->setEnabled(false);
}

void frmBuild_Package::deletePackage()
{
    const QString code = txtEditPack->text().trimmed();
    if (askedFor(code, txtEditPack, QStringLiteral("Input Package Code...")))
        return;
    // The default button is the second one, No, so Return alone deletes nothing.
    if (ui::MsgBox(QStringLiteral("Delete package %1 with all its lines?").arg(code),
                   ui::vbYesNo + ui::vbQuestion + ui::vbDefaultButton2, QStringLiteral("Input Check"))
        != ui::vbYes)
        return;
    QString error;
    // A negative count is a failure described by `error`; 0 means no package had that code; a
    // positive count means it was deleted.
    const int deleted = PackageBuilding::DeletePackage(*Global::DbConnection, code, &error);
    if (deleted < 0) {
        ui::MsgBox(error, ui::vbCritical, QStringLiteral("Input Check"));
        return;
    }
    if (deleted == 0)
        ui::MsgBox(QStringLiteral("Package Does not Exists"), ui::vbInformation);
    else
        ui::MsgBox(QStringLiteral("Package Successfully Deleted"), ui::vbInformation, QStringLiteral("Input Check"));
    // Whether a package was deleted or none existed, the edit grid is cleared and locked; only an
    // error leaves it as it was.
    FormatEditGrid();
    Frame1->setEnabled(false);
}

void frmBuild_Package::SSTab1_Click()
{
    FormatEditGrid();
}

// ---- closing ----

void frmBuild_Package::askToClose()
{
    if (!ui::askToClose(QString(), hasUnsavedEntries()))
        return;
    // The flag is set before done(), so a close event arriving afterwards is accepted without
    // asking again.
    m_closing = true;
    done(QDialog::Rejected);
}

bool frmBuild_Package::hasUnsavedEntries() const
{
    // Hidden boxes are skipped, so a cell editor that is not showing never counts; the edit tab's
    // code, name and amount boxes are not checked.
    for (const ui::TextBox* box : { txtPackageCode, txtPackagename, txtEntry, txtEdit })
        if (!box->isHidden() && !box->text().trimmed().isEmpty())
            return true;
    return grdTable->HoldsText() || mshFgEditPackage->HoldsText();
}

void frmBuild_Package::reject()
{
    // Escape and other rejects ask first instead of closing at once.
    askToClose();
}

void frmBuild_Package::closeEvent(QCloseEvent* e)
{
    if (m_closing) {
        e->accept();
        return;
    }
    // The close is always refused here; askToClose then closes through done() if the user agrees.
    e->ignore();
    askToClose();
}
