// Nursing-station procedures of the patient's chart.
#include "ProcText.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/ProcRegistry.h"

// Values: admission number, reading date and time, blood pressure, temperature,
// pulse rate, respiratory rate, encoder. Stores one vital-sign reading of the
// admission; it is written inside the caller's transaction.
TQ_PROC("STATION..Nurse_UpdateVitalSigns")
{
    if (args.size() != 7)
        throw db::DbError(QStringLiteral("Procedure Nurse_UpdateVitalSigns expects 7 parameters, %1 given.")
                              .arg(args.size()));
    const QString idnum = hisdb::withoutTrailingBlanks(args[0]).trimmed();
    if (idnum.isEmpty())
        throw db::DbError(QStringLiteral("Procedure Nurse_UpdateVitalSigns: the admission number is required."));
    const QDateTime taken = db::parseDateTimeText(args[1]);
    if (!taken.isValid())
        throw db::DbError(QStringLiteral("Conversion failed when converting date and/or time from character string "
                                         "('%1').").arg(hisdb::quotedValue(args[1])));
    const QString encoder = args[6].trimmed();
    if (encoder.isEmpty())
        throw db::DbError(QStringLiteral("Procedure Nurse_UpdateVitalSigns: the encoder is required."));
    conn.Execute(QStringLiteral("INSERT INTO STATION..tbNurseVitalSigns (IdNum, VitalDate, BloodPressure, Temperature, "
                                "PulseRate, RespiratoryRate, EncodedBy) VALUES (?,?,?,?,?,?,?)"),
                 { idnum, taken.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), args[2], args[3], args[4], args[5],
                   encoder });
    return {};
}
