#include "RequestingDoctor.h"
#include "platform/components/CodeSearch.h"
#include "platform/ui/TextBox.h"
#include "shell/Global.h"

namespace RequestingDoctor {

CodeResult LookUpCode(ui::TextBox* codeBox, ui::TextBox* nameBox)
{
    if (codeBox->text() == QLatin1String("0")) {
        // The name is typed freely: over the one shown, not after it.
        nameBox->setEnabled(true);
        nameBox->setFocus();
        nameBox->selectAll();
        return CodeResult::FreeName;
    }
    components::CodeSearch& search = *Global::CodeSearch;
    search.SearchMode(true);
    if (!search.SearchListing(codeBox->text(), components::CodeSearch::ListingDoctor))
        return CodeResult::NotFound;
    const auto& d = search.DoctorRecord;
    nameBox->setText(QStringLiteral("DR. ") + d.FirstName + QLatin1Char(' ') + d.LastName);
    codeBox->setText(d.ResultCode);
    return CodeResult::Found;
}

bool PickByName(ui::TextBox* codeBox, ui::TextBox* nameBox)
{
    components::CodeSearch& search = *Global::CodeSearch;
    // The doctors are listed by code and last name. A name box showing the
    // doctor of the code box ("RAMON T. VILLANUEVA", "DR. Villanueva,Ramon")
    // is searched by his last name, which lists him; a name typed freely is
    // searched as typed.
    QString text = nameBox->text();
    if (search.FindListing(codeBox->text(), components::CodeSearch::ListingDoctor)
        && !search.DoctorRecord.LastName.isEmpty()
        && text.contains(search.DoctorRecord.LastName, Qt::CaseInsensitive))
        text = search.DoctorRecord.LastName;
    if (!search.SearchListing(text, components::CodeSearch::ListingDoctor))
        return false;
    const auto& d = search.DoctorRecord;
    nameBox->setText(QStringLiteral("DR. ") + d.LastName + QLatin1Char(',') + d.FirstName + QLatin1Char(' ')
                     + d.MiddleName);
    codeBox->setText(d.ResultCode);
    return true;
}

} // namespace RequestingDoctor
