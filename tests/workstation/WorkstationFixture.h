/*
 * Seeds a test database with a small hospital that the workstation tests read. Every row goes
 * through one helper lambda that hands the statement to testsupport::exec on the given connection.
 * Reference rows go in first: staff, rights, doctors, the station, rooms, civil statuses, ways of
 * admission and the diet. Patient masters follow, then admissions, their tbpatient2 clearance
 * rows, out-patient visits, departments, exams, the medicine log book and the bills. The tests
 * compare against these exact values: names, totals, dates and clearance flags.
 */
#pragma once
// A small hospital for the patient list and workstation tests: two nurses (one
// without the right to view results), three doctors, rooms, and these patients:
//
//   H1 Dela Cruz, Juan Santos  in-patient 5001 current (room 301, class C, diet,
//                              bill 1500 + doctor's fee), 5002 previous
//   H2 Dela Paz, Maria         in-patient 5003 current, account closed, no bill
//   H3 Reyes, Ana Lim          out-patient 7001B current (bill 300, cleared), 7004B previous
//   H4 Walker, Tom             out-patient 7002B walk-in on his own account
//   H5 Omar, Ben               out-patient 7003B current, account closed
//   (H6)                       in-patient 5009 whose patient master is missing
#include "TestSupport.h"

namespace fixture {

inline void seedWorkstation(db::Connection& c)
{
    // The parameter list defaults to empty, so a statement with its values written inline needs no
    // second argument; every call below is written that way.
    auto run = [&c](const char* sql, const QVariantList& p = {}) { testsupport::exec(c, QString::fromUtf8(sql), p); };
    // Employee 1001 is the nurse whose rights the tests change; 1002 never has right 10.
    run("INSERT INTO PASSWORD..tbPasswordMaster (EMPLOYEEID, FirstName, LastName, Initial) VALUES "
        "('1001','Maria','Reyes','MR'), ('1002','Jose','Cruz','JC')");
    // Rights are a '|'-separated string; 1001 holds 10 and 1002 does not, and the tests reset 1001
    // to '|1|3|10' before each case.
    run("INSERT INTO STATION..tbNurseUserRights (EmployeeID, EmployeeRights) VALUES ('1001','|1|3|10'), ('1002','|1|3')");
    // D3's empty middle name is why the out-patient header shows "Arturo Mendoza" with no initial,
    // while D1 becomes "Ramon T. Villanueva".
    run("INSERT INTO BUILD_FILE..tbCoDoctor (DoctorID, LastName, FirstName, MiddleName) VALUES "
        "('D1','Villanueva','Ramon','Tolentino'), ('D2','Santiago','Carmela','Abad'), ('D3','Mendoza','Arturo','')");
    run("INSERT INTO BUILD_FILE..tbCoStation (StationID, Station) VALUES ('3S','Third floor south')");
    run("INSERT INTO BUILD_FILE..tbCoRoom (RoomID, RoomClassID, StationID) VALUES ('301','C','3S'), ('205','B','3S')");
    run("INSERT INTO BUILD_FILE..tbCoCivilStatus (CivilStatusID, Description) VALUES ('1','Single'), ('2','Married')");
    run("INSERT INTO BUILD_FILE..tbCoHowAdmitted (HowAdmittedID, Description) VALUES ('1','Ambulatory'), ('2','Wheelchair')");
    run("INSERT INTO BUILD_FILE..tbCoDiet (DietID, Diet) VALUES ('RD','Renal diet')");
    // H1's first name carries trailing spaces, yet the header expects "Dela Cruz ,Juan Santos".
    // H5's account number 'C01' differs from his hospital number. H2 and H4 leave address parts
    // NULL.
    run("INSERT INTO PATIENT_DATA..tbMaster (HospNum, LastName, FirstName, MiddleName, Sex, BirthDate, BloodType, "
        "CivilStatus, HouseStreet, Barangay, Town, Province, AccountNum) VALUES "
        "('H1','Dela Cruz','Juan  ','Santos','M','1950-02-03','O+','2','12 Mabini St','San Roque','Velmora','Riverside','H1'),"
        "('H2','Dela Paz','Maria','','F','1961-07-15','A+','1','4 Luna St',NULL,'Velmora',NULL,'H2'),"
        "('H3','Reyes','Ana','Lim','F','1975-11-30','B+','1','8 Rizal Ave','Poblacion','Velmora','Riverside','H3'),"
        "('H4','Walker','Tom','','M','1980-01-01',NULL,'1',NULL,NULL,'Velmora',NULL,'H4'),"
        "('H5','Omar','Ben','','M','1970-05-05',NULL,'2',NULL,NULL,'Velmora',NULL,'C01')");
    // 5001 clears every department except CT (OkeyCT 0), so only a CT order is refused. 5002 is
    // discharged at 14:15, shown as 02:15PM. 5003 has a BillingDate, which the tests treat as a
    // closed account. 5009's HospNum H6 has no master row.
    run("INSERT INTO PATIENT_DATA..tbPatient (IdNum, HospNum, AdmDate, DcrDate, BillingDate, RoomID, AttendingDr1, "
        "AttendingDr2, Age, AccountNum, Company, HowAdmitted, AdmittingDiagnosis, ChiefComplaint, AdmittingImpression, "
        "Okeylab, Okeyxray, Okeyultra, OkeyAU, OkeyCT, OkeyHS, OkeyNU, OkeyPT, OkeyRTS) VALUES "
        "('5001','H1','2026-01-10 08:30:00',NULL,NULL,'301','D1','D2','75','A5001','ACME Corp','2',"
        " 'End stage renal disease','Dyspnoea','Fluid overload',1,1,1,1,0,1,1,1,1),"
        "('5002','H1','2025-06-01 09:00:00','2025-06-05 14:15:00','2025-06-05 13:00:00','205','D2',NULL,'75','H1',NULL,'1',"
        " 'Pneumonia','Fever','Pneumonia',1,1,1,1,1,1,1,1,1),"
        "('5003','H2','2026-01-12 10:00:00',NULL,'2026-01-13 09:00:00','205','D2',NULL,'64','H2',NULL,'1',"
        " 'Hyperkalaemia','Weakness','Hyperkalaemia',1,1,1,1,1,1,1,1,1),"
        "('5009','H6','2026-01-12 10:00:00',NULL,NULL,'205','D2',NULL,'50','H6',NULL,'1','','','',1,1,1,1,1,1,1,1,1)");
    // Only 5001 and 5003 among the admissions get a tbpatient2 row. 5001's DietID 'RD' is what
    // fills "Renal diet".
    run("INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, Okeylab, Okeyxray, Okeyultra, DietID) VALUES "
        "('5001',1,1,1,'RD'), ('5003',1,1,1,NULL)");
    // billing keeps the same record for an out-patient visit
    run("INSERT INTO PATIENT_DATA..tbpatient2 (Idnum, Okeylab, Okeyxray, Okeyultra, DietID) VALUES "
        "('7001B',1,1,1,NULL), ('7002B',1,1,1,NULL), ('7003B',1,1,1,NULL), ('7004B',1,1,1,NULL)");
    // 7001B is H3's open visit with doctors D3 and D1, and 7004B is his earlier, discharged one.
    // 7002B is type 'W', the walk-in. 7003B has a BillingDate, so its account is closed.
    run("INSERT INTO PATIENT_DATA..tbOutPatient (IdNum, HospNum, AccountNum, PatientType, DoctorID1, DoctorID2, "
        "DoctorID3, AdmDate, DcrDate, BillingDate, Company, Age, ChiefComplaint, HowAdmitted, BloodPressure, "
        "Temperature, Weight) VALUES "
        "('7001B','H3','H3','O','D3','D1',NULL,'2026-01-14 07:45:00',NULL,NULL,'Riverside Mills','50',"
        " 'Scheduled hemodialysis','1','140/90','36.8','61'),"
        "('7002B','H4','H4','W','D1',NULL,NULL,'2026-01-14 08:00:00',NULL,NULL,NULL,'46','Walk-in','1','120/80','36.5','70'),"
        "('7003B','H5','C01','O','D2',NULL,NULL,'2026-01-14 08:10:00',NULL,'2026-01-14 12:00:00',NULL,'55','Check-up','1',"
        " '130/80','36.6','80'),"
        "('7004B','H3','H3','O','D3',NULL,NULL,'2025-12-01 07:45:00','2025-12-01 12:00:00','2025-12-01 13:00:00',NULL,"
        " '50','Scheduled hemodialysis','1','150/90','36.9','62')");
    // CT, PT and DN have IsOther 1 and so appear on the other-departments list; the tests find
    // them by the line's ending code.
    run("INSERT INTO STATION..tbNurseDepartment (RevenueID, ItemName, IsOther) VALUES "
        "('LB','Laboratory',0), ('CT','CT Scan',1), ('PT','Rehabilitation',1), ('DN','Dental',1)");
    // The exam codes are per department: LB 21, XR 1 and US 7. Each one is Common 'Y' and status
    // 'A'.
    run("INSERT INTO STATION..tbNurseExam (RevenueID, Code, Description, SectionCode, Status, Common) VALUES "
        "('LB','21','CREATININE','CHE','A','Y'), ('XR','1','CHEST PA',NULL,'A','Y'), ('US','7','KIDNEYS',NULL,'A','Y')");
    // The 'C' record status on calcium carbonate marks it cancelled. The medicine summary leaves
    // it out, so it shows a header and two numbered lines.
    run("INSERT INTO STATION..tbNurseLogBook (HospNum, IdNum, PatientType, ItemID, Description, Dosage, Remarks, "
        "RequestDate, RevenueID, RecordStatus) VALUES "
        "('H1','5001','I','EPO4','EPOETIN ALFA 4000 IU','4000 IU','thrice weekly','2026-01-10 10:00:00','PH','P'),"
        "('H1','5001','I','FE1','IRON SUCROSE 100 MG','100 mg','weekly','2026-01-11 10:00:00','PH',' '),"
        "('H1','5001','I','CA1','CALCIUM CARBONATE','500 mg','three times a day','2026-01-11 11:00:00','PH','C')");
    // LB 1000 plus XR 500 make the hospital bill of 1500. PF1 (revenue MD, doctor D1) is the 2000
    // doctor's fee, for 3500 due in all.
    run("INSERT INTO BILLING..tbBillDailyBill (IdNum, Refnum, RevenueID, Amount, DoctorID) VALUES "
        "('5001','C1K','LB',1000,NULL), ('5001','C2K','XR',500,NULL), ('5001','PF1','MD',2000,'D1')");
    // The single out-patient charge gives 7001B its hospital bill total of 300.
    run("INSERT INTO BILLING..tbBillOPDailyOut (IdNum, Refnum, RevenueID, Amount) VALUES ('7001B','C3K','HD',300)");
}

} // namespace fixture
