/*
 * A modal picker that runs a configured query with the user's search text and lets the user pick
 * one of its rows. runSearch sends the query as a stored procedure call when it parses as one with
 * a dotted name and values. Otherwise it sends it as SQL text, with each "##" placeholder turned
 * into a bound parameter by bindPlaceholders. Show resets the result and runs Form_Load, which
 * fills the title band, searches with the starting criteria and lays out the grid; after that,
 * each text change that follows a key press searches again. Select, double-click or Return take
 * column 2 of the chosen row as ResultCode and set Valid; the components' diagnosis-code search
 * opens this picker through a link set at static initialization.
 */
#include "frmSearch.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/SearchList.h"
#include "platform/db/ServerText.h"
#include "Global.h"
#include "platform/components/ICDCodeSearch.h"
#include "platform/components/KeyPress.h"
#include "platform/db/Connection.h"
#include "platform/db/Contract.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Keys.h"
#include "platform/ui/TextBox.h"
#include "platform/ui/Twips.h"
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace {

const QString kPlaceholder = QStringLiteral("##");

// An SQL text with its "##" turned into bound values.
struct BoundText {
    // sql holds the text with a ? at each placeholder site; params holds one value per ?, in
    // order.
    QString sql;
    QVariantList params;
};

// The query is walked once, and quoted literals without the placeholder are copied as they stand.
// For criteria ABC and the query ... WHERE name LIKE N'##%' AND code = ##, the result is ... WHERE
// name LIKE ? AND code = ? with params ABC% and ABC. A whole literal becomes one ? holding its
// unescaped text with every ## replaced; a bare ## becomes a ? holding the criteria.
BoundText bindPlaceholders(const QString& query, const QString& criteria)
{
    BoundText out;
    const int n = int(query.size());
    int i = 0;
    while (i < n) {
        const QChar c = query[i];
        if (c == '\'') {
            // a quoted literal: '' inside stands for one apostrophe
            int j = i + 1;
            QString value;
            bool closed = false;
            while (j < n) {
                if (query[j] == '\'') {
                    if (j + 1 < n && query[j + 1] == '\'') {
                        value += '\'';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                value += query[j++];
            }
            if (closed && value.contains(kPlaceholder)) {
                // A pattern declared with ESCAPE '\' takes what the user typed
                // literally: the typed %, _ and \ match only themselves.
                static const QRegularExpression escape(QStringLiteral(R"(^\s*ESCAPE\s*'\\')"),
                                                       QRegularExpression::CaseInsensitiveOption);
                // Only the text right after the closing quote is tested; leading whitespace and
                // any letter case are allowed.
                const bool literal = escape.match(QStringView(query).mid(j)).hasMatch();
                const QString typed = literal ? db::likeLiteral(criteria) : criteria;
                // N'...' prefix of a literal goes with it
                if (out.sql.endsWith('N') || out.sql.endsWith('n')) {
                    const QString before = out.sql.left(out.sql.size() - 1);
                    if (before.isEmpty() || !(before.back().isLetterOrNumber() || before.back() == '_'))
                        out.sql.chop(1);
                }
                out.sql += '?';
                out.params << QString(value).replace(kPlaceholder, typed);
            } else {
                out.sql += query.mid(i, j - i);
            }
            i = j;
            continue;
        }
        // Outside literals, ## becomes a bound parameter holding the criteria as typed, with no
        // LIKE escaping.
        if (query.mid(i, 2) == kPlaceholder) {
            out.sql += '?';
            out.params << criteria;
            i += 2;
            continue;
        }
        out.sql += c;
        ++i;
    }
    return out;
}

// The components' diagnosis-code search opens this picker.
const bool linkedFrmSearch = [] {
    // A unique_ptr owns the picker, so it is deleted when the link returns. A cancelled pick
    // yields no value; a pick yields ResultCode, even when that is empty.
    components::ICDCodeSearch::links().pickCode = [](const QString& objectName, const QString& caption,
                                                     const QString& query) -> std::optional<QString> {
        std::unique_ptr<frmSearch> picker(new frmSearch());
        picker->setObjectName(objectName);
        picker->setSearchCaption(caption);
        picker->setComponentQuery(query);
        // The search starts with an empty criteria, so the first list is whatever the query
        // returns for an empty text.
        picker->setCriteria(QString());
        picker->Show();
        if (!picker->Valid())
            return std::nullopt;
        return picker->ResultCode();
    };
    return true;
}();

} // namespace

db::Recordset frmSearch::runSearch(db::Connection& conn, const QString& query, const QString& criteria)
{
    db::SpCall call;
    // A parsed call without a dotted name or without values falls through to the SQL text path.
    // For a call, ## is replaced inside each value as plain text, and the values are passed on as
    // the call's values.
    if (db::SpCall::parse(query, &call) && call.name.contains('.') && !call.values.isEmpty()) {
        for (QString& v : call.values)
            v.replace(kPlaceholder, criteria);
        return conn.Execute(call);
    }
    const BoundText bound = bindPlaceholders(query, criteria);
    return conn.Execute(bound.sql, bound.params);
}

frmSearch::frmSearch()
{
    setObjectName(QStringLiteral("frmSearch"));
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(ui::twipsToPx(8400), ui::twipsToPx(6870));

    // title band: the caption twice, the second a shade behind the first
    auto* band = new QWidget(this);
    band->setObjectName(QStringLiteral("picTitle"));
    band->setAutoFillBackground(true);
    QPalette bp = band->palette();
    bp.setColor(QPalette::Window, QColor(0, 0, 128));
    band->setPalette(bp);
    band->setFixedHeight(ui::twipsToPx(1000));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPointSizeF(18);
    titleFont.setBold(true);
    lblSTitle = new QLabel(band);
    lblSTitle->setObjectName(QStringLiteral("lblSTitle"));
    lblSTitle->setFont(titleFont);
    lblSTitle->setAlignment(Qt::AlignCenter);
    lblSTitle->setStyleSheet(QStringLiteral("color: #202020;"));
    lblTitle = new QLabel(band);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setFont(titleFont);
    lblTitle->setAlignment(Qt::AlignCenter);
    lblTitle->setStyleSheet(QStringLiteral("color: white;"));
    lblHospital = new QLabel(band);
    lblHospital->setObjectName(QStringLiteral("lblHospital"));
    QFont hospFont(ui::windowFamily());
    hospFont.setPointSizeF(9.75);
    hospFont.setBold(true);
    hospFont.setItalic(true);
    lblHospital->setFont(hospFont);
    lblHospital->setStyleSheet(QStringLiteral("color: yellow;"));
    const int bandWidth = width();
    // The shadow label sits 2 pixels right of and below lblTitle; lblTitle is created later, so it
    // is drawn on top.
    lblSTitle->setGeometry(2, 8, bandWidth - 2, ui::twipsToPx(600));
    lblTitle->setGeometry(0, 6, bandWidth - 2, ui::twipsToPx(600));
    lblHospital->setGeometry(8, ui::twipsToPx(650), bandWidth - 16, ui::twipsToPx(300));

    txtSearchStr = new ui::TextBox(QStringLiteral("txtSearchStr"), this);
    QFont searchFont(ui::windowFamily());
    searchFont.setPointSize(9);
    searchFont.setBold(true);
    txtSearchStr->setFont(searchFont);
    txtSearchStr->setStyleSheet(QStringLiteral("color: blue;"));
    txtSearchStr->selectAllOnFocus = true;

    cmdSelect = new QPushButton(QStringLiteral("&Select"), this);
    cmdSelect->setObjectName(QStringLiteral("cmdSelect"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Neither button is default, so Return in the search box is handled by txtSearchStr_KeyDown
    // rather than pressing a button.
    for (QPushButton* b : { cmdSelect, cmdCancel }) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    fraDispWinFrame = new QGroupBox(QStringLiteral("Records List"), this);
    fraDispWinFrame->setObjectName(QStringLiteral("fraDispWinFrame"));
    QFont frameFont(ui::windowFamily());
    frameFont.setPointSize(9);
    frameFont.setBold(true);
    frameFont.setItalic(true);
    fraDispWinFrame->setFont(frameFont);
    grdDispWindow = new ui::FlexGrid(QStringLiteral("grdDispWindow"), fraDispWinFrame);
    QFont gridFont = QApplication::font();
    gridFont.setBold(false);
    gridFont.setItalic(false);
    // Child widgets inherit the frame's bold italic caption font, so the grid is set back to the
    // application font.
    grdDispWindow->setFont(gridFont); // not the frame's caption font
    auto* frameLay = new QVBoxLayout(fraDispWinFrame);
    frameLay->addWidget(grdDispWindow);

    auto* top = new QGridLayout;
    top->addWidget(txtSearchStr, 0, 0);
    top->addWidget(cmdSelect, 0, 1);
    top->addWidget(cmdCancel, 1, 1);
    top->setColumnStretch(0, 1);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 8);
    lay->addWidget(band);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addLayout(top);
    body->addWidget(fraDispWinFrame, 1);
    lay->addLayout(body, 1);

    connect(txtSearchStr, &ui::TextBox::KeyDown, this, &frmSearch::txtSearchStr_KeyDown);
    // Moving from the box into the grid is allowed only when the grid has a data row below its
    // header.
    ui::DownIntoList(txtSearchStr, grdDispWindow, ui::DownTo::TopRow, [this] { return grdDispWindow->Rows() > 1; });
    connect(txtSearchStr, &ui::TextBox::KeyPress, this, &frmSearch::txtSearchStr_KeyPress);
    connect(txtSearchStr, &ui::TextBox::Change, this, &frmSearch::txtSearchStr_Change);
    connect(grdDispWindow, &ui::FlexGrid::RowColChange, this, &frmSearch::grdDispWindow_RowColChange);
    connect(grdDispWindow, &ui::FlexGrid::DblClick, this, &frmSearch::grdDispWindow_DblClick);
    connect(grdDispWindow, &ui::FlexGrid::KeyPress, this, &frmSearch::grdDispWindow_KeyPress);
    connect(cmdSelect, &QPushButton::clicked, this, &frmSearch::cmdSelect_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSearch::cmdCancel_Click);
}

int frmSearch::Show()
{
    // A reused picker starts with no pick.
    m_valid = false;
    m_resultCode.clear();
    Form_Load();
    return ui::ShowModal(this);
}

void frmSearch::Form_Load()
{
    // With the trigger cleared, the setText calls during loading, including the last one, raise
    // Change without starting another search.
    m_searchTrigger = false;
    lblHospital->setText(Global::HospitalName);
    setWindowTitle(m_caption);
    lblTitle->setText(m_caption);
    lblSTitle->setText(m_caption);
    SearchRecord();
    for (int c = 1; c < grdDispWindow->Cols(); ++c)
        grdDispWindow->setCellFontBold(0, c, true);
    // Making row 1 current can raise RowColChange, which puts that row's column 1 into the box;
    // the setText at the end puts the criteria back.
    if (grdDispWindow->Rows() > 1)
        grdDispWindow->setRow(1);
    if (grdDispWindow->Cols() > 1)
        grdDispWindow->setCol(1);
    grdDispWindow->setColWidth(0, 200);
    if (grdDispWindow->Cols() > 1)
        grdDispWindow->setColWidth(1, 4150);
    if (grdDispWindow->Cols() > 2)
        grdDispWindow->setColWidth(2, 1500);
    // The box shows what was searched for, not the first row's name.
    txtSearchStr->setText(m_criteria);
}

void frmSearch::Form_Activate()
{
    txtSearchStr->setFocus(Qt::ActiveWindowFocusReason);
    txtSearchStr->selectAll();
}

void frmSearch::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Form_Activate();
}

void frmSearch::SearchRecord()
{
    ui::WaitCursor wait;
    // When m_componentQuery is set, a ComponentSide object lives until the function returns,
    // spanning the query and the binding.
    std::optional<db::contract::ComponentSide> component;
    if (m_componentQuery)
        component.emplace();
    // Global::DbConnection must be set; the result replaces the grid's rows.
    grdDispWindow->bind(runSearch(*Global::DbConnection, m_query, m_criteria));
    // A grid with only its header row means no match, so Select is disabled, and double-click and
    // Return in the grid do nothing.
    cmdSelect->setEnabled(grdDispWindow->Rows() > 1);
}

void frmSearch::txtSearchStr_KeyDown(int& KeyCode, int)
{
    switch (KeyCode) {
    case ui::vbKeyReturn:
        if (grdDispWindow->Rows() > 1) {
            // Return picks the top visible row, not the current row.
            grdDispWindow->setRow(grdDispWindow->TopRow());
            cmdSelect_Click();
        }
        break;
    default:
        // Any other key arms the trigger, so the text change it causes runs a search. A key that
        // changes nothing leaves the trigger armed for the next change.
        m_searchTrigger = true;
        break;
    }
}

void frmSearch::txtSearchStr_KeyPress(int& KeyAscii)
{
    components::KeyPress().AllUppers(KeyAscii);
}

void frmSearch::txtSearchStr_Change()
{
    if (!m_searchTrigger)
        return;
    m_searchTrigger = false;
    // The typed text becomes the criteria, so a later Form_Load searches for it again.
    m_criteria = txtSearchStr->text();
    SearchRecord();
}

void frmSearch::grdDispWindow_RowColChange()
{
    // The box follows the current row's column 1; while the trigger is clear, this does not start
    // a search.
    if (grdDispWindow->Cols() > 1)
        txtSearchStr->setText(grdDispWindow->TextMatrix(grdDispWindow->Row(), 1));
}

void frmSearch::grdDispWindow_DblClick()
{
    if (cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmSearch::grdDispWindow_KeyPress(int& KeyAscii)
{
    if (KeyAscii == ui::vbKeyReturn && cmdSelect->isEnabled())
        cmdSelect_Click();
}

void frmSearch::cmdSelect_Click()
{
    if (grdDispWindow->Row() < 1)
        return;
    // The code is column 2; with fewer than three columns the pick is still valid but empty.
    m_resultCode = grdDispWindow->Cols() > 2 ? grdDispWindow->TextMatrix(grdDispWindow->Row(), 2) : QString();
    m_valid = true;
    done(QDialog::Accepted);
}

void frmSearch::cmdCancel_Click() { reject(); }

void frmSearch::reject()
{
    // Cancel, Escape and the close box
    m_valid = false;
    // ResultCode is not cleared here, so callers check Valid first.
    QDialog::reject();
}
