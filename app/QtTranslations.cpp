// SPDX-License-Identifier: MIT
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zbornik {

namespace {

// Qt's translation for a language, with one repair. Qt 6 names the standard buttons (Yes, No,
// OK, Cancel) under QPlatformTheme, where Qt 5 named them under QDialogButtonBox; a language
// whose translation still has them only under the old name (Slovak in Debian's Qt 6.4) would
// show them in English. Those texts come from the old name then.
class QtTranslation : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool loadFor(const QLocale &locale)
    {
        return qtbase_.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                            QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        QString text = qtbase_.translate(context, sourceText, disambiguation, n);
        if (text.isEmpty() && qstrcmp(context, "QPlatformTheme") == 0)
            text = qtbase_.translate("QDialogButtonBox", sourceText, disambiguation, n);
        return text;
    }

    bool isEmpty() const override { return qtbase_.isEmpty(); }

private:
    QTranslator qtbase_;
};

} // namespace

bool installQtTranslations(QCoreApplication &application)
{
    auto *translation = new QtTranslation(&application);
    // qtbase_sk for sk_SK, qtbase_cs for cs_CZ; none for C or English, whose texts Qt has built in.
    if (!translation->loadFor(QLocale())) {
        delete translation;
        return false;
    }
    return QCoreApplication::installTranslator(translation);
}

} // namespace zbornik
