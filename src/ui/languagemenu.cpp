/*
 * Builds the 语言 submenu and reads the saved choice back. Each language is a checkable action in
 * one QActionGroup, which is exclusive by default. Triggering an action stores that language's
 * code under the settings key, then switches the program's language. The menu sets its own title
 * again on each LanguageChange event.
 */
#include "ui/languagemenu.h"

#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QMenu>
#include <QSettings>

namespace quenvo {

namespace {

const QString LanguageKey = QStringLiteral("language");

// The menu's own title follows the language like every other text.
class LanguageMenu final : public QMenu
{
public:
    explicit LanguageMenu(QWidget *parent) : QMenu(parent)
    {
        setObjectName(QStringLiteral("languageMenu"));
        retranslate();
        auto *group = new QActionGroup(this);
        addChoice(group, QStringLiteral("chineseLanguageAction"), QStringLiteral("中文"), Language::Chinese);
        addChoice(group, QStringLiteral("englishLanguageAction"), QStringLiteral("English"),
                  Language::English);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        if (event->type() == QEvent::LanguageChange)
            retranslate();
        QMenu::changeEvent(event);
    }

private:
    void retranslate() { setTitle(QCoreApplication::translate("LanguageMenu", "语言")); }

    void addChoice(QActionGroup *group, const QString &name, const QString &text, Language language)
    {
        QAction *action = addAction(text);
        action->setObjectName(name);
        action->setCheckable(true);
        // The check mark is set from currentLanguage() only here; after that, the exclusive group
        // moves it to whichever action is triggered.
        action->setChecked(currentLanguage() == language);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [language] {
            // The code, not the enum value, is stored, and savedWindowLanguage reads it back
            // through languageFromCode; it is saved before the switch.
            QSettings().setValue(LanguageKey, languageCode(language));
            useLanguage(language);
        });
    }
};

} // namespace

Language savedWindowLanguage()
{
    // A missing key or an unknown code gives no language, so Chinese is used.
    return languageFromCode(QSettings().value(LanguageKey).toString()).value_or(Language::Chinese);
}

QMenu *createLanguageMenu(QWidget *parent)
{
    return new LanguageMenu(parent);
}

} // namespace quenvo
