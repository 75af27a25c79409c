/*
 * Collects the distinct words that carry one Strong's number in a work's search hits, each with
 * the keys of the hits it occurs in. The constructor does all of it: each hit is rendered to HTML,
 * the page is scanned for matching lemma attributes, and equal words are merged. The work must
 * therefore hold its search result before an object is built. Events run during the loop, so the
 * work can vanish midway; the result list is then left empty.
 */
#include "frontend/searchdialog/strongsresultclass.h"

#include "backend/config/clmconfig.h"
#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/rendering/cdisplayrendering.h"
#include "util/tool.h"

#include <QCoreApplication>
#include <QPointer>
#include <QProgressDialog>


namespace Search {


StrongsResultClass::StrongsResultClass(CSwordModuleInfo* module, const QString& strongsNumber)
    : m_module(module), m_strongsNumber(strongsNumber) {
    initStrongsResults();
}

// Position is both input and output: it comes back at the '<' that ends the found word, so
// repeated calls with the same variable walk through the page.
QString StrongsResultClass::getStrongsNumberText(const QString& html, int& position, const QString& number) {
    int index = position == 0 ? html.indexOf(QLatin1String("<body")) : position;
    if (index < 0)
        index = 0;
    for (;;) {
        const int lemma = html.indexOf(QLatin1String("lemma="), index, Qt::CaseInsensitive);
        if (lemma < 0)
            return QString();
        const int open = html.indexOf(QLatin1Char('"'), lemma);
        if (open < 0)
            return QString();
        const int close = html.indexOf(QLatin1Char('"'), open + 2);
        if (close < 0)
            return QString();
        const QString value = html.mid(open + 1, close - open - 1);
        if (util::tool::sameStrongsNumber(value, number)) {
            // The word is the text between the end of the start tag and the next tag. When the
            // value matches in <span lemma="G25">loved</span>, "loved" is returned and position
            // points at </span>.
            const int start = html.indexOf(QLatin1Char('>'), lemma);
            if (start < 0)
                return QString();
            const int end = html.indexOf(QLatin1Char('<'), start + 1);
            if (end < 0)
                return QString();
            position = end;
            return html.mid(start + 1, end - start - 1);
        }
        // Six is the length of "lemma=", so the next search starts behind the attribute that did
        // not match.
        index = lemma + 6;
    }
}

void StrongsResultClass::initStrongsResults() {
    // Events are processed: a reload of the library may delete the work.
    const QPointer<CSwordModuleInfo> alive(m_module);
    Rendering::CDisplayRendering render(CLMConfig::getDisplayOptionDefaults(),
                                        CLMConfig::getFilterOptionDefaults());
    const QList<CSwordModuleInfo*> works{m_module};
    const Rendering::CTextRendering::KeyTreeItem::Settings settings(
        false, Rendering::CTextRendering::KeyTreeItem::Settings::KeyFaceVerseNumber);

    // Copied: a search over the bus meanwhile would replace the work's list.
    // Verses are read at their positions, not through their shown texts.
    const QStringList keys = m_module->searchResultKeys();
    const QVector<long> places = m_module->searchResultIndices();
    if (keys.isEmpty())
        return;
    // Positions are used when there is exactly one for each key; otherwise the key texts serve.
    const bool byPlace = places.size() == keys.size();

    QCoreApplication::processEvents();
    m_results.clear();
    if (!alive) {
        m_module = nullptr;
        return;
    }
    // The null button text leaves out a cancel button, so the loop ends early just when the work
    // is gone.
    QProgressDialog progress(QCoreApplication::translate("QObject", "Parsing Strong's Numbers"),
                             QString(), 0, keys.size());
    progress.setWindowModality(Qt::ApplicationModal);
    progress.show();
    progress.raise();
    for (int i = 0; i < keys.size(); ++i) {
        progress.setValue(i);
        QCoreApplication::processEvents();
        // Checked after setValue() and processEvents(), since both can run events for a modal
        // dialog, and before the work is used again.
        if (!alive) {
            m_module = nullptr;
            m_results.clear();
            return;
        }
        const QString key = byPlace ? m_module->verseReference(places.at(i)) : keys.at(i);
        const QString html = render.renderSingleKey(key, works, settings);
        int position = 0;
        for (;;) {
            const QString word = getStrongsNumberText(html, position, m_strongsNumber);
            if (word.isEmpty())
                break;
            bool found = false;
            // New words go to the end, which keeps the order of first finding. A word met twice in
            // one verse and once in another counts two keys.
            for (StrongsResult& result : m_results) {
                if (result.keyText() == word) {
                    result.addKeyName(key);
                    found = true;
                    break;
                }
            }
            if (!found)
                m_results.append(StrongsResult(word, key));
        }
    }
}

} // namespace Search
