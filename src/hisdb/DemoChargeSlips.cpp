// Demo data of charge slips: the unit's one slip counter (shared by charge
// posting and receivables) goes on after the slips the demo has posted, the
// slips are priced as the charge window prices them, and every slip the demo
// posted stands on its patient's bill, as the unit's charge procedures put it
// there.
#include "EmbeddedDatabases.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "hisdb/procs/PatientBill.h"

namespace {

void seedChargeSlips(db::Connection& c)
{
    // The demo's posted slips run up to the named counter's value; the next
    // number handed out is the one after it.
    c.Execute(QStringLiteral("UPDATE Velmora..tbKidneyChargeSlip SET ChargeSlip = "
                             "(SELECT Value + 1 FROM Velmora..tbKidneyCounters WHERE CounterName = 'ChargeSlip') "
                             "WHERE ChargeSlip <= (SELECT Value FROM Velmora..tbKidneyCounters "
                             "WHERE CounterName = 'ChargeSlip')"));

    // The unit's lines are priced as the charge window prices them: a service
    // of fixed rate at its rate for the patient's price class (the class of the
    // line's room; "A" for an out-patient), a medicine or supply at the
    // in-patient or out-patient selling price of its stock location. A
    // cancellation reverses its line at the same price.
    c.Execute(QStringLiteral(
        "UPDATE Velmora..tbKidneyCharges SET Amount = Quantity * (SELECT CASE ifnull(CASE WHEN "
        "tbKidneyCharges.PatientType = 'I' THEN (SELECT r.RoomClassID FROM BUILD_FILE..tbCoRoom r WHERE r.RoomID = "
        "tbKidneyCharges.RoomID) END, 'A') WHEN 'B' THEN o.RateB WHEN 'C' THEN o.RateC WHEN 'D' THEN o.RateD "
        "WHEN 'E' THEN o.RateE ELSE o.RateA END FROM BUILD_FILE..tbCoOtherRevenue o WHERE o.RevenueID = "
        "tbKidneyCharges.RevenueID AND o.ItemID = tbKidneyCharges.ItemID) "
        "WHERE ifnull(LocationID, '') = '' AND EXISTS (SELECT 1 FROM BUILD_FILE..tbCoOtherRevenue o WHERE "
        "o.RevenueID = tbKidneyCharges.RevenueID AND o.ItemID = tbKidneyCharges.ItemID AND o.FixRate = 'Y')"));
    c.Execute(QStringLiteral(
        "UPDATE Velmora..tbKidneyCharges SET Amount = Quantity * (SELECT CASE WHEN tbKidneyCharges.PatientType = 'I' "
        "THEN l.SellingPriceIn ELSE l.SellingPriceOut END FROM INVENTORY..tbInvItemLocation l WHERE l.ItemID = "
        "tbKidneyCharges.ItemID AND l.LocationID = tbKidneyCharges.LocationID) "
        "WHERE EXISTS (SELECT 1 FROM INVENTORY..tbInvItemLocation l WHERE l.ItemID = tbKidneyCharges.ItemID "
        "AND l.LocationID = tbKidneyCharges.LocationID)"));

    // The lines of slips not on the bill yet, cancellations as the reversals
    // they posted.
    struct Line { QString adm, slip, dept, item, doctor, when; QVariant description; double qty, amount; bool cancel; };
    QVector<Line> lines;
    for (db::Recordset rs = c.Execute(QStringLiteral(
             "SELECT IdNum, RefNum, RevenueID, ItemID, ifnull(DoctorID, '') AS DoctorID, TransDate, Description, "
             "Quantity, Amount, TransType FROM Velmora..tbKidneyCharges k WHERE NOT EXISTS (SELECT 1 FROM "
             "BILLING..tbBillDailyBill b WHERE b.Refnum = k.RefNum AND b.IdNum = k.IdNum) AND NOT EXISTS (SELECT 1 "
             "FROM BILLING..tbBillOPDailyOut b WHERE b.Refnum = k.RefNum AND b.IdNum = k.IdNum) ORDER BY ChargeID"));
         !rs.EOF_(); rs.MoveNext())
        lines.push_back({ rs.Text("IdNum"), rs.Text("RefNum"), rs.Text("RevenueID"), rs.Text("ItemID"),
                          rs.Text("DoctorID"), rs.Text("TransDate"), rs.Value(QStringLiteral("Description")),
                          rs.Num("Quantity"), rs.Num("Amount"), rs.Text("TransType") == QLatin1String("C") });
    for (const Line& l : lines)
        hisdb::postUnitChargeToBill(c, l.adm, l.slip, l.dept, l.item, l.qty, l.amount, l.doctor, l.description, l.when,
                                    l.cancel);
}

const bool registeredDemoChargeSlips = hisdb::registerDemoSeeder(150, QStringLiteral("charge slips"), seedChargeSlips);

} // namespace
