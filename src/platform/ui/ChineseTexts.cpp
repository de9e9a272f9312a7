#include "platform/ui/ChineseTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tj::ui {

bool UseChineseTexts()
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // Loaded once; the translator lives as long as the application.
    static QTranslator* qt = nullptr;
    if (qt)
        return true;
    auto* translator = new QTranslator(QCoreApplication::instance());
    // "qt" is the catalogue of all of Qt's modules (qtbase, qtmultimedia ...).
    if (!translator->load(chinese, QStringLiteral("qt"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    qt = translator;
    return true;
}

}  // namespace tj::ui
