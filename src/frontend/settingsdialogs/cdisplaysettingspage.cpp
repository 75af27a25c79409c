/*
 * Lets the user switch the startup logo and pick a display template, and shows a fixed passage in
 * that template. The preview uses the same renderer as real text, which reads the template name
 * from the settings. So updateStylePreview() writes the chosen name there for the length of one
 * rendering and then puts the old state back. The constructor selects the stored template before
 * it draws the first preview, and save() makes the lasting change.
 */
#include "frontend/settingsdialogs/cdisplaysettingspage.h"

#include "backend/config/clmconfig.h"
#include "backend/managers/cdisplaytemplatemgr.h"
#include "backend/rendering/cdisplayrendering.h"
#include "frontend/settingsdialogs/cwebviewerwidget.h"
#include "util/cpointers.h"
#include "util/cresmgr.h"
#include "util/directory.h"
#include "util/gui/tool.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSettings>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebView>

CDisplaySettingsPage::CDisplaySettingsPage(QWidget* parent) : LmConfigPage(parent) {
    // Needs a base class that has already set a QVBoxLayout, as the cast does not check the type.
    auto* const mainLayout = static_cast<QVBoxLayout*>(layout());

    m_showLogoCheck = new QCheckBox(tr("Show startup logo"), this);
    m_showLogoCheck->setObjectName(QStringLiteral("showLogo"));
    m_showLogoCheck->setToolTip(tr("Show the Lumora logo on startup"));
    m_showLogoCheck->setChecked(CLMConfig::get(CLMConfig::logo));
    mainLayout->addWidget(m_showLogoCheck);
    mainLayout->addSpacing(20);

    mainLayout->addWidget(util::tool::explanationLabel(
        this, tr("Display templates"), tr("Display templates define how text is displayed.")));

    auto* const row = new QHBoxLayout;
    auto* const styleLabel = new QLabel(tr("Available display styles:"), this);
    m_styleChooserCombo = new QComboBox(this);
    m_styleChooserCombo->setObjectName(QStringLiteral("displayStyle"));
    styleLabel->setBuddy(m_styleChooserCombo);
    row->addWidget(styleLabel);
    row->addWidget(m_styleChooserCombo);
    row->addStretch();
    mainLayout->addLayout(row);
    // The signal comes from a choice by the user. Setting the index in code below does not raise
    // it, so the constructor draws the first preview with a direct call.
    connect(m_styleChooserCombo, qOverload<int>(&QComboBox::activated), this,
            &CDisplaySettingsPage::updateStylePreview);

    auto* const previewHolder = new CWebViewerWidget(this);
    auto* const previewLayout = new QVBoxLayout(previewHolder);
    auto* const previewLabel = new QLabel(tr("Style preview"), previewHolder);
    m_stylePreviewViewer = new QWebView(previewHolder);
    m_stylePreviewViewer->setObjectName(QStringLiteral("stylePreview"));
    previewLabel->setBuddy(m_stylePreviewViewer);
    previewLayout->addWidget(previewLabel);
    previewLayout->addWidget(m_stylePreviewViewer);
    previewHolder->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    mainLayout->addWidget(previewHolder);

    m_styleChooserCombo->addItems(CPointers::displayTemplateManager()->availableTemplates());
    // A stored name that is not among the templates gives -1, and the combo box stays on its first
    // entry. A later save() then stores that entry in place of the unknown name.
    const int current = m_styleChooserCombo->findText(CLMConfig::get(CLMConfig::displayStyle));
    if (current >= 0)
        m_styleChooserCombo->setCurrentIndex(current);

    updateStylePreview();
}

const QIcon& CDisplaySettingsPage::icon() const {
    return util::directory::getIcon(CResMgr::settings::startup::icon);
}

QString CDisplaySettingsPage::label() const {
    return QString();
}

QString CDisplaySettingsPage::header() const {
    return tr("Display");
}

