/*
 * Turns the search results of the works into a bar chart and an HTML table. analyse rebuilds one
 * hidden item per book, counts each work's hits by OSIS book name, then places and shows the books
 * that have hits from left to right. The work's position in m_moduleList ties everything together:
 * it selects the count, the colour and the table column. slotResized derives the common scale from
 * the scene height and the highest count, and the items read it through a pointer. reset has to
 * run before each new analyse.
 */
#include "frontend/searchdialog/csearchanalysisscene.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/searchdialog/csearchanalysisitem.h"
#include "frontend/searchdialog/csearchanalysislegenditem.h"
#include "frontend/searchdialog/csearchdialog.h"
#include "util/gui/dialogutil.h"
#include "util/gui/tool.h"

#include <QFileDialog>
#include <QTextCodec>

#include <listkey.h>
#include <versekey.h>

namespace Search {

CSearchAnalysisScene::CSearchAnalysisScene(QObject* parent) : QGraphicsScene(parent) {
    setBackgroundBrush(Qt::white);
    setSceneRect(0, 0, 1, 1);
}

// Deleting the legend also takes it out of the scene; the book items are left to the base class,
// which deletes what the scene still holds.
CSearchAnalysisScene::~CSearchAnalysisScene() { delete m_legend; }

QColor CSearchAnalysisScene::getColor(int index) {
    static const Qt::GlobalColor colours[] = {Qt::red,     Qt::darkGreen, Qt::blue,     Qt::cyan,
                                              Qt::magenta, Qt::darkRed,   Qt::darkGray, Qt::black,
                                              Qt::darkCyan, Qt::darkMagenta};
    // Work indices from 10 on, and negative ones, fall back to red, the colour of the first work.
    return QColor(index >= 0 && index < 10 ? colours[index] : Qt::red);
}

void CSearchAnalysisScene::setModules(const QList<CSwordModuleInfo*>& modules) {
    // The works are filtered before the items are made, since each item sizes its counts by the
    // length of this list. Other kinds of works get no bar and no column.
    m_moduleList.clear();
    for (CSwordModuleInfo* work : modules)
        if (work->type() == CSwordModuleInfo::Bible || work->type() == CSwordModuleInfo::Commentary)
            m_moduleList.append(work);
    for (CSearchAnalysisItem* item : m_itemList)
        delete item;
    m_itemList.clear();
    m_books.clear();
    sword::VerseKey key;
    for (int testament = 1; testament <= 2; ++testament) {
        // Book numbers start again at 1 in each testament, so the testament has to be set before
        // its book limit is read.
        key.setTestament(static_cast<char>(testament));
        for (int book = 1; book <= key.getBookMax(); ++book) {
            key.setBook(static_cast<char>(book));
            const QString osis = QString::fromUtf8(key.getOSISBookName());
            const QString name = QString::fromUtf8(key.getBookName());
            m_books.append({osis, name});
            // The item gets the addresses of the scene's members, not their values, and so follows
            // later changes of scale and works.
            auto* const item = new CSearchAnalysisItem(m_moduleList.size(), name, &m_scaleFactor, &m_moduleList);
            item->hide();
            addItem(item);
            m_itemList.insert(osis, item);
        }
    }
}

QStringList CSearchAnalysisScene::bookNames() const {
    QStringList names;
    for (const auto& book : m_books)
        names << book.second;
    return names;
}

CSearchAnalysisItem* CSearchAnalysisScene::item(const QString& bookName) const {
    // Items are stored under the OSIS name, which does not depend on the language, so a displayed
    // name is first looked up here.
    for (const auto& book : m_books)
        if (book.second == bookName)
            return m_itemList.value(book.first);
    return nullptr;
}

void CSearchAnalysisScene::analyse(const QList<CSwordModuleInfo*>& modules) {
    setModules(modules);
    const int n = m_moduleList.size();
    if (n == 0)
        return;
    m_legend = new CSearchAnalysisLegendItem(&m_moduleList);
    addItem(m_legend);
    m_legend->setRect(15, 10, 85, 12 * n + 6);
    m_legend->show();

    // Each hit counts in the book it names; hits of books outside the
    // canonical list (another versification's) are left out.
    for (int w = 0; w < n; ++w) {
        QHash<QString, int> counts;
        const sword::ListKey& hits = m_moduleList.at(w)->searchResult();
        // Entries that are not verse keys give null in the cast and are not counted; getElement
        // needs a non-const list, hence the const_cast.
        for (long i = 0; i < hits.getCount(); ++i)
            if (auto* const vk = dynamic_cast<const sword::VerseKey*>(
                    const_cast<sword::ListKey&>(hits).getElement(i)))
                ++counts[QString::fromUtf8(vk->getOSISBookName())];
        for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
            if (CSearchAnalysisItem* const item = m_itemList.value(it.key())) {
                item->setCountForModule(w, it.value());
                // One maximum for all works and books keeps the bars comparable across the whole
                // chart.
                m_maxCount = qMax(m_maxCount, it.value());
            }
    }

    // With the legend 85 wide the first book starts at 105; for three works an item is 22 wide, so
    // the next one starts at 132. Books without hits take up no room.
    int x = static_cast<int>(m_legend->rect().width()) + 15 + 5;
    for (const auto& book : m_books) {
        CSearchAnalysisItem* const item = m_itemList.value(book.first);
        if (!item->hasHitsInAnyModule())
            continue;
        item->setRect(x, 10, item->width(), item->rect().height());
        item->setToolTip(item->getToolTip());
        item->show();
        x += item->width() + 5;
    }
    setSceneRect(0, 0, x + 4 * n + 21, sceneRect().height());
    slotResized();
}

void CSearchAnalysisScene::reset() {
    // Items are only hidden and keep their counts; setModules deletes them at the next analyse.
    m_scaleFactor = 0.0;
    for (CSearchAnalysisItem* item : m_itemList)
        item->hide();
    m_maxCount = 0;
    if (m_legend) {
        m_legend->hide();
        removeItem(m_legend);
        delete m_legend;
        m_legend = nullptr;
    }
    update();
}

void CSearchAnalysisScene::resizeHeight(int height) {
    setSceneRect(0, 0, sceneRect().width(), height);
    slotResized();
}

void CSearchAnalysisScene::slotResized() {
    const double h = sceneRect().height();
    const int n = m_moduleList.size();
    // The fixed margins and the 2-pixel steps between bars are taken off first. Height 500, three
    // works and at most 20 hits give 286 / 20 = 14.3 pixels per hit. Without hits the scale is 0,
    // which avoids a division by zero.
    m_scaleFactor = m_maxCount > 0 ? (h - 10 - 10 - 90 - 100 - 2 * (n - 1)) / m_maxCount : 0.0;
    for (CSearchAnalysisItem* item : m_itemList)
        item->setRect(item->rect().x(), 10, 4 * (n - 1) + 10, h - 10 - 90);
    update();
}

QString CSearchAnalysisScene::analysisHtml() const {
    QString text = QStringLiteral("<html>\n<head>\n<title>") + tr("Lumora Search Analysis")
                   + QStringLiteral("</title>\n<style type=\"text/css\">\ntd {border:1px solid black;}\n"
                                    "th {font-size: 130%; text-align:left; vertical-align:top;}\n</style>\n"
                                    "<META http-equiv=Content-Type content=\"text/html; charset=utf-8\">"
                                    "</head>\n<body>\n<table>\n<tr><th>")
                   + tr("Search text :") + QStringLiteral("</th><th>")
                   + CSearchDialog::getSearchDialog()->searchText().toHtmlEscaped()
                   + QStringLiteral("</th></tr>\n<table>\n<tr><th align=\"left\">") + tr("Book")
                   + QStringLiteral("</th>");
    for (CSwordModuleInfo* work : m_moduleList)
        text += QStringLiteral("<th align=\"left\">") + work->name().toHtmlEscaped() + QStringLiteral("</th>");
    text += QStringLiteral("</tr>\n<tr><td align=\"left\">") + tr("Total hits") + QStringLiteral("</td>");
    // The total is the full result of the work, including hits analyse left out, so it can be
    // larger than the sum of the column below it.
    for (CSwordModuleInfo* work : m_moduleList)
        text += QStringLiteral("<td align=\"right\">") + QString::number(work->searchResult().getCount())
                + QStringLiteral("</td>");
    text += QStringLiteral("</tr>\n");
    // Unlike the chart, the table lists books without hits too, with zeros.
    for (const auto& book : m_books) {
        text += QStringLiteral("<tr><td>") + book.second.toHtmlEscaped() + QStringLiteral("</td>");
        const CSearchAnalysisItem* const item = m_itemList.value(book.first);
        for (int w = 0; w < m_moduleList.size(); ++w)
            text += QStringLiteral("<td align=\"right\">") + QString::number(item->getCountForModule(w))
                    + QStringLiteral("</td>");
        text += QStringLiteral("</tr>\n");
    }
    text += QStringLiteral("</table>\n<center>")
            + tr("Created by <a href=\"%1\">Lumora</a>").arg(QStringLiteral("https://lumora.example.org/"))
            + QStringLiteral("</center></body></html>");
    return text;
}

void CSearchAnalysisScene::saveAsHTML() {
    const QString fileName = util::getSaveFileName(nullptr, tr("Save Search Analysis"),
                                                   tr("HTML files (*.html;*.HTML;*.HTM;*.htm)"),
                                                   QFileDialog::DontConfirmOverwrite);
    // An empty name means that the file dialog was cancelled.
    if (fileName.isEmpty())
        return;
    util::tool::savePlainFile(fileName, analysisHtml(), false, QTextCodec::codecForName("UTF-8"));
}

} // namespace Search
