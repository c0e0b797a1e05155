#pragma once
#include "TreatmentRecordFields.h"
#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace db { class Connection; }

// One field of the treatment record as the field table gives it: its place, its
// name (also its column in the stored row), its kind and where the treatment
// sheet shows it. The sheet window walks this table instead of naming 203 fields.
struct TreatmentField {
    enum class Kind { Text, Check, Guarded };
    enum class ControlKind { TextBox, DatePicker, GridCell, CheckBox, Context };

    int number;            // 1 .. 203
    const char* name;
    Kind kind;
    int guard;             // for a guarded text: the number of its check field, else 0
    ControlKind control;
    const char* controlName; // "txtPreDialysis", "flxDialysis1", "chkEPO"; "" for Context
    int index;             // item of a control array, -1 for a single control or a grid
    int row;               // grid cell: row (1 = first row under the captions)
    int col;               // grid cell: column

    QString fieldName() const { return QString::fromLatin1(name); }
    // The control's objectName on the sheet: "txtVelmora(3)", "chkEPO",
    // "flxDialysis"; "" for a field taken from the context.
    QString objectName() const;
};

// The dialysis treatment record: the 203 texts of one treatment sheet, kept
// unchanged (nothing is trimmed, converted or checked). Every field has a reader
// and a writer of its own name; the field table drives the generic access, the
// save and the load.
class clsSaveTreatmentRecord {
public:
    static constexpr int FieldCount = 203;

    enum FieldNo : int {
        NoField = 0,
#define TQ_TR_ENUM(name, kind, guard, ctl, ctlName, index, row, col) f_##name,
        TQ_TREATMENT_RECORD_FIELDS(TQ_TR_ENUM)
#undef TQ_TR_ENUM
    };

    // The field table, in field order (element i is field i + 1).
    static const std::array<TreatmentField, FieldCount>& Fields();
    // The field of that number (1 .. 203) or name (letter case ignored); null
    // when there is none.
    static const TreatmentField* field(int number);
    static const TreatmentField* field(const QString& name);
    // The field shown in that sheet control: objectName as TreatmentField gives
    // it, and for a grid the cell's row and column. Null when none.
    static const TreatmentField* fieldForControl(const QString& objectName, int row = 0, int col = 0);

    // "1" and any other text that reads as a number other than zero tick a box.
    static bool isTicked(const QString& checkValue);

    // Per-field reader and writer, in field order.
#define TQ_TR_ACCESSORS(name, kind, guard, ctl, ctlName, index, row, col)                       \
    QString name() const { return m_values[f_##name - 1]; }                                   \
    void name(const QString& value) { m_values[f_##name - 1] = value; }
    TQ_TREATMENT_RECORD_FIELDS(TQ_TR_ACCESSORS)
#undef TQ_TR_ACCESSORS

    // Generic access by field number (1 .. 203) or name; an unknown field reads ""
    // and is not written.
    QString value(int number) const;
    void setValue(int number, const QString& value);
    QString value(const QString& name) const;
    void setValue(const QString& name, const QString& value);
    // All 203 texts in field order.
    QStringList values() const;

    // Empties every field.
    void Clear();

    // The copy from the treatment sheet: the record is emptied, then every field
    // is asked of `read` in field order. A check field takes "1" or "0" (anything
    // else that `read` gives is taken as ticked when isTicked says so); a guarded
    // text is asked only when its box was just taken as ticked, and stays empty
    // otherwise.
    void FillFromSheet(const std::function<QString(const TreatmentField&)>& read);
    // The copy to the treatment sheet: `write` gets every field shown on the sheet
    // (context fields left out) in field order; a guarded text only when its check
    // field is ticked, right after that check field.
    void CopyToSheet(const std::function<void(const TreatmentField&, const QString&)>& write) const;

    // The values the stored row gets: the fields in field order, with a guarded
    // text whose box is not ticked sent empty.
    QStringList saveValues() const;

    // Stores the program-wide record (gTreatmentRecord) as the one row of its
    // admission and request through Velmora..spKidney_SaveVelmoraTreatMentRecord.
    // Errors are raised (db::DbError). Runs inside the caller's transaction when
    // one is open.
    void SaveDialysisTreatmentRecord();
    void SaveDialysisTreatmentRecord(db::Connection& conn) const;

    // Loads the stored row of admission `idnum` and request `requestNum` into this
    // record, each field from its same-named column (NULL gives ""). The record is
    // emptied first, so nothing of an earlier sheet survives. Returns false when
    // there is no such row: the record is then left empty.
    bool UpdateDialysisTreatmentRecord(const QString& idnum, const QString& requestNum);
    bool UpdateDialysisTreatmentRecord(db::Connection& conn, const QString& idnum, const QString& requestNum);

private:
    std::array<QString, FieldCount> m_values;
};

// The one program-wide treatment record, created empty on first use.
clsSaveTreatmentRecord& gTreatmentRecord();

namespace TreatmentRecord {
inline const QString SaveProc = QStringLiteral("Velmora..spKidney_SaveVelmoraTreatMentRecord");
// The program's connection (the session's); raises db::DbError when there is none.
db::Connection& sessionConnection();
} // namespace TreatmentRecord
