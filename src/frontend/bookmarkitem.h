#ifndef LUMORA_FRONTEND_BOOKMARKITEM_H
#define LUMORA_FRONTEND_BOOKMARKITEM_H

#include <QString>

/// One reference carried by a drag: a work name, a key and a description.
class BookmarkItem {
public:
    BookmarkItem() = default;
    BookmarkItem(QString module, QString key, QString description)
        : m_moduleName(std::move(module)), m_key(std::move(key)),
          m_description(std::move(description)) {}

    const QString& module() const { return m_moduleName; }
    const QString& key() const { return m_key; }
    const QString& description() const { return m_description; }

private:
    QString m_moduleName;
    QString m_key;
    QString m_description;
};

#endif
