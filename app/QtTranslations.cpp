// SPDX-License-Identifier: MIT
#include "QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace zbornik {

bool installQtTranslations(QCoreApplication &application)
{
    auto *translator = new QTranslator(&application);
    // qtbase_sk for sk_SK, qtbase_cs for cs_CZ; none for C or English, whose texts Qt has built in.
    if (!translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace zbornik
