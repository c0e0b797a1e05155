#pragma once
#include "Component.h"
#include <QString>
#include <functional>
#include <optional>

namespace components {

class SessionConnection;

// The diagnosis-code search. It is given the log-in component's connection
// object before the log-in and finds it open afterwards.
class ICDCodeSearch : public Component {
public:
    static constexpr const char* ClassName = "Pellago.ICDCodeSearch";
    QString className() const override { return QString::fromLatin1(ClassName); }

    SessionConnection* ActiveConnection() const { return m_connection; }
    void ActiveConnection(SessionConnection* conn) { m_connection = conn; }

    // Lets the user look a diagnosis up in the ICD-10 codes (a modal picker that
    // narrows the list by what is typed, code or description). True when one was
    // picked; it is then in ICDCode and ICDDescription.
    bool ValidateICDCode();
    QString ICDCode() const { return m_code; }
    // The picker's query ("##" stands for what the user types).
    static QString SearchQuery();
    QString ICDDescription() const { return m_description; }

    // The picker is one of the program's windows, which the components do not
    // know: the program hands it in. It shows `caption` over the rows of the
    // component's `query` ("##" stands for what is typed) as the window named
    // `objectName`, and answers the picked row's code, or nothing when none was
    // picked. Without it nothing is picked.
    struct Links {
        std::function<std::optional<QString>(const QString& objectName, const QString& caption, const QString& query)>
            pickCode;
    };
    static Links& links();

private:
    SessionConnection* m_connection = nullptr;
    QString m_code;
    QString m_description;
};

} // namespace components
