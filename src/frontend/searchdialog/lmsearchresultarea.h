#ifndef LUMORA_FRONTEND_SEARCHDIALOG_LMSEARCHRESULTAREA_H
#define LUMORA_FRONTEND_SEARCHDIALOG_LMSEARCHRESULTAREA_H

#include <QList>
#include <QSize>
#include <QStringList>
#include <QWidget>

class CReadDisplay;
class CSwordModuleInfo;
class QFrame;
class QLabel;
class QSplitter;

class QTimer;

namespace Search {

class CModuleResultView;
class CSearchResultView;

/// The lower part of the search dialog: the searched works with their hit
/// counts above the hit keys of the chosen work, and a preview of the
/// chosen hit with the words of the query marked.
class LmSearchResultArea : public QWidget {
    Q_OBJECT
public:
    explicit LmSearchResultArea(QWidget* parent = nullptr);
    ~LmSearchResultArea() override;

    /// Shows the hits each work kept from the search just finished.
    void setSearchResult(const QList<CSwordModuleInfo*>& modules);
    /// Says in the empty area why no work was searched; the next reset()
    /// takes the note away.
    void showSearchNotRun(const QString& reason);

    /// The words of a query that can appear in the text: no operators, no
    /// negated words, no terms made of wildcards only.
    static QStringList QueryParser(const QString& queryString);
    /// The content with the words of the query and the elements of its
    /// Strong's numbers marked in yellow.
    static QString highlightSearchedText(const QString& content, const QString& searchedText);

    QSize sizeHint() const override { return baseSize(); }
    QSize minimumSizeHint() const override { return minimumSize(); }

public slots:
    /// Empties both lists and the preview and forgets the searched works.
    void reset();
    /// Opens the analysis of the searched works (the dialog's Analyze button).
    void showAnalysis();

protected slots:
    void updatePreview(const QString& key);
    void clearPreview();
    /// The preview of a chosen key is made once control is back in the
    /// event loop: the lists show at once, and moving quickly through
    /// them renders only the key the user stops at.
    void schedulePreview(const QString& key);
    void cancelPreview();

private:
    void initView();
    void initConnections();
    void loadDialogSettings();
    void saveDialogSettings();
    void setAnalysisEnabled(bool enabled);
    /// Until the user sizes the columns of the area, widens the left one so
    /// that the work list shows its columns whole; the preview keeps a
    /// readable width.
    void fitWorkList();

    QLabel* m_noteLabel;
    CModuleResultView* m_moduleListBox;
    CSearchResultView* m_resultListBox;
    QFrame* m_displayFrame;
    CReadDisplay* m_previewDisplay;
    QList<CSwordModuleInfo*> m_modules;
    QString m_searchedText;
    bool m_previewEmpty = true;
    QTimer* m_previewTimer = nullptr;
    QString m_previewKey;
    QSplitter* m_mainSplitter;
    QSplitter* m_resultListSplitter;
    /// The left column has the width the user chose (saved or dragged).
    bool m_listWidthChosen = false;
};

} // namespace Search

#endif
