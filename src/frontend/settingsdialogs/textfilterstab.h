#ifndef LUMORA_FRONTEND_SETTINGSDIALOGS_TEXTFILTERSTAB_H
#define LUMORA_FRONTEND_SETTINGSDIALOGS_TEXTFILTERSTAB_H

#include <QWidget>

class QCheckBox;

/// The desk page's tab of default text options, which every display window
/// can override.
class TextFiltersTab : public QWidget {
    Q_OBJECT
public:
    TextFiltersTab();

    void save();

private:
    QCheckBox* m_lineBreaksCheck;
    QCheckBox* m_verseNumbersCheck;
    QCheckBox* m_headingsCheck;
    QCheckBox* m_hebrewPointsCheck;
    QCheckBox* m_hebrewCantillationCheck;
    QCheckBox* m_morphSegmentationCheck;
    QCheckBox* m_greekAccentsCheck;
    QCheckBox* m_textualVariantsCheck;
    QCheckBox* m_scriptureReferencesCheck;
};

#endif
