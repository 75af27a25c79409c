#ifndef LUMORA_CINFODISPLAY_H
#define LUMORA_CINFODISPLAY_H

#include <QList>
#include <QPair>
#include <QWidget>

class CReadDisplay;
class QAction;

namespace InfoDisplay {

/// The information panel: shows footnotes, Strong's entries, morphology,
/// cross references and abbreviations of what the mouse points at.
class CInfoDisplay : public QWidget {
    Q_OBJECT
public:
    enum InfoType {
        Abbreviation = 0,
        CrossReference = 1,
        Footnote = 2,
        Strongs = 3,
        Morph = 4,
        WordTranslation = 5,
        WordGloss = 6,
        RawText = 7
    };
    using InfoData = QPair<InfoType, QString>;
    using ListInfoData = QList<InfoData>;

    explicit CInfoDisplay(QWidget* parent = nullptr);
    ~CInfoDisplay() override;

    void setInfo(const ListInfoData& list);
    void setInfo(InfoType type, const QString& data);
    QSize sizeHint() const override;

    CReadDisplay* display() const { return m_htmlPart; }

public slots:
    void lookupInfo(const QString& moduleName, const QString& keyName);
    /// Shows what is shown again in the current template and fonts.
    void refresh();

private:
    void showPage(const QString& content);
    QString decodeAbbreviation(const QString& data);
    QString decodeCrossReference(const QString& data);
    QString decodeFootnote(const QString& data);
    QString decodeStrongs(const QString& data);
    QString decodeMorph(const QString& data);
    QString getWordTranslation(const QString& data);

    CReadDisplay* m_htmlPart;
    QAction* m_copyAction;
    QString m_shownContent;
};

} // namespace InfoDisplay

#endif
