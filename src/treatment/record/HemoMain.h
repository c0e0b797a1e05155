#pragma once
#include "platform/components/Component.h"
#include <QString>

namespace db { class Connection; }

// The dialysis main component: the package being built, then the dialysis
// context shared by the dialysis screens and a few other windows. Callers bind
// to its members in the order they are declared here, so members are added in
// their place, never at the end. A property is a reader and a writer of the
// same name (reader first); writing only stores the value.
class HemoMain : public components::Component {
public:
    static constexpr const char* ClassName = "Halvern.clshemomain";
    QString className() const override { return QString::fromLatin1(ClassName); }

    // ---- package members ----
    // The program's database connection, given once at start-up; every statement
    // of the component runs on it.
    void SQLConnection(db::Connection* conn) { m_conn = conn; }

    // ---- dialysis context ----
    // Mode of the dialysis screens: true result entry, false result inquiry.
    bool Dialysis() const { return m_dialysis; }
    void Dialysis(bool value) { m_dialysis = value; }

    // Counts the dialysis requests still waiting for a result (record status
    // other than "R") into checkLogbook, as decimal text.
    void CheckHemologbook();
    QString checkLogbook() const { return m_checkLogbook; }
    void checkLogbook(const QString& value) { m_checkLogbook = value; }
    // Counts the stored treatment records into checkTBResult, as decimal text.
    void CheckHemoTBResult();
    QString checkTBResult() const { return m_checkTBResult; }
    void checkTBResult(const QString& value) { m_checkTBResult = value; }

    // Cash mode: true while the cash windows serve a cash patient.
    bool blnCash() const { return m_blnCash; }
    void blnCash(bool value) { m_blnCash = value; }

    // Whether a summary of medicines was saved for the admission and how many
    // lines to number: the saved lines, or else the admission's medicines.
    void CheckSummary(const QString& StrIdnum);
    bool blnCheckSummary() const { return m_blnCheckSummary; }
    void blnCheckSummary(bool value) { m_blnCheckSummary = value; }
    int CountSummary() const { return m_countSummary; }
    void CountSummary(int value) { m_countSummary = value; }

private:
    db::Connection& conn() const;

    db::Connection* m_conn = nullptr;
    bool m_dialysis = false;
    QString m_checkLogbook;
    QString m_checkTBResult;
    bool m_blnCash = false;
    bool m_blnCheckSummary = false;
    int m_countSummary = 0;
};
