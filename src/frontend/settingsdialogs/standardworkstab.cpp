/*
 * Builds one labelled combo box per kind of standard work, sorts the installed works into the
 * boxes by type and feature, and selects the configured one. The enum value of a kind serves as
 * index throughout: it picks the table row, the grid row, the combo and the changed flag. The
 * constructor needs its three passes in order, since works can only be added to existing boxes and
 * selected once added. save() then compares each box with the stored name to decide whether
 * writing it is justified.
 */
#include "frontend/settingsdialogs/standardworkstab.h"

#include "backend/drivers/cswordmoduleinfo.h"
#include "backend/managers/cswordbackend.h"
#include "util/gui/tool.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>

namespace {

/// The work name stored for the kind, or its default when none is stored.
QString storedName(CLMConfig::modules kind) {
    // Read as text rather than as a work, so the name is still returned when no installed work
    // carries it.
    return CLMConfig::getConfig()
        ->value(QStringLiteral("modules/") + CLMConfig::getKey(kind), CLMConfig::getDefault(kind))
        .toString();
}

} // namespace

StandardWorksTab::StandardWorksTab() : QWidget(nullptr) {
    auto* const layout = new QGridLayout(this);
    layout->setSizeConstraint(QLayout::SetMinimumSize);
    layout->addWidget(util::tool::explanationLabel(
                          this, QString(),
                          tr("Standard works are used when no particular work is specified, for "
                             "example when a hyperlink into a Bible or lexicon was clicked .")),
                      0, 0, 1, 2);

    // The position in this table is the value of the CLMConfig::modules enumerator, so both must
    // keep the same order and length. QT_TR_NOOP only marks the texts for translation; tr()
    // translates them in the loop below.
    const struct {
        const char* label;
        const char* tip;
    } kinds[CLMConfig::MaxModules] = {
        {QT_TR_NOOP("Bible:"),
         QT_TR_NOOP("The standard Bible is used when a hyperlink into a Bible is clicked")},
        {QT_TR_NOOP("Commentary:"),
         QT_TR_NOOP("The standard commentary is used when a hyperlink into a commentary is clicked")},
        {QT_TR_NOOP("Lexicon:"),
         QT_TR_NOOP("The standard lexicon is used when a hyperlink into a lexicon is clicked")},
        {QT_TR_NOOP("Daily devotional:"),
         QT_TR_NOOP("The standard devotional will be used to display a short start up devotional")},
        {QT_TR_NOOP("Hebrew Strong's lexicon:"),
         QT_TR_NOOP("The standard Hebrew lexicon is used when a hyperlink into a Hebrew lexicon is "
                    "clicked")},
        {QT_TR_NOOP("Greek Strong's lexicon:"),
         QT_TR_NOOP("The standard Greek lexicon is used when a hyperlink into a Greek lexicon is "
                    "clicked")},
        {QT_TR_NOOP("Hebrew morphological lexicon:"),
         QT_TR_NOOP("The standard morphological lexicon for Hebrew texts is used when a hyperlink "
                    "of a morphological tag in a Hebrew text is clicked")},
        {QT_TR_NOOP("Greek morphological lexicon:"),
         QT_TR_NOOP("The standard morphological lexicon for Greek texts is used when a hyperlink "
                    "of a morphological tag in a Greek text is clicked")},
    };
    for (int kind = 0; kind < CLMConfig::MaxModules; ++kind) {
        auto* const label = new QLabel(tr(kinds[kind].label), this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* const combo = new QComboBox(this);
        combo->setObjectName(CLMConfig::getKey(static_cast<CLMConfig::modules>(kind)));
        combo->setToolTip(tr(kinds[kind].tip));
        label->setBuddy(combo);
        // Grid row 0 holds the explanation, so kind 0 goes to row 1.
        layout->addWidget(label, kind + 1, 0);
        layout->addWidget(combo, kind + 1, 1);
        m_combos[kind] = combo;
        // activated() is emitted for a choice by the user but not for setCurrentIndex(), so the
        // preselection below leaves the flag false. The lambda copies kind because the loop
        // variable is gone when it runs.
        connect(combo, qOverload<int>(&QComboBox::activated), this,
                [this, kind] { m_changed[kind] = true; });
    }
    layout->setRowStretch(CLMConfig::MaxModules + 1, 5);

    // Each entry shows a work's description and carries its name.
    const auto add = [this](int kind, const CSwordModuleInfo* work) {
        m_combos[kind]->addItem(work->config(CSwordModuleInfo::Description), work->name());
    };
    for (const CSwordModuleInfo* const work : backend()->moduleList()) {
        switch (work->type()) {
        case CSwordModuleInfo::Bible:
            add(CLMConfig::standardBible, work);
            break;
        case CSwordModuleInfo::Commentary:
            add(CLMConfig::standardCommentary, work);
            break;
        case CSwordModuleInfo::Lexicon: {
            // A lexicon joins the list of each feature it has, and the general list only when it
            // has none. One with both HebrewDef and GreekDef appears in those two lists and not
            // under plain lexicons.
            bool special = false;
            const struct {
                bool applies;
                CLMConfig::modules kind;
            } lexiconKinds[] = {
                {work->has(CSwordModuleInfo::HebrewDef), CLMConfig::standardHebrewLexicon},
                {work->has(CSwordModuleInfo::GreekDef), CLMConfig::standardGreekLexicon},
                {work->has(CSwordModuleInfo::HebrewParse), CLMConfig::standardHebrewMorphLexicon},
                {work->has(CSwordModuleInfo::GreekParse), CLMConfig::standardGreekMorphLexicon},
                {work->category() == CSwordModuleInfo::DailyDevotional,
                 CLMConfig::standardDailyDevotional},
            };
            for (const auto& k : lexiconKinds) {
                if (k.applies) {
                    add(k.kind, work);
                    special = true;
                }
            }
            if (!special)
                add(CLMConfig::standardLexicon, work);
            break;
        }
        default:
            break;
        }
    }

    for (int kind = 0; kind < CLMConfig::MaxModules; ++kind) {
        const auto key = static_cast<CLMConfig::modules>(kind);
        QComboBox* const combo = m_combos[kind];
        combo->setMaximumWidth(300);
        // The stored name comes first, then the work the configuration yields for the kind. If
        // neither is listed, the box keeps the first entry, which Qt made current when it was
        // added.
        int index = combo->findData(storedName(key));
        if (index < 0) {
            if (const CSwordModuleInfo* const current = CLMConfig::get(key))
                index = combo->findData(current->name());
        }
        if (index >= 0)
            combo->setCurrentIndex(index);
    }
}

void StandardWorksTab::save() {
    for (int kind = 0; kind < CLMConfig::MaxModules; ++kind) {
        const auto key = static_cast<CLMConfig::modules>(kind);
        QComboBox* const combo = m_combos[kind];
        // An untouched box whose stored work is not listed shows only a substitute. With "A"
        // stored but not installed and "B" shown, skipping here keeps "A" for the day it is
        // installed again; picking "B" by hand sets the flag and stores it.
        if (!m_changed[kind] && combo->findData(storedName(key)) < 0)
            continue;
        CLMConfig::set(key, backend()->findModuleByName(combo->currentData().toString()));
    }
}
