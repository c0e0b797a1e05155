#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

namespace db { class Connection; }

// The dialysis context: the current dialysis patient and request, the modes, the
// dialysis sheet and monitor records, the dialysis file and the checks that open
// the dialysis patient list, the cash patient, the request-number draw, the
// summary of medicines and a request's record status. The program reaches it
// only through HemoMain, which continues its interface with these members in
// the order below.
//
// Methods return nothing and leave their results in the properties the caller
// reads next. A property is a reader and a writer of the same name (reader
// first); writing only stores the value. Every value goes to the database bound,
// never pasted into the statement. Errors are raised (db::DbError), never
// swallowed.
class clsGlobal {
public:
    virtual ~clsGlobal() = default;

#define TQ_CTX_TEXT(name)                                                                                   \
    QString name() const { return m_##name; }                                                             \
    void name(const QString& value) { m_##name = value; }
#define TQ_CTX_VARIANT(name)                                                                                \
    QVariant name() const { return QVariant(m_##name); }                                                  \
    void name(const QVariant& value) { m_##name = value.toString(); }

    // ---- current dialysis patient ----
    TQ_CTX_TEXT(strGlobalIdnum)        // admission number (the list's "IDNUM #")
    TQ_CTX_TEXT(strGlobalHospnum)      // hospital number (the list's "HOSP. #")
    TQ_CTX_TEXT(strGlobalPatientType)  // "I", "O" or "C"

    // ---- dialysis sheet and monitor records ----
    // The 25 values of a dialysis sheet: hospital, admission and request numbers,
    // dialysis and machine numbers, patient type, the 18 sheet values from the
    // previous dry weight to the flow rate (in the order of the h... properties),
    // then the user.
    void SaveVelmoraSheet(const QStringList& values);
    // The 14 values of a monitor reading: hospital, admission and request numbers,
    // the nine readings (time, BP, CR, arterial and venous pressure, blood flow
    // rate, NP, TMP, assessment and interventions), the row and the check.
    void SaveVelmoraMonitor(const QStringList& values);
    // The admission number and the nine readings.
    void UpdateVelmoraMonitor(const QStringList& values);

    // The cash patient's StrHospNum and StrIdnum under other names.
    QString HospNum() const { return m_StrHospNum; }
    void HospNum(const QString& value) { m_StrHospNum = value; }
    QString IdNum() const { return m_StrIdnum; }
    void IdNum(const QString& value) { m_StrIdnum = value; }

    TQ_CTX_TEXT(hDialysisNumber)
    TQ_CTX_TEXT(hMachineNumber)
    // The program-wide patient type code, under this name.
    QString hPatienttype() const;
    void hPatienttype(const QString& value);
    TQ_CTX_TEXT(hPreviousDryWt)
    TQ_CTX_TEXT(hPreHDWt)
    TQ_CTX_TEXT(hWeightGain)
    TQ_CTX_TEXT(hPostHDWt)
    TQ_CTX_TEXT(hPreHDBP)
    TQ_CTX_TEXT(hPostHDBP)
    TQ_CTX_TEXT(hVascularAccess)
    TQ_CTX_TEXT(hPhysicalFindings)
    TQ_CTX_TEXT(hOrderTargetUF)
    TQ_CTX_TEXT(hOrderOthers)
    TQ_CTX_TEXT(hDialyzer)
    TQ_CTX_TEXT(HNew)
    TQ_CTX_TEXT(hReuse)
    TQ_CTX_TEXT(hHeparin)
    TQ_CTX_TEXT(hDialysisBath)
    TQ_CTX_TEXT(hAdditives)
    TQ_CTX_TEXT(hDialysate)
    TQ_CTX_TEXT(hFlowRate)

    // Counts the monitor readings of the admission and request into HMonitor.
    void CheckMonitor(const QString& StrIdnum, const QString& strRequestNum);
    int HMonitor() const { return m_HMonitor; }
    void HMonitor(int value) { m_HMonitor = value; }

    // ---- mode ----
    // Mode of the dialysis screens: true result entry, false result inquiry.
    bool Dialysis() const { return m_dialysis; }
    void Dialysis(bool value) { m_dialysis = value; }

    // Loads the sheet values of the admission's and request's stored row into the
    // twenty h... texts; no row changes nothing. A NULL column gives "".
    void UpdateDialysis(const QString& StrIdnum, const QString& strRequestNum);
    // Runs the query of the admission's monitor readings; keeps nothing.
    void UpdateMonitor(const QString& StrIdnum);
    TQ_CTX_VARIANT(hUpdateMonitor)

    // ---- dialysis file and checks ----
    // Writes the patient's dialysis file (Velmora..spKidney_DialysisFile); runs
    // inside the caller's transaction when one is open.
    void hemofilemaster(const QString& StrHospNum, const QString& StrIdnum, const QString& strDialysisNumber,
                        const QString& strFileNumber);
    // Reads the patient's dialysis number and file number ("0" for an empty
    // column). Both are cleared first, so a patient without a file never gets the
    // previous patient's numbers.
    void checkdialysisfile(const QString& StrHospNum);
    TQ_CTX_TEXT(DialysisNumber)
    // The dialysis number as the file holds it: "" for an empty column or when
    // the patient has no file (DialysisNumber reads "0" for an empty column).
    QString DialysisNumberOnFile() const { return m_DialysisNumberOnFile; }
    TQ_CTX_TEXT(filenumber)

    // Counts the dialysis requests still waiting for a result (record status
    // other than "R") into checkLogbook, as decimal text.
    void CheckHemologbook();
    TQ_CTX_TEXT(checkLogbook)
    // Counts the stored treatment records into checkTBResult, as decimal text.
    void CheckHemoTBResult();
    TQ_CTX_TEXT(checkTBResult)

    // ---- cash patient ----
    TQ_CTX_TEXT(strName)
    TQ_CTX_TEXT(strAccountName)
    TQ_CTX_TEXT(strPaddress)
    TQ_CTX_TEXT(strORRef)
    TQ_CTX_TEXT(strDoc)
    // Cash mode: true while the cash windows serve a cash patient.
    bool blnCash() const { return m_blnCash; }
    void blnCash(bool value) { m_blnCash = value; }
    TQ_CTX_VARIANT(strDoctorId)
    // Loads the cash patient's header of the request into the eleven properties
    // that follow. They are cleared first: a request without a row leaves them
    // empty rather than showing the previous cash patient.
    void LoadCashPatient(const QString& StrHospNum, const QString& strRequestNum);
    TQ_CTX_TEXT(strFirstName)
    TQ_CTX_TEXT(strLastName)
    TQ_CTX_TEXT(strMiddleName)
    TQ_CTX_TEXT(strSex)
    TQ_CTX_VARIANT(strCivilStatus)
    TQ_CTX_TEXT(strAge)
    TQ_CTX_TEXT(StrHospNum)
    TQ_CTX_VARIANT(StrIdnum)
    TQ_CTX_TEXT(strRoom)
    TQ_CTX_TEXT(strDoctor)
    TQ_CTX_TEXT(strTransdate)

    // ---- current request and the request-number draw ----
    TQ_CTX_TEXT(strRequestNumber)
    // Draws the unit's next request number into strHnumber ("TQ" and the
    // counter's value before the draw), in one statement, so two workstations
    // never get the same number. A missing counter row raises an error and leaves
    // strHnumber as it was.
    void strHemoRequesNum();
    // The draw itself, for saves that run without a context (charge posting).
    static QString DrawRequestNumber(db::Connection& conn);
    TQ_CTX_TEXT(strHnumber)

    // ---- summary of medicines ----
    // Stores one line of the admission's summary of medicines (spKidney_SaveSummaryMeds)
    // on the context's connection, inside whatever transaction the caller has
    // opened there. Reports nothing itself: a refused line raises db::DbError.
    // (Implemented in HemoMainSummaryMeds.cpp.)
    void SaveSummaryMeds(const QString& StrIdnum, const QString& DateOrdered, const QString& strDrugName,
                         const QString& strDosage, const QString& strFreq, const QString& DrugDate,
                         const QString& strRow);
    // Whether a summary of medicines was saved for the admission and how many
    // lines to number: the saved lines, or else the admission's medicines.
    void CheckSummary(const QString& StrIdnum);
    bool blnCheckSummary() const { return m_blnCheckSummary; }
    void blnCheckSummary(bool value) { m_blnCheckSummary = value; }
    int CountSummary() const { return m_countSummary; }
    void CountSummary(int value) { m_countSummary = value; }

    // ---- record status ----
    // Reads the record status of the admission's log-book row with that
    // reference ("R" = result entered); "" when the status is empty or no row
    // matches.
    void CheckRecordstatus(const QString& StrIdnum, const QString& StrRefnum);
    TQ_CTX_TEXT(Recordstatus)

    // ---- cash cancel ----
    // Cancels the cash communication of that reference after "Are You Sure?"; a
    // reference with no communication is said so and nothing is sent.
    void GetPatientIdnum(const QString& StrRefnum);
    TQ_CTX_TEXT(GetCashPatient)

#undef TQ_CTX_TEXT
#undef TQ_CTX_VARIANT

    // The cancel letter of a cash communication's patient id: "B" when it begins
    // with a capital T or ends with a capital B, else "I".
    static QString cashCancelLetter(const QString& idnum);

    static inline const QString ResultCountStatus = QStringLiteral("R");
    static inline const QString NoCommunicationMessage = QStringLiteral("No cash communication found for reference ");

protected:
    db::Connection& conn() const;
    db::Connection* m_conn = nullptr;

private:
    QString m_strGlobalIdnum, m_strGlobalHospnum, m_strGlobalPatientType;
    QString m_hDialysisNumber, m_hMachineNumber, m_hPreviousDryWt, m_hPreHDWt, m_hWeightGain, m_hPostHDWt,
        m_hPreHDBP, m_hPostHDBP, m_hVascularAccess, m_hPhysicalFindings, m_hOrderTargetUF, m_hOrderOthers,
        m_hDialyzer, m_HNew, m_hReuse, m_hHeparin, m_hDialysisBath, m_hAdditives, m_hDialysate, m_hFlowRate;
    int m_HMonitor = 0;
    bool m_dialysis = false;
    QString m_hUpdateMonitor;
    QString m_DialysisNumber, m_DialysisNumberOnFile, m_filenumber, m_checkLogbook, m_checkTBResult;
    QString m_strName, m_strAccountName, m_strPaddress, m_strORRef, m_strDoc;
    bool m_blnCash = false;
    QString m_strDoctorId;
    QString m_strFirstName, m_strLastName, m_strMiddleName, m_strSex, m_strCivilStatus, m_strAge, m_StrHospNum,
        m_StrIdnum, m_strRoom, m_strDoctor, m_strTransdate;
    QString m_strRequestNumber, m_strHnumber;
    bool m_blnCheckSummary = false;
    int m_countSummary = 0;
    QString m_Recordstatus, m_GetCashPatient;
};