void CDisplaySettingsPage::updateStylePreview() {
    using Rendering::CTextRendering;
    const QString styleName = m_styleChooserCombo->currentText();

    // QT_TR_NOOP just marks the texts for translation; the lookup happens at tr(v.text) below, so
    // each preview uses the current language.
    const struct {
        int verse;
        const char* text;
    } verses[] = {
        {16, QT_TR_NOOP("For God so loved the world, that he gave his one and only Son, that whoever "
                        "believes in him should not perish, but have eternal life.")},
        {17, QT_TR_NOOP("For God didn't send his Son into the world to judge the world, but that the "
                        "world should be saved through him.")},
        {18, QT_TR_NOOP("He who believes in him is not judged. He who doesn't believe has been judged "
                        "already, because he has not believed in the name of the one and only Son of "
                        "God.")},
        {19, QT_TR_NOOP("This is the judgement, that the light has come into the world, and men loved "
                        "the darkness rather than the light; for their works were evil.")},
        {20, QT_TR_NOOP("For everyone who does evil hates the light, and doesn't come to the light, "
                        "lest his works would be exposed.")},
        {21, QT_TR_NOOP("But he who does the truth comes to the light, that his works may be revealed, "
                        "that they have been done in God.")},
    };
    // The tree holds plain pointers to items made with new. They have to live until
    // renderKeyTree() returns and are deleted right after it.
    CTextRendering::KeyTree tree;
    for (const auto& v : verses) {
        // Verse 17 alone gets true as the first setting, so the sample contains items of both
        // kinds.
        const CTextRendering::KeyTreeItem::Settings settings(
            v.verse == 17, CTextRendering::KeyTreeItem::Settings::KeyFaceVerseNumber);
        // One arg() call fills every %1: verse 16 yields the anchor name John316, a link ending in
        // John 3:16 and the visible number 16.
        QString pattern = QStringLiteral(
                              "\n<span class=\"entryname\"><a name=\"John3%1\" "
                              "href=\"sword://Bible/WEB/John 3:%1\">%1</a></span>")
                              .arg(v.verse);
        // The verse is appended after arg() has run, so a percent sign in a translation stays as
        // it is. Escaping keeps characters such as < and & from being read as markup.
        pattern += tr(v.text).toHtmlEscaped();
        if (v.verse == 20)
            pattern += QStringLiteral("<br/>");
        tree.append(new CTextRendering::KeyTreeItem(pattern, settings));
    }

    // The renderer takes the template from the setting; a setting that was
    // not stored is removed again, so only save() stores a choice.
    QSettings* const settings = CLMConfig::getConfig();
    // This has to be the very entry that CLMConfig::set() writes for the display style, or the
    // clean-up below would leave the previewed name in the settings.
    const QString key = QStringLiteral("strings/") + CLMConfig::getKey(CLMConfig::displayStyle);
    // Read before the overwrite. The raw QSettings value is used because an invalid QVariant tells
    // an entry that is absent from one that is stored.
    const QVariant oldStyle = settings->value(key);
    CLMConfig::set(CLMConfig::displayStyle, styleName);
    // The renderer is created and used while the chosen name is in the settings. A return added
    // between set() and the restoring lines would turn a mere preview into a stored choice.
    Rendering::CDisplayRendering render(CLMConfig::getDisplayOptionDefaults(),
                                        CLMConfig::getFilterOptionDefaults());
    const QString text = render.renderKeyTree(tree);
    qDeleteAll(tree);
    m_stylePreviewViewer->setHtml(text, QUrl());
    // The page is finished HTML by now, so putting the old name back does not alter the preview.
    if (oldStyle.isValid())
        settings->setValue(key, oldStyle);
    else
        settings->remove(key);
}

// The logo choice is written on each call, whether or not there is a template to store.
void CDisplaySettingsPage::save() {
    CLMConfig::set(CLMConfig::logo, m_showLogoCheck->isChecked());
    // An empty name would leave every page without its chosen template.
    const QString style = m_styleChooserCombo->currentText();
    if (!style.isEmpty())
        CLMConfig::set(CLMConfig::displayStyle, style);
}
