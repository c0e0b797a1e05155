/*
 * Builds the values the radiology and heart-station reports need from plain inputs. Section picks
 * the labels of a radiology page, and RadiologyValues lays them out with the selected result in
 * the report's order. InterpretationText strips rich text. HeartReportFor picks the
 * stored-procedure call, report file, caption and value list by form letter.
 */
#include "ResultPrints.h"
#include "platform/format/RtfText.h"

namespace ResultPrints {

QString InterpretationText(const QString& stored)
{
    // Text that RtfText does not recognise as rich text is returned unchanged.
    return RtfText::isRtf(stored) ? RtfText::toPlainText(stored) : stored;
}

RadiologySection Section(int page)
{
    const QString interpretation = QStringLiteral("INTERPRETATION");
    // Only pages 1 and 2 are matched; 0 and any other page fall through to the X-ray section.
    switch (page) {
    case 1:
        return { QStringLiteral("UL"), QStringLiteral("ULTRASOUND SECTION"), interpretation,
                 QStringLiteral("Ultrasonologist") };
    case 2:
        return { QStringLiteral("CT"), QStringLiteral("CT-SCAN SECTION"), interpretation, QStringLiteral("Radiologist") };
    default:
        return { QStringLiteral("XR"), QStringLiteral("RADIOLOGY SECTION"), interpretation,
                 QStringLiteral("Radiologist") };
    }
}

QVariantList RadiologyValues(const RadiologySection& section, const QString& hospitalName,
                             const QString& hospitalAddress, const QString& employeeCode, const RadiologyResult& result)
{
    // Counting from 1, employee code appears twice at positions 4 and 6, transaction number at 5
    // and 11, and result date at 8 and 13.
    return { section.title,          hospitalName,          hospitalAddress,    employeeCode,
             result.transactionNumber, employeeCode,        section.signatory,  result.resultDate,
             result.admissionNumber, section.code,          result.transactionNumber, section.reportTitle,
             result.resultDate };
}

HeartReport HeartReportFor(const QString& form, const QString& requestNumber, const QString& cardiologistCode,
                           const QString& hospitalAddress, const QString& employeeName, const HeartPatient& p)
{
    HeartReport r;
    // The address is trimmed once and reused by all four forms.
    const QString address = hospitalAddress.trimmed();
    if (form == QLatin1String("A")) {
        // The 2D echo call is the only one given patient details. It takes the master address,
        // while the report values take the header-load address.
        r.statement = db::SpCall(QStringLiteral("STATION..sp_Nurse_Get_2dechoResults"),
                                 { requestNumber, cardiologistCode, p.name, p.age, p.sex, p.civilStatus, p.room,
                                   p.masterAddress });
        r.file = QStringLiteral("2decho1.RPT");
        r.caption = QStringLiteral("View 2decho Result");
        r.values = { address, requestNumber, employeeName, p.name, p.age, p.sex, p.civilStatus, p.room,
                     p.secondDoctor, cardiologistCode, p.address, p.hospitalNumber };
    } else if (form == QLatin1String("B")) {
        r.statement = db::SpCall(QStringLiteral("STATION..sp_Nurse_GetVenousDuplexResult"), { requestNumber });
        r.file = QStringLiteral("rptVenousLower.RPT");
        r.caption = QStringLiteral("View Venous Duplex Lower Result");
        // Empty strings keep the value positions fixed where this form has no data to supply.
        r.values = { requestNumber, address, employeeName, p.name, p.age, p.sex, QString(), p.secondDoctor, p.room,
                     cardiologistCode, p.address };
    } else if (form == QLatin1String("C")) {
        r.statement = db::SpCall(QStringLiteral("STATION..sp_Nurse_GetCerebroResult"), { requestNumber });
        r.file = QStringLiteral("rptcerebro.RPT");
        r.caption = QStringLiteral("View Cerebro Result");
        r.values = { address, requestNumber, employeeName, p.name, p.age, p.sex, QString(), p.secondDoctor, p.room,
                     cardiologistCode, p.address, p.hospitalNumber };
    } else if (form == QLatin1String("D")) {
        r.statement = db::SpCall(QStringLiteral("STATION..sp_Nurse_GetECGResult"), { requestNumber });
        r.file = QStringLiteral("rptECG.RPT");
        r.caption = QStringLiteral("View ECG Result");
        r.values = { address, requestNumber, employeeName, p.hospitalNumber, p.name, p.age, p.sex, p.room, QString(),
                     cardiologistCode, p.address };
    } else {
        // An unknown letter, including a lower-case one, returns the unfilled report with valid
        // still false.
        return r;
    }
    r.valid = true;
    return r;
}

} // namespace ResultPrints
