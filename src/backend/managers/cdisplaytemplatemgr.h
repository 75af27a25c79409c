#ifndef LUMORA_CDISPLAYTEMPLATEMGR_H
#define LUMORA_CDISPLAYTEMPLATEMGR_H

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class CSwordModuleInfo;

/**
 * Holds the display templates (files "*.tmpl" of the installed and of the
 * user's template folder) and fills them with rendered content.
 * Made once through CPointers::displayTemplateManager().
 */
class CDisplayTemplateMgr {
public:
    /** Description of one page. */
    struct Settings {
        /** Works shown; more than one makes a table with one column per work. */
        QList<CSwordModuleInfo*> modules;
        QString title;
        /** Page language; "en" when empty. */
        QString langAbbrev;
        /** "ltr" or "rtl". */
        QString pageDirection = QStringLiteral("ltr");
        /** Page type; worked out from modules when empty. */
        QString displayTypeId;
    };

    CDisplayTemplateMgr();

    /** Template names (file names), sorted. */
    QStringList availableTemplates() const;

    /**
     * The template called name (or the default one when it is not loaded)
     * with its placeholders filled.
     */
    QString fillTemplate(const QString& name, const QString& content,
                         const Settings& settings) const;

    /** "Blue.tmpl", used when a requested template is not loaded. */
    static QString defaultTemplate();

private:
    void loadTemplates();

    QMap<QString, QString> m_templateMap;
};

#endif
