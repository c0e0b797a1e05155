/*
 * Builds the treatment record's field table from the TQ_TREATMENT_RECORD_FIELDS list and
 * implements the record's lookup, sheet copies, save and load over it. Each generic operation
 * walks kFields in field order and reaches a value through the field's number minus one, so
 * element i of both kFields and m_values belongs to field i + 1. FillFromSheet reads a guarded
 * text's check field from values already set in the same pass. The overloads without a connection
 * argument go through sessionConnection, which needs Global::DbConnection set.
 */
#include "clsSaveTreatmentRecord.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "shell/Global.h"
#include <memory>

namespace {

using K = TreatmentField::Kind;
using C = TreatmentField::ControlKind;

// Each list row expands to one brace initializer: f_name gives the number and #name gives the
// column name. Because the enum starts at NoField = 0, the first field is number 1.
const std::array<TreatmentField, clsSaveTreatmentRecord::FieldCount> kFields = { {
#define TQ_TR_ROW(name, kind, guard, ctl, ctlName, index, row, col)                                          \
    { clsSaveTreatmentRecord::f_##name, #name, K::kind, guard, C::ctl, ctlName, index, row, col },
    TQ_TREATMENT_RECORD_FIELDS(TQ_TR_ROW)
#undef TQ_TR_ROW
} };

} // namespace

QString TreatmentField::objectName() const
{
    const QString base = QString::fromLatin1(controlName);
    // A context field has no control on the sheet, so it gets an empty name. fieldForControl
    // rejects an empty objectName first, so such a field is never matched.
    if (control == ControlKind::Context)
        return QString();
    if (index < 0)
        return base;
    // An arrayed control gets its item in parentheses, e.g. base txtVelmora with index 3 gives
    // txtVelmora(3).
    return QStringLiteral("%1(%2)").arg(base).arg(index);
}

const std::array<TreatmentField, clsSaveTreatmentRecord::FieldCount>& clsSaveTreatmentRecord::Fields()
{
    return kFields;
}

const TreatmentField* clsSaveTreatmentRecord::field(int number)
{
    if (number < 1 || number > FieldCount)
        return nullptr;
    return &kFields[number - 1];
}

const TreatmentField* clsSaveTreatmentRecord::field(const QString& name)
{
    // Linear search over the table; with letter case ignored, the first field whose name matches
    // wins.
    for (const TreatmentField& f : kFields)
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

const TreatmentField* clsSaveTreatmentRecord::fieldForControl(const QString& objectName, int row, int col)
{
    if (objectName.isEmpty())
        return nullptr;
    for (const TreatmentField& f : kFields) {
        if (f.objectName() != objectName)
            continue;
        // All cells of one grid share an objectName, so a grid field matches only at its own row
        // and column; other controls ignore row and col.
        if (f.control == TreatmentField::ControlKind::GridCell && (f.row != row || f.col != col))
            continue;
        return &f;
    }
    return nullptr;
}

bool clsSaveTreatmentRecord::isTicked(const QString& checkValue)
{
    bool ok = false;
    // The text is trimmed and must parse as a number: " 1", "2" and "-1" tick, while "0", "0.0",
    // "" and "yes" do not.
    const double v = checkValue.trimmed().toDouble(&ok);
    return ok && v != 0;
}

QString clsSaveTreatmentRecord::value(int number) const
{
    return (number >= 1 && number <= FieldCount) ? m_values[number - 1] : QString();
}

void clsSaveTreatmentRecord::setValue(int number, const QString& value)
{
    if (number >= 1 && number <= FieldCount)
        m_values[number - 1] = value;
}

QString clsSaveTreatmentRecord::value(const QString& name) const
{
    const TreatmentField* f = field(name);
    return f ? m_values[f->number - 1] : QString();
}

void clsSaveTreatmentRecord::setValue(const QString& name, const QString& value)
{
    if (const TreatmentField* f = field(name))
        m_values[f->number - 1] = value;
}

QStringList clsSaveTreatmentRecord::values() const
{
    QStringList out;
    out.reserve(FieldCount);
    for (const QString& v : m_values)
        out << v;
    return out;
}

void clsSaveTreatmentRecord::Clear()
{
    for (QString& v : m_values)
        v.clear();
}

void clsSaveTreatmentRecord::FillFromSheet(const std::function<QString(const TreatmentField&)>& read)
{
    // Emptied first: a guarded text under an unticked box, or any field the sheet
    // does not give, must not carry the previous sheet's value into this one.
    Clear();
    for (const TreatmentField& f : kFields) {
        switch (f.kind) {
        case TreatmentField::Kind::Check:
            // A check is stored only as "1" or "0", so the guarded case below can compare against
            // "1" exactly.
            m_values[f.number - 1] = isTicked(read(f)) ? QStringLiteral("1") : QStringLiteral("0");
            break;
        case TreatmentField::Kind::Guarded:
            // This reads the guard's value stored earlier in this pass. Since Clear emptied
            // everything, a guard numbered after this field would still read empty, and the text
            // would stay empty.
            if (m_values[f.guard - 1] == QLatin1String("1"))
                m_values[f.number - 1] = read(f);
            break;
        case TreatmentField::Kind::Text:
            m_values[f.number - 1] = read(f);
            break;
        }
    }
}

void clsSaveTreatmentRecord::CopyToSheet(const std::function<void(const TreatmentField&, const QString&)>& write) const
{
    for (const TreatmentField& f : kFields) {
        if (f.control == TreatmentField::ControlKind::Context)
            continue;
        // Unlike FillFromSheet, this uses isTicked, so a loaded check value such as "2" still
        // shows its guarded text.
        if (f.kind == TreatmentField::Kind::Guarded && !isTicked(m_values[f.guard - 1]))
            continue;
        write(f, m_values[f.number - 1]);
    }
}

QStringList clsSaveTreatmentRecord::saveValues() const
{
    QStringList out = values();
    for (const TreatmentField& f : kFields)
        if (f.kind == TreatmentField::Kind::Guarded && !isTicked(m_values[f.guard - 1]))
            out[f.number - 1].clear();
    return out;
}

void clsSaveTreatmentRecord::SaveDialysisTreatmentRecord()
{
    // This always saves the program-wide record, whichever instance it is called on.
    gTreatmentRecord().SaveDialysisTreatmentRecord(TreatmentRecord::sessionConnection());
}

void clsSaveTreatmentRecord::SaveDialysisTreatmentRecord(db::Connection& conn) const
{
    conn.Execute(db::SpCall(TreatmentRecord::SaveProc, saveValues()));
}

bool clsSaveTreatmentRecord::UpdateDialysisTreatmentRecord(const QString& idnum, const QString& requestNum)
{
    return UpdateDialysisTreatmentRecord(TreatmentRecord::sessionConnection(), idnum, requestNum);
}

bool clsSaveTreatmentRecord::UpdateDialysisTreatmentRecord(db::Connection& conn, const QString& idnum,
                                                           const QString& requestNum)
{
    // The server compares the keys without regard to trailing blanks.
    db::Recordset rs = conn.Execute(QStringLiteral("SELECT * FROM velmora..tbVelmoraResultEntry "
                                                   "WHERE IdNum = ? AND RequestNum = ?"),
                                    { idnum, requestNum });
    // Read every column before touching the record: a row that lacks one fails
    // the load without leaving a half-filled record behind.
    std::array<QString, FieldCount> loaded;
    if (!rs.EOF_())
        for (const TreatmentField& f : kFields)
            loaded[f.number - 1] = rs.Text(QLatin1String(f.name));
    // The record is cleared whether or not a row was found; only the recordset's first row is
    // used.
    Clear();
    if (rs.EOF_())
        return false;
    m_values = loaded;
    return true;
}

clsSaveTreatmentRecord& gTreatmentRecord()
{
    // The record is created on the first call and kept for the rest of the program.
    static std::unique_ptr<clsSaveTreatmentRecord> record;
    if (!record)
        record = std::make_unique<clsSaveTreatmentRecord>();
    return *record;
}

namespace TreatmentRecord {

db::Connection& sessionConnection()
{
    // The pointer is checked on each call, so a null connection raises db::DbError instead of
    // being dereferenced.
    if (!Global::DbConnection)
        throw db::DbError(QStringLiteral("There is no database connection."));
    return *Global::DbConnection;
}

} // namespace TreatmentRecord
