#ifndef LUMORA_FRONTEND_SEARCHDIALOG_STRONGSRESULTCLASS_H
#define LUMORA_FRONTEND_SEARCHDIALOG_STRONGSRESULTCLASS_H

#include "frontend/searchdialog/strongsresult.h"

#include <QList>
#include <QString>

class CSwordModuleInfo;

namespace Search {

/// All words that carry one Strong's number in the hits of one work, in
/// the order they were first found.
class StrongsResultClass {
public:
    StrongsResultClass(CSwordModuleInfo* module, const QString& strongsNumber);

    QString keyText(int index) const { return m_results.at(index).keyText(); }
    int keyCount(int index) const { return m_results.at(index).keyCount(); }
    QStringList* getKeyList(int index) { return m_results[index].getKeyList(); }
    int Count() const { return m_results.size(); }

    /// The next word whose lemma attribute is exactly the number, from
    /// position on (the page's body when 0); empty when there is none.
    static QString getStrongsNumberText(const QString& html, int& position, const QString& number);

private:
    void initStrongsResults();

    QList<StrongsResult> m_results;
    CSwordModuleInfo* m_module;
    QString m_strongsNumber;
};

} // namespace Search

#endif
