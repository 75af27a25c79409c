#ifndef LUMORA_FRONTEND_SEARCHDIALOG_STRONGSRESULT_H
#define LUMORA_FRONTEND_SEARCHDIALOG_STRONGSRESULT_H

#include <QString>
#include <QStringList>

namespace Search {

/// One word found for a Strong's number, with the hit keys it occurs in.
class StrongsResult {
public:
    StrongsResult() = default;
    StrongsResult(const QString& word, const QString& firstKey) : m_word(word), m_keys{firstKey} {}

    QString keyText() const { return m_word; }
    int keyCount() const { return m_keys.size(); }
    /// Appends the key unless it is listed already.
    void addKeyName(const QString& key) {
        if (!m_keys.contains(key))
            m_keys.append(key);
    }
    QStringList* getKeyList() { return &m_keys; }

private:
    QString m_word;
    QStringList m_keys;
};

} // namespace Search

#endif
