/*
 * Fills the generator's options with fixed counts of patients, admissions, requests, slips, stock
 * movements and the rest, each small enough that the whole history generates in seconds.
 */
#include "SmallHospital.h"

namespace testsupport {

hisdb::GeneratorOptions smallHospitalWithHistory()
{
    hisdb::GeneratorOptions o;
    o.patients = 600;
    o.admissions = 900;
    o.outPatients = 200;
    o.requestLines = 6000;
    o.currentAdmissions = 20;
    o.dialysisRequests = 3000;
    o.chargeSlips = 1500;
    o.receivableSlips = 600;
    o.assessments = 100;
    o.results = 100;
    o.charts = 50;
    o.dischargeNotices = 50;
    o.wardRequests = 50;
    o.cashPatients = 300;
    o.stockMovements = 6000;
    o.longStayLines = 50;
    return o;
}

} // namespace testsupport
