#pragma once
#include "platform/db/Recordset.h"
#include <QDialog>
#include <functional>

class QPushButton;
namespace ui { class FlexGrid; class TextBox; }

namespace components {

// The pick list the look-up components open when a code is not found exactly:
// a search box over a list of rows. Every change of the search text runs the
// search again with the text (upper-cased as typed); a double click, Enter on
// the list or "&Select" picks the current row. Valid and ResultCode (the first
// field of the picked row) are set only by picking. In the search box Down
// goes to the list's top row in sight and Return picks it.
class PickListDialog : public QDialog {
    Q_OBJECT
public:
    using Search = std::function<db::Recordset(const QString& text)>;
    PickListDialog(const QString& caption, Search search, const QString& firstText, QWidget* parent = nullptr);

    bool Valid() const { return m_valid; }
    QString ResultCode() const { return m_resultCode; }
    // The picked row's value of a field ("" before a pick).
    QString Picked(const QString& field) const;

    ui::TextBox* txtSearch;
    ui::FlexGrid* grdList;
    QPushButton* cmdSelect;
    QPushButton* cmdCancel;

    void Refresh();
    // Shows the list modally. A list that finds nothing for its first text is
    // not shown: the user is told so (unless a QuietWhenNothingFound lives) and
    // nothing is picked (Rejected).
    int Show();

    // While one lives, a list that finds nothing closes without a word: for the
    // look-ups whose callers say it in their own words ("Invalid Code").
    class QuietWhenNothingFound {
    public:
        QuietWhenNothingFound();
        ~QuietWhenNothingFound();
        QuietWhenNothingFound(const QuietWhenNothingFound&) = delete;
        QuietWhenNothingFound& operator=(const QuietWhenNothingFound&) = delete;

    private:
        bool m_was;
    };

public Q_SLOTS:
    void cmdSelect_Click();
    void cmdCancel_Click();

private:
    Search m_search;
    db::Recordset m_rows;
    bool m_valid = false;
    QString m_resultCode;
    int m_pickedRow = -1;
};

} // namespace components
