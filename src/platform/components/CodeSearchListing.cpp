/*
 * Runs the look-ups of CodeSearch against the master tables. `listing` builds the pick-list rows
 * of a kind by prefix match, and `read` fetches one entry by exact code and copies it into that
 * kind's record member. FindListing is `read` alone, inactive entries included. SearchListing
 * first tries `read` on active entries and, failing that, opens a PickListDialog fed by `listing`
 * and reads back the code picked. Every statement goes through components::query on conn(), and
 * `read` changes a record only when it finds the entry, so a failed look-up leaves the previous
 * result in place.
 */
#include "CodeSearch.h"
#include "ComponentQuery.h"
#include "PickListDialog.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerText.h"
#include "platform/ui/Forms.h"
#include <memory>

namespace components {

db::Recordset CodeSearch::listing(int kind, const QString& text) const
{
    // One pattern is built from the trimmed text and bound to every column a kind matches on; each
    // statement declares the backslash as its escape character. SearchListing also calls this with
    // an empty text to learn whether a department has any items.
    const QString like = db::likePrefix(text.trimmed());
    // Doctors are matched by code or last name, active ones only, and listed by name with the code
    // breaking ties.
    if (kind == ListingDoctor)
        return components::query(conn(),
            QStringLiteral("SELECT DoctorID AS Code, LastName, FirstName, isnull(MiddleName, '') AS MiddleName "
                           "FROM BUILD_FILE..tbCoDoctor WHERE Status = 'A' "
                           "AND (DoctorID LIKE ? ESCAPE '\\' OR LastName LIKE ? ESCAPE '\\') "
                           "ORDER BY LastName, FirstName, DoctorID"),
            { like, like });
    // Only the items of the department in OtherSectionID, trimmed, are listed, so that id must be
    // set before a kind 21 look-up.
    if (kind == ListingSectionItems)
        return components::query(conn(),
            QStringLiteral("SELECT ItemID AS Code, Description, RateA, RateB, RateC, RateD, RateE, RateH "
                           "FROM BUILD_FILE..tbCoOtherRevenue WHERE RevenueID = ? AND Status = 'A' "
                           "AND (ItemID LIKE ? ESCAPE '\\' OR Description LIKE ? ESCAPE '\\') "
                           "ORDER BY Description, ItemID"),
            { m_otherSectionId.trimmed(), like, like });
    // Both exam kinds read one table and differ only in the department examDepartment binds.
    if (kind == ListingLabExams || kind == ListingXRayExams)
        return components::query(conn(),
            QStringLiteral("SELECT Code, Description FROM STATION..tbNurseExam WHERE RevenueID = ? AND Status = 'A' "
                           "AND (Code LIKE ? ESCAPE '\\' OR Description LIKE ? ESCAPE '\\') "
                           "ORDER BY Description, Code"),
            { examDepartment(kind), like, like });
    // Towns carry no status filter: every town whose zip code, town or province begins with the
    // text is listed.
    if (kind == ListingAddress)
        return components::query(conn(),
            QStringLiteral("SELECT ZipCode AS Code, Town, Province FROM BUILD_FILE..tbCoAddress "
                           "WHERE ZipCode LIKE ? ESCAPE '\\' OR Town LIKE ? ESCAPE '\\' OR Province LIKE ? ESCAPE '\\' "
                           "ORDER BY Town, Province, ZipCode"),
            { like, like, like });
    // Civil statuses carry no status filter and are listed by code rather than by description.
    if (kind == ListingCivilStatus)
        return components::query(conn(),
            QStringLiteral("SELECT CivilStatusID AS Code, Description FROM BUILD_FILE..tbCoCivilStatus "
                           "WHERE CivilStatusID LIKE ? ESCAPE '\\' OR Description LIKE ? ESCAPE '\\' "
                           "ORDER BY CivilStatusID"),
            { like, like });
    if (kind == ListingDosage)
        return components::query(conn(),
            QStringLiteral("SELECT DosageID AS Code, Dosage, isnull(Frequency, '') AS Frequency "
                           "FROM BUILD_FILE..tbCoDosage WHERE Status = 'A' "
                           "AND (DosageID LIKE ? ESCAPE '\\' OR Dosage LIKE ? ESCAPE '\\') ORDER BY Dosage, DosageID"),
            { like, like });
    if (kind == ListingDiet)
        return components::query(conn(),
            QStringLiteral("SELECT DietID AS Code, Diet, isnull(Remarks, '') AS Remarks FROM BUILD_FILE..tbCoDiet "
                           "WHERE DietID LIKE ? ESCAPE '\\' OR Diet LIKE ? ESCAPE '\\' ORDER BY Diet, DietID"),
            { like, like });
    // A kind outside the eight answers a default Recordset without querying.
    return db::Recordset();
}

// Any kind other than 18 gets "XR"; callers only pass 18 or 29.
QString CodeSearch::examDepartment(int kind)
{
    return kind == ListingLabExams ? QStringLiteral("LB") : QStringLiteral("XR");
}

// A blank or all-space code returns false before any query, leaving every record untouched.
// `activeOnly` appends the Status filter only to the doctor, section item, exam and dosage
// statements; towns, civil statuses and diets are looked up the same way either way.
bool CodeSearch::read(int kind, const QString& code, bool activeOnly)
{
    const QString key = code.trimmed();
    if (key.isEmpty())
        return false;
    const QString active = activeOnly ? QStringLiteral(" AND Status = 'A'") : QString();
    if (kind == ListingDoctor) {
        db::Recordset rs = components::query(conn(),
            QStringLiteral("SELECT DoctorID, LastName, isnull(FirstName, '') AS FirstName, "
                           "isnull(MiddleName, '') AS MiddleName FROM BUILD_FILE..tbCoDoctor WHERE DoctorID = ?")
                + active,
            { key });
        // No row: false, and DoctorRecord keeps whatever an earlier look-up left in it.
        if (rs.EOF_())
            return false;
        // The code is stored as the table returns it, while the names are trimmed.
        DoctorRecord = { rs.Text("DoctorID"), rs.Text("LastName").trimmed(), rs.Text("FirstName").trimmed(),
                         rs.Text("MiddleName").trimmed() };
        return true;
    }
    if (kind == ListingSectionItems) {
        // Looks in the same department as the kind 21 listing: an OtherSectionID of " ABC " is
        // bound as "ABC".
        db::Recordset rs = components::query(conn(),
            QStringLiteral("SELECT ItemID, Description, RateA, RateB, RateC, RateD, RateE, RateH, "
                           "isnull(FixRate, '') AS FixRate FROM BUILD_FILE..tbCoOtherRevenue "
                           "WHERE RevenueID = ? AND ItemID = ?")
                + active,
            { m_otherSectionId.trimmed(), key });
        if (rs.EOF_())
            return false;
        // The six rates are read as numbers; a null FixRate comes back as "".
        OtherRevenueRecord = { rs.Text("ItemID"), rs.Text("Description").trimmed(), rs.Num("RateA"), rs.Num("RateB"),
                               rs.Num("RateC"), rs.Num("RateD"), rs.Num("RateE"), rs.Num("RateH"),
                               rs.Text("FixRate").trimmed() };
        return true;
    }
    if (kind == ListingLabExams || kind == ListingXRayExams) {
        db::Recordset rs = components::query(conn(),
            QStringLiteral("SELECT Code, Description, isnull(SectionCode, '') AS SectionCode FROM STATION..tbNurseExam "
                           "WHERE RevenueID = ? AND Code = ?")
                + active,
            { examDepartment(kind), key });
        if (rs.EOF_())
            return false;
        // One statement serves both exam kinds; only the laboratory record keeps the section code.
        if (kind == ListingLabExams)
            LABExamRecord = { rs.Text("Code"), rs.Text("Description").trimmed(), rs.Text("SectionCode").trimmed() };
        else
            XRayExamRecord = { rs.Text("Code"), rs.Text("Description").trimmed() };
        return true;
    }
    if (kind == ListingAddress) {
        db::Recordset rs = components::query(conn(),
            QStringLiteral("SELECT ZipCode, Town, Province FROM BUILD_FILE..tbCoAddress WHERE ZipCode = ?"), { key });
        if (rs.EOF_())
            return false;
        AddressRecord = { rs.Text("ZipCode"), rs.Text("Town").trimmed(), rs.Text("Province").trimmed() };
        return true;
    }
    if (kind == ListingCivilStatus) {
        db::Recordset rs = components::query(conn(),
            QStringLiteral("SELECT CivilStatusID, Description FROM BUILD_FILE..tbCoCivilStatus WHERE CivilStatusID = ?"),
            { key });
        if (rs.EOF_())
            return false;
        CivilStatusRecord = { rs.Text("CivilStatusID"), rs.Text("Description").trimmed() };
        return true;
    }
    if (kind == ListingDiet) {
        db::Recordset rs = components::query(conn(),
            QStringLiteral("SELECT DietID, Diet, isnull(Remarks, '') AS Remarks FROM BUILD_FILE..tbCoDiet "
                           "WHERE DietID = ?"),
            { key });
        if (rs.EOF_())
            return false;
        // Remarks are kept as stored, without the trimming the diet's name gets.
        DietRecord = { rs.Text("DietID"), rs.Text("Diet").trimmed(), rs.Text("Remarks") };
        return true;
    }
    if (kind == ListingDosage) {
        db::Recordset rs = components::query(conn(),
            QStringLiteral("SELECT DosageID, Dosage, isnull(Frequency, '') AS Frequency FROM BUILD_FILE..tbCoDosage "
                           "WHERE DosageID = ?")
                + active,
            { key });
        if (rs.EOF_())
            return false;
        DosageRecord = { rs.Text("DosageID"), rs.Text("Dosage").trimmed(), rs.Text("Frequency").trimmed() };
        return true;
    }
    // Unknown kinds find nothing.
    return false;
}

bool CodeSearch::FindListing(const QString& code, int kind)
{
    // Never opens a pick list and never filters on Status, so a code saved on an old record still
    // resolves.
    return read(kind, code, false);
}

bool CodeSearch::SearchListing(const QString& text, int kind)
{
    // An unknown kind is refused before any query, so it never opens an empty pick list.
    if (kind != ListingDoctor && kind != ListingSectionItems && kind != ListingLabExams && kind != ListingXRayExams
        && kind != ListingAddress && kind != ListingCivilStatus && kind != ListingDosage && kind != ListingDiet)
        return false;
    // An exact active code ends the search without a dialog: a text of " D01 " finds an active
    // doctor D01 directly.
    if (read(kind, text, true))
        return true;
    // A department that lists no services has nothing to pick from: no list.
    if (kind == ListingSectionItems && listing(kind, QString()).EOF_())
        return false;
    // Kind 21, the only kind left after the checks above, is captioned "Services".
    const QString caption = kind == ListingDoctor      ? QStringLiteral("Doctors")
        : kind == ListingLabExams                      ? QStringLiteral("Laboratory Exams")
        : kind == ListingXRayExams                     ? QStringLiteral("Xray Exams")
        : kind == ListingAddress                       ? QStringLiteral("Towns")
        : kind == ListingCivilStatus                   ? QStringLiteral("Civil Status")
        : kind == ListingDosage                        ? QStringLiteral("Dosages")
        : kind == ListingDiet                          ? QStringLiteral("Diets")
                                                       : QStringLiteral("Services");
    // The dialog gets a callback that runs `listing` for this kind with whatever text it passes,
    // and it starts from the user's text. The callback captures `this`, and the dialog is
    // destroyed when this function returns.
    auto dlg = std::make_unique<PickListDialog>(
        caption, [this, kind](const QString& t) { return listing(kind, t); }, text);
    dlg->Show();
    // The picked code is read again with the active filter, so the kind's record is filled only
    // when that read succeeds; a cancelled or invalid pick returns false.
    return dlg->Valid() && read(kind, dlg->ResultCode(), true);
}

} // namespace components
