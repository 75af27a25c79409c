/*
 * Keeps one book's hit counts by work index and paints them as overlapping bars above the book's
 * name, which is written downwards. The scene fills in the counts, shows the item if one of them
 * is not zero and sets its rectangle. Scale and work list are read through pointers into the scene
 * at each use, so a new scale needs just a repaint.
 */
#include "frontend/searchdialog/csearchanalysisitem.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "frontend/searchdialog/csearchanalysisscene.h"

#include <QPainter>
#include <QPixmap>

namespace Search {

CSearchAnalysisItem::CSearchAnalysisItem(int moduleCount, const QString& bookName, double* scaleFactor,
                                         QList<CSwordModuleInfo*>* modules)
    : m_moduleCount(moduleCount), m_bookName(bookName), m_scaleFactor(scaleFactor), m_modules(modules),
      m_counts(moduleCount, 0) {}

CSearchAnalysisItem::~CSearchAnalysisItem() = default;

void CSearchAnalysisItem::setCountForModule(int index, int count) {
    if (index >= 0 && index < m_counts.size())
        m_counts[index] = count;
}

int CSearchAnalysisItem::getCountForModule(int index) const {
    return index >= 0 && index < m_counts.size() ? m_counts.at(index) : 0;
}

bool CSearchAnalysisItem::hasHitsInAnyModule() const {
    for (int c : m_counts)
        if (c != 0)
            return true;
    return false;
}

int CSearchAnalysisItem::width() const { return m_moduleCount < 2 ? 10 : 4 * m_moduleCount + 10; }

QString CSearchAnalysisItem::getToolTip() const {
    QString text = QStringLiteral("<center><b>%1</b></center><hr/>").arg(m_bookName.toHtmlEscaped());
    text += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"3\" width=\"100%\" height=\"100%\" "
                           "align=\"center\">");
    // The work list belongs to the scene and can be emptied while the item lives on, so both
    // lengths limit the loop; the table then has no rows.
    for (int i = 0; i < m_modules->size() && i < m_counts.size(); ++i) {
        CSwordModuleInfo* const work = m_modules->at(i);
        const QColor c = CSearchAnalysisScene::getColor(i);
        const int count = m_counts.at(i);
        const long total = work->searchResultCount();
        // Without hits the share is 0 and nothing is divided; 3 hits of 12 give 25.
        const double percent = (count && total) ? 100.0 * count / total : 0.0;
        text += QStringLiteral("<tr bgcolor=\"white\"><td><b><font color=\"#%1\">%2</font></b></td>"
                               "<td>%3 (%4%)</td></tr>")
                    .arg(QString::asprintf("%02X%02X%02X", c.red(), c.green(), c.blue()),
                         work->name().toHtmlEscaped(), QString::number(count),
                         QString::number(percent, 'g', 2));
    }
    return text + QStringLiteral("</table>");
}

void CSearchAnalysisItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QFont f = painter->font();
    f.setPointSize(8);
    painter->setFont(f);
    const QRectF r = rect();
    const int n = m_moduleCount;

    // Highest counts first: the tallest bar stands at the back.
    QList<int> order;
    // Each round takes the works at the current level, then steps down to the next lower count.
    // Counts 5, 0, 5, 2 give the order 0, 2, 3, 1; equal counts keep their work order, and level 0
    // is the last round.
    int level = 0;
    for (int c : m_counts)
        level = qMax(level, c);
    while (order.size() < n) {
        for (int i = 0; i < n; ++i)
            if (m_counts.at(i) == level)
                order << i;
        int lower = 0;
        for (int c : m_counts)
            if (c < level)
                lower = qMax(lower, c);
        if (level == 0)
            break;
        level = lower;
    }
    for (int j = 0; j < order.size(); ++j) {
        const int i = order.at(j);
        // Later bars move left and down over earlier ones: with three works the first stands 8 to
        // the right and 6 up, the last 0 and 2. The lowest 100 pixels stay free for the name.
        const int x = static_cast<int>(r.x()) + 4 * (n - j - 1);
        const int y = static_cast<int>(r.height() + pos().y()) - 100 - 2 * (n - j);
        const int h = m_counts.at(i) ? static_cast<int>(m_counts.at(i) * *m_scaleFactor) : 0;
        // The bar grows upwards from y, so a count of 0 leaves a flat line; normalized puts the
        // corners in order should the height be negative.
        const QRect bar(QPoint(x, y - h), QPoint(x + 10, y));
        painter->fillRect(bar.normalized(), CSearchAnalysisScene::getColor(i));
        painter->drawRect(bar.normalized());
    }

    // Drawn at the first paint and then kept, as neither the name nor the work count it depends on
    // changes.
    if (!m_label) {
        m_label.reset(new QPixmap(width(), 100));
        m_label->fill(Qt::white);
        QPainter p(m_label.get());
        QFont lf = p.font();
        lf.setPointSize(8);
        p.setFont(lf);
        p.rotate(90);
        p.drawText(QPoint(5, 0), m_bookName);
    }
    painter->drawPixmap(QPoint(static_cast<int>(r.x()), static_cast<int>(pos().y() + r.height()) - 100),
                        *m_label);
}

} // namespace Search
